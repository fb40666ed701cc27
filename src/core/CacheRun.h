// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser-cache run without widgets: listing the stores of the user's browsers (and,
// when asked, deleting their cache entries as they are read), and deleting listed entries.
// The window and the command line both run these; the window runs them on a worker thread and
// shows what is handed over between the steps, the command line stops on SIGINT.
#include "engine/deletion/Deleter.h"
#include "platform/BrowserStores.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace ruzadi {

// Who watches a browser-cache listing.
class CacheRunHost {
public:
    virtual ~CacheRunHost() = default;
    // Called before every step of reading (a fixed point); the window hands over what was read.
    virtual void ProcessEvents() {}
    // Asked before every step: true ends the listing there.
    virtual bool StopRequested() = 0;
    // An entry that stays listed; `index` is its place in CacheListing::entries.
    virtual void AddEntry(const BrowserEntry &entry, size_t index) = 0;
};

struct CacheListing {
    std::vector<BrowserEntry> entries; // in the order read, store by store
    double bytes = 0;                  // the sizes of the listed entries
    bool stopped = false;              // the host stopped the listing before its end
    bool complete = false;             // no store read missed anything (BrowserListing::complete);
                                       // stores a stopped listing did not reach do not count
    // Only a listing that was neither stopped nor missed anything shows what is left.
    bool listedAll() const { return !stopped && complete; }
};

// The cache files' remover of a run: each file goes for good through `deleter`, which holds
// every deletion rule (only the file read, never through a link, only the user's own, never a
// file in use). Removed or already gone counts as gone.
CacheFileRemover CacheFilesThrough(Deleter &deleter);

// Reads every store a step at a time, asking the host to stop before each step. With
// `deleteWhileListing`, each cache entry (never a cookie) is removed as it is read (through
// CacheFilesThrough, the files in use gathered once) and listed only when its removal fails.
CacheListing ListBrowserCache(BrowserStores &stores, bool deleteWhileListing, CacheRunHost &host);

struct CacheDeletion {
    int deleted = 0;
    std::vector<size_t> failed; // indexes into the entries given, in order
    int spared = 0;             // cookies left alone because they were not asked for
    bool stopped = false;       // `progress` stopped the deletion before the last entry
};

// Deletes the entries in order (cookies only with `cookiesToo`; cache files through
// CacheFilesThrough, the files in use gathered once). After each entry tried,
// `progress(done)` (the count tried so far) may stop the deletion by returning true, even
// after the last entry (the run then counts as stopped, as the window reports it).
CacheDeletion DeleteBrowserEntries(BrowserStores &stores, const std::vector<BrowserEntry> &entries, bool cookiesToo,
                                   const std::function<bool(int done)> &progress);

// The browsers of the stores that run now (each named once, in the stores' order): nothing
// they hold is deleted, and a deletion's report says so.
QStringList RunningBrowsers(const BrowserStores &stores);

// The report's line for them: text 982 naming them, or empty text when none runs.
QString RunningBrowsersText(const BrowserStores &stores);

} // namespace ruzadi
