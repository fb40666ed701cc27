// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CacheRun.h"

#include "engine/IECache.h"
#include "resources/Strings.h"

#include <memory>

namespace ruzadi {

// Lists browser cache entries and deletes them, during the listing or afterwards from a finished
// list. Both kinds of run give the stores a remover that passes each file to a Deleter, and the
// host or the progress callback can end the run between entries. The remover keeps a reference, so
// the Deleter must outlive it.
CacheFileRemover CacheFilesThrough(Deleter &deleter)
{
    return [&deleter](const QByteArray &path, const FileId *expected) {
        const Outcome o = deleter.remove(path, expected);
        return o == Outcome::Deleted || o == Outcome::Missing;
    };
}

namespace {

// A deleter of cache files for one run: for good, the files in use as they are now.
struct CacheDeleter {
    // Members are initialised from top to bottom, so this order is needed: env() takes the address
    // of inUse, and remover refers to deleter. A copy would still point into the object it came
    // from.
    FilesInUse inUse = FilesInUse::gather();
    FileOpEnv env()
    {
        FileOpEnv e;
        e.inUse = &inUse;
        return e;
    }
    Deleter deleter{kDeleteForGood, env()};
    CacheFileRemover remover = CacheFilesThrough(deleter);
};

} // namespace

CacheListing ListBrowserCache(BrowserStores &stores, bool deleteWhileListing, CacheRunHost &host)
{
    CacheListing out;
    std::unique_ptr<CacheDeleter> removal;
    // The pointer doubles as the flag for deleting, and a plain listing is spared gathering the
    // files in use.
    if (deleteWhileListing) removal = std::make_unique<CacheDeleter>();
    BrowserListing listing = stores.list();
    BrowserEntry e;
    for (;;) {
        host.ProcessEvents();
        if (host.StopRequested()) {
            out.stopped = true;
            break;
        }
        const ReadStep step = listing.next(e);
        if (step == ReadStep::End) break;
        // A step that is neither an entry nor the end goes round again, so the host is asked
        // before the next one.
        if (step != ReadStep::Entry) continue;
        // The tests stop at the first false one, so a cookie never reaches remove; a failed
        // removal falls through and is listed.
        if (removal && !IsCookieUrl(e.url) && stores.remove(e, removal->remover)) continue;
        out.bytes += double(e.size);
        out.entries.push_back(std::move(e));
        e = BrowserEntry();
        // The host gets a reference into the vector, which a later push_back may move; it must not
        // be kept.
        host.AddEntry(out.entries.back(), out.entries.size() - 1);
    }
    out.complete = listing.complete();
    return out;
}

CacheDeletion DeleteBrowserEntries(BrowserStores &stores, const std::vector<BrowserEntry> &entries, bool cookiesToo,
                                   const std::function<bool(int done)> &progress)
{
    CacheDeletion out;
    CacheDeleter removal;
    int done = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const BrowserEntry &e = entries[i];
        // Spared cookies skip the count and the callback: three entries with one spared cookie
        // give progress(1) and progress(2).
        if (!cookiesToo && IsCookieUrl(e.url)) {
            ++out.spared;
            continue;
        }
        if (stores.remove(e, removal.remover)) ++out.deleted;
        else out.failed.push_back(i);
        ++done;
        if (progress && progress(done)) {
            out.stopped = true;
            break;
        }
    }
    return out;
}

QStringList RunningBrowsers(const BrowserStores &stores)
{
    QStringList out;
    // A name already listed is skipped before isRunning is asked, so a second store of that
    // browser costs no further check.
    for (size_t i = 0; i < stores.size(); ++i)
        if (!out.contains(stores.store(i).name()) && stores.store(i).isRunning()) out << stores.store(i).name();
    return out;
}

QString RunningBrowsersText(const BrowserStores &stores)
{
    const QStringList running = RunningBrowsers(stores);
    return running.isEmpty() ? QString() : Str(982).arg(running.join(Str(1010)));
}

} // namespace ruzadi
