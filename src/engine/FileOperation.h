#pragma once
// Everything the program deletes on disk goes through ShellFileOperation.
#include "platform/FileOps.h"

#include <QByteArray>
#include <functional>
#include <memory>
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

struct FileOpEnv {
    TrashService *trash = nullptr;      // needed for FOF_ALLOWUNDO
    const FilesInUse *inUse = nullptr;  // files that must not be deleted
    const PackageFiles *packages = nullptr; // the package manager's files and folders
    std::vector<PartlyTrashed> *partlyTrashed = nullptr; // collects such folders when given
};

// Deletes the file or folder `source` (an absolute path): into the trash when `flags` holds
// FOF_ALLOWUNDO, for good otherwise (a folder with everything in it). Only FO_DELETE is done.
// True on success. False, with nothing deleted, when: the source is empty; another function
// without a target is asked; the path cannot be reached without following a link; it no
// longer names `expected` (when given); it, or anything inside a folder, is in use, a socket
// or a mount point; the package manager owns it (a folder it names may hold its files); it
// lies in a shared, sticky folder and belongs to another user; or the deletion fails.
// On false errno says why: EBUSY for something in use (or a mount point), EPERM for what is
// not the user's (package files, others' things in sticky folders), ENOENT when the listed
// file is gone or replaced, otherwise the failing call's own value.
bool ShellFileOperation(int function, const QByteArray &source, const QByteArray &target, int flags,
                        const FileOpEnv &env, const FileId *expected = nullptr);

// Deletes one path after another under ShellFileOperation's rules (which calls it for a single
// path). The folder of the last path stays open for the next one: paths of one folder that
// come one after another cost no walk from "/", and each path is looked up relative to it.
// Before each use the folder's path is checked to still name that folder; otherwise it is
// opened anew, without following any link.
class FileDeleter {
public:
    FileDeleter(int flags, const FileOpEnv &env);

    enum class Result {
        Deleted,
        Missing, // nothing is there by that name in its folder (ENOENT or ENOTDIR)
        Refused, // not deleted: errno says why, as ShellFileOperation's
    };
    // Deletes the absolute `path` (the file or folder that is `expected`, when given): check()
    // then complete().
    Result remove(const QByteArray &path, const FileId *expected = nullptr);

    // A path looked up and checked, ready to be deleted (holding its folder open and, for a
    // regular file, the kernel's lease on it) or already answered. Closes what it holds.
    struct Checked {
        Checked() = default;
        ~Checked();
        Checked(Checked &&o) noexcept;
        Checked &operator=(Checked &&o) noexcept;
        Result result = Result::Refused; // the answer when neither ready nor deferred
        int err = 0;                     // errno with that answer
        bool ready = false;
        bool deferred = false; // checked ahead, to be checked again once the rows before are done
        bool wantedDescriptors = false; // deferred: no descriptor was left (the rows before hold theirs)
        bool checkedAhead = false; // looked up again at its turn (confirm()), and its lease asked after
        bool confirmed = false;    // confirm() found it as checked
        bool isFolder = false;
        FileId id{0, 0};       // the file found (ready or deferred)
        int lease = -1;
        bool breaksCounted = false; // a break of the lease would be counted: complete() need not ask
        bool namesCounted = false;  // a name given in its folder would be counted: confirm() need not look
        bool pathCounted = false;   // so would a change of what its folder's path names
        bool takenOnCount = false;  // confirm() took its name (and maybe its folder) as checked, on the count alone
        unsigned signalsBefore = 0; // LeaseBreaksSoFar() before the name was looked up and the lease taken
        unsigned folderSince = 0;   // LeaseBreaksSoFar() before its folder's path was last looked up
        std::shared_ptr<const HeldFolder> folder;
        QByteArray name, path;
    };
    // The first half of remove(): every look-up and check, and the lease taken. The second
    // half, complete(), may run on another thread, while this one checks the next paths; a
    // Checked dropped without complete() deletes nothing. Checking ahead of rows not yet
    // deleted (`leasedAhead` given: whether this program holds, or will take, a lease on that
    // file for such a row), a folder, or a file `leasedAhead` names, comes back deferred,
    // untouched: the rows before it could change what its checks find (a lease of ours would
    // answer "in use"); so does a row for which no descriptor is left (wantedDescriptors).
    Checked check(const QByteArray &path, const FileId *expected = nullptr,
                  const std::function<bool(const FileId &)> *leasedAhead = nullptr);
    // A row checked ahead, at its turn: looked up again as a row taken one at a time would be
    // (its folder's path must still name the folder held, and its name there the file checked;
    // each is taken as it was while nothing has been counted since it was looked up, where such
    // a change would be counted). False when either changed: the row's lease is given up and the
    // row is to be checked anew (check()) before it is completed. True for any other row.
    bool confirm(Checked &row) const;
    // Deletes what check() found ready (or gives its answer); errno as remove(). A row checked
    // ahead and not confirmed is confirmed here first, and refused (ENOENT) if it cannot be;
    // one taken on the count is looked up after all when the count moved by the time its lease
    // is given up, and refused (ENOENT) when its path no longer names the file.
    Result complete(Checked &row) const;
    // Rows checked ahead: the break of their lease, and any name given in their folder, is
    // signalled to thread `tid`, the one that completes them (LeaseBreaksCountedOnThisThread()),
    // and counted; with `alongTheWay`, any change of what their folder's path names too
    // (FolderCursor::signalNewNamesTo), but a mount: then the caller watches the mount table
    // and counts its changes (CountChangeSeen). While nothing has been counted since a row was
    // looked up, complete() need not ask the kernel whether its lease still stands, nor
    // confirm() look its name (or its folder's path) up again. 0 (the default): all are asked
    // for every such row. The caller looks again that the count still holds on that thread (now
    // and then) and clears Checked::breaksCounted, namesCounted and pathCounted when it does not.
    void countChangesOn(pid_t tid, bool alongTheWay)
    {
        m_breaksTo = tid;
        m_folder.signalNewNamesTo(tid, alongTheWay);
    }

private:
    static bool nameIsTheFile(const Checked &row); // its name in its folder is the file checked
    static bool stillThere(const Checked &row);    // and its folder's path names its folder
    FolderCursor m_folder;
    int m_flags;
    pid_t m_breaksTo = 0;
    FileOpEnv m_env;
};

} // namespace ruzadi
