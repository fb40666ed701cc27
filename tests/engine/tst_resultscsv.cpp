// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ResultsCsv.h"
#include "support/CsvReader.h"

#include <QTest>

#include <ctime>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
// Checks the bytes that ResultsCsv writes for a list of rows: how names and folders are escaped,
// when a cell is guarded against being run as a formula, the order and line ends of the file, and
// the form of the time. The name tests go full circle, from raw bytes through ResultsCsv to
// ReadCsv and back through UnescapeName or UnescapePath. Record 0 holds the titles, so the first
// row of data is records[1]. The time and layout tests set TZ for the whole process, and cleanup
// takes it away again.
const QStringList kTitles = {"name", "folder", "size", "time", "why"};
}

class TestResultsCsv : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, even when a failed check returned
    // early, so a zone set by one test can't reach the next.
    void cleanup()
    {
        qunsetenv("TZ");
        tzset();
    }

    // Each name is written by the escape rule and comes back byte for byte, as a name and as
    // a folder, through a strict reader.
    void namesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("report.tmp") << QByteArray("report.tmp");
        QTest::newRow("comma") << QByteArray("a,b.tmp") << QByteArray("a,b.tmp");
        QTest::newRow("quote") << QByteArray("say \"hi\".tmp") << QByteArray("say \"hi\".tmp");
        QTest::newRow("newline") << QByteArray("two\nlines.tmp") << QByteArray("two\nlines.tmp");
        QTest::newRow("carriage-return-line-feed") << QByteArray("crlf\r\n.tmp") << QByteArray("crlf\r\n.tmp");
        QTest::newRow("leading-hash-is-no-comment") << QByteArray("#notes.tmp") << QByteArray("#notes.tmp");
        QTest::newRow("chinese-as-is") << QByteArray("筆記.tmp") << QByteArray("筆記.tmp");
        QTest::newRow("four-byte-emoji-as-is") << QByteArray("\xf0\x9f\x98\x80.tmp") << QByteArray("\xf0\x9f\x98\x80.tmp");
        // U+FFFD itself is valid UTF-8, so finding it in decoded text doesn't prove that the name
        // held an invalid byte.
        QTest::newRow("replacement-character-is-valid") << QByteArray("\xef\xbf\xbd") << QByteArray("\xef\xbf\xbd");
        QTest::newRow("lone-invalid-byte") << QByteArray("\xff.tmp") << QByteArray("\\xFF.tmp");
        QTest::newRow("latin1-name") << QByteArray("caf\xe9.tmp") << QByteArray("caf\\xE9.tmp");
        // E4 opens a three-byte sequence, but only B8 follows before the dot, so both bytes are
        // escaped, each on its own.
        QTest::newRow("truncated-sequence") << QByteArray("\xe4\xb8.tmp") << QByteArray("\\xE4\\xB8.tmp");
        QTest::newRow("sequence-cut-by-the-end") << QByteArray("x\xe4\xb8") << QByteArray("x\\xE4\\xB8");
        // C0 AF would be a two-byte spelling of "/" (2F), which UTF-8 forbids.
        QTest::newRow("overlong-slash") << QByteArray("\xc0\xaf") << QByteArray("\\xC0\\xAF");
        // These bytes would encode U+D800, a surrogate, which UTF-8 doesn't allow.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xED\\xA0\\x80");
        QTest::newRow("beyond-u10ffff") << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xF4\\x90\\x80\\x80");
        QTest::newRow("backslash-doubled") << QByteArray("a\\b") << QByteArray("a\\\\b");
        // Four plain characters, not the byte FF. Doubling the backslash keeps the two names
        // apart: this one gives \\xFF, the byte gives \xFF.
        QTest::newRow("text-that-looks-like-an-escape") << QByteArray("\\xFF") << QByteArray("\\\\xFF");
        QTest::newRow("invalid-byte-then-backslash") << QByteArray("\x80\\") << QByteArray("\\x80\\\\");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void namesSurviveTheRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        QCOMPARE(CsvPathText(bytes), written);

        const QByteArray folder = "/data/" + bytes + "/";
        const QByteArray file = ResultsCsv({{bytes, folder, 5, 0, true, "why, \"this\""}}, "comment", kTitles);
        // Decoding turns an invalid byte into U+FFFD, so encoding again would give different
        // bytes.
        QCOMPARE(QString::fromUtf8(file).toUtf8(), file); // the whole file is valid UTF-8
        const std::optional<CsvFile> csv = ReadCsv(file);
        QVERIFY(csv);
        QCOMPARE(csv->records.size(), 2);
        const QList<QByteArray> &r = csv->records[1];
        QCOMPARE(r.size(), 5);
        QCOMPARE(UnescapeName(r[0]), std::optional<QByteArray>(bytes));
        QCOMPARE(UnescapePath(r[1]), std::optional<QByteArray>(folder));
        QCOMPARE(r[4], QByteArray("why, \"this\""));
    }

    // A name that a spreadsheet would run as a formula gets an apostrophe before it; the
    // folder, which begins with "/", never does, and both still give back their exact bytes.
    void formulaLikeNamesAreGuarded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("equals") << QByteArray("=HYPERLINK(\"http://x\")") << QByteArray("'=HYPERLINK(\"http://x\")");
        QTest::newRow("plus") << QByteArray("+1+cmd.tmp") << QByteArray("'+1+cmd.tmp");
        QTest::newRow("minus") << QByteArray("-2.bak") << QByteArray("'-2.bak");
        QTest::newRow("at") << QByteArray("@SUM(A1).tmp") << QByteArray("'@SUM(A1).tmp");
        QTest::newRow("tab") << QByteArray("\t=1.tmp") << QByteArray("'\t=1.tmp");
        QTest::newRow("carriage-return") << QByteArray("\r=1.tmp") << QByteArray("'\r=1.tmp");
        // Without a second apostrophe this name would share the cell '=x.tmp with the guarded name
        // =x.tmp, and the reader couldn't tell which was meant.
        QTest::newRow("apostrophe-keeps-it-reversible") << QByteArray("'=x.tmp") << QByteArray("''=x.tmp");
        QTest::newRow("formula-sign-inside-is-fine") << QByteArray("a=b-c+d@e.tmp") << QByteArray("a=b-c+d@e.tmp");
        QTest::newRow("leading-space-is-fine") << QByteArray(" =x.tmp") << QByteArray(" =x.tmp");
        QTest::newRow("invalid-byte-first") << QByteArray("\xff=x") << QByteArray("\\xFF=x");
    }
    void formulaLikeNamesAreGuarded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, cell);
        const QByteArray folder = "/data/" + bytes + "/";
        const std::optional<CsvFile> csv = ReadCsv(ResultsCsv({{bytes, folder, 1, 0, true, "-why"}}, "c", kTitles));
        QVERIFY(csv);
        const QList<QByteArray> &r = csv->records[1];
        QCOMPARE(r[0], cell);
        QCOMPARE(r[1], CsvPathText(folder));
        QCOMPARE(UnescapeName(r[0]), std::optional<QByteArray>(bytes));
        QCOMPARE(UnescapePath(r[1]), std::optional<QByteArray>(folder));
    }

    void layoutOfTheFile()
    {
        qputenv("TZ", "UTC");
        tzset();
        std::vector<CsvRow> rows = {
            {"big.iso", "/d/", 5'000'000'000ull, 1700000000, true, "列出原因"},
            {"https://example.com/a,b", "", 12, 0, false, ""},
        };
        // The line break in the comment must become a space, or "second" would start a line of its
        // own and no longer be part of the comment.
        const QByteArray file = ResultsCsv(rows, "first\nsecond", kTitles);
        QVERIFY(file.startsWith("# first second\r\n\"name\",\"folder\",\"size\",\"time\",\"why\"\r\n"));
        const std::optional<CsvFile> csv = ReadCsv(file);
        QVERIFY(csv);
        QCOMPARE(csv->comments, QList<QByteArray>({" first second"}));
        QCOMPARE(csv->records.size(), 3);
        // The size is above 4294967295, so a count cut to 32 bits would show here.
        QCOMPARE(csv->records[1], QList<QByteArray>({"big.iso", "/d/", "5000000000", "2023-11-14T22:13:20Z", "列出原因"}));
        // A row without a time (a browser-cache entry) leaves that field empty.
        QCOMPARE(csv->records[2], QList<QByteArray>({"https://example.com/a,b", "", "12", "", ""}));
        // The last field is empty yet still quoted, and the last record also ends with CR LF.
        QVERIFY(file.endsWith("\"\"\r\n"));
        QCOMPARE(ResultsCsv({}, "c", kTitles).count("\r\n"), 2); // no rows: comment and titles
    }

    void timeCarriesTheLocalOffset()
    {
        qputenv("TZ", "UTC-8"); // POSIX: eight hours ahead of UTC
        tzset();
        const QByteArray file = ResultsCsv({{"a", "/", 1, 1700000000, true, ""}}, "c", kTitles);
        // 22:13:20 UTC plus eight hours is 06:13:20 on the next day. The commas on both sides show
        // that the time is written without quotes.
        QVERIFY2(file.contains(",2023-11-15T06:13:20+08:00,"), file.constData());
    }
};

QTEST_GUILESS_MAIN(TestResultsCsv)
#include "tst_resultscsv.moc"
