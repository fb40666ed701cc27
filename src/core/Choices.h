// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's choices as plain data, read from KVConfig.ini the way the window fills its
// controls: the file types, the protected names, the folders and the drives with their check
// states, and the options. The window shows these rows; the command line runs on them.
#include "platform/Mounts.h"
#include "platform/SpecialPaths.h"
#include "settings/Config.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ruzadi {

struct CheckRow {
    QString text;
    bool checked = true;
};

struct DriveRow {
    QString mountPoint; // what the search walks
    QString text;       // what the list shows (mount point, and the label of a fixed drive)
    int type = 0;       // DRIVE_FIXED or DRIVE_REMOVABLE
    bool checked = false;
};

struct Choices {
    std::vector<CheckRow> fileTypes; // the built-in patterns, then the user's
    int builtInTypeCount = 0;
    QStringList userFiles;            // the user's protected names
    std::vector<CheckRow> folders;    // the default folders, then the user's
    int defaultFolderCount = 0;
    std::vector<DriveRow> drives;
    int scanOption = 0; // 0: list first; 1: delete while searching
    bool recycleBin = false;
    int tempOnly = 0;   // 0: user-protected names are deleted in the Temp folder too

    QStringList checkedPatterns() const;
    // Deletion flags of the trash option: to the trash (84) or for good (20).
    int deleteFlags() const { return recycleBin ? 84 : 20; }
};

// The file-type rows: the 25 built-in patterns, then the user's [FileType] entries; on a first
// start (no configuration file yet) the user rows for the usual Linux junk, ticked.
std::vector<CheckRow> LoadFileTypes(const Config &config, int *builtInCount = nullptr);
// The folder rows: the default folders that exist as settings (Temp, Recent, Cookies; an
// empty one gets no row), then the user's [Folders] entries; on a first start the thumbnail
// cache (SpecialFolders::ThumbnailDir), ticked, as a user row.
std::vector<CheckRow> LoadFolders(const Config &config, const SpecialFolders &folders, int *defaultCount = nullptr);
// The drive rows: every fixed and removable drive of the mount table; the saved state, or
// ticked for a fixed drive and not for a removable one.
std::vector<DriveRow> LoadDrives(const Config &config, const std::vector<MountEntry> &mounts,
                                 const BlockDevices &devices);
// The fixed protected names of a run: the base names, and the compound-document file that
// appeared in the Temp folder while the program started (`atStart`: the ~DF*.TMP names seen
// when it began).
QStringList StartupFixedProtectedNames(const QString &tempDir, const QStringList &atStart);

// Everything at once.
Choices LoadChoices(const Config &config, const SpecialFolders &folders, const std::vector<MountEntry> &mounts,
                    const BlockDevices &devices);

// Writing the choices back, section by section (each section cleared first, so that rows the
// user removed leave it). The rows the program supplies (the built-in patterns, the default
// folders: the first `fixedRows`) are saved by their check state alone; the user's rows as
// prefix0, prefix1, ... and their check states.
void SaveDrives(Config &config, const std::vector<DriveRow> &drives);
void SaveCheckRows(Config &config, const QString &section, const QString &prefix, const std::vector<CheckRow> &rows,
                   int fixedRows);
void SaveUserFiles(Config &config, const QStringList &userFiles);
void SaveSettings(Config &config, int scanOption, bool recycleBin, int tempOnly);
// Everything LoadChoices reads (the colours are the window's own).
void SaveChoices(Config &config, const Choices &choices);

} // namespace ruzadi
