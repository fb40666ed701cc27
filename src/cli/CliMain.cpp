// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliMain.h"

#include "cli/CliRun.h"
#include "platform/BrowserStores.h"
#include "platform/Mounts.h"
#include "platform/SpecialPaths.h"
#include "engine/deletion/Trash.h"
#include "common/AppValues.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace ruzadi {

namespace {
// Sets up a run without a window and hands it to RunWithoutWindow, whose result is the process's
// exit status. Signal handling comes first, then the folders, mounts and trash are gathered into
// one CliEnvironment. The interrupt handler and the run share g_stop: the handler sets it and the
// run polls it.
std::atomic<bool> g_stop{false};
// A signal may arrive in the middle of almost any call, so the handler does no more than set the
// flag.
extern "C" void onInterrupt(int) { g_stop.store(true); }
} // namespace

int CliMain(int argc, char **argv, const CommandLineRequest &request)
{
    // Must exist before applicationDirPath() is asked for below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ruzadi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUZADI_VERSION));

    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    // A reader of standard output that has gone is noticed as EPIPE and stops the run as
    // SIGINT does (the totals still reach standard error), rather than ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    const PathEnvironment pe = PathEnvironment::fromSystem();
    BrowserStores browsers(pe.home, pe.configHome, pe.cacheHome);
    const AppValues values = ComputeAppValues(QStringLiteral(RUZADI_VERSION), QCoreApplication::applicationDirPath(),
                                              pe, browsers.firstCacheFolder());
    SystemMounts mounts;
    // The lambda holds mounts by reference, so mounts is declared first and destroyed last.
    FreedesktopTrash trash(QFile::encodeName(pe.dataHome), [&mounts] { return DriveTopDirs(mounts); });

    CliEnvironment env;
    env.configFile = values.ConfigFile;
    env.tempDir = values.folders.TempDir;
    env.startupTempFiles = values.StartupTempFiles;
    env.recentDir = values.folders.RecentDir;
    env.cookiesDir = values.folders.CookiesDir;
    env.internetCacheDir = values.folders.InternetCacheDir;
    env.home = pe.home;
    env.configHome = pe.configHome;
    env.cacheHome = pe.cacheHome;
    env.dataHome = QFile::encodeName(pe.dataHome);
    // env borrows the trash and the flag by pointer; both outlive the call below.
    env.trash = &trash;
    env.progress = ::isatty(STDERR_FILENO) == 1;
    env.stop = &g_stop;
    return RunWithoutWindow(request, env);
}

} // namespace ruzadi
