// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the desktop keeps the folders that the program treats as special.
#include <QString>
#include <QStringList>

namespace ruzadi {

// The inputs of the folder resolvers: the user's base folders as the environment gives them.
struct PathEnvironment {
    QString home;          // $HOME
    QString dataHome;      // $XDG_DATA_HOME or ~/.local/share
    QString configHome;    // $XDG_CONFIG_HOME or ~/.config
    QString cacheHome;     // $XDG_CACHE_HOME or ~/.cache
    QString runtimeDir;    // $XDG_RUNTIME_DIR (may be empty)
    QString tempPath;      // $TMPDIR or /tmp, without a trailing "/"
    QString desktopDir;    // XDG_DESKTOP_DIR as the desktop reports it
    QString templatesDir;  // XDG_TEMPLATES_DIR
    QString systemRoot;    // "" normally; tests point it at a fake root for /usr, /opt

    // Reads the real environment (QStandardPaths, QDir::tempPath).
    static PathEnvironment fromSystem();
};

// The special folders. Each is an existing folder's path without a trailing "/", or empty
// text when the system has no such folder, when it does not exist, or when it resolves to the
// home folder itself (xdg-user-dirs falls back to $HOME for a deleted Desktop or Templates).
struct SpecialFolders {
    QString TempDir; // the one value that ends in "/" (empty when there is none)
    QString RecentDir, CookiesDir, InternetCacheDir, WindowsDir, SystemDir, ProgramFilesPath,
        DesktopDir, ProgramsDir, StartMenuDir, SendToDir, NetHoodDir, FontsDir, TemplatesDir,
        HistoryDir;
    // The freedesktop.org thumbnail cache ($XDG_CACHE_HOME/thumbnails), whether it exists yet
    // or not; empty text without a cache home. A first start offers it as a folder row.
    QString ThumbnailDir;
};

// The thumbnail cache below `cacheHome`; empty text when `cacheHome` is empty or "/".
QString ThumbnailFolder(const QString &cacheHome);

// `internetCacheDir` is the browser cache folder found by the browser-store layer (or empty).
SpecialFolders ResolveSpecialFolders(const PathEnvironment &env,
                                     const QString &internetCacheDir = QString());

// The home folders of every account in the user database (getpwent), as given there.
QStringList UserHomes();

// The folder's real path: every link resolved, "." and ".." removed; empty text when it
// does not exist.
QString RealFolderPath(const QString &path);

// GetTempDir: the Temp folder with "/" appended, or empty text.
QString GetTempDir(const PathEnvironment &env);

} // namespace ruzadi
