// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/Folders.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace ruzadi {

// Lists folders, recognises mount points and reopens a folder already examined, working from open
// descriptors so that a renamed path cannot redirect the work. The holder here closes its
// descriptor on destruction and ignores a negative one; the other functions leave the caller's
// descriptor open.
SharedFd::~SharedFd()
{
    if (fd >= 0) ::close(fd);
}

bool NamesIn(int fd, std::vector<QByteArray> &out)
{
    // closedir also closes the descriptor it was given, so the listing runs on a duplicate.
    const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (dup < 0) return false;
    DIR *d = ::fdopendir(dup);
    if (!d) {
        const int err = errno;
        ::close(dup);
        errno = err;
        return false;
    }
    ::rewinddir(d); // the descriptor may have been read before
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (struct dirent *de = ::readdir(d)) {
        const char *n = de->d_name;
        if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))) out.emplace_back(n);
        errno = 0;
    }
    const int err = errno;
    ::closedir(d);
    errno = err;
    return err == 0;
}

std::vector<QByteArray> NamesIn(int fd)
{
    std::vector<QByteArray> out;
    NamesIn(fd, out);
    return out;
}

bool IsMountPointAt(int dirfd, const QByteArray &name)
{
    const int self = name.isEmpty() ? AT_EMPTY_PATH : 0;
    struct statx sx;
    if (::statx(dirfd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | self, STATX_TYPE | STATX_MNT_ID, &sx)
        != 0)
        return false;
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Older kernels: another mount or another device than the folder that holds it.
    struct statx parent;
    // The folder to compare with is dirfd itself, or its ".." when dirfd is what is asked about.
    if (::statx(dirfd, self ? ".." : "", (self ? 0 : AT_EMPTY_PATH) | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID,
                &parent)
        != 0)
        return true;
    // Mount ids also reveal a bind mount on the same device, which device numbers alone would
    // miss.
    if ((sx.stx_mask & STATX_MNT_ID) && (parent.stx_mask & STATX_MNT_ID)) return sx.stx_mnt_id != parent.stx_mnt_id;
    return sx.stx_dev_major != parent.stx_dev_major || sx.stx_dev_minor != parent.stx_dev_minor;
}

int OpenSeenFolderAt(int dirfd, const QByteArray &name, const struct stat &seen)
{
    const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    // Checked on the opened descriptor, so a later swap of the name cannot change what was
    // compared.
    if (::fstat(fd, &st) != 0 || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
        ::close(fd);
        errno = ENOENT; // another folder stands at that name now
        return -1;
    }
    return fd;
}

} // namespace ruzadi
