// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GeneralUse.h"
#include "support/TestDir.h"

#include <QTest>

using namespace ruzadi;
using namespace ruzadi::test;

// Checks the small helpers for size texts, times of day, path kinds, string ends and the listing
// of temp files. What could vary between machines is handed in: the locale, the clock and the step
// that lets time pass; the file tests work in a TestDir. Times are seconds since midnight, so they
// fall back to 0 once a day.
class TestGeneralUse : public QObject {
    Q_OBJECT
private slots:
    void formatSize_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("expected");
        const double K = 1024, M = K * K, G = M * K;
        QTest::newRow("zero") << 0.0 << "0 Bytes";
        QTest::newRow("1023-still-bytes") << 1023.0 << "1023 Bytes";
        QTest::newRow("1024-one-kb") << 1024.0 << "1 KB";
        QTest::newRow("1536-one-and-half") << 1536.0 << "1.5 KB";
        QTest::newRow("1500000-rounded-twice") << 1500000.0 << "1.43 MB";
        // 1048575 / 1024 is 1023.999, rounded to 1024.00; the rounded figure decides, so the text
        // moves on to 1 MB instead of showing 1024 KB.
        QTest::newRow("1048575-rounds-up-to-mb") << 1048575.0 << "1 MB";
        QTest::newRow("ten-gb") << 10 * G << "10 GB";
        // GB is the last unit: 2 * 1024 GB is not divided again.
        QTest::newRow("two-tb-stays-gb") << 2 * G * K << "2048 GB";
        QTest::newRow("one-kb-and-a-bit") << 1034.0 << "1.01 KB";
        QTest::newRow("above-4gb-exact") << 5000000000.0 << "4.66 GB";
    }
    void formatSize()
    {
        QFETCH(double, bytes);
        QFETCH(QString, expected);
        QCOMPARE(FormatSize(bytes, QLocale::c()), expected);
    }

    void formatSizeUsesTheLocaleDecimalSeparator()
    {
        QCOMPARE(FormatSize(1536, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1,5 KB"));
        // No thousands separator in the figure itself.
        QCOMPARE(FormatSize(1023.0 * 1024 * 1024 * 1024, QLocale(QLocale::English)), QStringLiteral("1023 GB"));
    }

    // The plain difference 0.5 - 86399.5 is -86399, so a day of 86400 seconds is added, which
    // gives 1.0.
    void elapsedAcrossMidnight()
    {
        // Started at 23:59:59.5: half a second later it is 0.5 past midnight.
        QCOMPARE(ElapsedTimeOfDay(86399.5, 0.5), 1.0);
        QCOMPARE(ElapsedTimeOfDay(100.0, 100.25), 0.25);
    }

    void waitSecondsEndsStrictlyAfterTheTime()
    {
        double now = 86399.5; // 23:59:59.5
        int pumps = 0;
        // Time moves only in the second callback, so the wait must call it between readings or
        // never end. The clock wraps at the second call, from 86399.75 to 0.
        WaitSeconds(1.0, [&] { return now; }, [&] { ++pumps; now += 0.25; if (now >= 86400) now -= 86400; });
        // 0.25, 0.5, 0.75, 1.0 are not more than a second; 1.25 is.
        QCOMPARE(pumps, 5);
    }

    void pathKind()
    {
        TestDir d;
        QVERIFY(d.add("folder/"));
        QVERIFY(d.add("file.txt", "x"));
        QVERIFY(d.symlink("folder", "link"));
        QCOMPARE(GetPathKind(d.filePath("folder")), 1);
        QCOMPARE(GetPathKind(d.filePath("file.txt")), 2);
        QCOMPARE(GetPathKind(d.filePath("missing")), 0);
        // A slash at the end gives 0 even though the folder exists, so a path from AddSeparator
        // must not be asked about as it is.
        QCOMPARE(GetPathKind(d.filePath("folder") + "/"), 0);
        QCOMPARE(GetPathKind(QStringLiteral("/")), 0);
        QCOMPARE(GetPathKind(QString()), 0);
        QCOMPARE(GetPathKind(d.filePath("link")), 2); // a link is not followed
    }

    void addSeparatorAndTrimAtNul()
    {
        QCOMPARE(AddSeparator(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
        QCOMPARE(AddSeparator(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
        QCOMPARE(AddSeparator(QString()), QStringLiteral("/"));
        QString buf = QStringLiteral("/usr") + QString(256, QChar(0));
        QCOMPARE(TrimAtNul(buf), QStringLiteral("/usr"));
        QCOMPARE(TrimAtNul(QString(260, QChar(0))), QString());
        QCOMPARE(TrimAtNul(QString()), QString());
        QCOMPARE(TrimAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
    }

    void listTempDocFiles()
    {
        TestDir d;
        QVERIFY(d.add("~DFA1.TMP"));
        QVERIFY(d.add("~df0b.tmp"));
        QVERIFY(d.add("~DFC.TMP/"));       // a folder: never listed
        QVERIFY(d.add("~DX1.TMP"));
        QVERIFY(d.add("sub/~DFD.TMP"));    // not directly in the folder
        QStringList got = ListTempDocFiles(d.path() + "/");
        // Sorting is by character code, so the capital "D" comes before the small "d" in the
        // expected list.
        got.sort();
        QCOMPARE(got, QStringList({"~DFA1.TMP", "~df0b.tmp"}));

        TestDir empty;
        // An empty, a missing and an unnamed folder give the same empty list.
        QVERIFY(ListTempDocFiles(empty.path()).isEmpty());
        QVERIFY(ListTempDocFiles(empty.path() + "/missing").isEmpty());
        QVERIFY(ListTempDocFiles(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGeneralUse)
#include "tst_generaluse.moc"
