// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Wildcard.h"
#include "resources/Strings.h"
#include "settings/Catalogues.h"

#include <QTest>

using namespace ruzadi;

// Test columns hold their values as Qt metatypes, so the enum is declared as one before addColumn
// and QFETCH name it. The macro specialises a Qt template and has to stand at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(FolderCheckResult::Verdict)

namespace {
// Builds a new environment from literals on each call, so no test can change what another one
// sees. The values lean on each other: a path's expected verdict in checkFolder_data depends on
// the rows, mounts, folders and homes set here, so a change to one path can move several table
// rows to another rule.
FolderCheckEnv sampleEnv()
{
    FolderCheckEnv env;
    // The order counts: duplicateNamesItsRow expects index 2, counted from zero, for /data/Work.
    env.rows = {"/tmp", "/home/u/.local/share/RecentDocuments", "/data/Work"};
    // The third field is the device as major:minor. The stick's 8:33 is what driveTypeOfPath
    // recognises by its minor number 33, and the mount points /data and /media/u/STICK are what
    // makes those two paths drive roots in checkFolder_data.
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
    // Homes outside /home make their parents off limits: /data/people/ann is the reason
    // /data/people is refused, and /var/lib/postgresql the reason for /var/lib.
    env.userHomes = {"/home/u", "/data/people/ann", "/var/lib/postgresql", "/nonexistent"};
    return env;
}
// An existing folder, so that a table row differs from a plain one just by the flags it passes.
// They are positional: read-only, hidden, system.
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

// Qt Test runs each private slot as a test, and a slot named like another plus _data fills the
// table for it: the test body then runs once per newRow.
class TestCatalogues : public QObject {
    Q_OBJECT
private slots:
    // The text column is the id of the expected message. It is 0 for Accept and RefuseSilently,
    // where checkFolder compares the verdict alone. Where a path could fall under more than one
    // rule, the id also fixes which rule answers first.
    void checkFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FolderAttributes>("attrs");
        QTest::addColumn<FolderCheckResult::Verdict>("verdict");
        QTest::addColumn<int>("text");
        using V = FolderCheckResult;
        const FolderAttributes plain = folder();
        // The attributes describe a good folder, so the refusal comes from the empty path alone.
        QTest::newRow("empty-silent") << "" << plain << V::RefuseSilently << 0;
        QTest::newRow("filesystem-root") << "/" << plain << V::Refuse << 258;
        QTest::newRow("mount-point-is-a-drive-root") << "/data" << plain << V::Refuse << 258;
        // The mount table has this path without the slash, so a trailing slash must not hide a
        // drive root.
        QTest::newRow("trailing-slash-mount-point") << "/media/u/STICK/" << plain << V::Refuse << 258;
        QTest::newRow("already-listed-temp") << "/tmp" << plain << V::Refuse << 259;
        QTest::newRow("already-listed-user-row") << "/data/Work" << plain << V::Refuse << 259;
        // The listed row is /data/Work. Paths are compared with regard to case, so this is neither
        // a duplicate nor refused for another reason.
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
        // An exception inside a refused tree: /var itself gives 263, yet this folder below it may
        // be added.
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
        // As plain text /data/peop is a prefix of /data/people/ann, but it is not one of its
        // parent folders. A comparison that did not stop at a slash would refuse it.
        QTest::newRow("prefix-of-a-home-name-is-not-above-it") << "/data/peop" << plain << V::Accept << 0;
        // The rule on homes works upwards: the home and the folders above it are refused, while an
        // ordinary folder within it is accepted.
        QTest::newRow("inside-a-home-allowed") << "/home/u/Work" << plain << V::Accept << 0;
        // The two values stand for a path that exists but is no folder, so this row depends on the
        // order of the first members of FolderAttributes.
        QTest::newRow("not-a-folder-silent") << "/data/file.txt" << FolderAttributes{true, false} << V::RefuseSilently << 0;
        QTest::newRow("missing-silent") << "/data/gone" << FolderAttributes{} << V::RefuseSilently << 0;
        // The ids of the questions follow the flags as a sum on top of 266: read-only adds 1,
        // hidden 2 and system 4. Read-only with hidden gives 266 + 3 = 269, and all three give 266
        // + 7 = 273.
        QTest::newRow("read-only-asks-267") << "/data/ro" << folder(true) << V::Ask << 267;
        QTest::newRow("hidden-asks-268") << "/data/.hidden" << folder(false, true) << V::Ask << 268;
        QTest::newRow("ro-hidden-asks-269") << "/data/.rh" << folder(true, true) << V::Ask << 269;
        QTest::newRow("system-asks-270") << "/data/sys" << folder(false, false, true) << V::Ask << 270;
        QTest::newRow("all-three-asks-273") << "/data/.all" << folder(true, true, true) << V::Ask << 273;
        QTest::newRow("plain-folder-accepted") << "/data/DATA" << plain << V::Accept << 0;
    }
    // Feeds one table row to CheckFolderRules. The attributes are passed in beside the path, which
    // lets a row describe a folder that is not on the disk.
    void checkFolder()
    {
        QFETCH(QString, path);
        QFETCH(FolderAttributes, attrs);
        QFETCH(FolderCheckResult::Verdict, verdict);
        QFETCH(int, text);
        const FolderCheckResult r = CheckFolderRules(path, sampleEnv(), attrs);
        QCOMPARE(r.verdict, verdict);
        if (verdict == FolderCheckResult::Refuse) QCOMPARE(r.message, Str(text));
        // A question is put together from three strings: the one for the flags, the common text
        // 266 and, on a new line, 285. The table therefore holds just the first id.
        if (verdict == FolderCheckResult::Ask) QCOMPARE(r.message, Str(text) + Str(266) + "\n" + Str(285));
    }

    // A duplicate reports which row it matches, counted from zero, and is shown as an error,
    // whereas a drive root is refused with a warning icon.
    void duplicateNamesItsRow()
    {
        QCOMPARE(CheckFolderRules("/data/Work", sampleEnv(), folder()).matchingRow, 2);
        QCOMPARE(CheckFolderRules("/data/Work", sampleEnv(), folder()).icon, MsgIcon::Error);
        QCOMPARE(CheckFolderRules("/data", sampleEnv(), folder()).icon, MsgIcon::Warning);
    }

    // The path is first matched to its mount, whose device numbers are then put to BlockDevices.
    // /media/u/STICK/x also lies below the root mount 8:1, so the removable answer is reached only
    // if the deeper mount 8:33 is chosen.
    void driveTypeOfPath()
    {
        const FolderCheckEnv env = sampleEnv();
        struct Dev : BlockDevices {
            // Replaces the query to the system, so the result does not depend on the drives of the
            // machine running the test.
            bool isRemovable(unsigned, unsigned minor) const override { return minor == 33; }
            QString label(unsigned, unsigned) const override { return {}; }
        } dev;
        QCOMPARE(DriveTypeOfPath("/data/x", env.mounts, dev), int(DRIVE_FIXED));
        QCOMPARE(DriveTypeOfPath("/media/u/STICK/x", env.mounts, dev), int(DRIVE_REMOVABLE));
    }

    void fileTypeToolTips()
    {
        // A built-in pattern is found in any letter case and shown in its upper-case spelling. The
        // unknown *.abc below keeps the text as typed and gets the general description 219.
        QCOMPARE(FileTypeToolTip("*.tmp"), "*.TMP File - " + Str(210));
        QCOMPARE(FileTypeToolTip("CHKLIST.*"), "CHKLIST.* File - " + Str(215));
        QCOMPARE(FileTypeToolTip("0*.nch"), "0*.NCH File - " + Str(217));
        QCOMPARE(FileTypeToolTip("*.abc"), "*.abc File - " + Str(219));
        // QCOMPARE wants the same type on both sides, hence size_t. The Config tests pass the same
        // 25 as the number of built-in rows, so a change in the catalogue reaches them too.
        QCOMPARE(BuiltInTypes().size(), size_t(25));
        // The rows a first start adds describe what they find; a row typed in another case
        // keeps its own text.
        QCOMPARE(FileTypeToolTip(".*.swp"), ".*.swp File - " + Str(941));
        QCOMPARE(FileTypeToolTip("*.PART"), "*.PART File - " + Str(946));
        QCOMPARE(FileTypeToolTip("thumbs.db"), "thumbs.db File - " + Str(948));
        // Guards rows added later: each needs a non-empty text with an id from 940 to 969, and its
        // tip must not fall back to 219. The pattern is the failure message, which names the row
        // at fault.
        for (const BuiltInType &t : FirstStartUserTypes()) {
            QVERIFY2(t.textId >= 940 && t.textId <= 969 && !Str(t.textId).isEmpty(), t.pattern);
            QVERIFY2(!FileTypeToolTip(t.pattern).endsWith(Str(219)), t.pattern);
        }
    }

    // The first-start rows under the matcher's Windows rules: a leading dot is an ordinary
    // character (not "hidden files only", not optional), a pattern without a dot is not
    // widened to names with an extension the way a ".*" ending is, letter case never
    // matters, and invalid UTF-8 is matched byte for byte.
    void firstStartPatternsMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("expected");
        // Names stay raw bytes because a file name need not be valid UTF-8. Turning them into
        // QString here would already change such a name before the matcher sees it.
        auto row = [](const char *tag, const char *p, const QByteArray &n, bool e) {
            QTest::newRow(tag) << QString::fromLatin1(p) << n << e;
        };
        row("backup-of-a-text-file", "*~", "notes.txt~", true);
        row("backup-of-a-name-without-dot", "*~", "Makefile~", true);
        row("backup-of-a-hidden-file", "*~", ".bashrc~", true);
        row("backup-non-ascii-name", "*~", "筆記.txt~", true);
        // In UTF-8 the byte E9 starts a three-byte character, but a tilde follows, so the name is
        // invalid. The pattern must still match its last byte.
        row("backup-invalid-utf8-name", "*~", "caf\xe9~", true);
        row("tilde-in-front-is-no-backup", "*~", "~notes", false);
        row("tilde-in-the-middle-is-no-backup", "*~", "notes~.txt", false);
        row("vim-swap", ".*.swp", ".notes.txt.swp", true);
        row("vim-swap-of-a-name-without-dot", ".*.swp", ".Makefile.swp", true);
        row("vim-swap-upper-case", ".*.swp", ".NOTES.TXT.SWP", true);
        row("swp-without-leading-dot-is-kept", ".*.swp", "notes.swp", false);
        // The pattern holds two literal dots and this name has just one, so there is nothing for
        // the second to match.
        row("bare-dot-swp-has-no-file-name", ".*.swp", ".swp", false);
        row("swp-longer-ending-is-kept", ".*.swp", ".notes.swpx", false);
        row("vim-second-swap", ".*.swo", ".notes.txt.swo", true);
        row("second-swap-pattern-leaves-first", ".*.swo", ".notes.txt.swp", false);
        row("kate-swap-hidden", "*.kate-swp", ".notes.txt.kate-swp", true);
        row("kate-swap-ending-only", "*.kate-swp", "notes.kate-swp.txt", false);
        row("patch-original", "*.orig", "main.c.orig", true);
        row("orig-upper-case", "*.orig", "MAIN.C.ORIG", true);
        row("original-is-no-leftover", "*.orig", "original.c", false);
        row("patch-reject", "*.rej", "main.c.rej", true);
        row("reject-word-is-kept", "*.rej", "reject.txt", false);
        row("unfinished-download", "*.part", "movie.mkv.part", true);
        row("archive-volume-is-kept", "*.part", "movie.part1.rar", false);
        // The dot in the pattern is literal and the name has none, so a file simply called part is
        // not taken.
        row("file-named-part-is-kept", "*.part", "part", false);
        row("chrome-unfinished-download", "*.crdownload", "Unconfirmed 123.crdownload", true);
        row("crdownload-not-at-end", "*.crdownload", "a.crdownload.txt", false);
        row("thumbnail-cache-any-case", "Thumbs.db", "thumbs.DB", true);
        row("thumbnail-cache-exact-name-only", "Thumbs.db", "MyThumbs.db", false);
        row("thumbnail-cache-backup-is-kept", "Thumbs.db", "Thumbs.db.bak", false);
        row("folder-view-settings", ".DS_Store", ".DS_Store", true);
        row("folder-view-settings-lower-case", ".DS_Store", ".ds_store", true);
        row("folder-view-settings-needs-its-dot", ".DS_Store", "DS_Store", false);
        row("resource-fork-of-it-is-another-name", ".DS_Store", "._.DS_Store", false);
    }
    void firstStartPatternsMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, name);
        QFETCH(bool, expected);
        bool shipped = false;
        // Ties the table to the catalogue: a pattern that is changed or dropped there fails here
        // instead of being tested on its own. The spelling must agree exactly, letter case
        // included.
        for (const BuiltInType &t : FirstStartUserTypes()) shipped = shipped || pattern == QLatin1String(t.pattern);
        QVERIFY2(shipped, "the table must test the rows a first start adds");
        QCOMPARE(WildcardPattern(pattern).matches(name), expected);
    }

    // The columns are the names seen at start, the names seen now, the candidate for the case with
    // no file at start, and the expected answer, where empty text means nothing new.
    void newTempDocFile_data()
    {
        QTest::addColumn<QStringList>("atStart");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QString>("firstNormal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none-at-all") << QStringList{} << QStringList{} << "" << "";
        QTest::newRow("new-one-while-starting") << QStringList{} << QStringList{"~DF12AB.TMP"} << "~DF12AB.TMP" << "~DF12AB.TMP";
        QTest::newRow("new-but-not-normal") << QStringList{} << QStringList{"~DF12AB.TMP"} << "" << "";
        // With a file already there at start, the lists are compared and firstNormal plays no
        // part: it is empty here and the new name is still found.
        QTest::newRow("second-appeared") << QStringList{"~DF01.TMP"} << QStringList{"~DF01.TMP", "~DF99.TMP"} << "" << "~DF99.TMP";
        // The names differ in letter case alone and count as the same file.
        QTest::newRow("same-files") << QStringList{"~DF01.TMP"} << QStringList{"~df01.tmp"} << "" << "";
        QTest::newRow("all-gone") << QStringList{"~DF01.TMP"} << QStringList{} << "" << "";
        // Both names are new, and the earlier one in the list is returned.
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

// Creates an application without a GUI, so the tests need no display. The class is declared in a
// .cpp file, so moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
