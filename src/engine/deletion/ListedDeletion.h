// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deletions a run makes: the listed files one after another, and a folder's sub-folders.
// Both go through one Deleter, under the rules of Deleter.h and DELETION.md.
#include "engine/deletion/Deleter.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace ruzadi {

class TrashService;

// A listed file: its path and the (device, inode) it had when listed (0, 0: not known).
struct ListedFile {
    QByteArray path;
    FileId id{0, 0};
};

// What a deletion needs of the system.
struct DeletionSystem {
    TrashService *trash = nullptr; // for deletions to the trash
    QByteArray packageDatabase;    // the package manager's file lists (read once per deletion)
};

struct DeletionReport {
    int deleted = 0;
    std::vector<int> failure;                 // per row: errno of its failure, 0 when deleted or not tried
    std::vector<char> gone;                   // per row: 1 when deleted, or when its file was missing at its turn
    std::vector<PartlyTrashed> partlyTrashed; // folders copied whole into the trash that stayed in part
    bool stopped = false;
};

// Deletes the listed files with the flags, one row at a time, folder after folder: the rows
// of one folder together, in the list's order, the folders in the order of their first rows
// (the list's own order when a row names a folder that holds other rows). After each row
// `progress(done, row)` is called, in that order, and may stop the deletion by returning true
// (no row after it in that order is touched). Each row's outcome is reported at its own index:
// a row whose file is missing (ENOENT or ENOTDIR on the way) is gone; any other refusal is its
// failure (errno as Deleter::remove), and a row that names no file (empty, or ending in "/")
// fails with EINVAL. Open files are gathered, the package database read and the trash folders
// checked once, not per row.
DeletionReport DeleteListedFiles(const std::vector<ListedFile> &files, int flags, const DeletionSystem &system,
                                 const std::function<bool(int done, int row)> &progress);

// Deletes every sub-folder of `folder` (an absolute path, opened without a link and checked as
// one the user may enter) with the flags; `stop` is asked before each. A sub-folder goes only
// when everything in it is the user's, nothing in it is in use and no mount point is inside.
// Folders that go to the trash only in part are added to `partlyTrashed`. 0 when the folder
// could be opened and read, else the errno (ELOOP: a link on its path; EPERM: not the user's).
int DeleteSubfoldersAt(const QByteArray &folder, int flags, const DeletionSystem &system,
                       std::vector<PartlyTrashed> &partlyTrashed, const std::function<bool()> &stop);

} // namespace ruzadi
