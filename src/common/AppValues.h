// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide values, computed once by Main and read-only afterwards. Whoever needs them
// is handed a const reference; nothing reaches for them globally.
#include "platform/SpecialPaths.h"

#include <QString>
#include <QStringList>

namespace ruzadi {

struct AppValues {
    QString title = QStringLiteral("Ruzadi"); // caption of the main window and every message box
    QString AppVersion;                       // "major.minor.revision"
    QString AppPath;                          // the program's folder, ending in exactly one "/"
    QString ConfigFile;                       // where KVConfig.ini lives
    QString HelpFile;                         // the help page (see ComputeHelpFile)
    SpecialFolders folders;                   // TempDir (ending in "/"), RecentDir, ...
    QStringList StartupTempFiles;             // ~DF*.TMP names in TempDir when Main ran
    QString lockFolder;                       // where the single-instance lock lives
};

// The program's folder with exactly one "/" at its end ("/" stays "/").
QString ComputeAppPath(const QString &programDir);

// Whether the running user owns the program's folder and may really write to it: its owner's
// write bit (root is no exception, a 0555 folder is not written) and the kernel's word for
// this process now (a read-only mount or an immutable folder is not writable, root or not).
bool ProgramFolderIsUsersOwn(const QString &appPath);

// AppPath + "KVConfig.ini" when the program's folder is the user's own (`ownFolder`) and not a
// system folder (/usr, /opt, /bin, /sbin, /lib*, /snap and below: an installed copy), as when
// run from its build folder; otherwise <configHome>/Ruzadi/KVConfig.ini.
QString ComputeConfigFile(const QString &appPath, bool ownFolder, const QString &configHome);

// The help page: help.html beside the program (a build folder), else where an installed copy
// keeps it (<prefix>/share/doc/ruzadi/help.html for a program in <prefix>/bin, as Debian keeps
// documentation); the first of the two when neither exists. A system that leaves out
// /usr/share/doc (a minimal container) has no help page: the help button then does nothing.
// In a translation (`language` "en", "zh_CN"; "" the original) the page in that language,
// help_<language>.html, comes before the original in each of the two folders.
QString ComputeHelpFile(const QString &appPath, const QString &language = QString());

// Every value in Main's order: version, AppPath, ConfigFile, TempDir, StartupTempFiles, the
// special folders. Each step runs whatever the previous ones gave.
AppValues ComputeAppValues(const QString &version, const QString &programDir,
                           const PathEnvironment &env, const QString &internetCacheDir = QString());

} // namespace ruzadi
