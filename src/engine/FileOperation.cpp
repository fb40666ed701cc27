#include "engine/FileOperation.h"

#include "platform/PackageFiles.h"
#include "platform/Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

bool ShellFileOperation(int function, const QByteArray &source, const QByteArray &target, int flags,
                        const FileOpEnv &env, const FileId *expected)
{
    (void)target;
    if (source.isEmpty() || function != FO_DELETE) { // the program only ever deletes
        errno = EINVAL;
        return false;
    }
    FileDeleter deleter(flags, env);
    return deleter.remove(source, expected) == FileDeleter::Result::Deleted;
}

FileDeleter::FileDeleter(int flags, const FileOpEnv &env) : m_flags(flags), m_env(env) {}

FileDeleter::Checked FileDeleter::check(const QByteArray &source, const FileId *expected,
                                       const std::function<bool(const FileId &)> *leasedAhead)
{
    Checked row;
    const auto refuse = [&row](int err) {
        if (row.lease >= 0) ::close(row.lease);
        row.lease = -1;
        row.result = Result::Refused;
        row.err = err;
        return std::move(row);
    };
    // Checked ahead, out of descriptors (the rows before hold theirs): checked again at its turn.
    const auto deferForWantOfDescriptors = [&] {
        if (!leasedAhead || (errno != EMFILE && errno != ENFILE)) return false;
        if (row.lease >= 0) ::close(row.lease);
        row.lease = -1;
        row.id = expected ? *expected : FileId{0, 0};
        row.deferred = row.wantedDescriptors = true;
        return true;
    };
    if (source.isEmpty()) return refuse(EINVAL);
    if (!m_folder.moveTo(source)) return deferForWantOfDescriptors() ? std::move(row) : refuse(errno);
    const int dir = m_folder.fd();
    const QByteArray &name = m_folder.name();
    struct stat st;
    // A listed file, where the kernel's lease is asked: opened at once, so that the file
    // examined is the one leased (a device cannot stand at a listed regular file's place but
    // by root's hand). What is not a regular file here is looked at again by name below.
    bool opened = false;
    row.path = source;
    while (row.path.size() > 1 && row.path.endsWith('/')) row.path.chop(1);
    if (m_env.packages && m_env.packages->contains(row.path)) return refuse(EPERM);
    // Read before the name is looked up: a name given in the folder after that look-up, or a
    // break of the lease taken below, is counted after this reading.
    const bool counting = leasedAhead && m_breaksTo > 0;
    if (counting) row.signalsBefore = LeaseBreaksSoFar();
    // In a shared, sticky folder others' files are not opened: looked at by name first.
    if (expected && m_env.inUse && !(m_folder.folderMode() & S_ISVTX)) {
        if (leasedAhead && (*leasedAhead)(*expected)) { // the same file's lease is ours, for a row before
            row.id = *expected;
            row.deferred = true;
            return row;
        }
        const int fd = OpenForLease(dir, name);
        if (fd < 0 && deferForWantOfDescriptors()) return row;
        if (fd < 0 && (errno == EWOULDBLOCK || errno == EMFILE || errno == ENFILE))
            return refuse(EBUSY); // under another's lease, or no descriptor to ask with
        if (fd >= 0) {
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                row.lease = fd; // a lease once taken; closed with the row either way
                opened = true;
            } else {
                ::close(fd);
            }
        }
    }
    if (!opened && ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            row.result = Result::Missing;
            row.err = errno;
            return row;
        }
        return refuse(errno);
    }
    if (expected && (quint64(st.st_dev) != expected->first || quint64(st.st_ino) != expected->second))
        return refuse(ENOENT); // the listed file is gone; something else stands there now
    if ((m_folder.folderMode() & S_ISVTX) && st.st_uid != ::geteuid()) return refuse(EPERM); // theirs, in a shared folder
    row.id = {quint64(st.st_dev), quint64(st.st_ino)};
    row.isFolder = S_ISDIR(st.st_mode);
    if (!opened && leasedAhead && (row.isFolder || (S_ISREG(st.st_mode) && (*leasedAhead)(row.id)))) {
        row.deferred = true;
        return row;
    }

    // In use: held open or mapped when the deletion began, a socket, or (for a regular file)
    // held by anyone now, as the kernel's write lease answers for every holder, those that
    // cannot be seen in /proc included. The lease is held until the file's turn to go.
    if (m_env.inUse) {
        if (S_ISDIR(st.st_mode)) {
            if (TreeHasBusyEntry(dir, name, *m_env.inUse)) return refuse(EBUSY);
        } else {
            if (m_env.inUse->contains(quint64(st.st_dev), quint64(st.st_ino)) || S_ISSOCK(st.st_mode))
                return refuse(EBUSY);
            if (opened) {
                bool held = false;
                // Before the lease is taken: a break of it is signalled to the thread that
                // completes the row, and counted after the reading above.
                const bool signalled = counting && SignalLeaseBreakTo(row.lease, m_breaksTo);
                if (!TakeDeletionLease(row.lease, &held)) {
                    if (held) return refuse(EBUSY);
                    ::close(row.lease); // the kernel cannot say here
                    row.lease = -1;
                } else if (signalled) {
                    row.breaksCounted = true;
                }
            } else if (S_ISREG(st.st_mode)) {
                bool held = false;
                row.lease = LeaseForDeletion(dir, name, &held);
                if (row.lease < 0 && deferForWantOfDescriptors()) return row;
                if (held) return refuse(EBUSY);
                struct stat leased;
                if (row.lease >= 0
                    && (::fstat(row.lease, &leased) != 0 || leased.st_dev != st.st_dev || leased.st_ino != st.st_ino))
                    return refuse(ENOENT); // the name was given to another file since it was looked at
            }
        }
    }
    row.ready = true;
    row.checkedAhead = leasedAhead != nullptr;
    row.folder = m_folder.held();
    row.namesCounted = counting && row.folder->newNamesSignalled;
    row.pathCounted = counting && m_folder.pathCounted();
    row.folderSince = m_folder.countedSince();
    row.name = name;
    return row;
}

FileDeleter::Result FileDeleter::complete(Checked &row) const
{
    if (!row.ready) {
        errno = row.err;
        return row.result;
    }
    row.ready = false;
    const int dir = row.folder->fd;
    const auto giveUpLease = [&row] {
        if (row.lease < 0) return;
        const int err = errno;
        ::close(row.lease);
        errno = err;
        row.lease = -1;
    };
    if (m_flags & FOF_ALLOWUNDO) {
        giveUpLease(); // a move across drives opens the file itself: our own lease would stop it
        if (!m_env.trash) {
            errno = EINVAL;
            return Result::Refused;
        }
        TrashOutcome outcome;
        if (m_env.trash->moveToTrash(dir, row.name, row.path, &outcome)) return Result::Deleted;
        if (outcome.partly && m_env.partlyTrashed) {
            const int err = errno;
            m_env.partlyTrashed->push_back({row.path, outcome.copyPath});
            errno = err;
        }
        return Result::Refused;
    }
    if (row.checkedAhead && !row.isFolder) {
        if (!row.confirmed && !confirm(row)) {
            errno = ENOENT;
            return Result::Refused;
        }
        // No break counted since the lease was taken: none began, or its signal would have come
        // with this thread's last return from the kernel. Otherwise the kernel is asked.
        const bool unbroken = row.breaksCounted && LeaseBreaksSoFar() == row.signalsBefore;
        if (row.lease >= 0 && !unbroken && ::fcntl(row.lease, F_GETLEASE) != F_WRLCK) {
            giveUpLease();
            errno = EBUSY; // opened, or being opened, since it was checked
            return Result::Refused;
        }
    }
    if (row.isFolder) return RemoveTreeAt(dir, row.name) ? Result::Deleted : Result::Refused;
    // The lease, once it has answered, is given up just before the unlink rather than after it:
    // an opener arriving in between gets the file either way (after the unlink it would get the
    // unlinked file once the lease went), and a file unlinked while open costs the file system
    // more than one unlinked closed.
    giveUpLease();
    // Taken on the count: a change since, signalled by now, is taken with this thread's last
    // return from the kernel (giving the lease up); then the row is looked up after all.
    if (row.takenOnCount && LeaseBreaksSoFar() != row.signalsBefore && !stillThere(row)) {
        errno = ENOENT; // another file, or none, stands there now
        return Result::Refused;
    }
    return ::unlinkat(dir, row.name.constData(), 0) == 0 ? Result::Deleted : Result::Refused;
}

bool FileDeleter::nameIsTheFile(const Checked &row)
{
    struct stat now;
    return ::fstatat(row.folder->fd, row.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
           && quint64(now.st_dev) == row.id.first && quint64(now.st_ino) == row.id.second;
}

bool FileDeleter::stillThere(const Checked &row) { return row.folder->stillAtItsPath() && nameIsTheFile(row); }

bool FileDeleter::confirm(Checked &row) const
{
    if (!row.ready || !row.checkedAhead || row.isFolder || row.confirmed) return true;
    // Checked rows ago: the folder's path must still lead to the folder held (moved away,
    // replaced, a link put in its place: it leads elsewhere), and the name in it to the file
    // checked (another file renamed over it, or none), as for a row taken one at a time.
    // Neither needs a look-up while nothing has been counted since it was looked up, where a
    // change would be: whatever changes what a name stands for ends with a name given in its
    // folder, and what a path names, with a name given or taken in a folder on the way.
    // One reading for both: a change after it is looked for again as the lease is given up.
    const unsigned counted = LeaseBreaksSoFar();
    const bool pathOnCount = row.pathCounted && counted == row.folderSince;
    if (pathOnCount || row.folder->stillAtItsPath()) {
        const bool nameOnCount = row.namesCounted && counted == row.signalsBefore;
        row.takenOnCount = pathOnCount || nameOnCount;
        if (nameOnCount || nameIsTheFile(row)) {
            row.confirmed = true;
            return true;
        }
    }
    if (row.lease >= 0) ::close(row.lease); // so that checking it anew does not meet this lease
    row.lease = -1;
    row.ready = false;
    row.result = Result::Refused;
    row.err = ENOENT;
    return false;
}

FileDeleter::Checked::~Checked()
{
    if (lease >= 0) ::close(lease);
}

FileDeleter::Checked::Checked(Checked &&o) noexcept { *this = std::move(o); }

FileDeleter::Checked &FileDeleter::Checked::operator=(Checked &&o) noexcept
{
    if (this != &o) {
        if (lease >= 0) ::close(lease);
        result = o.result;
        err = o.err;
        ready = o.ready;
        deferred = o.deferred;
        wantedDescriptors = o.wantedDescriptors;
        checkedAhead = o.checkedAhead;
        confirmed = o.confirmed;
        isFolder = o.isFolder;
        id = o.id;
        lease = o.lease;
        breaksCounted = o.breaksCounted;
        namesCounted = o.namesCounted;
        pathCounted = o.pathCounted;
        takenOnCount = o.takenOnCount;
        signalsBefore = o.signalsBefore;
        folderSince = o.folderSince;
        folder = std::move(o.folder);
        name = std::move(o.name);
        path = std::move(o.path);
        o.lease = -1;
        o.ready = false;
    }
    return *this;
}

FileDeleter::Result FileDeleter::remove(const QByteArray &source, const FileId *expected)
{
    Checked row = check(source, expected);
    return complete(row);
}

} // namespace ruzadi
