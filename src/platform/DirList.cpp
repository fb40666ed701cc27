// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DirList.h"

#include "platform/fs/NoLinks.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ruzadi {
namespace {

// A link comes back as Link only because every caller here stats without following; sockets, pipes
// and devices fall through to Other.
EntryKind kindOfMode(mode_t m)
{
    if (S_ISREG(m)) return EntryKind::File;
    if (S_ISDIR(m)) return EntryKind::Directory;
    if (S_ISLNK(m)) return EntryKind::Link;
    return EntryKind::Other;
}

// Leaves the name alone, so callers set it themselves. The modification time keeps whole seconds
// only.
void fillFromStat(const struct stat &st, DirEntry &e)
{
    e.kind = kindOfMode(st.st_mode);
    e.size = static_cast<quint64>(st.st_size);
    e.device = static_cast<quint64>(st.st_dev);
    e.inode = static_cast<quint64>(st.st_ino);
    e.mtimeSecs = static_cast<qint64>(st.st_mtim.tv_sec);
}

} // namespace

bool ListDirectory(const QByteArray &dir, std::vector<DirEntry> &out, StatMode mode, int *errnoOut,
                   quint64 *dirDevice)
{
    out.clear();
    if (dir.isEmpty()) {
        if (errnoOut) *errnoOut = ENOENT;
        return false;
    }
    // Without O_NOFOLLOW, a link given as `dir` itself is followed; O_DIRECTORY makes the open
    // fail on anything but a folder.
    int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errnoOut) *errnoOut = errno;
        return false;
    }
    if (dirDevice) {
        struct stat self;
        *dirDevice = ::fstat(fd, &self) == 0 ? quint64(self.st_dev) : 0;
    }
    // On success the stream owns `fd`, which stays usable for fstatat until closedir. On failure
    // it is still ours to close, after errno has been handed over.
    DIR *d = ::fdopendir(fd);
    if (!d) {
        if (errnoOut) *errnoOut = errno;
        ::close(fd);
        return false;
    }
    while (true) {
        errno = 0;
        struct dirent *de = ::readdir(d);
        if (!de) break;
        const char *n = de->d_name;
        // Skips exactly "." and "..": names such as ".git" or "..x" have a further byte and are
        // kept.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        DirEntry e;
        e.name = QByteArray(n);
        bool needStat = (mode == StatMode::Full);
        if (!needStat) {
            switch (de->d_type) {
            case DT_REG: e.kind = EntryKind::File; break;
            case DT_DIR: e.kind = EntryKind::Directory; break;
            case DT_LNK: e.kind = EntryKind::Link; break;
            case DT_UNKNOWN: needStat = true; break;
            default: e.kind = EntryKind::Other; break;
            }
            // In KindOnly mode the inode comes from the entry itself, while size, device and time
            // stay 0 unless the unknown kind forces a stat below.
            e.inode = static_cast<quint64>(de->d_ino);
        }
        if (needStat) {
            struct stat st;
            if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                fillFromStat(st, e);
            } else {
                // Vanished between readdir and stat: nothing to report for it.
                continue;
            }
        }
        out.push_back(std::move(e));
    }
    ::closedir(d); // closes fd too
    return true;
}

bool ListDirectoryFlat(const QByteArray &dir, FlatListing &out)
{
    if (dir.isEmpty()) {
        out.names.clear();
        out.entries.clear();
        return false;
    }
    int fd = -1;
    // AT_FDCWD lets the path pass through links, and the defaults leave the mount and user checks
    // off. The descriptor is needed only for the reading, so it is closed here.
    const bool ok = ListDirectoryFlatAt(AT_FDCWD, dir.constData(), out, fd);
    if (fd >= 0) ::close(fd);
    return ok;
}

bool ListDirectoryFlatAt(int parentFd, const char *name, FlatListing &out, int &fdOut, bool refuseMountRoot, uid_t enterAs)
{
    out.names.clear();
    out.entries.clear();
    out.device = 0;
    fdOut = -1;
    // The start folder may be reached through links; folders below it never are.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (parentFd == AT_FDCWD ? 0 : O_NOFOLLOW);
    const int fd = ::openat(parentFd, name, flags);
    if (fd < 0) return false;
    // One statx gives the folder's device, mode and owner, and whether a mount starts here.
    struct statx self;
    // The empty name with AT_EMPTY_PATH examines the descriptor already open, so the checks below
    // judge the very folder that will be read, even if its name now leads elsewhere.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_UID, &self) == 0) {
        out.device = quint64(makedev(self.stx_dev_major, self.stx_dev_minor));
        out.mode = quint32(self.stx_mode);
        out.uid = quint32(self.stx_uid);
        // The attribute bit means something only when the mask says it was reported, so both are
        // tested.
        if (refuseMountRoot && (self.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
            && (self.stx_attributes & STATX_ATTR_MOUNT_ROOT)) {
            ::close(fd);
            // Set after the close, which could itself change errno.
            errno = EXDEV;
            return false;
        }
        if (enterAs != uid_t(-1)) {
            // Only mode and owner are filled in for MayEnterFolder; every other field is zero.
            struct stat st {};
            st.st_mode = mode_t(self.stx_mode);
            st.st_uid = uid_t(self.stx_uid);
            if (!MayEnterFolder(st, enterAs)) {
                ::close(fd);
                errno = EACCES;
                return false;
            }
        }
    } else {
        // Without the folder's owner and mode no rule about it can be applied: not read.
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    // Room for common folders up front; larger ones still grow. A listing reused for the next
    // folder keeps the capacity it gained.
    out.names.reserve(4096);
    out.entries.reserve(64);
    // getdents64 straight into a buffer: no stream, no extra calls per folder.
    struct LinuxDirent64 {
        quint64 d_ino;
        qint64 d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        // Only the first byte of a zero-terminated name that runs on through the record; d_reclen,
        // not the struct's size, leads to the next one.
        char d_name[1];
    };
    alignas(8) char buf[32768];
    while (true) {
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof(buf));
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            // Names from earlier rounds are dropped too, so a failed reading never passes for a
            // short listing.
            out.names.clear();
            out.entries.clear();
            errno = err; // the caller tells why
            return false;
        }
        if (n == 0) break;
        for (long off = 0; off < n;) {
            const auto *de = reinterpret_cast<const LinuxDirent64 *>(buf + off);
            // Advanced before any `continue`, so a skipped entry cannot stall the loop.
            off += de->d_reclen;
            const char *nm = de->d_name;
            if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
            FlatListing::Entry e;
            switch (de->d_type) {
            case DT_REG: e.kind = EntryKind::File; break;
            case DT_DIR: e.kind = EntryKind::Directory; break;
            case DT_LNK: e.kind = EntryKind::Link; break;
            case DT_UNKNOWN: {
                struct stat st;
                if (::fstatat(fd, nm, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                e.kind = kindOfMode(st.st_mode);
                break;
            }
            default: e.kind = EntryKind::Other; break;
            }
            const size_t len = ::strlen(nm);
            // Taken before the append: "a.txt" then "bc" give offsets 0 and 5, lengths 5 and 2, in
            // "a.txtbc". No terminator separates names, so readers must use the length.
            e.offset = quint32(out.names.size());
            e.length = quint32(len);
            out.names.append(nm, len);
            out.entries.push_back(e);
        }
    }
    // Handed over only on success; until here it stays -1 and each failing path closes the folder
    // itself.
    fdOut = fd;
    return true;
}

bool StatPath(const QByteArray &path, DirEntry &out, int *errnoOut)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0) {
        if (errnoOut) *errnoOut = path.isEmpty() ? ENOENT : errno;
        return false;
    }
    int slash = path.lastIndexOf('/');
    // "/a/b" gives "b", and a path without a slash is its own name.
    out.name = slash >= 0 ? path.mid(slash + 1) : path;
    fillFromStat(st, out);
    return true;
}

QByteArray JoinPath(const QByteArray &folder, const QByteArray &name)
{
    // "/" and "etc" give "/etc"; "/home" and "x" give "/home/x".
    if (folder.endsWith('/')) return folder + name;
    return folder + '/' + name;
}

// For showing only: replaced bytes cannot be turned back, so files must be opened by their
// original bytes.
QString DisplayName(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

bool StatAt(int dirfd, const char *name, struct stat &out)
{
    return ::fstatat(dirfd, name, &out, AT_SYMLINK_NOFOLLOW) == 0;
}

void CloseFolder(int fd)
{
    // Accepts the -1 that a failed listing leaves.
    if (fd >= 0) ::close(fd);
}

int DuplicateFolder(int fd)
{
    // Both descriptors share one reading position, so listing through one moves the other; each
    // needs its own close.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

quint32 RunningUser()
{
    return quint32(::geteuid());
}

} // namespace ruzadi
