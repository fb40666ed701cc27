// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaching a folder by its path without ever following a link, and the rule for which folders
// a run may enter at all. Everything a run opens by path goes through here.
#include <QByteArray>
#include <sys/stat.h>
#include <sys/types.h>

namespace ruzadi {

// Whether a run of user `uid` may enter the folder `st` describes: the user owns it, or root
// owns it and no other user can change what is in it (not writable by group or others, or
// sticky: "/", /home, /usr, /tmp). Anything else (another user's folder, a root folder that
// others may write without the sticky bit) could be changed under the run by someone else.
bool MayEnterFolder(const struct stat &st, uid_t uid);

// Opens the folder at the absolute `path` from "/", one component at a time, each opened
// relative to the folder before it with O_NOFOLLOW, and each checked with MayEnterFolder
// before the next name in it is looked up. Empty and "." components are skipped; ".." is
// refused. Returns the descriptor (O_RDONLY | O_DIRECTORY | O_CLOEXEC; the caller closes it)
// and, when `st` is given, the folder's own stat; or -1 with errno:
//   ELOOP   a link stands at some component (nothing behind it is looked at);
//   ENOENT, ENOTDIR  a component is missing or is not a folder;
//   EPERM   a folder on the way (or the folder itself) is not one the user may enter;
//   EINVAL  the path is not absolute or holds "..";
//   others  as openat gives them (EACCES, EMFILE, EIO...).
int OpenFolderNoLinks(const QByteArray &path, uid_t uid, struct stat *st = nullptr);

// The same for the folder that holds the last component of `path`; that component (never
// empty, "." or "..") is put in `name`. EINVAL for "/" or a path without a last component.
int OpenParentNoLinks(const QByteArray &path, uid_t uid, QByteArray *name, struct stat *st = nullptr);

} // namespace ruzadi
