#include "platform/FileOps.h"

#include "platform/DirList.h"

#include <QList>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <dirent.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace ruzadi {

FilesInUse FilesInUse::gather()
{
    FilesInUse result;
    DIR *proc = ::opendir("/proc");
    if (!proc) return result;
    while (struct dirent *de = ::readdir(proc)) {
        const char *n = de->d_name;
        if (n[0] < '0' || n[0] > '9') continue;
        // Our own process counts too: what it holds open (its lock file) is in use.
        const QByteArray fdDir = QByteArray("/proc/") + n + "/fd";
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds) continue; // not ours to read, or it ended
        const int dfd = ::dirfd(fds);
        while (struct dirent *f = ::readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            struct stat st;
            if (::fstatat(dfd, f->d_name, &st, 0) == 0) result.add(quint64(st.st_dev), quint64(st.st_ino));
        }
        ::closedir(fds);
        // Mapped files without a descriptor: "start-end perms offset MAJ:MIN inode path".
        const QByteArray mapsPath = QByteArray("/proc/") + n + "/maps";
        if (FILE *maps = ::fopen(mapsPath.constData(), "re")) {
            char line[4096 + 256];
            quint64 lastDev = 0, lastIno = 0;
            while (::fgets(line, sizeof line, maps)) {
                unsigned int major = 0, minor = 0;
                unsigned long long ino = 0;
                if (std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &ino) != 3 || ino == 0) continue;
                const quint64 dev = quint64(makedev(major, minor));
                if (dev == lastDev && ino == lastIno) continue; // one file maps several areas
                lastDev = dev;
                lastIno = ino;
                result.add(dev, quint64(ino));
            }
            ::fclose(maps);
        }
    }
    ::closedir(proc);
    return result;
}

ParentHandle::~ParentHandle()
{
    if (fd >= 0) ::close(fd);
}

ParentHandle &ParentHandle::operator=(ParentHandle &&o) noexcept
{
    if (this != &o) {
        if (fd >= 0) ::close(fd);
        fd = o.fd;
        name = std::move(o.name);
        o.fd = -1;
    }
    return *this;
}

bool ParentHandle::open(const QByteArray &pathIn)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
    QByteArray path = pathIn;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    if (!path.startsWith('/') || path == "/") {
        errno = EINVAL;
        return false;
    }
    const QList<QByteArray> parts = path.mid(1).split('/');
    int cur = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cur < 0) return false;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray &p = parts[i];
        if (p.isEmpty() || p == ".") continue;
        if (p == "..") { // never walk up through a name: refuse
            ::close(cur);
            errno = EINVAL;
            return false;
        }
        const int next = ::openat(cur, p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int saved = errno;
        ::close(cur);
        if (next < 0) {
            errno = saved == ELOOP ? ENOENT : saved; // a link where a folder was: the path is gone
            return false;
        }
        cur = next;
    }
    name = parts.last();
    if (name.isEmpty() || name == "." || name == "..") {
        ::close(cur);
        errno = EINVAL;
        return false;
    }
    fd = cur;
    return true;
}

FolderCursor::~FolderCursor() { close(); }

SharedFd::~SharedFd()
{
    if (fd >= 0) ::close(fd);
}

void FolderCursor::close()
{
    m_held.reset();
    m_pathCounted = false;
}

namespace {
// Folders on the way held open at once, all cursors together: each is a descriptor, and a
// deletion's other descriptors (its leases) must not run short.
std::atomic<int> g_wayFolders{0};
constexpr int kWayFolderBound = 64;
} // namespace

WayFolder::WayFolder(int f, const QByteArray &n, std::shared_ptr<const WayFolder> p)
    : SharedFd(f), name(n), parent(std::move(p))
{
    g_wayFolders.fetch_add(1);
}

WayFolder::~WayFolder() { g_wayFolders.fetch_sub(1); }

bool FolderCursor::openAlongTheWay(const QByteArray &folder, const QList<QByteArray> &split,
                                   std::shared_ptr<const WayFolder> way, unsigned since)
{
    QList<QByteArray> parts;
    for (const QByteArray &p : split)
        if (!p.isEmpty() && p != ".") parts.push_back(p);
    if (parts.isEmpty()) return false; // "/" itself: looked up by path
    // The way as far as it is shared with the last folder's ("/" first), kept while nothing has
    // been counted since it was walked.
    std::vector<std::shared_ptr<const WayFolder>> kept;
    for (std::shared_ptr<const WayFolder> n = std::move(way); n; n = n->parent) kept.insert(kept.begin(), n);
    const size_t needed = size_t(parts.size()); // "/" and every part but the last
    size_t reused = kept.empty() ? 0 : 1;
    while (reused < kept.size() && reused < needed && kept[reused]->name == parts[qsizetype(reused) - 1]) ++reused;
    std::shared_ptr<const WayFolder> at = reused > 0 ? kept[reused - 1] : nullptr;
    kept.clear();
    for (size_t i = reused; i < needed; ++i) {
        if (g_wayFolders.load() >= kWayFolderBound) return false;
        const QByteArray &part = i == 0 ? QByteArray("/") : parts[qsizetype(i) - 1];
        const int fd = i == 0 ? ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : ::openat(at->fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false; // said again, with its reason, by the look-up from "/"
        at = std::make_shared<const WayFolder>(fd, part, std::move(at));
        // Armed before the next name in it is looked up.
        if (!SignalNewNamesTo(fd, m_namesTo, FolderWatch::OnTheWay)) return false;
    }
    const int fd = ::openat(at->fd, parts.last().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !hold(fd, folder, std::move(at))) return false;
    m_since = since;
    m_pathCounted = m_held->way != nullptr;
    return true;
}

bool FolderCursor::hold(int fd, const QByteArray &folder, std::shared_ptr<const WayFolder> way)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    // Armed before any name in it is looked up, so that every name given after that look-up is signalled.
    const bool signalled = m_namesTo > 0 && SignalNewNamesTo(fd, m_namesTo, FolderWatch::Held);
    m_held = std::make_shared<const HeldFolder>(fd, folder, FileId{quint64(st.st_dev), quint64(st.st_ino)}, signalled,
                                                signalled ? std::move(way) : nullptr);
    m_mode = quint32(st.st_mode);
    return true;
}

bool FolderCursor::moveTo(const QByteArray &pathIn)
{
    // The common case first: a plain name in the folder held, with nothing to copy or split.
    const qsizetype held = m_held ? m_held->path.size() : 0;
    if (held > 1 && pathIn.size() > held + 1 && pathIn.startsWith(m_held->path) && pathIn[held] == '/'
        && pathIn.indexOf('/', held + 1) < 0) {
        const char *rest = pathIn.constData() + held + 1;
        if (std::strcmp(rest, ".") != 0 && std::strcmp(rest, "..") != 0 && stillHeld()) {
            m_name = pathIn.mid(held + 1);
            return true;
        }
    }
    QByteArray path = pathIn;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    if (!path.startsWith('/') || path == "/") {
        close();
        errno = EINVAL;
        return false;
    }
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1); // "a//b": a trailing "/" would follow a link
    QByteArray name = path.mid(slash + 1);
    if (name == "." || name == "..") {
        close();
        errno = EINVAL;
        return false;
    }
    if (m_held && folder == m_held->path && stillHeld()) {
        m_name = std::move(name);
        return true;
    }
    // The way walked for the last folder, as far as it is still known to be as it was. Read
    // before that is decided: a change made after it is counted after this reading.
    const unsigned since = LeaseBreaksSoFar();
    std::shared_ptr<const WayFolder> way;
    if (m_held && m_pathCounted && since == m_since) way = m_held->way;
    close();
    const QList<QByteArray> parts = folder.split('/');
    for (const QByteArray &part : parts)
        if (part == "..") { // never walk up through a name
            errno = EINVAL;
            return false;
        }
    if (m_namesTo > 0 && m_alongTheWay && openAlongTheWay(folder, parts, std::move(way), since)) {
        m_name = std::move(name);
        return true;
    }
    // One call that refuses a link in any component; where the kernel lacks it, component by
    // component.
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    int fd = int(::syscall(SYS_openat2, AT_FDCWD, folder.constData(), &how, sizeof how));
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) {
        ParentHandle parent;
        if (!parent.open(path)) return false;
        fd = parent.fd;
        parent.fd = -1;
    } else if (fd < 0) {
        if (errno == ELOOP) errno = ENOENT; // a link where a folder was: the path is gone
        return false;
    }
    if (!hold(fd, folder, nullptr)) return false;
    m_name = std::move(name);
    return true;
}

bool HeldFolder::stillAtItsPath(quint32 *mode) const
{
    // When a link anywhere on the path now leads elsewhere, or the folder was moved or replaced,
    // another folder (or nothing) is found there.
    struct stat st;
    if (::fstatat(AT_FDCWD, path.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
        || quint64(st.st_dev) != id.first || quint64(st.st_ino) != id.second)
        return false;
    if (mode) *mode = quint32(st.st_mode);
    return true;
}

bool FolderCursor::stillHeld()
{
    if (!m_held) return false;
    // Nothing counted since the path was looked up, every folder on it armed: as it was.
    if (m_pathCounted && LeaseBreaksSoFar() == m_since) return true;
    m_pathCounted = false; // looked up from now on, for as long as this folder is held
    return m_held->stillAtItsPath(&m_mode);
}

namespace {

std::atomic<unsigned> g_leaseBreaks{0};
std::atomic<bool> g_leaseBreaksCounted{false};
static_assert(std::atomic<unsigned>::is_always_lock_free, "counted from a signal handler");

void leaseBreakSeen(int) { g_leaseBreaks.fetch_add(1); }

// When another process opens a leased file, the kernel tells the holder with SIGIO, whose
// default action ends the process: a deletion would end the whole program the moment anyone
// touched the file being deleted. A handler that only counts takes it instead (unless someone
// handles it already; unlike an ignored signal, it is not passed on to programs started
// later); the deletion looks at the count, or asks the kernel, before it unlinks.
void ignoreLeaseBreakSignal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
            || current.sa_handler != SIG_DFL)
            return;
        struct sigaction counting {};
        counting.sa_handler = leaseBreakSeen;
        counting.sa_flags = SA_RESTART;
        sigemptyset(&counting.sa_mask);
        if (::sigaction(SIGIO, &counting, nullptr) == 0) g_leaseBreaksCounted.store(true);
    });
}

} // namespace

pid_t LeaseBreaksCountedOnThisThread()
{
    ignoreLeaseBreakSignal();
    if (!g_leaseBreaksCounted.load()) return 0;
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
        || current.sa_handler != leaseBreakSeen)
        return 0; // someone else's handler took its place
    sigset_t blocked;
    if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGIO) != 0) return 0;
    return pid_t(::syscall(SYS_gettid));
}

unsigned LeaseBreaksSoFar() { return g_leaseBreaks.load(); }

bool SignalLeaseBreakTo(int fd, pid_t tid)
{
    if (tid <= 0) return false;
    struct f_owner_ex owner {};
    owner.type = F_OWNER_TID;
    owner.pid = tid;
    return ::fcntl(fd, F_SETOWN_EX, &owner) == 0;
}

void CountChangeSeen() { g_leaseBreaks.fetch_add(1); }

MountTableWatch::MountTableWatch() : m_fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
{
    changed(); // from now on
}

MountTableWatch::~MountTableWatch()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool MountTableWatch::changed()
{
    if (m_fd < 0) return true;
    // The kernel marks the table's file when the table changes, and clears the mark as it says so.
    struct pollfd p {m_fd, POLLPRI, 0};
    return ::poll(&p, 1, 0) != 0 && (p.revents & (POLLERR | POLLPRI | POLLNVAL)) != 0;
}

bool SignalNewNamesTo(int dirfd, pid_t tid, FolderWatch watch)
{
    if (tid <= 0) return false;
    // File systems where every change to a folder is made through this kernel, which then
    // signals it: not a network's, FUSE's (another machine, or a daemon, changes those) nor an
    // overlay's (its layers can be changed beneath it).
    struct statfs fs;
    if (::fstatfs(dirfd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x4d44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x7366746e: // ntfs3
        break;
    default:
        return false;
    }
    ignoreLeaseBreakSignal(); // the count's handler in place before anything is signalled
    // Created, linked, or renamed into the folder (the last step of any change of what a name
    // stands for), and for a folder held its mode changed, for a folder on the way a name in it
    // deleted or moved away; on every such change, not once. Asking for it makes this process
    // the signal's receiver: the thread is named after.
    const unsigned long what = watch == FolderWatch::Held ? DN_CREATE | DN_ATTRIB : DN_CREATE | DN_DELETE;
    if (::fcntl(dirfd, F_NOTIFY, what | DN_MULTISHOT) != 0) return false;
    if (SignalLeaseBreakTo(dirfd, tid)) return true;
    ::fcntl(dirfd, F_NOTIFY, 0); // not armed after all
    return false;
}

int OpenForLease(int dirfd, const QByteArray &name)
{
    // O_NONBLOCK: a file under another's lease answers at once instead of waiting for it.
    return ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool TakeDeletionLease(int fd, bool *inUse)
{
    ignoreLeaseBreakSignal();
    *inUse = false;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) return true;
    *inUse = errno == EAGAIN || errno == EBUSY; // others: the kernel cannot say here
    return false;
}

int LeaseForDeletion(int dirfd, const QByteArray &name, bool *inUse)
{
    *inUse = false;
    const int fd = OpenForLease(dirfd, name);
    if (fd < 0) {
        // Under another's lease; or no descriptor to ask with: not deleted unasked.
        *inUse = errno == EWOULDBLOCK || errno == EMFILE || errno == ENFILE;
        return -1;
    }
    if (TakeDeletionLease(fd, inUse)) return fd;
    ::close(fd);
    return -1;
}

namespace {

// Lists a folder opened below dirfd, without following links.
int openDirAt(int dirfd, const QByteArray &name)
{
    return ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

std::vector<QByteArray> NamesIn(int fd)
{
    std::vector<QByteArray> out;
    const int dup = ::dup(fd);
    if (dup < 0) return out;
    DIR *d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return out;
    }
    while (struct dirent *de = ::readdir(d)) {
        const char *n = de->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        out.emplace_back(n);
    }
    ::closedir(d);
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
    if (::statx(dirfd, self ? ".." : "", (self ? 0 : AT_EMPTY_PATH) | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID,
                &parent)
        != 0)
        return true;
    if ((sx.stx_mask & STATX_MNT_ID) && (parent.stx_mask & STATX_MNT_ID)) return sx.stx_mnt_id != parent.stx_mnt_id;
    return sx.stx_dev_major != parent.stx_dev_major || sx.stx_dev_minor != parent.stx_dev_minor;
}

bool HeldOpenElsewhere(int dirfd, const QByteArray &name)
{
    ignoreLeaseBreakSignal();
    // O_NONBLOCK: a file under another's lease answers at once instead of waiting for it.
    const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == EWOULDBLOCK; // leased by another process: in use
    struct stat st;
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) ::fcntl(fd, F_SETLEASE, F_UNLCK);
        else held = errno == EAGAIN || errno == EBUSY; // others: the kernel cannot say here
    }
    ::close(fd);
    return held;
}

bool TreeHasBusyEntry(int dirfd, const QByteArray &name, const FilesInUse &inUse)
{
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (inUse.contains(quint64(st.st_dev), quint64(st.st_ino))) return true;
    if (S_ISSOCK(st.st_mode)) return true;
    if (S_ISREG(st.st_mode)) return HeldOpenElsewhere(dirfd, name);
    if (!S_ISDIR(st.st_mode)) return false;
    if (IsMountPointAt(dirfd, name)) return true;
    const int fd = openDirAt(dirfd, name);
    if (fd < 0) return false;
    bool busy = false;
    for (const QByteArray &n : NamesIn(fd)) {
        if (TreeHasBusyEntry(fd, n, inUse)) {
            busy = true;
            break;
        }
    }
    ::close(fd);
    return busy;
}

namespace {
bool removeTree(int dirfd, const QByteArray &name, RemovalReport &r)
{
    const auto fail = [&r](int err) {
        if (!r.firstError) r.firstError = err;
        return false;
    };
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(dirfd, name.constData(), 0) != 0) return fail(errno);
        ++r.removed;
        return true;
    }
    if (IsMountPointAt(dirfd, name)) return fail(EBUSY); // another file system: never entered
    const int fd = openDirAt(dirfd, name);
    if (fd < 0) return fail(errno);
    bool ok = true;
    for (const QByteArray &n : NamesIn(fd)) ok = removeTree(fd, n, r) && ok;
    ::close(fd);
    if (!ok) return false;
    if (::unlinkat(dirfd, name.constData(), AT_REMOVEDIR) != 0) return fail(errno);
    ++r.removed;
    return true;
}
} // namespace

bool RemoveTreeAt(int dirfd, const QByteArray &name, RemovalReport *report)
{
    RemovalReport local;
    RemovalReport &r = report ? *report : local;
    if (removeTree(dirfd, name, r)) return true;
    errno = r.firstError ? r.firstError : EIO;
    return false;
}

bool TreeRemovableAt(int dirfd, const QByteArray &name)
{
    struct statvfs vs;
    if (::fstatvfs(dirfd, &vs) == 0 && (vs.f_flag & ST_RDONLY)) {
        errno = EROFS;
        return false;
    }
    if (::faccessat(dirfd, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat parent, st;
    if (::fstat(dirfd, &parent) != 0 || ::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const uid_t me = ::geteuid();
    if ((parent.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && parent.st_uid != me) {
        errno = EPERM;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) return true;
    if (IsMountPointAt(dirfd, name)) {
        errno = EBUSY;
        return false;
    }
    const int fd = openDirAt(dirfd, name);
    if (fd < 0) return false;
    bool ok = true;
    for (const QByteArray &n : NamesIn(fd)) {
        if (!TreeRemovableAt(fd, n)) {
            ok = false;
            break;
        }
    }
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

quint64 TreeSizeAt(int dirfd, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    if (S_ISREG(st.st_mode)) return quint64(st.st_size);
    if (!S_ISDIR(st.st_mode) || IsMountPointAt(dirfd, name)) return 0;
    const int fd = openDirAt(dirfd, name);
    if (fd < 0) return 0;
    quint64 sum = 0;
    for (const QByteArray &n : NamesIn(fd)) sum += TreeSizeAt(fd, n);
    ::close(fd);
    return sum;
}

bool CopyTreeAt(int srcDir, const QByteArray &name, int dstDir, const QByteArray &dstName)
{
    struct stat st;
    if (::fstatat(srcDir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlinkat(srcDir, name.constData(), target.data(), size_t(target.size()));
        if (n < 0) return false;
        target.truncate(n);
        return ::symlinkat(target.constData(), dstDir, dstName.constData()) == 0;
    }
    if (S_ISDIR(st.st_mode)) {
        if (IsMountPointAt(srcDir, name)) return false; // another file system is not ours to move
        if (::mkdirat(dstDir, dstName.constData(), 0700) != 0) return false;
        const int s = openDirAt(srcDir, name);
        const int d = openDirAt(dstDir, dstName);
        bool ok = s >= 0 && d >= 0;
        if (ok)
            for (const QByteArray &n : NamesIn(s)) ok = ok && CopyTreeAt(s, n, d, n);
        if (s >= 0) ::close(s);
        if (d >= 0) {
            ::fchmod(d, st.st_mode & 07777);
            ::close(d);
        }
        return ok;
    }
    if (!S_ISREG(st.st_mode)) return false; // sockets, FIFOs and devices are not copied
    const int in = ::openat(srcDir, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::openat(dstDir, dstName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 16);
    while (true) {
        const ssize_t r = ::read(in, buf.data(), buf.size());
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;
        ssize_t off = 0;
        while (off < r) {
            const ssize_t w = ::write(out, buf.data() + off, size_t(r - off));
            if (w <= 0) {
                ok = false;
                break;
            }
            off += w;
        }
        if (!ok) break;
    }
    struct timespec ts[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, ts);
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok;
}

} // namespace ruzadi
