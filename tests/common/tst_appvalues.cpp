// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppValues.h"
#include "resources/Strings.h"
#include "app/Start.h"
#include "app/frmLogo.h"
#include "support/TestDir.h"

#include "support/ScopedMount.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

// Checks what the program works out at a start: where its settings and help page lie, which system
// folders it knows, how the splash window is placed and by what names the desktop finds it. A slot
// with a _data partner runs once per row of that partner and fetches the columns by name, so names
// and types must agree in both. Path rules are checked on plain strings; ownership, help pages and
// folders on real ones made in a TestDir. The language set through UseLanguage outlives the call,
// so a test that sets it must put it back.
class TestAppValues : public QObject {
    Q_OBJECT
private slots:
    void appPathAndConfigFile_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("configFile");
        // A slash added without looking would give "//" here and "//KVConfig.ini" for the file.
        QTest::newRow("root-gets-no-second-slash") << "/" << true << "/" << "/KVConfig.ini";
        QTest::newRow("folder-gets-a-slash") << "/home/me/tools" << true << "/home/me/tools/" << "/home/me/tools/KVConfig.ini";
        QTest::newRow("trailing-slash-kept-once") << "/home/me/tools/" << true << "/home/me/tools/" << "/home/me/tools/KVConfig.ini";
        QTest::newRow("not-own-goes-to-config-home") << "/home/me/tools" << false << "/home/me/tools/" << "/cfg/Ruzadi/KVConfig.ini";
        // An installed copy never writes beside itself, even when its user (root) owns the folder.
        QTest::newRow("installed-usr-bin-even-for-root") << "/usr/bin" << true << "/usr/bin/" << "/cfg/Ruzadi/KVConfig.ini";
        QTest::newRow("installed-usr-local") << "/usr/local/bin" << true << "/usr/local/bin/" << "/cfg/Ruzadi/KVConfig.ini";
        QTest::newRow("installed-opt") << "/opt/tools" << true << "/opt/tools/" << "/cfg/Ruzadi/KVConfig.ini";
        QTest::newRow("installed-lib64") << "/lib64/ruzadi" << true << "/lib64/ruzadi/" << "/cfg/Ruzadi/KVConfig.ini";
        QTest::newRow("installed-snap") << "/snap/ruzadi/12" << true << "/snap/ruzadi/12/" << "/cfg/Ruzadi/KVConfig.ini";
        // Installed folders are matched by whole path parts: "/optical" begins with the letters of
        // "/opt" but is not below it, so the file stays beside the program.
        QTest::newRow("optical-is-not-opt") << "/optical/x" << true << "/optical/x/" << "/optical/x/KVConfig.ini";
    }
    void appPathAndConfigFile()
    {
        QFETCH(QString, programDir);
        QFETCH(bool, writable);
        QFETCH(QString, appPath);
        QFETCH(QString, configFile);
        QCOMPARE(ComputeAppPath(programDir), appPath);
        QCOMPARE(ComputeConfigFile(ComputeAppPath(programDir), writable, "/cfg"), configFile);
    }

    // Root may write anywhere, but a read-only (0555) folder or another user's folder is not
    // the user's own.
    void programFolderOwnership_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<QString>("lock"); // "", "read-only-mount" or "immutable"
        QTest::addColumn<bool>("own");
        QTest::newRow("own-writable") << 0755 << false << "" << true;
        QTest::newRow("own-read-only-0555") << 0555 << false << "" << false;
        QTest::newRow("another-users-writable-folder") << 0777 << true << "" << false;
        // Root owns these and has the write bit, yet cannot write there.
        QTest::newRow("own-folder-on-a-read-only-mount") << 0755 << false << "read-only-mount" << false;
        QTest::newRow("own-immutable-folder") << 0755 << false << "immutable" << false;
    }
    // The folder is prepared in a fixed order: made, given away, its mode set, and only then
    // locked. The lock comes last because chmod fails on a read-only mount and on an immutable
    // folder.
    void programFolderOwnership()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(QString, lock);
        QFETCH(bool, own);
        // Declared first and so destroyed last: the guard below has cleared the immutable flag by
        // the time TestDir ends, and a flagged folder could not be removed.
        TestDir d;
        QVERIFY(d.add("prog/"));
        const QByteArray p = d.filePathBytes("prog");
        if (otherOwner && (::geteuid() != 0 || ::chown(p.constData(), 65534, 65534) != 0))
            QSKIP("needs root to give a folder to another user");
        QCOMPARE(::chmod(p.constData(), mode_t(mode)), 0);
        std::optional<ScopedMount> readOnly;
        bool immutable = false;
        // QCOMPARE, QVERIFY and QSKIP leave the function by a return, so the unlocking cannot wait
        // for the last line. The guard reads the flag as it is at the end: chattr runs only where
        // the folder was really locked.
        const auto unlock = qScopeGuard([&] {
            if (immutable) QProcess::execute("chattr", {"-i", d.filePath("prog")});
        });
        if (lock == "read-only-mount") {
            readOnly.emplace(ScopedMount::readOnly(p));
            if (!readOnly->ok()) QSKIP("needs root to mount");
        } else if (lock == "immutable") {
            if (::geteuid() != 0) QSKIP("needs root to make a folder immutable");
            // execute gives the exit code, or a negative number when chattr cannot be started, so
            // a missing tool and a file system that refuses the flag both end in the skip below.
            immutable = QProcess::execute("chattr", {"+i", d.filePath("prog")}) == 0;
            if (!immutable) QSKIP("this file system has no immutable folders");
        }
        QCOMPARE(ProgramFolderIsUsersOwn(d.filePath("prog") + "/"), own);
        const AppValues v = ComputeAppValues("1.0.0", d.filePath("prog"), PathEnvironment{}, QString());
        QCOMPARE(v.ConfigFile.startsWith(d.filePath("prog") + "/"), own);
        ::chmod(p.constData(), 0755);
    }

    // The help page beside a program in its build folder, or in share/doc/ruzadi of an installed
    // one; in a translation the page in its language first, in each folder, else the original.
    void helpFileFoundWhereTheProgramIs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        const QStringList build{"prefix/bin/help.html", "prefix/bin/help_en.html", "prefix/bin/help_zh_CN.html"};
        const QStringList installed{"prefix/share/doc/ruzadi/help.html", "prefix/share/doc/ruzadi/help_en.html",
                                    "prefix/share/doc/ruzadi/help_zh_CN.html"};
        QTest::newRow("build-folder") << "" << QStringList{"prefix/bin/help.html", "prefix/share/doc/ruzadi/help.html"}
                                      << "prefix/bin/help.html";
        QTest::newRow("installed") << "" << QStringList{"prefix/share/doc/ruzadi/help.html"} << "prefix/share/doc/ruzadi/help.html";
        // With no page anywhere the result is still a path, the original beside the program,
        // though nothing is there.
        QTest::newRow("nowhere") << "" << QStringList{} << "prefix/bin/help.html";
        QTest::newRow("original-among-translations") << "" << build + installed << "prefix/bin/help.html";
        QTest::newRow("english-build-folder") << "en" << build + installed << "prefix/bin/help_en.html";
        QTest::newRow("simplified-installed") << "zh_CN" << installed << "prefix/share/doc/ruzadi/help_zh_CN.html";
        // A build folder with the original only still wins over an installed translation.
        QTest::newRow("english-untranslated-build-folder") << "en" << QStringList{"prefix/bin/help.html"} + installed
                                                           << "prefix/bin/help.html";
        QTest::newRow("english-installed-original-only") << "en" << QStringList{"prefix/share/doc/ruzadi/help.html"}
                                                         << "prefix/share/doc/ruzadi/help.html";
        QTest::newRow("simplified-nowhere") << "zh_CN" << QStringList{} << "prefix/bin/help.html";
    }
    // Each row is checked twice: with the language handed to ComputeHelpFile, and through
    // ComputeAppValues, which is given none and takes the one in use.
    void helpFileFoundWhereTheProgramIs()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        TestDir d;
        QVERIFY(d.add("prefix/bin/"));
        for (const QString &f : files) QVERIFY(d.add(f.toUtf8(), "<html></html>"));
        QCOMPARE(ComputeHelpFile(d.filePath("prefix/bin") + "/", language), d.filePath(expected));
        // The values of a start take the language in use.
        QVERIFY(UseLanguage(language));
        // The result is kept and the language put back before comparing, because a failed QCOMPARE
        // returns at once and would leave later tests in this row's language.
        const QString found = ComputeAppValues("1.0.0", d.filePath("prefix/bin"), PathEnvironment{}).HelpFile;
        QVERIFY(UseLanguage(QString()));
        QCOMPARE(found, d.filePath(expected));
    }

    // Builds a small home, data, configuration, temp and system tree and points the environment at
    // it, so that the expected folders do not depend on the machine. A folder that exists comes
    // back as its path, one that is missing as an empty string.
    void valuesFromAFakeEnvironment()
    {
        TestDir d;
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
        // TempDir and AppPath end in a slash; the folders compared below do not, so code that
        // joins a name to one must know which kind it has.
        QCOMPARE(v.folders.TempDir, d.filePath("tmp") + "/");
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

    // AddSeparator turns an empty string into "/", so an unset temp path has to stay empty before
    // any slash is added: otherwise TempDir would be the root folder, and its files would be
    // looked through at a start.
    void emptyTempFolderGivesNoStartupFiles()
    {
        PathEnvironment env;
        env.tempPath = QString();
        const AppValues v = ComputeAppValues("1.0.0", "/nonexistent-dir", env);
        QVERIFY(v.folders.TempDir.isEmpty());
        QVERIFY(v.StartupTempFiles.isEmpty());
    }

    // Label: x is (257 - 41) / 2 = 108; y is (144 - 15) / 2 = 64 after rounding down, plus two
    // thirds of 15, which is 10, giving 74. Window: x is (1920 - 257) / 2 = 831.5, cut to 831; y
    // is (1080 - 144) / 3 = 312.
    void splashGeometry()
    {
        // Label centred, two thirds of its height below the centre.
        QCOMPARE(frmLogo::VersionLabelPos(QSize(257, 144), QSize(41, 15)), QPoint(108, 74));
        // Window centred horizontally, a third of the free height from the top.
        QCOMPARE(frmLogo::WindowPos(QRect(0, 0, 1920, 1080), QSize(257, 144)), QPoint(831, 312));
    }

    // The names the desktop knows the window by agree with the files installed beside it:
    // the desktop file name (the Wayland app_id) names the desktop entry, its icon and the
    // AppStream component; the entry's StartupWMClass is the X11 instance name, which Qt
    // takes from the program's file name.
    void desktopIdentityMatchesTheInstalledFiles()
    {
        SetDesktopIdentity();
        const QString id = QGuiApplication::desktopFileName();
        QCOMPARE(id, QStringLiteral("org.ruzadi.Ruzadi"));
        // A desktop entry has the group and key=value form that QSettings reads as INI. A missing
        // file gives empty values rather than an error, so it shows up as a failed comparison
        // below.
        QSettings entry(QStringLiteral(RUZADI_SOURCE_DIR "/data/") + id + QStringLiteral(".desktop"), QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value("Icon").toString(), id);
        // Compared with the built program's file name, not a fixed text, so renaming the program
        // without changing the entry fails here.
        QCOMPARE(entry.value("StartupWMClass").toString(), QFileInfo(QStringLiteral(RUZADI_PROGRAM)).fileName());
        QCOMPARE(entry.value("Exec").toString(), QFileInfo(QStringLiteral(RUZADI_PROGRAM)).fileName());
        QFile metainfo(QStringLiteral(RUZADI_SOURCE_DIR "/data/") + id + QStringLiteral(".metainfo.xml"));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QByteArray xml = metainfo.readAll();
        // Searched as raw text, so the id must stand in its tag without spaces or line breaks; the
        // launchable is matched from the end of its opening tag, whatever attributes that has.
        QVERIFY(xml.contains("<id>" + id.toUtf8() + "</id>"));
        QVERIFY(xml.contains(">" + id.toUtf8() + ".desktop</launchable>"));
    }

    void splashShowsTheVersion()
    {
        frmLogo logo("1.0.5");
        QCOMPARE(logo.lblVersion()->text(), QStringLiteral("V1.0.5"));
        QVERIFY(logo.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(logo.size(), logo.picLogo()->size());
    }
};

// Starts a full application object, which the splash window, being made of widgets, cannot do
// without; the guiless variant would not be enough.
QTEST_MAIN(TestAppValues)
#include "tst_appvalues.moc"
