// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppValues.h"

#include "resources/Strings.h"

#include "common/GeneralUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

// Derives the program's paths from its folder and the environment. ComputeAppValues runs the steps
// in order because later values build on earlier ones: the configuration and help paths are joined
// straight onto AppPath and rely on its closing slash. An empty program folder becomes "/" here.
QString ComputeAppPath(const QString &programDir)
{
    QString p = programDir.isEmpty() ? QString() : QDir::cleanPath(programDir);
    return AddSeparator(p);
}

bool ProgramFolderIsUsersOwn(const QString &appPath)
{
    struct stat st;
    const QByteArray path = QFile::encodeName(appPath);
    // The order of the tests matters: st has no defined content until stat has succeeded. stat
    // follows links, so a linked folder is judged by its target.
    if (appPath.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Compares the effective user, the same identity that AT_EACCESS selects below.
    if (st.st_uid != ::geteuid() || !(st.st_mode & S_IWUSR)) return false;
    // The owner's write bit is not enough: the kernel must let this process write there now.
    // A read-only mount (EROFS) or an immutable folder (EPERM) refuses even root.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

namespace {

bool isInstalledLocation(const QString &appPath)
{
    // Section 0 is the empty text before the leading slash, so section 1 is the top folder:
    // "/usr/local/bin/" gives "usr".
    const QString first = appPath.section(u'/', 1, 1);
    return first == QLatin1String("usr") || first == QLatin1String("opt") || first == QLatin1String("bin")
           || first == QLatin1String("sbin") || first.startsWith(QLatin1String("lib")) || first == QLatin1String("snap");
}

} // namespace

QString ComputeConfigFile(const QString &appPath, bool ownFolder, const QString &configHome)
{
    if (ownFolder && !isInstalledLocation(appPath)) return appPath + QStringLiteral("KVConfig.ini");
    return QDir::cleanPath(configHome) + QStringLiteral("/Ruzadi/KVConfig.ini");
}

QString ComputeHelpFile(const QString &appPath, const QString &language)
{
    QStringList names;
    if (!language.isEmpty()) names << QStringLiteral("help_") + language + QStringLiteral(".html");
    names << QStringLiteral("help.html");
    // cleanPath resolves the ".." as text, so "/usr/bin/" leads to "/usr/share/doc/ruzadi"; it
    // also drops a closing slash, hence the one added.
    const QString installed = QDir::cleanPath(appPath + QStringLiteral("../share/doc/ruzadi")) + u'/';
    for (const QString &folder : {appPath, installed})
        for (const QString &name : names)
            if (QFileInfo(folder + name).isFile()) return folder + name;
    return appPath + QStringLiteral("help.html");
}

AppValues ComputeAppValues(const QString &version, const QString &programDir,
                           const PathEnvironment &env, const QString &internetCacheDir)
{
    AppValues v;
    v.AppVersion = version;
    v.AppPath = ComputeAppPath(programDir);
    v.ConfigFile = ComputeConfigFile(v.AppPath, ProgramFolderIsUsersOwn(v.AppPath), env.configHome);
    v.HelpFile = ComputeHelpFile(v.AppPath, LanguageInUse());
    const QString temp = GetTempDir(env);
    v.StartupTempFiles = ListTempDocFiles(temp);
    v.folders = ResolveSpecialFolders(env, internetCacheDir);
    // The condition groups as (empty or not a folder), so a runtime folder that is named but does
    // not exist also falls back to the temp path.
    v.lockFolder = env.runtimeDir.isEmpty() || !QFileInfo(env.runtimeDir).isDir() ? env.tempPath
                                                                                  : env.runtimeDir;
    return v;
}

} // namespace ruzadi
