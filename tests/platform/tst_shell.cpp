// SPDX-License-Identifier: GPL-3.0-or-later
// Files reach the desktop by their exact bytes: the file:// address handed to xdg-open and the
// facts of the own property sheet.
#include "platform/widgets/Shell.h"

#include <QFile>
#include <QTemporaryDir>
#include <QLocale>
#include <QMimeDatabase>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;

namespace {
// Makes files through raw descriptors, so that names which are not valid UTF-8 can exist, and
// compares addresses, property facts and type names with exact expected results. FileUrlOf is
// pinned down by a table first and then gives the expected value for what openPath passes to a
// substitute xdg-open script found through PATH. Two tests change state of the whole process, the
// default locale and PATH, and put it back for the tests that follow.
bool writeBytes(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    return ::close(fd) == 0 && ok;
}
} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    // Letters, digits, slashes and dots stay as they are in these rows; the other bytes become a
    // percent sign and two upper-case hex digits, one byte at a time and without decoding.
    void fileUrlKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("plain ascii") << QByteArray("/home/a/notes.txt") << QByteArray("file:///home/a/notes.txt");
        // Each of the two characters is three bytes in UTF-8, hence six escapes.
        QTest::newRow("chinese as utf-8 bytes") << QByteArray("/t/季度.doc")
                                                << QByteArray("file:///t/%E5%AD%A3%E5%BA%A6.doc");
        // The literal is split because a hex escape takes all hex digits that follow, and "b" is
        // one.
        QTest::newRow("invalid utf-8 byte") << QByteArray("/t/a\xff" "b") << QByteArray("file:///t/a%FFb");
        // A bare percent sign would read as the start of an escape, and a bare hash as the start
        // of a fragment.
        QTest::newRow("percent, blank, hash") << QByteArray("/t/50% off #1") << QByteArray("file:///t/50%25%20off%20%231");
        QTest::newRow("newline and question mark") << QByteArray("/t/a\nb?c") << QByteArray("file:///t/a%0Ab%3Fc");
    }
    void fileUrlKeepsEveryByte()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, url);
        QCOMPARE(FileUrlOf(path), url);
    }

    // The sheet of a file whose name is not valid UTF-8 shows its real size and a type.
    void propertyFactsOfAByteOddName()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path()) + "/odd\xfe\xff.log";
        QVERIFY(writeBytes(path, "0123456789"));
        const PropertyFacts f = ReadPropertyFacts(path);
        QVERIFY(f.exists);
        QCOMPARE(f.size, QStringLiteral("10 Bytes"));
        QVERIFY(!f.type.isEmpty());
        QCOMPARE(f.folder, dir.path());
        // The file is created with mode 0644, which a usual umask of 022 leaves whole.
        QCOMPARE(f.permissions, QStringLiteral("rw-r--r--"));

        // A path that is not there is reported through the exists flag.
        const PropertyFacts gone = ReadPropertyFacts(QFile::encodeName(dir.path()) + "/missing");
        QVERIFY(!gone.exists);
    }

    // Type names speak the window's language, Traditional Chinese, whatever the locale;
    // a type the database has no such name for keeps its own.
    void typeNamesInTraditionalChineseUnderEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("c") << QLocale::c();
        QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany);
        // This locale shares the language but not the script, so choosing names by language alone
        // would give the wrong ones.
        QTest::newRow("simplified-chinese") << QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    }
    void typeNamesInTraditionalChineseUnderEveryLocale()
    {
        QFETCH(QLocale, locale);
        // A default-constructed QLocale takes the current default, which makes it the value to
        // restore.
        const QLocale before;
        QLocale::setDefault(locale);
        QMimeDatabase db;
        const QString log = FileTypeName(db.mimeTypeForName(QStringLiteral("text/x-log")));
        const QString plain = FileTypeName(db.mimeTypeForName(QStringLiteral("text/plain")));
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path()) + "/run.log";
        QVERIFY(writeBytes(path, "x"));
        const PropertyFacts f = ReadPropertyFacts(path);
        // Taken before the default is restored, so that it shows whether the lookups above changed
        // it.
        const QLocale after;
        QLocale::setDefault(before);
        QCOMPARE(log, QStringLiteral("程式紀錄檔"));
        QCOMPARE(plain, QStringLiteral("純文字文件"));
        // The property sheet must name a .log file just as the direct lookup of its type does.
        QCOMPARE(f.type, log);
        QCOMPARE(after, locale); // the program's locale is as it was
        // An invalid type gives an empty name.
        QCOMPARE(FileTypeName(QMimeType()), QString());
    }

    // openPath hands xdg-open the address built from the bytes, not a lossy Unicode copy.
    void openPathHandsTheExactAddressToXdgOpen()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("argv"));
        const QString script = dir.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes its first argument to a temporary name and then renames it. The test
        // waits for the final name to appear, so it cannot read a half-written record. Using
        // printf with %s adds no line break that would spoil the comparison.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(record) + ".tmp' && mv '"
                + QFile::encodeName(record) + ".tmp' '" + QFile::encodeName(record) + "'\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        // The test folder comes first so that its xdg-open wins, and the old entries stay so that
        // the script still finds mv.
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);

        DesktopShell shell;
        // The name joins a valid three-byte character, a blank and an invalid byte, so a detour
        // through Unicode text would change the address.
        const QByteArray target = QFile::encodeName(dir.path()) + "/\xe5\xad\xa3 \xff.txt";
        QVERIFY(shell.openPath(target));
        qputenv("PATH", oldPath);
        // The script runs as a process of its own, so its record may appear after openPath has
        // returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QFile got(record);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), FileUrlOf(target));
        QVERIFY(got.readAll().isEmpty());
        // An empty path is refused with false.
        QVERIFY(!shell.openPath(QByteArray()));
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
