// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/FileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ruzadi::kernel {

// Passes each request to the kernel with a fixed set of flags and hands back the raw result, so
// callers must check for -1 and read errno before another call changes it. Descriptors opened here
// belong to the caller, who gives them back through CloseFd. The calls that take a folder
// descriptor resolve a relative name against that open folder, so the folder stays the same one
// even if its path is renamed meanwhile.
uid_t EffectiveUser() { return ::geteuid(); }
uid_t RealUser() { return ::getuid(); }

int StatAt(int dirfd, const QByteArray &name, struct stat &st)
{
    return ::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW);
}

int StatOpen(int fd, struct stat &st) { return ::fstat(fd, &st); }

int StatPathNoFollow(const QByteArray &path, struct stat &st) { return ::lstat(path.constData(), &st); }

int StatPathFollowing(const QByteArray &path, struct stat &st) { return ::stat(path.constData(), &st); }

int FileSystemOfOpen(int fd, struct statvfs &vs) { return ::fstatvfs(fd, &vs); }

int FileSystemOfPath(const QByteArray &path, struct statfs &fs) { return ::statfs(path.constData(), &fs); }

// AT_EACCESS tests the effective user, the one the kernel applies to later changes; plain
// faccessat would test the real one.
int MayChangeNamesIn(int fd) { return ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS); }

int OpenFolderAt(int dirfd, const QByteArray &name)
{
    return ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}

int OpenFolderPlaceAt(int dirfd, const QByteArray &name)
{
    // The descriptor can serve as dirfd for other calls, but reading from it or changing its mode
    // fails with EBADF.
    return ::openat(dirfd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int OpenFolderFollowing(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
}

int OpenFolderNoLinksAtOnce(const QByteArray &path)
{
    // Must start zeroed: openat2 refuses a nonzero mode when no file is being created.
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.constData(), &how, sizeof how);
    // Callers need to test one errno only for an unavailable call; others, such as ELOOP for a
    // link, pass unchanged.
    if (fd < 0 && (errno == E2BIG || errno == EPERM)) errno = ENOSYS; // a filter that forbids it
    return int(fd);
}

int OpenToReadAt(int dirfd, const QByteArray &name)
{
    return ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int CreateNewFileAt(int dirfd, const QByteArray &name, mode_t mode)
{
    // O_EXCL makes even a dangling link at the name fail with EEXIST. The umask still reduces the
    // mode.
    return ::openat(dirfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int CloseFd(int fd) { return ::close(fd); }

ssize_t ReadFd(int fd, void *buf, size_t size) { return ::read(fd, buf, size); }

// May write fewer bytes than asked, so the count has to be checked.
ssize_t WriteFd(int fd, const void *buf, size_t size) { return ::write(fd, buf, size); }

int UnlinkFileAt(int dirfd, const QByteArray &name) { return ::unlinkat(dirfd, name.constData(), 0); }

int RemoveEmptyFolderAt(int dirfd, const QByteArray &name) { return ::unlinkat(dirfd, name.constData(), AT_REMOVEDIR); }

int RenameAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to)
{
    // Fails with EXDEV between different mounts; nothing is copied instead.
    return ::renameat(fromDir, from.constData(), toDir, to.constData());
}

int MakeFolder(const QByteArray &path, mode_t mode) { return ::mkdir(path.constData(), mode); }

int MakeFolderAt(int dirfd, const QByteArray &name, mode_t mode) { return ::mkdirat(dirfd, name.constData(), mode); }

int MakeLinkAt(const QByteArray &target, int dirfd, const QByteArray &name)
{
    return ::symlinkat(target.constData(), dirfd, name.constData());
}

ssize_t ReadLinkAt(int dirfd, const QByteArray &name, char *buf, size_t size)
{
    // The text gets no ending zero and is cut silently, so a result equal to size may be
    // incomplete.
    return ::readlinkat(dirfd, name.constData(), buf, size);
}

int ChangeModeOpen(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int ChangeModeFollowing(const QByteArray &path, mode_t mode) { return ::chmod(path.constData(), mode); }

int SetTimesOpen(int fd, const struct timespec times[2]) { return ::futimens(fd, times); }

} // namespace ruzadi::kernel
