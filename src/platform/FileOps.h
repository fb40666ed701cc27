#pragma once
// Deleting files and folders safely: the path is resolved without following links in any
// component, the object found must still be the one that was listed (device and inode), and
// nothing that a process holds open is deleted.
#include <QByteArray>
#include <QList>
#include <memory>
#include <set>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace ruzadi {

using FileId = std::pair<quint64, quint64>; // (device, inode)

// The files that processes (this one included) hold open or have mapped: the targets of
// /proc/*/fd and the files in /proc/*/maps (a running program's executable and libraries),
// gathered once per run or deletion, not per file. Processes of other users cannot be read by
// an ordinary user: HeldOpenElsewhere answers for those, file by file.
class FilesInUse {
public:
    static FilesInUse gather();
    bool contains(quint64 dev, quint64 ino) const { return m_ids.count({dev, ino}) != 0; }
    void add(quint64 dev, quint64 ino) { m_ids.insert({dev, ino}); }
    size_t size() const { return m_ids.size(); }

private:
    std::set<FileId> m_ids;
};

// A descriptor closed when its last holder lets it go.
struct SharedFd {
    explicit SharedFd(int f) : fd(f) {}
    ~SharedFd();
    SharedFd(const SharedFd &) = delete;
    SharedFd &operator=(const SharedFd &) = delete;
    const int fd;
};

// A folder on the way from "/" to a folder held, kept open and armed (SignalNewNamesTo,
// FolderWatch::OnTheWay) while that folder is held: `name` in `parent` (none for "/").
struct WayFolder : SharedFd {
    WayFolder(int f, const QByteArray &n, std::shared_ptr<const WayFolder> p);
    ~WayFolder();
    const QByteArray name;
    const std::shared_ptr<const WayFolder> parent;
};

// A folder a FolderCursor held: its descriptor, the path it was opened by and what it was then.
struct HeldFolder : SharedFd {
    HeldFolder(int f, const QByteArray &p, const FileId &i, bool signalled, std::shared_ptr<const WayFolder> w = {})
        : SharedFd(f), path(p), id(i), newNamesSignalled(signalled), way(std::move(w)) {}
    const QByteArray path;
    const FileId id;
    // Every name given in it, and a change of its mode (SignalNewNamesTo, FolderWatch::Held), is
    // signalled to the thread the cursor was told of, for as long as the descriptor stays open.
    const bool newNamesSignalled;
    // The folders on its way, each armed as it was walked through, held as long as this one
    // (null: not armed, or not all of them): any change of what `path` names is signalled too,
    // but a mount (only root's hand mounts).
    const std::shared_ptr<const WayFolder> way;
    // Whether `path` still names this folder (looked up again; a link on it is followed); its
    // mode now into `mode` when given.
    bool stillAtItsPath(quint32 *mode = nullptr) const;
};

// The folder that holds each of a series of absolute paths, opened without following a link
// in any component and kept open while consecutive paths share it. At each move the folder's
// path is looked up again (unless changes are signalled and none was counted since: see
// signalNewNamesTo): when it no longer names the folder held (moved away, replaced, a link put
// in its place), the folder is opened anew from "/" and the new one is checked.
class FolderCursor {
public:
    FolderCursor() = default;
    ~FolderCursor();
    FolderCursor(const FolderCursor &) = delete;
    FolderCursor &operator=(const FolderCursor &) = delete;

    // Moves to the folder of `path`; its last component is name(). False (errno set) as
    // ParentHandle::open: a component missing, a link or not a folder (ENOENT), "..", or no
    // last component (EINVAL).
    bool moveTo(const QByteArray &path);
    int fd() const { return m_held ? m_held->fd : -1; }
    // The folder's descriptor, shared: it stays open while anyone holds it, after the cursor
    // has moved on (null when no folder is held).
    std::shared_ptr<const HeldFolder> held() const { return m_held; }
    const QByteArray &name() const { return m_name; }
    // The folder's mode as last looked up (S_ISVTX: a shared, sticky folder); a change of it is
    // signalled where the path is counted.
    quint32 folderMode() const { return m_mode; }
    // Folders opened from now on have every name given in them signalled to thread `tid`
    // (SignalNewNamesTo; HeldFolder::newNamesSignalled says where that holds). 0: none. With
    // `alongTheWay`, each folder is reached from "/" one folder at a time, and every folder on
    // the way is armed too (FolderWatch::OnTheWay) and kept open while it is needed, within a
    // bound: then, while nothing has been counted since the folder's path was last looked up
    // (pathCounted()), it still names the folder held and is not looked up again. Mounts are
    // not signalled: the caller that asks for it notices them another way.
    void signalNewNamesTo(pid_t tid, bool alongTheWay = false)
    {
        m_namesTo = tid;
        m_alongTheWay = alongTheWay;
    }
    // Whether, at the last move, the folder's path was known by the count alone to name the
    // folder held since LeaseBreaksSoFar() read countedSince().
    bool pathCounted() const { return m_pathCounted; }
    unsigned countedSince() const { return m_since; }

private:
    // Opens `folder` (split at "/" into `split`) from "/" (or from the end of `way`, the part of
    // the last folder's way it shares, when given) one folder at a time, arming each on the way
    // before the next name in it is looked up. `since`: the count, read before `way` was found
    // still as it was.
    bool openAlongTheWay(const QByteArray &folder, const QList<QByteArray> &split, std::shared_ptr<const WayFolder> way,
                         unsigned since);
    // Holds the opened folder `fd` (closed on failure, errno kept), armed for names given in it
    // where the cursor signals them, with `way` when that arming holds.
    bool hold(int fd, const QByteArray &folder, std::shared_ptr<const WayFolder> way);
    void close();
    bool stillHeld(); // whether the folder's path still names the folder held (mode renewed)
    std::shared_ptr<const HeldFolder> m_held;
    QByteArray m_name;
    quint32 m_mode = 0;
    pid_t m_namesTo = 0;
    bool m_alongTheWay = false;
    bool m_pathCounted = false;
    unsigned m_since = 0;
};

// A write lease taken on the regular file `name` in `dirfd` up to its deletion (given up just
// before the unlink): it is granted only when no other descriptor or mapping of the file
// exists, and while it is held another process's open waits for it to be given up. Returns the descriptor holding
// the lease (closing it gives the lease up), or -1: then `inUse` says whether the file is
// held elsewhere (false also where the kernel cannot say, as for HeldOpenElsewhere).
int LeaseForDeletion(int dirfd, const QByteArray &name, bool *inUse);
// Its two halves. OpenForLease opens `name` in `dirfd` for reading without following a link,
// taking a terminal or waiting (EWOULDBLOCK: under another's lease, so in use); -1 on
// failure. TakeDeletionLease takes the write lease on such a descriptor of a regular file:
// false when it cannot, `inUse` then saying whether the file is held elsewhere.
int OpenForLease(int dirfd, const QByteArray &name);
bool TakeDeletionLease(int fd, bool *inUse);

// Lease breaks, counted. When another process opens (or truncates) a file this program holds a
// lease on, the kernel signals the lease's holder; the program counts those signals, so that a
// thread holding many leases can tell that none of them was broken without asking the kernel
// for each. LeaseBreaksCountedOnThisThread names the calling thread when the signals it is sent
// are counted (the program's own handler is in place and the thread does not block the signal),
// else 0: then only F_GETLEASE can tell. SignalLeaseBreakTo has the break of `fd`'s lease
// signalled to thread `tid` (false when it cannot); called before the lease is taken, it holds
// for the lease too. The signal comes as the break begins, before the opener is let through,
// and the thread takes it at its next return from the kernel. The count holds only while that
// thread keeps the signal unblocked and the handler in place: a caller that relies on it looks
// again (LeaseBreaksCountedOnThisThread) now and then. A signal blocked for a while is counted
// when it is let through; one that comes while another handler stands in for a while is lost
// without a trace, so nothing in the program may put another handler for it in place.
pid_t LeaseBreaksCountedOnThisThread();
unsigned LeaseBreaksSoFar();
bool SignalLeaseBreakTo(int fd, pid_t tid);
// Names given in a folder, signalled the same way and counted in the same count: once this
// returns true, every name that comes to stand in the open folder `dirfd` (a file created,
// linked, renamed or exchanged into it, over an old one or not) is signalled to thread `tid`
// as it is given, until the descriptor is closed. Names taken away are not for a folder held
// (the deletion's own unlinks must not count), but a change of its own mode is; for a folder
// on the way to one, names taken away (moved or deleted) are signalled too. So while the count stays as it was read before a name in it was
// looked up, that name still stands for the file found then. False (nothing is signalled)
// where the kernel does not offer it (directory notification switched off) or where the
// folder's file system can change without this kernel seeing it (a network, FUSE or overlay
// file system): only a local disk's or memory's file system is taken.
// A folder held is armed for names given in it and for its own mode; a folder on the way to one
// for names given and taken away (moved away, replaced, a link put in place of the next one).
enum class FolderWatch { Held, OnTheWay };
bool SignalNewNamesTo(int dirfd, pid_t tid, FolderWatch watch = FolderWatch::Held);
// Counts a change seen another way (a mount), as if it had been signalled: whatever was known
// by the count alone is looked up again.
void CountChangeSeen();

// The mount table of this process, watched: changed() says whether anything was mounted or
// unmounted since it was last asked (or since the watch was made). valid() is false where it
// cannot be watched (no /proc).
class MountTableWatch {
public:
    MountTableWatch();
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch &) = delete;
    MountTableWatch &operator=(const MountTableWatch &) = delete;
    bool valid() const { return m_fd >= 0; }
    bool changed();

private:
    int m_fd = -1;
};

// An open handle on the folder that holds a path's last component, reached without following
// any link. Closes itself.
class ParentHandle {
public:
    ParentHandle() = default;
    ~ParentHandle();
    ParentHandle(ParentHandle &&o) noexcept : fd(o.fd), name(std::move(o.name)) { o.fd = -1; }
    ParentHandle &operator=(ParentHandle &&o) noexcept;
    ParentHandle(const ParentHandle &) = delete;
    ParentHandle &operator=(const ParentHandle &) = delete;

    // Opens the parent of the absolute `path`. False (errno set) when a component is missing,
    // is a link or cannot be opened, or when the path has no last component.
    bool open(const QByteArray &path);
    bool valid() const { return fd >= 0; }

    int fd = -1;
    QByteArray name; // the last component
};

// The names in an open folder (without "." and ".."); the descriptor stays open.
std::vector<QByteArray> NamesIn(int dirfd);

// Whether `name` in `dirfd` is where a file system is mounted (another device, a bind mount
// of a folder of the same device, or any mount root). Links are not followed. An empty `name`
// asks about the open folder `dirfd` itself. False when nothing is there.
bool IsMountPointAt(int dirfd, const QByteArray &name);

// Whether any process (of any user) has the regular file `name` in `dirfd` open or mapped,
// asked of the kernel itself: a write lease is granted only when no other descriptor or
// mapping exists. It needs the file's owner (or root) and a file system with leases; where
// the kernel cannot answer, the answer is false and FilesInUse alone decides.
bool HeldOpenElsewhere(int dirfd, const QByteArray &name);

// What a folder holds that forbids deleting it: something in use (FilesInUse, or
// HeldOpenElsewhere for its regular files), a socket, or a mount point
// (the folder itself or anything below it: another file system is never touched).
bool TreeHasBusyEntry(int dirfd, const QByteArray &name, const FilesInUse &inUse);

// What a removal did: how many entries went, and the errno of its first failure (0: none).
struct RemovalReport {
    quint64 removed = 0;
    int firstError = 0;
};

// Removes `name` in `dirfd` for good: a file or link is unlinked, a folder removed with
// everything in it (links inside are removed, never followed). A mount point is never entered
// nor removed: it and the folders above it stay, and the result is false (EBUSY). False when
// anything stayed; errno then holds the first failure's, and `report` (when given) what went.
bool RemoveTreeAt(int dirfd, const QByteArray &name, RemovalReport *report = nullptr);

// Whether this user may remove `name` in `dirfd` with everything in it, asked before anything
// is changed: the file system is writable, every folder to be emptied can be written and
// searched, nothing is another user's in a sticky folder, and no mount point is inside. False
// with errno set otherwise (EROFS, EACCES, EPERM, EBUSY).
bool TreeRemovableAt(int dirfd, const QByteArray &name);

// Sum of the sizes of the regular files below (and including) `name`, mount points left out.
quint64 TreeSizeAt(int dirfd, const QByteArray &name);

// Copies `name` in `srcDir` to `dstName` in `dstDir` (files, folders and links as links).
// False when anything could not be copied, a mount point among them (never entered).
bool CopyTreeAt(int srcDir, const QByteArray &name, int dstDir, const QByteArray &dstName);

} // namespace ruzadi
