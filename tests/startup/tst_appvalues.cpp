/*
 * Checks how the start-up values are derived from a program folder and a given PathEnvironment,
 * and how the splash window is laid out. The path tests begin with plain strings through
 * ComputeAppPath and ComputeConfigFile, then run ComputeAppValues over a tree built with TestDir,
 * so the user's own folders do not decide the results. The splash tests check the position
 * functions with fixed sizes before a real frmLogo is built.
 */
#include "startup/AppValues.h"
#include "startup/frmLogo.h"
#include "support/TestDir.h"

#include <QLabel>
#include <QTest>

using namespace ruzadi;
using namespace ruzadi::test;

class TestAppValues : public QObject {
    Q_OBJECT
private slots:
    void appPathAndConfigFile_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("configFile");
        QTest::newRow("root-gets-no-second-slash") << "/" << true << "/" << "/KVConfig.ini";
        QTest::newRow("folder-gets-a-slash") << "/opt/tools" << true << "/opt/tools/" << "/opt/tools/KVConfig.ini";
        QTest::newRow("trailing-slash-kept-once") << "/opt/tools/" << true << "/opt/tools/" << "/opt/tools/KVConfig.ini";
        // Without write access the settings move to the Ruzadi folder below the config home, while
        // the application path stays that of the program.
        QTest::newRow("unwritable-goes-to-config-home") << "/usr/bin" << false << "/usr/bin/" << "/cfg/Ruzadi/KVConfig.ini";
    }
    void appPathAndConfigFile()
    {
        QFETCH(QString, programDir);
        QFETCH(bool, writable);
        QFETCH(QString, appPath);
        QFETCH(QString, configFile);
        QCOMPARE(ComputeAppPath(programDir), appPath);
        // ComputeConfigFile gets the path as ComputeAppPath returns it, with its closing slash,
        // because the file name is appended to that.
        QCOMPARE(ComputeConfigFile(ComputeAppPath(programDir), writable, "/cfg"), configFile);
    }

    void valuesFromAFakeEnvironment()
    {
        TestDir d;
        // The tree decides the expectations below: tmp/other.tmp must stay out of the start-up
        // list, and fonts or opt are not created, so their values must be empty.
        for (const char *p : {"home/Desktop/", "data/RecentDocuments/", "data/applications/",
                              "config/menus/", "tmp/~DF01.TMP", "tmp/~DF02.TMP", "tmp/other.tmp",
                              "root/usr/bin/", "prog/"})
            QVERIFY(d.add(p));
        PathEnvironment env;
        env.home = d.filePath("home");
        env.dataHome = d.filePath("data");
        env.configHome = d.filePath("config");
        env.tempPath = d.filePath("tmp");
        env.desktopDir = d.filePath("home/Desktop");
        env.templatesDir = d.filePath("home"); // reset to the home folder: no Templates folder
        env.systemRoot = d.filePath("root");   // has no /opt
        const AppValues v = ComputeAppValues("1.0.5", d.filePath("prog"), env);
        QCOMPARE(v.AppVersion, QStringLiteral("1.0.5"));
        QCOMPARE(v.AppPath, d.filePath("prog") + "/");
        QCOMPARE(v.ConfigFile, d.filePath("prog") + "/KVConfig.ini");
        QCOMPARE(v.folders.TempDir, d.filePath("tmp") + "/");
        // Sorted in a copy, so the test does not depend on the order in which the folder was
        // listed.
        QStringList temp = v.StartupTempFiles;
        temp.sort();
        QCOMPARE(temp, QStringList({"~DF01.TMP", "~DF02.TMP"}));
        QCOMPARE(v.folders.RecentDir, d.filePath("data/RecentDocuments"));
        QCOMPARE(v.folders.DesktopDir, d.filePath("home/Desktop"));
        QCOMPARE(v.folders.ProgramsDir, d.filePath("data/applications"));
        QCOMPARE(v.folders.StartMenuDir, d.filePath("config/menus"));
        QCOMPARE(v.folders.WindowsDir, d.filePath("root/usr"));
        QCOMPARE(v.folders.SystemDir, d.filePath("root/usr/bin"));
        QVERIFY(v.folders.ProgramFilesPath.isEmpty()); // missing folder
        QVERIFY(v.folders.TemplatesDir.isEmpty());     // the home folder itself
        QVERIFY(v.folders.FontsDir.isEmpty());
        QVERIFY(v.folders.CookiesDir.isEmpty());
        QVERIFY(v.folders.SendToDir.isEmpty());
        QVERIFY(v.folders.NetHoodDir.isEmpty());
        QVERIFY(v.folders.HistoryDir.isEmpty());
        QVERIFY(v.folders.InternetCacheDir.isEmpty());
    }

    void emptyTempFolderGivesNoStartupFiles()
    {
        PathEnvironment env;
        // An empty path must stay empty: with the closing slash that TempDir otherwise gets, it
        // would become the root folder.
        env.tempPath = QString();
        const AppValues v = ComputeAppValues("1.0.0", "/nonexistent-dir", env);
        QVERIFY(v.folders.TempDir.isEmpty());
        QVERIFY(v.StartupTempFiles.isEmpty());
    }

    void splashGeometry()
    {
        // Label centred, two thirds of its height below the centre.
        QCOMPARE(frmLogo::VersionLabelPos(QSize(257, 144), QSize(41, 15)), QPoint(108, 74));
        // Window centred horizontally, a third of the free height from the top.
        QCOMPARE(frmLogo::WindowPos(QRect(0, 0, 1920, 1080), QSize(257, 144)), QPoint(831, 312));
    }

    void splashShowsTheVersion()
    {
        frmLogo logo("1.0.5");
        QCOMPARE(logo.lblVersion()->text(), QStringLiteral("V1.0.5"));
        QVERIFY(logo.windowFlags() & Qt::FramelessWindowHint);
        // The window has exactly the size of its picture, so no border shows around it.
        QCOMPARE(logo.size(), logo.picLogo()->size());
    }
};

// A real widget is built above, so this test needs the full application object and not the
// GUI-less one.
QTEST_MAIN(TestAppValues)
#include "tst_appvalues.moc"
