// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileError.h"
#include "resources/Strings.h"
#include "support/Fakes.h"

#include <QTest>
#include <cerrno>

using namespace ruzadi;
using namespace ruzadi::test;

// Checks the way from a failed system call to the message box in two halves: errno values become
// file error numbers, and those numbers become a text, an icon and a set of buttons. Each data
// function fills the table for the test of the same name, which Qt Test runs once per row. The
// boxes go to a fake that records them, so nothing waits for a user.
class TestFileError : public QObject {
    Q_OBJECT
private slots:
    void messages_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("52-retry") << 52 << 901 << true;
        QTest::newRow("53-not-found") << 53 << 902 << false;
        QTest::newRow("64-retry-same-text") << 64 << 901 << true;
        QTest::newRow("70-permission") << 70 << 910 << false;
        QTest::newRow("71-not-ready-retry") << 71 << 911 << true;
        QTest::newRow("76-path") << 76 << 913 << false;
        QTest::newRow("1026-cannot-delete") << 1026 << 914 << false;
        // From here on, numbers without a message of their own, zero and negatives included, share
        // text 915 and offer no retry.
        QTest::newRow("56-no-row") << 56 << 915 << false;
        QTest::newRow("0-no-row") << 0 << 915 << false;
        QTest::newRow("negative-no-row") << -5 << 915 << false;
        QTest::newRow("1000-no-row") << 1000 << 915 << false;
        QTest::newRow("beyond-16-bits") << 70000 << 915 << false;
    }
    void messages()
    {
        QFETCH(int, number);
        QFETCH(int, text);
        QFETCH(bool, retry);
        FakeMessages m;
        // Queued before the call, since the box's answer must come back as the return value.
        m.answers << (retry ? IDRETRY : IDOK);
        QCOMPARE(ShowFileError(m, nullptr, number), retry ? int(IDRETRY) : int(IDOK));
        // A failed QCOMPARE leaves the function, so shown[0] is read only when one box exists.
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(m.shown[0].text, Str(text));
        QCOMPARE(m.shown[0].title, Str(916));
        QCOMPARE(m.shown[0].icon, MsgIcon::Error);
        QCOMPARE(m.shown[0].buttons, retry ? MsgButtons::RetryCancel : MsgButtons::Ok);
    }

    void fromErrno_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("isPath");
        QTest::addColumn<int>("number");
        QTest::newRow("EACCES") << EACCES << false << 70;
        QTest::newRow("EPERM") << EPERM << false << 70;
        QTest::newRow("EROFS") << EROFS << false << 70;
        // ENOENT alone appears with both flag values: 53 for a file, 76 for a path.
        QTest::newRow("ENOENT-file") << ENOENT << false << 53;
        QTest::newRow("ENOENT-path") << ENOENT << true << 76;
        QTest::newRow("ENOSPC") << ENOSPC << false << 61;
        QTest::newRow("EIO") << EIO << false << 57;
        QTest::newRow("ENOMEDIUM") << ENOMEDIUM << false << 71;
        QTest::newRow("ENXIO") << ENXIO << false << 71;
        QTest::newRow("ENODEV") << ENODEV << false << 71;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << false << 64;
        QTest::newRow("EEXIST") << EEXIST << false << 58;
    }
    void fromErrno()
    {
        QFETCH(int, err);
        QFETCH(bool, isPath);
        QFETCH(int, number);
        QCOMPARE(FileErrorFromErrno(err, isPath), number);
    }

    void unknownErrnoShowsTheUnrecognisedText()
    {
        // The number itself is left open; only its text and the lack of a retry are fixed.
        const int n = FileErrorFromErrno(ELOOP);
        QCOMPARE(FileErrorTextId(n), 915);
        QVERIFY(!FileErrorOffersRetry(n));
    }
};

QTEST_GUILESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
