// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Wildcard.h"

#include <QTest>

using namespace ruzadi;

// Checks two name comparisons: wildcard patterns against file names, and whole names against each
// other without regard to case. Qt Test pairs match_data() with match() by name, so the first
// fills a table and the second runs once for each row. A row holds a pattern, a name and the
// expected verdict, so a new case needs only a new row. The name comparison has no table and
// checks its pairs directly.
class TestWildcard : public QObject {
    Q_OBJECT
private slots:
    void match_data()
    {
        // The column names and types here must agree with the QFETCH lines in match(), and each
        // row streams its values in this column order.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("expected");
        // The pattern is decoded to a QString, but the name stays raw bytes, so a name that is not
        // valid UTF-8 reaches the matcher unchanged.
        auto row = [](const char *tag, const char *p, const QByteArray &n, bool e) {
            QTest::newRow(tag) << QString::fromUtf8(p) << n << e;
        };
        // The built-in catalogue, each with a name it takes and one it must not.
        row("tmp-lower", "*.TMP", "report.tmp", true);
        row("tmp-not-suffix", "*.TMP", "report.tmpx", false);
        row("_mp", "*._MP", "SETUP._MP", true);
        row("_mp-other", "*._MP", "SETUP.MP", false);
        row("tilde-ext", "*.~*", "doc.~1", true);
        row("tilde-ext-none", "*.~*", "doc.1~", false);
        row("tilde-start", "~*.*", "~WRL0001.tmp", true);
        // The ".*" ending also accepts a name with no dot at all.
        row("tilde-start-no-dot", "~*.*", "~lockfile", true);
        row("tilde-start-middle", "~*.*", "a~b.txt", false);
        row("qq-tilde", "*.??~", "file.do~", true);
        row("qq-tilde-short", "*.??~", "file.~", false);
        // Each "?" takes exactly one character: "do" fills both in "file.do~", while "d" leaves
        // one unfilled.
        row("qq-tilde-question-needs-one-char", "*.??~", "file.d~", false);
        row("qq-dollar", "*.??$", "setup.ex$", true);
        row("qq-dollar-three-chars", "*.??$", "setup.exe$", false);
        row("caret", "*.^*", "x.^01", true);
        row("caret-none", "*.^*", "x.01", false);
        row("dashes", "*.---", "old.---", true);
        row("dashes-two", "*.---", "old.--", false);
        row("mscreate", "MSCREATE.DIR", "mscreate.dir", true);
        row("mscreate-prefix", "MSCREATE.DIR", "xmscreate.dir", false);
        row("bak-mixed-case", "*.BAK", "Notes.BaK", true);
        row("old", "*.OLD", "conf.old", true);
        row("syd", "*.SYD", "a.syd", true);
        row("gid", "*.GID", "help.GID", true);
        row("fnd", "*.FND", "s.fnd", true);
        row("fts", "*.FTS", "h.fts", true);
        row("ftg", "*.FTG", "h.ftg", true);
        row("ftg-not-fts", "*.FTG", "h.fts", false);
        row("chklist-ext", "CHKLIST.*", "chklist.ms", true);
        row("chklist-no-dot", "CHKLIST.*", "CHKLIST", true);
        // After the stem comes either a dot or the end of the name, so the extra "S" fails
        // although bare "CHKLIST" passes.
        row("chklist-longer", "CHKLIST.*", "CHKLISTS", false);
        row("chk", "*.CHK", "FILE0001.CHK", true);
        row("_dd", "*._DD", "x._dd", true);
        row("nch", "0*.NCH", "0123.nch", true);
        row("nch-not-zero", "0*.NCH", "1123.nch", false);
        row("bootlog", "BOOTLOG.PRV", "bootlog.prv", true);
        row("modemdet", "MODEMDET.TXT", "ModemDet.txt", true);
        row("suhdlog", "SUHDLOG.DAT", "suhdlog.dat", true);
        row("system-1st", "SYSTEM.1ST", "system.1st", true);
        row("log-txt", "*LOG.TXT", "setuplog.txt", true);
        row("log-txt-exact", "*LOG.TXT", "log.txt", true);
        row("log-txt-not", "*LOG.TXT", "logs.txt", false);
        // "*.*" and the ".*" ending.
        row("star-dot-star-any", "*.*", "README", true);
        row("star-dot-star-dotted", "*.*", ".bashrc", true);
        row("star-dot-star-empty-ext", "*.*", "name.", true);
        row("dot-star-name-with-dot-must-match-stem", "CHKLIST.*", "other.ms", false);
        row("trailing-question", "ab?", "abc", true);
        row("trailing-question-needs-char", "ab?", "ab", false);
        row("star-empty-run", "a*b", "ab", true);
        // The stars take "x", "x" and "xbx": the last must run past the second "b" to reach the
        // final "c".
        row("backtracking", "*a*b*c", "xaxbxbxc", true);
        // Non-ASCII letters fold too.
        row("greek-fold", "ΣΟΦΙΑ.*", "σοφια.txt", true);
        row("german-umlaut", "*.ÄÖÜ", "x.äöü", true);
        row("cjk-exact", "暫存*.TMP", "暫存檔.tmp", true);
        row("cjk-question-one-char", "?.txt", "檔.txt", true);
        // This character is four bytes in UTF-8 and two UTF-16 units, yet one "?" must cover it
        // whole.
        row("emoji-question-one-char", "?.txt", "\xF0\x9F\x98\x80.txt", true);
        // Invalid UTF-8 bytes match only wildcards or themselves.
        row("invalid-utf8-star", "*.tmp", "bad\xFF\xFE.tmp", true);
        row("invalid-utf8-question", "bad?.tmp", "bad\xFF.tmp", true);
        row("invalid-utf8-not-letter", "bady.tmp", "bad\xFF.tmp", false);
        row("brackets-are-literal", "[b]*.TMP", "[b]x.tmp", true);
        // Read as a character class, "[b]" would accept the plain "b" here.
        row("brackets-not-class", "[b]*.TMP", "bx.tmp", false);
    }
    void match()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, name);
        QFETCH(bool, expected);
        QCOMPARE(WildcardPattern(pattern).matches(name), expected);
    }

    void sameNameNoCase()
    {
        QVERIFY(SameNameNoCase(QStringLiteral("INDEX.DAT"), QStringLiteral("index.dat")));
        // Upper case stands on a different side in the stem and in the extension, so folding only
        // one argument would not pass.
        QVERIFY(SameNameNoCase(QStringLiteral("ÉTÉ.doc"), QStringLiteral("été.DOC")));
        // A trailing blank counts as part of the name.
        QVERIFY(!SameNameNoCase(QStringLiteral("a.doc"), QStringLiteral("a.doc ")));
    }
};

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWildcard)
#include "tst_wildcard.moc"
