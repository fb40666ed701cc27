// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a face hands to a run: built once from the user's Choices and the few things that are
// the face's own (whether to delete while searching, a trash choice given on the command
// line), so that the window and the command line run the same search on the same rules, and
// read the same outcome of a deletion.
#include "core/Choices.h"
#include "core/Runs.h"
#include "engine/ListReason.h"
#include "platform/DirList.h"
#include "platform/SpecialPaths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ruzadi {

class TrashService;

// What the runs need of the system, from what each face knows of it.
struct RunSystemSources {
    TrashService *trash = nullptr;
    QByteArray packageDatabase;
    std::vector<MountEntry> mounts;   // the mount table read for this run
    SpecialFolders folders;           // Temp, Recent, Cookies... (the dialog's refusals use them)
    QString home, configHome, cacheHome;
    QByteArray dataHome;              // $XDG_DATA_HOME (its Trash is never searched)
};
RunSystem BuildRunSystem(const RunSystemSources &sources);

// The choices that belong to a face rather than to KVConfig.ini.
struct FaceChoices {
    // Delete while searching (the window's second scan option); the command line never does.
    bool deleteWhileSearching = false;
    // To the trash or for good, when the face decides it (--trash / --no-trash); otherwise
    // the choices' RecycleBin.
    std::optional<bool> toTrash;
    // The fixed protected names of this session (StartupFixedProtectedNames).
    QStringList fixedProtectedNames;
    QString tempDir; // ends in "/"
};

struct RunRequest {
    enum class Kind { Drives, Folders };
    Kind kind = Kind::Drives;
    // Drive search: the ticked patterns in row order with the reason of each (indexes into
    // the ListReasons the request was built with), and the ticked drives' mount points.
    QStringList patterns;
    std::vector<quint32> patternReasons;
    QStringList drives;
    int driveCount = 0; // every drive row, ticked or not (no drive at all is refused)
    // Folder search: the ticked folder rows in row order.
    QStringList folderRows;
    SearchOptions options; // protected names, Temp, delete while searching, the flags
    RunSystem system;

    bool toTrash() const { return options.deleteFlags == kDeleteToTrash; }
};

// The request of a drive or folder search from the choices. The reason of each ticked
// pattern is added to `reasons` (a built-in row or the user's).
RunRequest BuildRunRequest(RunRequest::Kind kind, const Choices &choices, const FaceChoices &face,
                           RunSystem system, ListReasons &reasons);

// The checks before the search, in the window's order (CheckDriveSearch, CheckFolderSearch):
// 0 when it may run, the refusal's text number, or -1 when the host gave up at a drive that
// cannot be read.
int CheckRunRequest(const RunRequest &request, RunHost &host);

// Runs the search the request names (RunDriveSearch or RunFolderSearch). A folder row's
// reason is added to `reasons`.
RunTotals RunSearch(const RunRequest &request, RunHost &host, ListReasons &reasons);

// What a deletion of listed rows came to, for both faces to show: the command line reports
// each row as the deletion met it at its turn (`report`); the window keeps the rows whose file
// is still the one listed (`gone`, `now`, `failures`).
struct DeletionOutcome {
    DeletionReport report;
    // Per row: 1 when its file is gone, or is no longer the file that was listed (looked at
    // again once the deletion is over); such rows leave the list.
    std::vector<char> gone;
    // Per row that stays: its file as it is now.
    std::vector<DirEntry> now;
    // The reasons of the rows that stay, in the order first met, as (text number, rows): a
    // file in use keeps the list's usual wording (277), any other failure its own text.
    std::vector<std::pair<int, int>> failures;
    int staying = 0; // rows that stay
    bool stopped = false;
};

// Deletes the listed rows (DeleteListedFiles) and, unless stopped, looks again at every row
// that was not deleted or found missing.
DeletionOutcome DeleteListedRows(const std::vector<ListedFile> &files, int flags, const RunSystem &system,
                                 const std::function<bool(int done, int row)> &progress);

// The message of the rows that stay: with one reason (or none) `rowsLeft` (the rows the list
// still holds), text 276 and the reason's text; with more, a line for each reason with its
// own count.
QString StayingRowsText(const DeletionOutcome &outcome, int rowsLeft);

} // namespace ruzadi
