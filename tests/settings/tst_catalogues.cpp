#include "resources/Strings.h"
#include "settings/Catalogues.h"

#include <QTest>

using namespace ruzadi;

Q_DECLARE_METATYPE(FolderCheckResult::Verdict)

namespace {
FolderCheckEnv sampleEnv()
{
    FolderCheckEnv env;
    env.rows = {"/tmp", "/home/u/.local/share/RecentDocuments", "/data/Work"};
    env.mounts = ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                "2 1 8:2 / /data rw - ext4 /dev/sda2 rw\n"
                                "3 1 8:33 / /media/u/STICK rw - vfat /dev/sdc1 rw\n");
    env.folders.TempDir = "/tmp/";
    env.folders.InternetCacheDir = "/home/u/.cache/mozilla/firefox/abc.default/cache2";
    env.folders.WindowsDir = "/usr";
    env.folders.SystemDir = "/usr/bin";
    env.folders.ProgramFilesPath = "/opt";
    env.folders.DesktopDir = "/home/u/Desktop";
    env.folders.ProgramsDir = "/home/u/.local/share/applications";
    env.folders.FontsDir = "/home/u/.local/share/fonts";
    env.folders.TemplatesDir = "/home/u/Templates";
    env.home = "/home/u";
    env.dataHome = "/home/u/.local/share";
    env.configHome = "/home/u/.config";
    env.cacheHome = "/home/u/.cache";
    env.userHomes = {"/home/u", "/data/people/ann", "/var/lib/postgresql", "/nonexistent"};
    return env;
}
FolderAttributes folder(bool ro = false, bool hidden = false, bool system = false)
{
    FolderAttributes a;
    a.exists = a.isFolder = true;
    a.readOnly = ro;
    a.hidden = hidden;
    a.system = system;
    return a;
}
} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT
private slots:
    void checkFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FolderAttributes>("attrs");
        QTest::addColumn<FolderCheckResult::Verdict>("verdict");
        QTest::addColumn<int>("text");
        using V = FolderCheckResult;
        const FolderAttributes plain = folder();
        QTest::newRow("empty-silent") << "" << plain << V::RefuseSilently << 0;
        QTest::newRow("filesystem-root") << "/" << plain << V::Refuse << 258;
        QTest::newRow("mount-point-is-a-drive-root") << "/data" << plain << V::Refuse << 258;
        QTest::newRow("trailing-slash-mount-point") << "/media/u/STICK/" << plain << V::Refuse << 258;
        QTest::newRow("already-listed-temp") << "/tmp" << plain << V::Refuse << 259;
        QTest::newRow("already-listed-user-row") << "/data/Work" << plain << V::Refuse << 259;
        QTest::newRow("other-case-is-another-folder") << "/data/work" << plain << V::Accept << 0;
        QTest::newRow("home-trash") << "/home/u/.local/share/Trash" << plain << V::Refuse << 260;
        QTest::newRow("inside-home-trash") << "/home/u/.local/share/Trash/files/x" << plain << V::Refuse << 260;
        QTest::newRow("volume-trash") << "/data/.Trash-1000" << plain << V::Refuse << 260;
        QTest::newRow("volume-shared-trash") << "/data/.Trash/1000/files" << plain << V::Refuse << 260;
        QTest::newRow("browser-cache") << "/home/u/.cache/mozilla/firefox/abc.default/cache2" << plain << V::Refuse << 262;
        QTest::newRow("windows-dir") << "/usr" << plain << V::Refuse << 263;
        QTest::newRow("system-dir") << "/usr/bin" << plain << V::Refuse << 263;
        QTest::newRow("program-files") << "/opt" << plain << V::Refuse << 263;
        QTest::newRow("inside-usr") << "/usr/share/doc" << plain << V::Refuse << 263;
        QTest::newRow("etc") << "/etc" << plain << V::Refuse << 263;
        QTest::newRow("inside-etc") << "/etc/apt" << plain << V::Refuse << 263;
        QTest::newRow("var") << "/var" << plain << V::Refuse << 263;
        QTest::newRow("var-tmp-allowed") << "/var/tmp" << plain << V::Accept << 0;
        QTest::newRow("desktop") << "/home/u/Desktop" << plain << V::Refuse << 264;
        QTest::newRow("fonts") << "/home/u/.local/share/fonts" << plain << V::Refuse << 264;
        QTest::newRow("home-itself") << "/home/u" << plain << V::Refuse << 264;
        QTest::newRow("dot-config") << "/home/u/.config" << plain << V::Refuse << 264;
        QTest::newRow("dot-local") << "/home/u/.local" << plain << V::Refuse << 264;
        QTest::newRow("dot-cache") << "/home/u/.cache" << plain << V::Refuse << 264;
        // Emptying a folder of homes (as root: every user's files) is refused.
        QTest::newRow("home-folder-of-homes") << "/home" << plain << V::Refuse << 263;
        QTest::newRow("folder-holding-another-users-home") << "/data/people" << plain << V::Refuse << 263;
        QTest::newRow("folder-holding-a-service-home") << "/var/lib" << plain << V::Refuse << 263;
        QTest::newRow("prefix-of-a-home-name-is-not-above-it") << "/data/peop" << plain << V::Accept << 0;
        QTest::newRow("inside-a-home-allowed") << "/home/u/Work" << plain << V::Accept << 0;
        QTest::newRow("not-a-folder-silent") << "/data/file.txt" << FolderAttributes{true, false} << V::RefuseSilently << 0;
        QTest::newRow("missing-silent") << "/data/gone" << FolderAttributes{} << V::RefuseSilently << 0;
        QTest::newRow("read-only-asks-267") << "/data/ro" << folder(true) << V::Ask << 267;
        QTest::newRow("hidden-asks-268") << "/data/.hidden" << folder(false, true) << V::Ask << 268;
        QTest::newRow("ro-hidden-asks-269") << "/data/.rh" << folder(true, true) << V::Ask << 269;
        QTest::newRow("system-asks-270") << "/data/sys" << folder(false, false, true) << V::Ask << 270;
        QTest::newRow("all-three-asks-273") << "/data/.all" << folder(true, true, true) << V::Ask << 273;
        QTest::newRow("plain-folder-accepted") << "/data/DATA" << plain << V::Accept << 0;
    }
    void checkFolder()
    {
        QFETCH(QString, path);
        QFETCH(FolderAttributes, attrs);
        QFETCH(FolderCheckResult::Verdict, verdict);
        QFETCH(int, text);
        const FolderCheckResult r = CheckFolderRules(path, sampleEnv(), attrs);
        QCOMPARE(r.verdict, verdict);
        if (verdict == FolderCheckResult::Refuse) QCOMPARE(r.message, Str(text));
        if (verdict == FolderCheckResult::Ask) QCOMPARE(r.message, Str(text) + Str(266) + "\n" + Str(285));
    }

    void duplicateNamesItsRow()
    {
        QCOMPARE(CheckFolderRules("/data/Work", sampleEnv(), folder()).matchingRow, 2);
        QCOMPARE(CheckFolderRules("/data/Work", sampleEnv(), folder()).icon, MsgIcon::Error);
        QCOMPARE(CheckFolderRules("/data", sampleEnv(), folder()).icon, MsgIcon::Warning);
    }

    void driveTypeOfPath()
    {
        const FolderCheckEnv env = sampleEnv();
        struct Dev : BlockDevices {
            bool isRemovable(unsigned, unsigned minor) const override { return minor == 33; }
            QString label(unsigned, unsigned) const override { return {}; }
        } dev;
        QCOMPARE(DriveTypeOfPath("/data/x", env.mounts, dev), int(DRIVE_FIXED));
        QCOMPARE(DriveTypeOfPath("/media/u/STICK/x", env.mounts, dev), int(DRIVE_REMOVABLE));
    }

    void fileTypeToolTips()
    {
        QCOMPARE(FileTypeToolTip("*.tmp"), "*.TMP File - " + Str(210));
        QCOMPARE(FileTypeToolTip("CHKLIST.*"), "CHKLIST.* File - " + Str(215));
        QCOMPARE(FileTypeToolTip("0*.nch"), "0*.NCH File - " + Str(217));
        QCOMPARE(FileTypeToolTip("*.abc"), "*.abc File - " + Str(219));
        QCOMPARE(BuiltInTypes().size(), size_t(25));
    }

    void newTempDocFile_data()
    {
        QTest::addColumn<QStringList>("atStart");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QString>("firstNormal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none-at-all") << QStringList{} << QStringList{} << "" << "";
        QTest::newRow("new-one-while-starting") << QStringList{} << QStringList{"~DF12AB.TMP"} << "~DF12AB.TMP" << "~DF12AB.TMP";
        QTest::newRow("new-but-not-normal") << QStringList{} << QStringList{"~DF12AB.TMP"} << "" << "";
        QTest::newRow("second-appeared") << QStringList{"~DF01.TMP"} << QStringList{"~DF01.TMP", "~DF99.TMP"} << "" << "~DF99.TMP";
        QTest::newRow("same-files") << QStringList{"~DF01.TMP"} << QStringList{"~df01.tmp"} << "" << "";
        QTest::newRow("all-gone") << QStringList{"~DF01.TMP"} << QStringList{} << "" << "";
        QTest::newRow("first-new-wins") << QStringList{"~DFA.TMP"} << QStringList{"~DFB.TMP", "~DFC.TMP"} << "" << "~DFB.TMP";
    }
    void newTempDocFile()
    {
        QFETCH(QStringList, atStart);
        QFETCH(QStringList, now);
        QFETCH(QString, firstNormal);
        QFETCH(QString, expected);
        QCOMPARE(NewTempDocFile(atStart, now, firstNormal), expected);
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
