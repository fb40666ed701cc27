// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Config.h"

#include <QTest>

using namespace ruzadi;

namespace {
// Parses INI text in memory, so the tests neither read nor leave a settings file.
ProfileFile doc(const QByteArray &text)
{
    ProfileFile p;
    p.setContent(text);
    return p;
}
// Has to hold as many patterns as the 25 that userPatternsReadBack passes to ReadListUserEntries,
// since that test writes one check line for each of them.
const QStringList kBuiltIn = {"*.TMP", "*._MP", "*.~*", "~*.*", "*.??~", "*.??$", "*.^*", "*.---",
                              "MSCREATE.DIR", "*.BAK", "*.OLD", "*.SYD", "*.GID", "*.FND", "*.FTS",
                              "*.FTG", "CHKLIST.*", "*.CHK", "*._DD", "0*.NCH", "BOOTLOG.PRV",
                              "MODEMDET.TXT", "SUHDLOG.DAT", "SYSTEM.1ST", "*LOG.TXT"};
} // namespace

// Config works on the ProfileFile it is given and not on a copy: what WriteCheckState and
// ClearSection do is read back from the same object. The ProfileFile therefore has to outlive the
// Config.
class TestConfig : public QObject {
    Q_OBJECT
private slots:
    // The rows fix two steps: the text is read as a number and rounded to a whole one, halves
    // going to the even neighbour, and a result other than 0 or 1 then becomes 0. Text that is no
    // number gives 0 as well.
    void readSetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("seven-out-of-range") << "7" << 0;
        QTest::newRow("minus-one") << "-1" << 0;
        QTest::newRow("not-a-number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("half-to-even-zero") << "0.5" << 0;
        // 1.5 rounds to the even 2, which is out of range and so gives 0, while 1.49 below rounds
        // to 1 and is kept.
        QTest::newRow("one-and-half-to-two-out-of-range") << "1.5" << 0;
        QTest::newRow("just-below-one-and-half") << "1.49" << 1;
        QTest::newRow("minus-fraction-rounds-to-zero") << "-0.4" << 0;
        QTest::newRow("exponent") << "1e0" << 1;
        QTest::newRow("infinity") << "inf" << 0;
        QTest::newRow("nan") << "nan" << 0;
        // Larger than a 64-bit integer can hold; it must count as out of range and not wrap round
        // to some other value.
        QTest::newRow("huge") << "99999999999999999999" << 0;
    }
    void readSetting()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        ProfileFile p = doc("[Settings]\nScanOption=" + value.toUtf8() + "\n");
        QCOMPARE(Config(p).ReadSetting("ScanOption"), expected);
    }

    // Rows of [Folders] and [LocalDriver] are paths: a key that differs from the row only in
    // letter case is another path. Other sections keep matching without regard to case.
    void checkStateKeys_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("checked");
        // Two lines that differ only in case hold opposite states, so a lookup that ignored case
        // would give both rows the same answer.
        const QByteArray twoFolders = "[Folders]\n/x/CaseA=True\n/x/casea=False\n";
        QTest::newRow("folder-upper") << twoFolders << "Folders" << "/x/CaseA" << true;
        QTest::newRow("folder-lower") << twoFolders << "Folders" << "/x/casea" << false;
        // The same lines turned round: the exact key must win wherever it stands, not the first
        // that is similar.
        QTest::newRow("folder-other-case-order") << QByteArray("[Folders]\n/x/casea=False\n/x/CaseA=True\n")
                                                 << "Folders" << "/x/CaseA" << true;
        // The saved False belongs to another path. For this row nothing is saved, and an unsaved
        // row counts as checked.
        QTest::newRow("folder-only-other-case-saved") << QByteArray("[Folders]\n/X/CASEA=False\n")
                                                      << "Folders" << "/x/CaseA" << true;
        // Exact case applies to the path keys alone; the section name is still found in any case.
        QTest::newRow("folder-section-name-any-case") << QByteArray("[FOLDERS]\n/x/CaseA=False\n")
                                                      << "Folders" << "/x/CaseA" << false;
        QTest::newRow("drive-other-case") << QByteArray("[LocalDriver]\n/media/USB=False\n")
                                          << "LocalDriver" << "/media/usb" << true;
        QTest::newRow("drive-exact") << QByteArray("[LocalDriver]\n/media/usb=True\n/media/USB=False\n")
                                     << "LocalDriver" << "/media/USB" << false;
        QTest::newRow("pattern-any-case") << QByteArray("[FileType]\n*.tmp=False\n") << "FileType" << "*.TMP"
                                          << false;
    }
    void checkStateKeys()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, row);
        QFETCH(bool, checked);
        ProfileFile p = doc(ini);
        Config c(p);
        const QString saved = c.ReadCheckState(section, row);
        // Drives have their own reading of the saved text: DriveStateValue gives no value for a
        // missing or unknown state, and the default true is chosen here. Rows of other sections
        // get their answer from IsSelected, which does its own lookup.
        const bool state = section == "LocalDriver" ? Config::DriveStateValue(saved).value_or(true)
                                                    : c.IsSelected(section, row);
        QCOMPARE(state, checked);
    }

    void checkStatesOfPathsDifferingInCaseAreWrittenApart()
    {
        ProfileFile p;
        Config c(p);
        c.WriteCheckState("Folders", "/x/CaseA", true);
        c.WriteCheckState("Folders", "/x/casea", false);
        c.WriteCheckState("Folders", "/x/CaseA", false); // rewrites its own line only
        c.WriteCheckState("FileType", "*.TMP", true);
        c.WriteCheckState("FileType", "*.tmp", false); // the same pattern
        // The third write changed the first line in place and left /x/casea alone. In FileType the
        // second write found the line of the first, whose spelling *.TMP is kept.
        QCOMPARE(p.content(), QByteArray("[Folders]\n/x/CaseA=False\n/x/casea=False\n[FileType]\n*.TMP=False\n"));
    }

    // Two different readings of saved text. For IsSelectedValue, False in any letter case unchecks
    // a row, while empty text, 0 and no leave it checked. DriveStateValue knows True and False and
    // answers nullopt to 1 or empty text, leaving the default to the caller.
    void checkStateRules()
    {
        QVERIFY(Config::IsSelectedValue(""));
        QVERIFY(Config::IsSelectedValue("True"));
        QVERIFY(Config::IsSelectedValue("0"));
        QVERIFY(Config::IsSelectedValue("no"));
        QVERIFY(!Config::IsSelectedValue("False"));
        QVERIFY(!Config::IsSelectedValue("fALSE"));
        QCOMPARE(Config::DriveStateValue("tRUE"), std::optional<bool>(true));
        QCOMPARE(Config::DriveStateValue("FALSE"), std::optional<bool>(false));
        QCOMPARE(Config::DriveStateValue("1"), std::nullopt);
        QCOMPARE(Config::DriveStateValue(""), std::nullopt);
    }

    void readSavedDataCaseInsensitiveKeys()
    {
        ProfileFile p = doc("[Folders]\n/home/u/Work=False\n[FileType]\n*.abc=False\n");
        Config c(p);
        QCOMPARE(c.ReadSavedData("folders", "/home/u/Work"), QStringLiteral("False"));
        QVERIFY(!c.IsSelected("FileType", "*.ABC"));
        // The section exists but has no line for this pattern, so the row counts as checked.
        QVERIFY(c.IsSelected("FileType", "*.TMP"));
        QVERIFY(c.ReadSavedData("Missing", "x").isEmpty());
        // A null section name is answered with empty text, like a section that is not there.
        QVERIFY(c.ReadSavedData(QString(), "x").isEmpty());
    }

    void userPatternsReadBack()
    {
        // What the program writes for *.ABC and *.XYZ (unchecked) after the built-in rows.
        QByteArray text = "[FileType]\nType0=*.ABC\nType1=*.XYZ\n";
        for (const QString &b : kBuiltIn) text += b.toUtf8() + "=True\n";
        text += "*.ABC=True\n*.XYZ=False\n";
        ProfileFile p = doc(text);
        Config c(p);
        // Two Type lines, 25 built-in check lines and two check lines for the user's own patterns:
        // 2 + 25 + 2 = 29.
        QCOMPARE(c.CountSectionLines("FileType"), 29);
        QCOMPARE(c.ReadListUserEntries("FileType", "Type", 25), QStringList({"*.ABC", "*.XYZ"}));
        QVERIFY(c.IsSelected("FileType", "*.ABC"));
        QVERIFY(!c.IsSelected("FileType", "*.XYZ"));
    }

    // The section has one line, fewer than the 25 built-in rows, so no room is left for user
    // entries and even Type0 is not returned.
    void handEditedSectionWithoutCheckLinesReadsNothing()
    {
        ProfileFile p = doc("[FileType]\nType0=*.ABC\n");
        QVERIFY(Config(p).ReadListUserEntries("FileType", "Type", 25).isEmpty());
    }

    void emptyNumberedValuesAreSkipped()
    {
        // Five lines less three built-in rows leave two, enough to reach Dir1. The empty Dir0 is
        // passed over and does not end the list.
        ProfileFile p = doc("[Folders]\nDir0=\nDir1=/data\na=1\nb=1\nc=1\n");
        QCOMPARE(Config(p).ReadListUserEntries("Folders", "Dir", 3), QStringList({"/data"}));
    }

    // The values are taken in the order of their lines. Neither the number in a key name nor its
    // prefix matters, so File0 comes last here.
    void userFilesByKeyNamesInFileOrder()
    {
        ProfileFile p = doc("[UserFiles]\nFile1=second.doc\nanything=third.doc\nFile0=first.doc\n");
        QCOMPARE(Config(p).ReadUserFiles(), QStringList({"second.doc", "third.doc", "first.doc"}));
        ProfileFile none;
        QVERIFY(Config(none).ReadUserFiles().isEmpty());
    }

    void sectionLimitCutsTheLastKeyName()
    {
        // Key names that overflow 32767 characters: the cut last name is dropped.
        QByteArray text = "[UserFiles]\n";
        // A name has 999 characters and its NUL makes 1000. After 32 names 32000 are used, and the
        // 33rd would end at 33000, past the limit. The padding is on the left, so a cut name loses
        // its number and matches no key.
        const int perKey = 1000;
        for (int i = 0; i < 40; ++i)
            text += QByteArray::number(i).rightJustified(perKey - 1, 'k') + "=v" + QByteArray::number(i) + "\n";
        ProfileFile p = doc(text);
        const QStringList rows = Config(p).ReadUserFiles();
        QCOMPARE(rows.size(), 32); // 32 names of 1000 characters with their NULs fit in 32765
        QCOMPARE(rows.last(), QStringLiteral("v31"));
    }

    // The section is found in any letter case and goes together with its header, while its
    // neighbours stay.
    void clearSection()
    {
        ProfileFile p = doc("[UserFiles]\nFile0=a\n[Settings]\nScanOption=1\n");
        Config c(p);
        c.ClearSection("userfiles");
        QVERIFY(!p.hasSection("UserFiles"));
        QVERIFY(p.hasSection("Settings"));
        ProfileFile empty = doc("[Empty]\n");
        Config(empty).ClearSection("Empty");
        QVERIFY(empty.hasSection("Empty")); // nothing in it: left alone
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
