// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the catalogues, as plain data and functions: the built-in file types, the
// checks a folder must pass before it joins the folder list, and the choice of the one
// compound-document file that start-up protects.
#include "platform/Dialogs.h"
#include "platform/Mounts.h"
#include "platform/SpecialPaths.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ruzadi {

struct BuiltInType {
    const char *pattern;
    int textId; // its description
};

// The 25 built-in patterns in list order.
const std::vector<BuiltInType> &BuiltInTypes();

// The junk a Linux desktop leaves behind (editors' backups and swap files, patch leftovers,
// unfinished downloads, other systems' folder caches), in list order. A first start, with no
// configuration file yet, adds them after the built-in rows as ordinary user rows, ticked.
const std::vector<BuiltInType> &FirstStartUserTypes();

// The tool-tip of a file-type row: pattern + " File - " + description; a row equal (without
// regard to case) to a built-in pattern shows the built-in pattern and its description, a
// row equal to one of FirstStartUserTypes() its own text and that pattern's description,
// any other row its own text and text 219.
QString FileTypeToolTip(const QString &rowText);

// The fixed protected names before start-up adds a compound-document file.
QStringList BaseFixedProtectedNames();

// The compound-document file that appeared while the program started, or empty text:
// - none at start: the first *normal* ~DF*.TMP file listed now (`firstNormalNow`);
// - some at start: the first current name that was not there at start (without regard to case).
QString NewTempDocFile(const QStringList &atStart, const QStringList &now, const QString &firstNormalNow);

// Folder attributes as the folder checks read them.
struct FolderAttributes {
    bool exists = false;
    bool isFolder = false;
    bool readOnly = false; // the user cannot write to it
    bool hidden = false;   // its name starts with "."
    bool system = false;   // owned by another user than the one running the program
    int number() const
    {
        if (!exists) return -1;
        return (isFolder ? 16 : 0) + (readOnly ? 1 : 0) + (hidden ? 2 : 0) + (system ? 4 : 0);
    }
};
FolderAttributes ReadFolderAttributes(const QString &path);

// What the folder checks know of the system.
struct FolderCheckEnv {
    QStringList rows;                 // the rows of the folder list, in order
    std::vector<MountEntry> mounts;   // every mount
    SpecialFolders folders;
    QString home, dataHome, configHome, cacheHome;
    QStringList userHomes;            // every account's home folder (a folder above one is refused)
};

struct FolderCheckResult {
    enum Verdict { Accept, RefuseSilently, Refuse, Ask } verdict = RefuseSilently;
    QString message;          // for Refuse and Ask
    MsgIcon icon = MsgIcon::None;
    int matchingRow = -1;     // the row that already names the folder (text 259)
};

// The folder checks in their order: empty; a root or mount point (258); already listed
// (259); a trash folder or inside one (260); special and system folders (262-265), /home
// and every folder that holds users' homes (263); the attributes (not a folder: silent
// refusal; read-only, hidden or system: a question). `path` is the folder's real path (the
// caller resolves links first: a link to /usr is /usr).
FolderCheckResult CheckFolderRules(const QString &path, const FolderCheckEnv &env,
                                   const FolderAttributes &attrs);

// Whether a folder run may walk the real path `real` of a folder row that was reached through
// a link (the row's text is not its real path): the refusals of CheckFolderRules apply to it.
bool RealFolderRunnable(const QString &real, const FolderCheckEnv &env);

// The drive type of the mount that holds `path` (the "not a local hard disk" test).
int DriveTypeOfPath(const QString &path, const std::vector<MountEntry> &mounts, const BlockDevices &devices);

} // namespace ruzadi
