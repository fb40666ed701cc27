// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders opened by descriptor: their names, mount points, and a sub-folder opened as the very
// folder that was looked at.
#include "platform/fs/FileId.h"

#include <QByteArray>
#include <sys/stat.h>
#include <vector>

namespace ruzadi {

// The names in the open folder `dirfd` (without "." and ".."), in listing order; the
// descriptor stays open. False (errno set) when the folder could not be read to its end; what
// was read is in `out` then.
bool NamesIn(int dirfd, std::vector<QByteArray> &out);
// The same, the names only (a folder that cannot be read gives what was read).
std::vector<QByteArray> NamesIn(int dirfd);

// Whether `name` in `dirfd` is where a file system is mounted (another device, a bind mount
// of a folder of the same device, or any mount root). Links are not followed. An empty `name`
// asks about the open folder `dirfd` itself. False when nothing is there.
bool IsMountPointAt(int dirfd, const QByteArray &name);

// Opens the folder `name` in `dirfd` without following a link, and only when it is the folder
// `seen` describes (device and inode, as an lstat of that name gave them just before): -1
// otherwise, errno ENOENT when another object stands there now.
int OpenSeenFolderAt(int dirfd, const QByteArray &name, const struct stat &seen);

// A descriptor closed when its last holder lets it go.
struct SharedFd {
    explicit SharedFd(int f) : fd(f) {}
    ~SharedFd();
    SharedFd(const SharedFd &) = delete;
    SharedFd &operator=(const SharedFd &) = delete;
    const int fd;
};

inline FileId IdOf(const struct stat &st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

} // namespace ruzadi
