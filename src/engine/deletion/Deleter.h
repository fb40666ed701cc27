// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a listed file or folder leaves the disk. Every rule a deletion keeps is applied
// here, one row at a time, and DELETION.md beside this file states them with the tests that
// hold them: only the very file listed, never through a link, never across a mount, only the
// user's own, never a file in use, never a package file.
#include "platform/fs/FileId.h"
#include "platform/fs/InUse.h"

#include <QByteArray>
#include <set>
#include <sys/types.h>
#include <vector>

namespace ruzadi {

class PackageFiles;
class TrashService;

constexpr int FO_DELETE = 3;
constexpr int FOF_SILENT = 0x4;
constexpr int FOF_NOCONFIRMATION = 0x10;
constexpr int FOF_ALLOWUNDO = 0x40;
constexpr int kDeleteToTrash = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO; // 84
constexpr int kDeleteForGood = FOF_SILENT | FOF_NOCONFIRMATION;                 // 20

// A folder that went into the trash as a whole copy while its original could be deleted only
// in part: the copy is at `copy`, what stayed is below `original`.
struct PartlyTrashed {
    QByteArray original, copy;
};

// What a deletion is allowed to touch, and with what. Null members switch their rule off
// (tests; a run always gives them).
struct FileOpEnv {
    TrashService *trash = nullptr;      // needed for FOF_ALLOWUNDO
    const FilesInUse *inUse = nullptr;  // files held open or mapped: never deleted
    const PackageFiles *packages = nullptr; // the package manager's files and folders: never deleted
    std::vector<PartlyTrashed> *partlyTrashed = nullptr; // collects such folders when given
    uid_t uid = uid_t(-1); // whose things may be deleted: the running user (-1: geteuid())
};

// What became of one row.
enum class Outcome {
    Deleted,
    Missing, // nothing is there by that name (ENOENT or ENOTDIR on the way)
    Refused, // not deleted: errno says why (see Deleter::remove)
};

// Deletes one path after another under the rules, into the trash (FOF_ALLOWUNDO) or for good,
// one row at a time: each row's folder is opened, by its path, without following a link, and
// the row is deleted relative to it. The folder of the row before is kept open for the next row
// while that row's path still names the very same folder, one the user may still enter; any
// other folder (or the same path now naming another folder, a link, a mount put over it) is
// opened anew. A folder is entered only when every folder from "/" to it is one the user may
// enter (MayEnterFolder), which is walked once per folder met (by its identity) and known from
// then on: only the user or root can change what such a chain leads to.
class Deleter {
public:
    Deleter(int flags, const FileOpEnv &env);
    ~Deleter();
    Deleter(const Deleter &) = delete;
    Deleter &operator=(const Deleter &) = delete;

    // Deletes the file or folder at the absolute `path`: the one that is `expected` (device and
    // inode as listed) when given. Refused, with errno:
    //   EINVAL  no path, no last component, or "." / ".." in it;
    //   EPERM   not the user's (the file, anything inside a folder, or a folder on the way), or
    //           the package manager's;
    //   ENOENT  the path reaches something else than the file listed, or a link on the way;
    //   EBUSY   in use (held open or mapped, a socket), or a mount point inside a folder;
    //   others  the failing call's own (EACCES, EROFS, EMFILE...).
    Outcome remove(const QByteArray &path, const FileId *expected = nullptr);

    // The same for `name` in the open folder `dirfd`, which the caller reached without a link
    // and checked as one the user may enter; `path` is its full path (package files, the trash's
    // record of where it was).
    Outcome removeIn(int dirfd, const QByteArray &name, const QByteArray &path, const FileId *expected = nullptr);

private:
    // The folder `folder` opened now without a link, once known to lie on a chain of folders
    // the user may enter: -1 with errno as OpenFolderNoLinks. `id` is the folder's.
    int openFolder(const QByteArray &folder, FileId *id);
    // The folder of a row: the one held when `folder` still names it, otherwise `folder` opened
    // anew and held in its place. -1 with errno as openFolder (nothing held then).
    int rowFolder(const QByteArray &folder);
    void letGoOfHeldFolder();
    Outcome removeAt(int dirfd, const QByteArray &name, const QByteArray &path, const FileId *expected);
    int m_flags;
    FileOpEnv m_env;
    std::set<FileId> m_entered; // folders whose chain from "/" was walked and found enterable
    struct {
        QByteArray path; // as the rows name it
        int fd = -1;
        FileId id{0, 0};
    } m_held; // the last row's folder
};

// Deletes `source` under the rules above with a deleter of its own. Only FO_DELETE is done;
// `target` is not used. True when it was deleted.
bool ShellFileOperation(int function, const QByteArray &source, const QByteArray &target, int flags,
                        const FileOpEnv &env, const FileId *expected = nullptr);

} // namespace ruzadi
