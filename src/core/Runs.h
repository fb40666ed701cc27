// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs, without widgets: the drive search, the folder search, the deletion of listed
// files and of a folder's sub-folders. The window and the command line fill plain data from
// the user's choices, call these, and show what the host reports; every safety rule (identity
// of the listed file, files in use, one file system, package files, sticky folders) is applied
// here, the same for both.
#include "engine/deletion/ListedDeletion.h"
#include "engine/ListReason.h"
#include "engine/search/Search.h"
#include "platform/Dialogs.h"
#include "platform/Mounts.h"
#include "settings/Catalogues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ruzadi {

// What the runs need of the system.
struct RunSystem {
    TrashService *trash = nullptr;      // for deletions to the trash
    QByteArray packageDatabase;         // the package manager's file lists (read once per run)
    QByteArray dataHome;                // $XDG_DATA_HOME: its Trash is never searched
    std::vector<MountEntry> mounts;     // every mount: other file systems are never entered
    FolderCheckEnv folderChecks;        // the folder dialog's refusals, applied to every folder row a run takes
};

// A run's host: what the engine reports (rows, the folder searched, the stop flag), the
// status text of each start folder, and deletion while searching done under the run's rules.
class RunHost : public SearchHost {
public:
    // The status line's text as the run moves to a drive or folder.
    virtual void RunStatus(const QString &text) = 0;
    // Delete-while-searching, with the run's safety rules and flags.
    bool DeleteFile(const QByteArray &path, const FileId &id) override;
    // A file error (by its number) met before or during a run; the answer IDRETRY tries again,
    // anything else gives up. The window shows its message box; without one, Cancel.
    virtual int AskFileError(int number)
    {
        (void)number;
        return IDCANCEL;
    }
    // A folder row (or a drive) that is not walked at all, and why: `text` is the folder
    // dialog's refusal (258, 260, 262-265) or the file-error text of what stood in the way (a
    // link on its path, a folder on the way that is not the user's, a folder that cannot be
    // opened). The command line prints it and ends with status 1; the window shows it.
    virtual void RowRefused(const QString &row, const QString &text) = 0;

    // Set by the run for the time of the walk: the run's deleter, with its rules and flags.
    Deleter *deleter = nullptr;
};

// The rules of a search that the choices decide.
struct SearchOptions {
    QStringList fixedProtectedNames;
    QStringList userProtectedNames;
    bool deleteInTemp = false; // user-protected names are taken directly in the Temp folder
    bool deleteNow = false;    // delete while searching
    int deleteFlags = 20;      // 84: to the trash; 20: for good
    QByteArray tempDir;        // ends in "/"
};

struct RunTotals {
    double bytes = 0;          // of the files listed (or that resisted deletion)
    long long subfolders = 0;  // folder search: sub-folders met
    int refusedRows = 0;       // rows (or drives) not walked: each told to RowRefused
    // Folders below a start that could not be read (never passed over in silence), and the
    // first few of them with their errno, in the walk's order.
    long long unreadableFolders = 0;
    std::vector<UnreadableFolder> firstUnreadable;
};

// The checks before a drive search, in the window's order: no drive at all (text 227); every
// ticked drive can be read (file error 71 asked of the host, Retry tries again); no drive
// ticked (228); no file type ticked (229). 0 when the search may run, the refusal's text
// number, or -1 when the host gave up at a drive that cannot be read.
int CheckDriveSearch(int driveCount, const QStringList &tickedDrives, int tickedPatterns, RunHost &host);
// The check before a folder search: no folder ticked gives text 237, otherwise 0.
int CheckFolderSearch(const QStringList &tickedRows);

// Searches the drives (mount points, in row order) for the patterns (in row order). The
// status text of each drive is text 205 followed by the drive. Stops when the host says so.
// A drive whose mount point cannot be reached without a link, or is not one the user may
// enter, is not walked and is told to RowRefused (one that is gone is passed over).
// `patternReasons`: why each pattern lists its files (indexes into the run's ListReasons).
RunTotals RunDriveSearch(const QStringList &patterns, const QStringList &drives, const SearchOptions &options,
                         const RunSystem &system, RunHost &host, const std::vector<quint32> &patternReasons = {});

// Lists every file of the folder rows (in row order) and their sub-folders. Before anything is
// listed every row goes through the folder dialog's refusals (FolderRowRefusal); a refused row
// is told to RowRefused and not walked. Each row is then opened as it is written, from "/",
// without following a link: a row with a link on its path (ELOOP), or a folder on the way that
// is not the user's (EPERM), or that cannot be opened, is told to RowRefused with its
// file-error text and not walked; a row that names nothing (ENOENT, ENOTDIR) is passed over
// quietly. The status text of each folder is text 238, a blank and the row. Each file's
// reason is its folder row, added to `reasons` when given.
RunTotals RunFolderSearch(const QStringList &folderRows, const SearchOptions &options, const RunSystem &system,
                          RunHost &host, ListReasons *reasons = nullptr);

// The folder dialog's refusal of a folder row taken by a run, as its text (258, 260, 262-265:
// a drive's root, a trash folder, system and special folders, /home and every folder above
// users' homes, the home itself, ~/.config, ~/.local, ~/.local/share, ~/.cache); empty text
// when the row may be walked. Being listed already and the folder's attributes are no reason
// to refuse a run.
QString FolderRowRefusal(const QString &row, const FolderCheckEnv &env);

// The folder a folder row is walked as: the row itself, when the folder checks accept it and
// it is reached from "/" without a link through folders the user may enter (or names nothing
// now); empty otherwise. A link is never resolved.
QByteArray FolderToWalk(const QString &row, const FolderCheckEnv &env);

// DeleteListedFiles (engine/deletion/ListedDeletion.h) with the run's trash and package files.
DeletionReport DeleteListedFiles(const std::vector<ListedFile> &files, int flags, const RunSystem &system,
                                 const std::function<bool(int done, int row)> &progress);

// Deletes every sub-folder of the folder row (walked as FolderToWalk says) with the flags;
// `stop` is asked before each (DeleteSubfoldersAt). Folders that go to the trash only in part
// are added to `partlyTrashed`. 0, or the errno of a row that could not be opened or read.
int DeleteSubfoldersOf(const QString &folderRow, int flags, const RunSystem &system,
                       std::vector<PartlyTrashed> &partlyTrashed, const std::function<bool()> &stop);

// What to tell of folders that went to the trash as a whole copy while part of them stayed:
// text 917, then each original and (after text 918) its copy, a line each; empty text for none.
QString PartlyTrashedText(const std::vector<PartlyTrashed> &partlyTrashed);

// The order of rows by a column's texts, as the results list sorts: without regard to case,
// rows with equal texts in the order they came. After a search the list is in this order by
// the name column, ascending.
std::vector<size_t> OrderByText(const std::vector<QString> &keys, bool ascending = true);

// The order of QString::compare(DisplayName(a), DisplayName(b), Qt::CaseInsensitive) on two
// names' bytes (negative, 0, positive), without making their texts while both are ASCII.
int CompareNamesAsShown(const char *a, size_t na, const char *b, size_t nb);

// Rows whose path an earlier row already has: 1 for each such later row, 0 for the first of
// each path (the list keeps it).
std::vector<char> DuplicateRows(const std::vector<QByteArray> &paths);

// The text number that explains a failed deletion's errno: 277 (in use) for EBUSY, ETXTBSY
// or an unknown reason, otherwise the file-error text of the errno.
int DeletionFailureTextId(int err);

} // namespace ruzadi
