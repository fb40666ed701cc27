// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kernel calls a file leaves the disk by, one thin function each. A function's name says
// what it asks of the kernel and the flags it always carries (never following a link at the
// last name, closing on exec...); none of them decides anything. They return what the call
// returns (0, a descriptor or a count; -1 with errno).
//
// Only the deletion room (engine/deletion/) calls them: what may be deleted, and the order of
// the checks that make a deletion safe, is decided there and argued in its DELETION.md.
#include <QByteArray>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <time.h>

namespace ruzadi::kernel {

// Who the process is: its effective and its real user.
uid_t EffectiveUser();
uid_t RealUser();

// fstatat: what `name` in `dirfd` is; a link at `name` is described, not followed.
int StatAt(int dirfd, const QByteArray &name, struct stat &st);
// fstat: what the open `fd` is.
int StatOpen(int fd, struct stat &st);
// What `path` names; a link at its last name is described, not followed (a link in an earlier
// component is followed).
int StatPathNoFollow(const QByteArray &path, struct stat &st);
// What `path` names, every link followed.
int StatPathFollowing(const QByteArray &path, struct stat &st);
// The file system `fd` is on (read-only...), and the one `path` leads to (its type).
int FileSystemOfOpen(int fd, struct statvfs &vs);
int FileSystemOfPath(const QByteArray &path, struct statfs &fs);
// faccessat(fd, ".", W_OK | X_OK, AT_EACCESS): whether the process may create and remove names
// in the open folder `fd`.
int MayChangeNamesIn(int fd);

// The folder `name` in `dirfd`, read-only, never through a link at `name`.
int OpenFolderAt(int dirfd, const QByteArray &name);
// The folder `name` in `dirfd` as a place only (O_PATH): no right on it is needed.
int OpenFolderPlaceAt(int dirfd, const QByteArray &name);
// The folder at `path`, every link followed (a path the user gave as it is).
int OpenFolderFollowing(const QByteArray &path);
// The folder at the absolute `path` in one call that refuses a link, or a /proc magic link, in
// any component (openat2 with RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS); -1 with errno
// ENOSYS where the kernel lacks that call or a filter forbids it.
int OpenFolderNoLinksAtOnce(const QByteArray &path);
// The file `name` in `dirfd` for reading: never through a link, never waiting (a FIFO), never
// taking a terminal.
int OpenToReadAt(int dirfd, const QByteArray &name);
// A new file `name` in `dirfd` for writing, made with `mode`; fails when any entry has the name.
int CreateNewFileAt(int dirfd, const QByteArray &name, mode_t mode);
int CloseFd(int fd);
ssize_t ReadFd(int fd, void *buf, size_t size);
ssize_t WriteFd(int fd, const void *buf, size_t size);

// unlinkat: the entry `name` in `dirfd` that is not a folder (a link goes as a link).
int UnlinkFileAt(int dirfd, const QByteArray &name);
// unlinkat(AT_REMOVEDIR): the empty folder `name` in `dirfd`.
int RemoveEmptyFolderAt(int dirfd, const QByteArray &name);
// renameat: `from` in `fromDir` to `to` in `toDir`, replacing what `to` names.
int RenameAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to);
int MakeFolder(const QByteArray &path, mode_t mode);
int MakeFolderAt(int dirfd, const QByteArray &name, mode_t mode);
// symlinkat and readlinkat: a link `name` in `dirfd` to `target`, and a link's own text.
int MakeLinkAt(const QByteArray &target, int dirfd, const QByteArray &name);
ssize_t ReadLinkAt(int dirfd, const QByteArray &name, char *buf, size_t size);
// The permission bits of the open `fd`, and of what `path` leads to (links followed).
int ChangeModeOpen(int fd, mode_t mode);
int ChangeModeFollowing(const QByteArray &path, mode_t mode);
// futimens: the access and change times of the open `fd`.
int SetTimesOpen(int fd, const struct timespec times[2]);

} // namespace ruzadi::kernel
