#include "engine/FileOperation.h"

#include "platform/PackageFiles.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

bool ShellFileOperation(int function, const QByteArray &source, const QByteArray &target, int flags,
                        const FileOpEnv &env, const FileId *expected)
{
    if (source.isEmpty()) return false;
    if (function != FO_DELETE && target.isEmpty()) return false;
    if (function != FO_DELETE) return false; // the program only ever deletes
    ParentHandle parent;
    if (!parent.open(source)) return false;
    struct stat st;
    if (::fstatat(parent.fd, parent.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (expected && (quint64(st.st_dev) != expected->first || quint64(st.st_ino) != expected->second))
        return false; // the listed file is gone; something else stands there now
    QByteArray full = source;
    while (full.size() > 1 && full.endsWith('/')) full.chop(1);
    if (env.packages && env.packages->contains(full)) return false;
    struct stat folder;
    if (::fstat(parent.fd, &folder) != 0) return false;
    if ((folder.st_mode & S_ISVTX) && st.st_uid != ::geteuid()) return false; // theirs, in a shared folder
    if (env.inUse && TreeHasBusyEntry(parent.fd, parent.name, *env.inUse)) return false;
    if (flags & FOF_ALLOWUNDO) {
        if (!env.trash) return false;
        return env.trash->moveToTrash(parent.fd, parent.name, full);
    }
    return RemoveTreeAt(parent.fd, parent.name);
}

} // namespace ruzadi
