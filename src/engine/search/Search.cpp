// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/Search.h"

#include "engine/search/Matching.h"
#include "engine/search/FolderPrefetch.h"
#include "engine/search/TreeWalk.h"

#include <cerrno>

namespace ruzadi {

using namespace search;

bool IsTrashFolderName(const QByteArray &name)
{
    return name == ".Trash" || name.startsWith(".Trash-");
}

void SearchFolderTree(SearchContext &ctx, SearchHost &host)
{
    ctx.StartError = 0;
    if (ctx.Folder.isEmpty()) return; // never walk an empty path (it would mean the root)
    Compiled c = CompileRules(ctx);
    const QByteArray start = ctx.Folder;
    // From "/" to the start, one folder at a time: no link on the way, every folder one the
    // user may enter.
    const int startFd = OpenFolderNoLinks(start, uid_t(c.user));
    if (startFd < 0) {
        ctx.StartError = errno;
        return;
    }
    // One thread reads and matches in turn; while folder reads wait on the disk, two more list
    // the folders it will enter next.
    {
        const EntryRules rules{ctx.HomeTrash, ctx.MountPoints, c.user};
        ReadPace pace;
        FolderPrefetch prefetch(rules, pace, ctx.PrefetchFolders == SearchContext::Prefetch::Always);
        const bool prefetching = ctx.PrefetchFolders != SearchContext::Prefetch::Never;
        TreeReader reader(rules, prefetching ? &prefetch : nullptr, prefetching ? &pace : nullptr);
        MatchingSink match(ctx, host, c);
        reader.read(startFd, start, match);
        prefetch.stop(); // what it listed and the walk did not take is closed
    }
    CloseFolder(startFd);
    DeliverHeld(ctx, host, c, true); // a stopped walk keeps what it found, too
}

} // namespace ruzadi
