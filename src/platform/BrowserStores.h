// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cache and the cookies of the user's real browsers, read from their files on disk:
// Firefox (and Firefox ESR) and the Chromium family (Chromium, Google Chrome, Brave, Edge,
// Vivaldi). A browser's whole disk cache is read: its HTTP entries (each with its URL) and
// every other file of its cache folders (compiled scripts, shaders, the start-up cache, the
// caches' indexes), each of those a row of its cache. These files are untrusted input: a
// damaged or unknown entry is never a crash or a hang. Only the user's own regular files are
// listed, and no folder is entered through a link or across a mount. Nothing is ever written
// into a cache file; a cache file is deleted by the remover the caller hands in (the program's
// deletion rules live above this layer), a cookie by deleting its row. While a browser runs,
// its entries are not touched (the deletion fails). A cookie database that another process
// holds locked is read from a private copy (the lock is never waited for), so its cookies
// stay listed; only their deletion fails.
#include "platform/fs/FileId.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ruzadi {

struct BrowserEntry {
    QString url;       // a cookie is "Cookie:" + name + "@" + host + path; a cache file that
                       // is no HTTP entry: its path as text
    quint64 size = 0;  // bytes of the body (an HTTP entry), of the file (another cache file),
                       // of a cookie's name and value
    bool cookie = false;
    int store = -1;    // which store it came from
    QByteArray file;   // cache: the entry's file (a Chromium entry: its "_0" file), exact bytes
    qint64 rowid = -1; // cookie: its row
    FileId id{0, 0};   // cache: the file's (device, inode) when it was read
    QString cache;     // a cache file that is no HTTP entry: the name of its cache ("cache2",
                       // "startupCache", "Code Cache", "GPUCache", ...); empty otherwise
};

// Removes one cache file for good under the program's rules: `path` is absolute, `expected`
// (when given) the identity the file had when it was read. True when no such file is there any
// more (removed now, or gone before); false when it stays.
using CacheFileRemover = std::function<bool(const QByteArray &path, const FileId *expected)>;

// The URL of a Firefox cache2 entry file, and its data size; nullopt when the file is not a
// complete entry of metadata version 1 to 4 (or anything about it is out of bounds).
struct ParsedCacheFile {
    QString url;
    quint64 size = 0;
};
std::optional<ParsedCacheFile> ParseFirefoxCacheEntry(const QByteArray &fileContents);
// The same for a Chromium simple-cache "_0" file.
std::optional<ParsedCacheFile> ParseChromiumCacheEntry(const QByteArray &fileContents);

// What one step of reading a store gave.
enum class ReadStep {
    Entry, // the next entry is ready
    More,  // a piece was read (a folder listed, a file that is no entry skipped, a store begun
           // or ended) but no entry is ready yet: ask again
    End    // everything is read
};

// Reads one store a step at a time. A step is a bounded piece of work: listing the cache
// folder, reading one entry file, reading one batch of cookies, or handing out an entry read
// before. Nothing is read before the first step.
class StoreReader {
public:
    virtual ~StoreReader() = default;
    // Entry: `out` holds the next entry (its `store` is left to the caller). More: ask again.
    // End: nothing is left (`out` is untouched); End again on every later call.
    virtual ReadStep next(BrowserEntry &out) = 0;
    // Once next() has said End: false when a part of the store that is there could not be
    // read (a cache folder or entry file that cannot be opened, a cookie database that can
    // be read neither where it lies nor from a copy), so entries may be missing. Damaged
    // entries and files that are no cookie database hold nothing and leave it true.
    virtual bool complete() const = 0;
};

class BrowserStore {
public:
    virtual ~BrowserStore() = default;
    virtual QString name() const = 0;
    // The profile's folder, as the user would look for it; empty text when the store has none.
    virtual QString profile() const { return QString(); }
    // The folder of the profile's cache (for the program's InternetCacheDir).
    virtual QString cacheFolder() const = 0;
    // A reader of every file of the cache folders (an HTTP entry that parses as one with its
    // URL, any other file as a row of its cache; in the order of each folder, a folder of HTTP
    // entries giving its entries first) and then every cookie in the order of their rows. The
    // reader may not outlive the store.
    virtual std::unique_ptr<StoreReader> read() const = 0;
    // Deletes one entry: a cache entry's files through `removeFile` (only files inside this
    // store's cache folders), a cookie's row itself. False (nothing changed) while the browser
    // runs, for an entry that is not this store's, or when its file or row stays.
    virtual bool remove(const BrowserEntry &entry, const CacheFileRemover &removeFile) = 0;
    // The browser holds this profile now.
    virtual bool isRunning() const = 0;
};

class BrowserStores;

// Every entry of every store, read a step at a time, store by store: a store is first
// touched when the listing reaches it, so a caller can let events run between steps and
// stop at any of them. The listing may not outlive its BrowserStores.
class BrowserListing {
public:
    // As StoreReader::next; an entry's `store` tells which store it came from.
    ReadStep next(BrowserEntry &out);
    // Once next() has said End: every store was read entirely (see StoreReader::complete).
    // Only then does a listing without entries mean that nothing is left.
    bool complete() const { return m_complete; }

private:
    friend class BrowserStores;
    explicit BrowserListing(const BrowserStores &stores) : m_stores(&stores) {}
    const BrowserStores *m_stores;
    size_t m_next = 0;
    std::unique_ptr<StoreReader> m_reader;
    bool m_complete = true;
};

// Every store of every browser found for the user.
class BrowserStores {
public:
    // `home`, `configHome`, `cacheHome`: the user's folders (tests point them elsewhere).
    BrowserStores(const QString &home, const QString &configHome, const QString &cacheHome);
    // Adds a store after those found (tests add stores of their own making).
    void add(std::unique_ptr<BrowserStore> store) { m_stores.push_back(std::move(store)); }
    BrowserListing list() const { return BrowserListing(*this); }
    // The whole listing at once. `complete`, when given, receives BrowserListing::complete().
    std::vector<BrowserEntry> enumerate(bool *complete = nullptr) const;
    // Deletes an entry of the listing through its store; false when nothing changed.
    bool remove(const BrowserEntry &entry, const CacheFileRemover &removeFile);
    // The first profile's cache folder, or empty text.
    QString firstCacheFolder() const;
    size_t size() const { return m_stores.size(); }
    const BrowserStore &store(size_t i) const { return *m_stores[i]; }

private:
    std::vector<std::unique_ptr<BrowserStore>> m_stores;
};

} // namespace ruzadi
