// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Start.h"

#include "mainwindow/frmMain.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/BrowserStores.h"
#include "platform/EndSignals.h"
#include "platform/InstanceLock.h"
#include "platform/Mounts.h"
#include "platform/widgets/Shell.h"
#include "engine/deletion/Trash.h"

#include <QFile>
#include "resources/Pictures.h"
#include "common/AppValues.h"
#include "common/GeneralUse.h"
#include "app/frmLogo.h"
#include "resources/Strings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

namespace ruzadi {

QTranslator *QtTranslationFor(const QString &language, QObject *parent)
{
    if (language == QLatin1String("en")) return nullptr;
    const QString suffix = language.isEmpty() ? QStringLiteral("zh_TW") : language;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase_") + suffix, QStringLiteral("qt_") + suffix}) {
        auto *t = new QTranslator(parent);
        if (t->load(name, dir)) return t;
        delete t;
    }
    return nullptr;
}

namespace {
void installQtTranslations(QApplication &app)
{
    if (QTranslator *t = QtTranslationFor(LanguageInUse(), &app)) app.installTranslator(t);
}
} // namespace

void SetDesktopIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("Ruzadi"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ruzadi.Ruzadi"));
}

int Main(int argc, char **argv, const StartOptions &options)
{
    // The window module keeps its own string table: it takes the same language.
    UseLanguage(LanguageFromEnvironment());
    QApplication app(argc, argv);
    SetDesktopIdentity();
    QApplication::setApplicationVersion(QStringLiteral(RUZADI_VERSION));
    QApplication::setWindowIcon(AppIcon());
    installQtTranslations(app);
    // From here on SIGTERM, SIGINT and SIGHUP wait for the window instead of ending the
    // process at once; the window hears of them once it is loaded.
    EndSignals endSignals;

    const PathEnvironment env = PathEnvironment::fromSystem();
    BrowserStores browsers(env.home, env.configHome, env.cacheHome);
    const AppValues values = ComputeAppValues(QStringLiteral(RUZADI_VERSION),
                                              QCoreApplication::applicationDirPath(), env,
                                              browsers.firstCacheFolder());

    frmLogo splash(values.AppVersion);
    splash.show();
    // The window is built while the splash shows; the splash then stays for what is left of
    // its time.
    QElapsedTimer splashShown;
    splashShown.start();

    QtMessageService messages;
    QtFolderDialogService folderDialog;
    InstanceLock lock(values.lockFolder);
    MainServices services;
    services.messages = &messages;
    services.folderDialog = &folderDialog;
    services.instanceLock = &lock;
    SystemMounts mounts;
    DesktopShell shell;
    services.mounts = &mounts;
    services.shell = &shell;
    services.browsers = &browsers;
    FreedesktopTrash trash(QFile::encodeName(env.dataHome), [&mounts] { return DriveTopDirs(mounts); });
    services.trash = &trash;
    services.dataHome = QFile::encodeName(env.dataHome);
    services.wait = [](double s) { WaitSeconds(s); };

    frmMain window(values, services);
    window.setWindowState(Qt::WindowNoState);
    WaitSeconds(qMax(0.0, options.splashSeconds - double(splashShown.elapsed()) / 1000));
    if (!window.Load(&splash)) return 0;
    // A signal or the session manager ends the program as the close box does.
    QObject::connect(&endSignals, &EndSignals::endRequested, &window, [&window] { window.RequestEnd(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window] { window.RequestEnd(); },
                     Qt::DirectConnection);
    // Whatever else ends the event loop: the settings are written if they were not yet.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.close(); });
    endSignals.listen();
    if (options.shown) options.shown(window);
    return app.exec();
}

} // namespace ruzadi
