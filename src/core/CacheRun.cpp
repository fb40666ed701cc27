// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CacheRun.h"

#include "engine/IECache.h"

namespace ruzadi {

CacheListing ListBrowserCache(BrowserStores &stores, bool deleteWhileListing, CacheRunHost &host)
{
    CacheListing out;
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
        if (step != ReadStep::Entry) continue;
        if (deleteWhileListing && !IsCookieUrl(e.url) && stores.remove(e)) continue;
        out.bytes += double(e.size);
        out.entries.push_back(std::move(e));
        e = BrowserEntry();
        host.AddEntry(out.entries.back(), out.entries.size() - 1);
    }
    out.complete = listing.complete();
    return out;
}

CacheDeletion DeleteBrowserEntries(BrowserStores &stores, const std::vector<BrowserEntry> &entries, bool cookiesToo,
                                   const std::function<bool(int done)> &progress)
{
    CacheDeletion out;
    int done = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const BrowserEntry &e = entries[i];
        if (!cookiesToo && IsCookieUrl(e.url)) {
            ++out.spared;
            continue;
        }
        if (stores.remove(e)) ++out.deleted;
        else out.failed.push_back(i);
        ++done;
        if (progress && progress(done)) {
            out.stopped = true;
            break;
        }
    }
    return out;
}

} // namespace ruzadi
