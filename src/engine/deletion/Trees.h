// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder trees, walked without recursion (a tree of any depth takes the same stack) and
// without following a link: every folder is opened relative to the folder that holds it, and
// only when it is still the folder that was looked at. A mount point is never entered.
#include "platform/fs/InUse.h"

#include <QByteArray>
#include <sys/stat.h>
#include <sys/types.h>

namespace ruzadi {

struct TreeEntry {
    int dirfd;              // the open folder that holds it
    const QByteArray &name; // its name there
    const struct stat &st;  // as lstat gave it just before
    bool mountPoint;        // a folder where a file system is mounted: never entered
    size_t depth;           // 0: the top of the walk
};

enum class Visit {
    Enter, // a folder: walk what is in it, then leave() it
    Pass,  // done with this entry
    Fail,  // this entry failed (errno set): the folder that holds it does not pass
    Stop,  // end the walk now, failed (errno set)
};

class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    virtual Visit entry(const TreeEntry &e) = 0;
    // After a folder that entry() entered: `inside` says whether everything in it passed (false
    // also when it could not be opened or read). Returns whether the folder itself passes.
    virtual bool leave(const TreeEntry &e, bool inside) { (void)e; return inside; }
};

// Walks `name` in `dirfd` and, for a folder entered, everything below it, depth first, a
// folder's entries in listing order. At most a few dozen folders are held open at once;
// deeper ones are reached again from below through "..", checked to be the very folder left.
// True when everything passed; otherwise false with `*firstError` (when given) the first
// failure's errno. Nothing at `name` passes (it is gone).
bool WalkTree(int dirfd, const QByteArray &name, TreeVisitor &visitor, int *firstError = nullptr);

// What forbids deleting `name` in `dirfd` with everything in it, asked before anything is
// changed: 0 when nothing does; EPERM when anything in it is not `uid`'s; EBUSY when anything
// is in use (`inUse`, or held open elsewhere as the kernel's lease tells), a socket, or a mount
// point; with `writable`, EROFS or EACCES when a folder in it cannot be emptied by this user.
int TreeRemovalBlocker(int dirfd, const QByteArray &name, uid_t uid, const FilesInUse *inUse, bool writable);

// What a removal did: how many entries went, and the errno of its first failure (0: none).
struct RemovalReport {
    quint64 removed = 0;
    int firstError = 0;
};
// Removes `name` in `dirfd` for good: a file or link is unlinked, a folder removed with
// everything in it (links inside are removed, never followed). Only `uid`'s entries are
// removed: anything else stays (EPERM), and so do the folders above it; a mount point is never
// entered nor removed (EBUSY). False when anything stayed; errno then holds the first failure's.
bool RemoveTreeAt(int dirfd, const QByteArray &name, uid_t uid, RemovalReport *report = nullptr);

// Gives `uid` full rights on its own folders in the tree, so that it can be emptied (a trashed
// folder made read-only). Others' folders and mount points are left as they are.
void MakeTreeWritable(int dirfd, const QByteArray &name, uid_t uid);

// Sum of the sizes of the regular files below (and including) `name`, mount points left out.
quint64 TreeSizeAt(int dirfd, const QByteArray &name);

// Copies `name` in `srcDir` to `dstName` in `dstDir` (files, folders and links as links).
// False when anything could not be copied, a mount point among them (never entered).
bool CopyTreeAt(int srcDir, const QByteArray &name, int dstDir, const QByteArray &dstName);

} // namespace ruzadi
