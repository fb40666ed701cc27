/*
 * Collects the values that ComputeAppValues works out for one run of the program; the order inside
 * it matters, as the configuration file's place is derived from the program folder set just
 * before.
 */
#include "startup/AppValues.h"

#include "startup/GeneralUse.h"

#include <QDir>
#include <QFileInfo>

namespace ruzadi {

QString ComputeAppPath(const QString &programDir)
{
    QString p = programDir.isEmpty() ? QString() : QDir::cleanPath(programDir);
    return AddSeparator(p);
}

QString ComputeConfigFile(const QString &appPath, bool appPathWritable, const QString &configHome)
{
    // Plain joining, so appPath must already end in a separator.
    if (appPathWritable) return appPath + QStringLiteral("KVConfig.ini");
    return QDir::cleanPath(configHome) + QStringLiteral("/Ruzadi/KVConfig.ini");
}

AppValues ComputeAppValues(const QString &version, const QString &programDir,
                           const PathEnvironment &env, const QString &internetCacheDir)
{
    AppValues v;
    v.AppVersion = version;
    v.AppPath = ComputeAppPath(programDir);
    v.ConfigFile = ComputeConfigFile(v.AppPath, QFileInfo(v.AppPath).isWritable(), env.configHome);
    const QString temp = GetTempDir(env);
    v.StartupTempFiles = ListTempDocFiles(temp);
    v.folders = ResolveSpecialFolders(env, internetCacheDir);
    // The temporary folder stands in when the runtime folder is unset or does not exist as a
    // folder.
    v.lockFolder = env.runtimeDir.isEmpty() || !QFileInfo(env.runtimeDir).isDir() ? env.tempPath
                                                                                  : env.runtimeDir;
    return v;
}

} // namespace ruzadi
