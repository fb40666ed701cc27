// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deletion/Deleter.h"

#include "engine/deletion/Trash.h"
#include "engine/deletion/Trees.h"
#include "platform/PackageFiles.h"
#include "platform/fs/FileCalls.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"

#include <cerrno>
#include <sys/stat.h>

namespace ruzadi {

namespace {

Outcome refuse(int err)
{
    errno = err;
    return Outcome::Refused;
}

} // namespace

Deleter::Deleter(int flags, const FileOpEnv &env) : m_flags(flags), m_env(env)
{
    if (m_env.uid == uid_t(-1)) m_env.uid = kernel::EffectiveUser();
}

Deleter::~Deleter() { letGoOfHeldFolder(); }

void Deleter::letGoOfHeldFolder()
{
    if (m_held.fd < 0) return;
    const int err = errno;
    kernel::CloseFd(m_held.fd);
    errno = err;
    m_held.fd = -1;
    m_held.path.clear();
}

int Deleter::openFolder(const QByteArray &folder, FileId *id)
{
    struct stat st;
    int fd = kernel::OpenFolderNoLinksAtOnce(folder);
    if (fd < 0 && errno == ENOSYS) { // every step checked as it goes
        fd = OpenFolderNoLinks(folder, m_env.uid, &st);
        if (fd >= 0) *id = IdOf(st);
        return fd;
    }
    if (fd < 0) return -1;
    if (kernel::StatOpen(fd, st) != 0) {
        const int err = errno;
        kernel::CloseFd(fd);
        errno = err;
        return -1;
    }
    if (!MayEnterFolder(st, m_env.uid)) {
        kernel::CloseFd(fd);
        errno = EPERM;
        return -1;
    }
    *id = IdOf(st);
    if (m_entered.count(IdOf(st)) != 0) return fd;
    // First met: every folder from "/" to it must be one the user may enter, walked one name at
    // a time; the folder that walk ends at must be the one opened.
    struct stat walked;
    const int check = OpenFolderNoLinks(folder, m_env.uid, &walked);
    if (check < 0) {
        const int err = errno;
        kernel::CloseFd(fd);
        errno = err;
        return -1;
    }
    kernel::CloseFd(check);
    if (IdOf(walked) != IdOf(st)) {
        kernel::CloseFd(fd);
        errno = ENOENT; // changed while it was looked at
        return -1;
    }
    m_entered.insert(IdOf(st));
    return fd;
}

int Deleter::rowFolder(const QByteArray &folder)
{
    // The folder held for the row before serves this row when its path still names that very
    // folder (nothing moved away, no link or mount put in its place) and the user may still
    // enter it. A link in the way would lead elsewhere, or to this same folder, which was
    // reached without one and is what a deletion through the path would reach.
    if (m_held.fd >= 0 && m_held.path == folder) {
        struct stat now;
        if (kernel::StatPathNoFollow(folder, now) == 0 && IdOf(now) == m_held.id
            && MayEnterFolder(now, m_env.uid))
            return m_held.fd;
    }
    letGoOfHeldFolder();
    FileId id;
    const int fd = openFolder(folder, &id);
    if (fd < 0) return -1;
    m_held.path = folder;
    m_held.fd = fd;
    m_held.id = id;
    return fd;
}

Outcome Deleter::remove(const QByteArray &pathIn, const FileId *expected)
{
    QByteArray path = pathIn;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    if (!path.startsWith('/') || path == "/") return refuse(EINVAL);
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") return refuse(EINVAL);
    if (m_env.packages && m_env.packages->contains(path)) return refuse(EPERM);
    const int dirfd = rowFolder(slash == 0 ? QByteArrayLiteral("/") : path.left(slash));
    if (dirfd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Outcome::Missing;
        return refuse(errno == ELOOP ? ENOENT : errno); // a link where a folder was: not the path listed
    }
    return removeAt(dirfd, name, path, expected);
}

Outcome Deleter::removeIn(int dirfd, const QByteArray &name, const QByteArray &path, const FileId *expected)
{
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/')) return refuse(EINVAL);
    if (m_env.packages && m_env.packages->contains(path)) return refuse(EPERM);
    return removeAt(dirfd, name, path, expected);
}

Outcome Deleter::removeAt(int dirfd, const QByteArray &name, const QByteArray &path, const FileId *expected)
{
    struct stat st;
    if (kernel::StatAt(dirfd, name, st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : Outcome::Refused;
    if (expected && IdOf(st) != *expected) return refuse(ENOENT); // the listed file is gone; another stands there
    if (st.st_uid != m_env.uid) return refuse(EPERM);
    const bool toTrash = (m_flags & FOF_ALLOWUNDO) != 0;
    if (toTrash && !m_env.trash) return refuse(EINVAL);

    if (S_ISDIR(st.st_mode)) {
        // Everything in it the user's, nothing in use, no mount point: asked before anything goes.
        if (const int blocker = TreeRemovalBlocker(dirfd, name, m_env.uid, m_env.inUse, false)) return refuse(blocker);
        if (toTrash) {
            TrashOutcome outcome;
            if (m_env.trash->moveToTrash(dirfd, name, path, &outcome)) return Outcome::Deleted;
            if (outcome.partly && m_env.partlyTrashed) {
                const int err = errno;
                m_env.partlyTrashed->push_back({path, outcome.copyPath});
                errno = err;
            }
            return Outcome::Refused;
        }
        return RemoveTreeAt(dirfd, name, m_env.uid) ? Outcome::Deleted : Outcome::Refused;
    }

    // In use: held open or mapped when the deletion began, a socket, or (a regular file) held
    // by anyone now, as the kernel's write lease answers for every holder, those that cannot be
    // seen in /proc included. The lease is held until the file is unlinked.
    int lease = -1;
    if (m_env.inUse) {
        if (m_env.inUse->contains(IdOf(st)) || S_ISSOCK(st.st_mode)) return refuse(EBUSY);
        if (S_ISREG(st.st_mode)) {
            lease = OpenForLease(dirfd, name);
            if (lease < 0) {
                // Under another's lease, or no descriptor to ask with: not deleted unasked.
                if (errno == EWOULDBLOCK || errno == EMFILE || errno == ENFILE) return refuse(EBUSY);
                if (errno == ENOENT) return Outcome::Missing;
                // Otherwise (a file the user may not read) the open files seen decide alone.
            } else {
                struct stat leased;
                if (kernel::StatOpen(lease, leased) != 0 || IdOf(leased) != IdOf(st)) {
                    kernel::CloseFd(lease);
                    return refuse(ENOENT); // the name was given to another file meanwhile
                }
                const LeaseAnswer answer = TakeDeletionLease(lease);
                if (answer == LeaseAnswer::InUse) {
                    kernel::CloseFd(lease);
                    return refuse(EBUSY);
                }
                if (answer == LeaseAnswer::Unknown) {
                    kernel::CloseFd(lease);
                    lease = -1;
                }
            }
        }
    }
    const auto giveUpLease = [&lease] {
        if (lease < 0) return;
        const int err = errno;
        kernel::CloseFd(lease);
        errno = err;
        lease = -1;
    };
    if (toTrash) {
        giveUpLease(); // a move across drives opens the file itself: our own lease would stop it
        TrashOutcome outcome;
        return m_env.trash->moveToTrash(dirfd, name, path, &outcome) ? Outcome::Deleted : Outcome::Refused;
    }
    const bool unlinked = kernel::UnlinkFileAt(dirfd, name) == 0;
    giveUpLease();
    return unlinked ? Outcome::Deleted : Outcome::Refused;
}

bool ShellFileOperation(int function, const QByteArray &source, const QByteArray &target, int flags,
                        const FileOpEnv &env, const FileId *expected)
{
    (void)target;
    if (source.isEmpty() || function != FO_DELETE) { // the program only ever deletes
        errno = EINVAL;
        return false;
    }
    Deleter deleter(flags, env);
    return deleter.remove(source, expected) == Outcome::Deleted;
}

} // namespace ruzadi
