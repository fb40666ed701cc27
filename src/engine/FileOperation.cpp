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

FileDeleter::Result FileDeleter::remove(const QByteArray &source, const FileId *expected)
{
    const auto refuse = [](int err) {
        errno = err;
        return Result::Refused;
    };
    if (source.isEmpty()) return refuse(EINVAL);
    if (!m_folder.moveTo(source)) return Result::Refused;
    const int dir = m_folder.fd();
    const QByteArray &name = m_folder.name();
    struct stat st;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Refused;
    if (expected && (quint64(st.st_dev) != expected->first || quint64(st.st_ino) != expected->second))
        return refuse(ENOENT); // the listed file is gone; something else stands there now
    QByteArray full = source;
    while (full.size() > 1 && full.endsWith('/')) full.chop(1);
    if (m_env.packages && m_env.packages->contains(full)) return refuse(EPERM);
    if ((m_folder.folderMode() & S_ISVTX) && st.st_uid != ::geteuid()) return refuse(EPERM); // theirs, in a shared folder

    // In use: held open or mapped when the deletion began, a socket, or (for a regular file)
    // held by anyone now, as the kernel's write lease answers for every holder, those that
    // cannot be seen in /proc included. The lease is held until the file is gone.
    int lease = -1;
    if (m_env.inUse) {
        if (S_ISDIR(st.st_mode)) {
            if (TreeHasBusyEntry(dir, name, *m_env.inUse)) return refuse(EBUSY);
        } else {
            if (m_env.inUse->contains(quint64(st.st_dev), quint64(st.st_ino)) || S_ISSOCK(st.st_mode))
                return refuse(EBUSY);
            if (S_ISREG(st.st_mode)) {
                bool held = false;
                lease = LeaseForDeletion(dir, name, &held);
                if (held) return refuse(EBUSY);
                struct stat leased;
                if (lease >= 0 && (::fstat(lease, &leased) != 0 || leased.st_dev != st.st_dev || leased.st_ino != st.st_ino)) {
                    ::close(lease); // the name was given to another file since it was looked at
                    return refuse(ENOENT);
                }
            }
        }
    }
    const auto giveUpLease = [&lease] {
        if (lease < 0) return;
        const int err = errno;
        ::close(lease);
        errno = err;
        lease = -1;
    };
    if (m_flags & FOF_ALLOWUNDO) {
        giveUpLease(); // a move across drives opens the file itself: our own lease would stop it
        if (!m_env.trash) return refuse(EINVAL);
        TrashOutcome outcome;
        if (m_env.trash->moveToTrash(dir, name, full, &outcome)) return Result::Deleted;
        if (outcome.partly && m_env.partlyTrashed) {
            const int err = errno;
            m_env.partlyTrashed->push_back({full, outcome.copyPath});
            errno = err;
        }
        return Result::Refused;
    }
    const bool ok = S_ISDIR(st.st_mode) ? RemoveTreeAt(dir, name) : ::unlinkat(dir, name.constData(), 0) == 0;
    giveUpLease();
    return ok ? Result::Deleted : Result::Refused;
}

} // namespace ruzadi
