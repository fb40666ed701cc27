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
    const auto refuse = [](int err) {
        errno = err;
        return false;
    };
    if (source.isEmpty()) return refuse(EINVAL);
    if (function != FO_DELETE) return refuse(EINVAL); // the program only ever deletes
    (void)target;
    ParentHandle parent;
    if (!parent.open(source)) return false;
    struct stat st;
    if (::fstatat(parent.fd, parent.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (expected && (quint64(st.st_dev) != expected->first || quint64(st.st_ino) != expected->second))
        return refuse(ENOENT); // the listed file is gone; something else stands there now
    QByteArray full = source;
    while (full.size() > 1 && full.endsWith('/')) full.chop(1);
    if (env.packages && env.packages->contains(full)) return refuse(EPERM);
    struct stat folder;
    if (::fstat(parent.fd, &folder) != 0) return false;
    if ((folder.st_mode & S_ISVTX) && st.st_uid != ::geteuid()) return refuse(EPERM); // theirs, in a shared folder
    if (env.inUse && TreeHasBusyEntry(parent.fd, parent.name, *env.inUse)) return refuse(EBUSY);
    if (flags & FOF_ALLOWUNDO) {
        if (!env.trash) return refuse(EINVAL);
        TrashOutcome outcome;
        if (env.trash->moveToTrash(parent.fd, parent.name, full, &outcome)) return true;
        if (outcome.partly && env.partlyTrashed) {
            const int err = errno;
            env.partlyTrashed->push_back({full, outcome.copyPath});
            errno = err;
        }
        return false;
    }
    return RemoveTreeAt(parent.fd, parent.name);
}

} // namespace ruzadi
