// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpecialPaths.h"

#include <QFile>
#include <pwd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ruzadi {
namespace {

// Takes the variable only when it holds an absolute path: unset, empty or "data/share" all give
// the fallback.
QString envOr(const char *name, const QString &fallback)
{
    const QByteArray v = qgetenv(name);
    // The base-directory rules ignore relative paths.
    if (!v.isEmpty() && v.startsWith('/')) return QString::fromLocal8Bit(v);
    return fallback;
}

// cleanPath drops a trailing "/" and resolves ".." as text, so "/home/a/x/../" becomes "/home/a"
// and two paths can be compared as strings.
QString clean(const QString &p)
{
    if (p.isEmpty()) return p;
    return QDir::cleanPath(p);
}

// The folder when it exists and is not the home folder itself; empty text otherwise.
QString existingFolder(const QString &path, const QString &home)
{
    if (path.isEmpty()) return QString();
    const QString c = clean(path);
    if (!QFileInfo(c).isDir()) return QString();
    if (!home.isEmpty()) {
        const QString h = clean(home);
        if (c == h) return QString();
        // A link may lead to the home folder under another name, so the resolved paths are
        // compared too. The caller still gets the path as it was given, not the link's target.
        const QString canon = QFileInfo(c).canonicalFilePath();
        if (!canon.isEmpty() && canon == QFileInfo(h).canonicalFilePath()) return QString();
    }
    return c;
}

} // namespace

PathEnvironment PathEnvironment::fromSystem()
{
    PathEnvironment e;
    e.home = QDir::homePath();
    e.dataHome = envOr("XDG_DATA_HOME", e.home + QStringLiteral("/.local/share"));
    e.configHome = envOr("XDG_CONFIG_HOME", e.home + QStringLiteral("/.config"));
    e.cacheHome = envOr("XDG_CACHE_HOME", e.home + QStringLiteral("/.cache"));
    // A missing runtime folder has no substitute and stays empty.
    e.runtimeDir = envOr("XDG_RUNTIME_DIR", QString());
    e.tempPath = QDir::tempPath();
    e.desktopDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    e.templatesDir = QStandardPaths::writableLocation(QStandardPaths::TemplatesLocation);
    return e;
}

QString GetTempDir(const PathEnvironment &env)
{
    QString t = clean(env.tempPath);
    if (t.isEmpty()) return QString();
    // The root folder still ends in "/" after cleaning, so "/tmp" gains a slash and "/" does not
    // become "//".
    if (!t.endsWith(u'/')) t += u'/';
    return t;
}

QString ThumbnailFolder(const QString &cacheHome)
{
    const QString c = clean(cacheHome);
    if (c.isEmpty() || c == QLatin1String("/")) return QString();
    return c + QStringLiteral("/thumbnails");
}

// Works from its arguments and the disk without reading the environment, so a hand-filled
// PathEnvironment is enough to steer it. Fields set to QString() are not looked up at all.
SpecialFolders ResolveSpecialFolders(const PathEnvironment &env, const QString &internetCacheDir)
{
    SpecialFolders f;
    const QString &home = env.home;
    const QString root = env.systemRoot;
    f.TempDir = GetTempDir(env);
    f.RecentDir = existingFolder(env.dataHome + QStringLiteral("/RecentDocuments"), home);
    f.CookiesDir = QString();
    f.InternetCacheDir = existingFolder(internetCacheDir, home);
    // With an empty root this is "/usr"; with root "/tmp/fake" it is "/tmp/fake/usr".
    f.WindowsDir = existingFolder(root + QStringLiteral("/usr"), home);
    f.SystemDir = existingFolder(root + QStringLiteral("/usr/bin"), home);
    f.ProgramFilesPath = existingFolder(root + QStringLiteral("/opt"), home);
    f.DesktopDir = existingFolder(env.desktopDir, home);
    f.ProgramsDir = existingFolder(env.dataHome + QStringLiteral("/applications"), home);
    f.StartMenuDir = existingFolder(env.configHome + QStringLiteral("/menus"), home);
    f.SendToDir = QString();
    f.NetHoodDir = QString();
    f.FontsDir = existingFolder(env.dataHome + QStringLiteral("/fonts"), home);
    f.TemplatesDir = existingFolder(env.templatesDir, home);
    f.HistoryDir = QString();
    f.ThumbnailDir = ThumbnailFolder(env.cacheHome);
    return f;
}

} // namespace ruzadi

namespace ruzadi {

QStringList UserHomes()
{
    QStringList out;
    ::setpwent();
    // getpwent moves one cursor shared by the whole process and may reuse its buffer at the next
    // call, so the folder is copied into a QString first. Entries without an absolute folder are
    // skipped.
    while (struct passwd *pw = ::getpwent())
        if (pw->pw_dir && pw->pw_dir[0] == '/') out << QDir::cleanPath(QFile::decodeName(pw->pw_dir));
    ::endpwent();
    // Several accounts can share one home; the first occurrence keeps its place.
    out.removeDuplicates();
    return out;
}

QString RealFolderPath(const QString &path)
{
    if (path.isEmpty()) return QString();
    // The disk is asked here, so a dangling link gives empty text just like a missing path.
    return QFileInfo(path).canonicalFilePath();
}

} // namespace ruzadi
