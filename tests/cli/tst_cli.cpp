// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a real process on fixture trees: the rows it prints, JSON with exact
// bytes, exit statuses, the configuration file left untouched, a stop by SIGINT, and the same
// rows in the same order as the window for the same KVConfig.ini.
#include "cli/CliRun.h"
#include "engine/ListReason.h"
#include "engine/deletion/Trash.h"
#include "platform/Mounts.h"
#include "support/BrowserFixtures.h"
#include "support/WindowParts.h"
#include "resources/Strings.h"
#include "support/MainHarness.h"
#include "support/ScopedMount.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

struct CliResult {
    int exitCode = -1;
    QByteArray out, err;
};

// The user's folders of one test: HOME, XDG folders and TMPDIR below `root`.
struct CliUser {
    TestDir root;
    CliUser()
    {
        for (const char *d : {"home/", "data/RecentDocuments/", "config/", "cache/", "tmp/"}) root.add(d);
    }
    QString tmp() const { return root.filePath("tmp"); }
    QString recent() const { return root.filePath("data/RecentDocuments"); }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", root.filePath("home"));
        e.insert("XDG_DATA_HOME", root.filePath("data"));
        e.insert("XDG_CONFIG_HOME", root.filePath("config"));
        e.insert("XDG_CACHE_HOME", root.filePath("cache"));
        e.insert("TMPDIR", tmp());
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) e.remove(v);
        return e;
    }
    // A [Folders] section that ticks only `folders` (the default rows of both the window's
    // harness and this user are unticked by their keys).
    QByteArray foldersSection(const QStringList &folders, const QStringList &alsoUntick = {}) const
    {
        QByteArray ini = "[Folders]\n";
        for (int i = 0; i < folders.size(); ++i) ini += "Dir" + QByteArray::number(i) + '=' + folders[i].toUtf8() + '\n';
        for (const QString &f : folders) ini += f.toUtf8() + "=True\n";
        for (const QString &f : QStringList{tmp(), recent()} + alsoUntick) ini += f.toUtf8() + "=False\n";
        return ini;
    }
    // `wrapper`: a program (and its arguments) that runs the program, such as setpriv;
    // `inChild`: called in the child before the program starts (limits).
    CliResult run(const QStringList &args, int timeoutMs = 30000, const QStringList &wrapper = {},
                  const std::function<void()> &inChild = {}, const QString &program = RUZADI_PROGRAM) const
    {
        QProcess p;
        p.setProcessEnvironment(env());
        if (inChild) p.setChildProcessModifier(inChild);
        if (wrapper.isEmpty()) p.start(program, args);
        else p.start(wrapper.first(), wrapper.mid(1) + QStringList{program} + args);
        CliResult r;
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
};

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The exact bytes of a JSON string that carries undecodable bytes as U+DC80..U+DCFF.
QByteArray bytesOf(const QString &s)
{
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && s[i - 1].isHighSurrogate())) out += char(c & 0xFF);
        else if (s[i].isHighSurrogate() && i + 1 < s.size()) {
            out += s.mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(s[i]).toUtf8();
        }
    }
    return out;
}

// A text as a JSON string the way the program writes it (UTF-8, no escapes needed here).
QByteArray JsonOf(const QString &s) { return "\"reason\":\"" + s.toUtf8() + '"'; }

QList<QByteArray> jsonPaths(const QByteArray &out)
{
    QList<QByteArray> paths;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        paths << bytesOf(o.value("path").toString());
    }
    return paths;
}

QByteArray fingerprint(const QString &path)
{
    QFile f(path);
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    return (f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                        : QByteArray("none"))
           + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    // A row's time: local time with the zone's offset at that moment (summer time, half
    // hours, an old zone's offset with seconds), "Z" for UTC, nothing past the year 9999;
    // "-" when unknown. The zone is the C library's, as the program reads it.
    // Each kind of reason as a script reads it: never translated, what it names beside it.
    void reasonsAsDataForScripts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("built-in-pattern") << 0 << QByteArray(R"({"kind":"pattern","pattern":"*.TMP"})");
        QTest::newRow("user-pattern") << 1 << QByteArray(R"({"kind":"user pattern","pattern":"*~"})");
        QTest::newRow("folder-row") << 2 << QByteArray(R"({"kind":"folder row","folder":"/tmp/x"})");
        QTest::newRow("cookie") << 3 << QByteArray(R"({"kind":"browser","browser":"Firefox","profile":"/p","item":"cookie"})");
        QTest::newRow("cache-file")
            << 4 << QByteArray(R"({"kind":"browser","browser":"Chromium","profile":"/q","item":"cache file","cache":"GPUCache"})");
    }
    void reasonsAsDataForScripts()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, expected);
        const std::vector<ListReason> all = {ListReason::pattern("*.TMP", true), ListReason::pattern("*~", false),
                                             ListReason::folderRow("/tmp/x"), ListReason::browser("Firefox", "/p", true),
                                             ListReason::browserRow("Chromium", "/q", false, "GPUCache")};
        QCOMPARE(ReasonsJson({all[size_t(which)]}), ",\"reasons\":[" + expected + "]");
        // A file several patterns list carries them all, in order.
        QCOMPARE(ReasonsJson({all[0], all[1]}),
                 QByteArray(R"(,"reasons":[{"kind":"pattern","pattern":"*.TMP"},{"kind":"user pattern","pattern":"*~"}])"));
    }

    void rowTimesAreLocalWithTheirOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<QByteArray>("mtime");
        QTest::newRow("epoch-utc") << QByteArray("UTC") << qint64(0) << QByteArray("1970-01-01T00:00:00Z");
        QTest::newRow("winter") << QByteArray("Europe/Berlin") << qint64(1700000000) << QByteArray("2023-11-14T23:13:20+01:00");
        QTest::newRow("last-second-before-summer") << QByteArray("Europe/Berlin") << qint64(1679792399)
                                                   << QByteArray("2023-03-26T01:59:59+01:00");
        QTest::newRow("first-second-of-summer") << QByteArray("Europe/Berlin") << qint64(1679792400)
                                                << QByteArray("2023-03-26T03:00:00+02:00");
        QTest::newRow("summer-2100") << QByteArray("Europe/Berlin") << qint64(4118000000) << QByteArray("2100-06-30T02:53:20+02:00");
        QTest::newRow("minus-half-hour") << QByteArray("America/St_Johns") << qint64(1700000000)
                                         << QByteArray("2023-11-14T18:43:20-03:30");
        QTest::newRow("plus-half-hour") << QByteArray("Asia/Kolkata") << qint64(1700000000) << QByteArray("2023-11-15T03:43:20+05:30");
        QTest::newRow("offset-with-seconds") << QByteArray("Africa/Monrovia") << qint64(0) << QByteArray("1969-12-31T23:15:30-00:44");
        QTest::newRow("last-second-of-9999") << QByteArray("America/New_York") << qint64(253402300799)
                                             << QByteArray("9999-12-31T18:59:59-05:00");
        QTest::newRow("year-10000") << QByteArray("UTC") << qint64(253402300800) << QByteArray("");
    }
    void rowTimesAreLocalWithTheirOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, secs);
        QFETCH(QByteArray, mtime);
        if (!QFile::exists("/usr/share/zoneinfo/" + QString::fromLatin1(zone))) QSKIP("no such zone here");
        const QByteArray before = qgetenv("TZ");
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        const QByteArray text = FormatRow(12, secs, "/d/a\tb.tmp", false, QStringLiteral("why\tso"));
        const QByteArray json = FormatRow(12, secs, "/d/a.tmp", true, QStringLiteral("why"));
        const QByteArray unknown = FormatRow(12, -1, "/d/a.tmp", false, QStringLiteral("why"));
        if (hadTz) qputenv("TZ", before);
        else qunsetenv("TZ");
        ::tzset();
        QCOMPARE(text, "12\t" + mtime + "\twhy so\t/d/a\tb.tmp\n");
        QCOMPARE(json, "{\"size\":12,\"mtime\":\"" + mtime + "\",\"path\":\"/d/a.tmp\",\"reason\":\"why\"}\n");
        QCOMPARE(unknown, QByteArray("12\t-\twhy\t/d/a.tmp\n"));
    }

    // With -0 a row ends with NUL, never a line break, so that a name holding one cannot
    // split it; tabs and line breaks in the reason still become blanks.
    void rowEndsWithItsTerminator_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<char>("end");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("plain-line-break") << false << '\n' << QByteArray("3\t-\twhy so\t/d/a\nb\n");
        QTest::newRow("plain-nul") << false << '\0' << QByteArray("3\t-\twhy so\t/d/a\nb") + '\0';
        QTest::newRow("json-nul") << true << '\0'
                                  << QByteArray("{\"size\":3,\"mtime\":null,\"path\":\"/d/a\\nb\",\"reason\":\"why\\nso\"}") + '\0';
    }
    void rowEndsWithItsTerminator()
    {
        QFETCH(bool, json);
        QFETCH(char, end);
        QFETCH(QByteArray, row);
        QCOMPARE(FormatRow(3, -1, "/d/a\nb", json, QStringLiteral("why\nso"), QByteArray(), end), row);
    }

    // A tree of awkward names read back through -0: one record per file, each path exact.
    void nulEndedRowsKeepNamesWithLineBreaksWhole_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("plain") << QStringList{"-0"};
        QTest::newRow("json") << QStringList{"--null", "--json"};
    }
    void nulEndedRowsKeepNamesWithLineBreaksWhole()
    {
        QFETCH(QStringList, args);
        CliUser u;
        TestDir t;
        const QList<QByteArray> names{"a.tmp", "line\nbreak.log", "ends-in-a-break\n", "\nstarts-with-one",
                                      "tab\tand\nboth", "bad\xff\n.txt"};
        QList<QByteArray> expected;
        for (const QByteArray &n : names) {
            QVERIFY(t.add("junk/" + n, "12"));
            expected << t.filePathBytes("junk/" + n);
        }
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        const CliResult r = u.run(QStringList{"--list", "--folders", "--config", ini} + args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.endsWith('\0'));
        QList<QByteArray> records = r.out.split('\0');
        records.removeLast(); // after the last NUL
        QList<QByteArray> got;
        for (const QByteArray &rec : records) {
            if (args.contains("--json")) {
                QVERIFY(!rec.contains('\n'));
                got << bytesOf(QJsonDocument::fromJson(rec).object().value("path").toString());
            } else {
                qsizetype at = -1;
                for (int tab = 0; tab < 3 && (at = rec.indexOf('\t', at + 1)) >= 0;) ++tab;
                QVERIFY(at > 0);
                got << rec.mid(at + 1); // after size, time and reason: a tab in the path stays
            }
        }
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
    }

    // A file that two ticked folder rows reach (one inside the other) is one row with both
    // reasons, counted once, and deleted once without a failure.
    void aFileFoundTwiceIsOneRow()
    {
        CliUser u;
        TestDir t;
        QVERIFY(t.add("junk/a.tmp", "1"));
        QVERIFY(t.add("junk/sub/b.bak", "22"));
        QVERIFY(t.add("junk/sub/deeper/c.log", "333"));
        const QString outer = t.filePath("junk"), inner = t.filePath("junk/sub");
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({outer, inner})));
        const QByteArray both = (ListReasonText(ListReason::folderRow(outer)) + Str(1000)
                                 + ListReasonText(ListReason::folderRow(inner))).toUtf8();
        const QByteArray once = ListReasonText(ListReason::folderRow(outer)).toUtf8();

        const CliResult list = u.run({"--list", "--folders", "--config", ini});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(list.out.count('\n'), 3);
        QVERIFY(list.out.contains('\t' + once + '\t' + t.filePathBytes("junk/a.tmp") + '\n'));
        QVERIFY2(list.out.contains('\t' + both + '\t' + t.filePathBytes("junk/sub/b.bak") + '\n'), list.out.constData());
        QVERIFY(list.out.contains('\t' + both + '\t' + t.filePathBytes("junk/sub/deeper/c.log") + '\n'));
        QVERIFY2(list.err.contains(Str(928).arg(3).arg(6).toUtf8()), list.err.constData());

        const CliResult json = u.run({"--list", "--folders", "--json", "--config", ini});
        QCOMPARE(jsonPaths(json.out).size(), 3);

        const CliResult clean = u.run({"--clean", "--yes", "--no-trash", "--folders", "--config", ini});
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out.count('\n'), 3);
        QVERIFY2(clean.err.contains(Str(929).arg(3).arg(0).toUtf8()), clean.err.constData());
        QVERIFY(!exists(t.filePathBytes("junk/sub/b.bak")));
    }

    // Rows in walk order as plain text and as JSON, the JSON path carrying every byte.
    void listsTheTickedFoldersRowByRow()
    {
        CliUser u;
        TestDir t;
        const QList<QByteArray> names{"a.tmp", "季度報告.doc", "bad\xff\xfe.txt", "with \"quote\", comma",
                                      "line\nbreak.log"};
        for (const QByteArray &n : names) QVERIFY(t.add("junk/" + n, "1234"));
        QVERIFY(t.add("junk/sub/deeper.bak", "12"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));

        const CliResult json = u.run({"--list", "--folders", "--json", "--config", ini});
        QCOMPARE(json.exitCode, 0);
        QList<QByteArray> expected;
        for (const QByteArray &n : names) expected << t.filePathBytes("junk/" + n);
        expected << t.filePathBytes("junk/sub/deeper.bak");
        QList<QByteArray> got = jsonPaths(json.out);
        QCOMPARE(got.size(), expected.size());
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
        const QJsonObject first = QJsonDocument::fromJson(json.out.split('\n').first()).object();
        QCOMPARE(first.value("size").toInt(), 4);
        QCOMPARE(first.value("reason").toString(), ListReasonText(ListReason::folderRow(t.filePath("junk"))));
        // Beside the text in the user's language, the reason as data a script can use.
        const QJsonArray asData = first.value("reasons").toArray();
        QCOMPARE(asData.size(), 1);
        QCOMPARE(asData[0].toObject().value("kind").toString(), QStringLiteral("folder row"));
        QCOMPARE(asData[0].toObject().value("folder").toString(), t.filePath("junk"));
        QVERIFY(QDateTime::fromString(first.value("mtime").toString(), Qt::ISODate).isValid());
        QVERIFY2(json.err.contains(Str(928).arg(6).arg(22).toUtf8()), json.err.constData());

        const CliResult plain = u.run({"--list", "--folders", "--config", ini});
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(plain.out.contains("4\t"));
        const QByteArray why = ListReasonText(ListReason::folderRow(t.filePath("junk"))).toUtf8();
        QVERIFY(plain.out.contains('\t' + why + '\t' + t.filePathBytes("junk/a.tmp") + '\n'));
        QVERIFY(plain.err.contains(Str(928).arg(6).arg(22).toUtf8()));
    }

    // What each way of asking ends with, and what is left on disk.
    void exitStatusesAndWhatIsDeleted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("freeGone");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("list-deletes-nothing") << QStringList{"--list"} << 0 << false << Str(928).arg(2).arg(8);
        QTest::newRow("clean-without-yes-deletes-nothing") << QStringList{"--clean"} << 3 << false << Str(927);
        QTest::newRow("clean-yes-spares-the-file-in-use") << QStringList{"--clean", "--yes", "--no-trash"} << 1 << true
                                                          << Str(277);
        QTest::newRow("clean-yes-to-the-trash") << QStringList{"--clean", "--yes", "--trash"} << 1 << true
                                                << Str(929).arg(1).arg(1);
        QTest::newRow("list-and-clean-together") << QStringList{"--list", "--clean"} << 2 << false << "--clean";
        QTest::newRow("json-without-a-run") << QStringList{"--json"} << 2 << false << "--list";
        QTest::newRow("folders-and-browser-cache") << QStringList{"--list", "--browser-cache"} << 2 << false
                                                   << "--browser-cache";
    }
    void exitStatusesAndWhatIsDeleted()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(bool, freeGone);
        QFETCH(QString, stderrHas);
        CliUser u;
        TestDir t;
        QVERIFY(t.add("junk/free.tmp", "free"));
        QVERIFY(t.add("junk/busy.tmp", "busy"));
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", t.filePath("junk/busy.tmp")});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        const QByteArray before = fingerprint(ini);
        const CliResult r = u.run(args + QStringList{"--folders", "--config", ini});
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(stderrHas), r.err.constData());
        QCOMPARE(!exists(t.filePathBytes("junk/free.tmp")), freeGone);
        QVERIFY(exists(t.filePathBytes("junk/busy.tmp")));
        // The configuration is only read: not rewritten, and no other one made.
        QCOMPARE(fingerprint(ini), before);
        QVERIFY(!QFile::exists(u.root.filePath("config/Ruzadi/KVConfig.ini")));
    }

    // Folder rows that never went through the folder dialog (a hand-edited KVConfig.ini) meet
    // its refusals all the same: each is told on stderr with the dialog's text, nothing of it
    // is listed or deleted, the other rows are, and the run ends with status 1.
    void refusedRowsAreToldAndNotListed_data()
    {
        QTest::addColumn<QString>("row"); // "~" stands for the home folder
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("clean");  // also --clean --yes (only for the test's own folders)
        QTest::newRow("home-holds-users-homes") << QStringLiteral("/home") << 263 << false;
        QTest::newRow("etc-system-folder") << QStringLiteral("/etc") << 263 << false;
        QTest::newRow("root-system-folder") << QStringLiteral("/root") << 263 << false;
        QTest::newRow("usr-system-folder") << QStringLiteral("/usr") << 263 << false;
        QTest::newRow("the-root-of-the-drive") << QStringLiteral("/") << 258 << false;
        QTest::newRow("the-home-folder-itself") << QStringLiteral("~") << 264 << true;
        QTest::newRow("the-home-cache-folder") << QStringLiteral("~/.cache") << 264 << true;
        QTest::newRow("the-home-config-folder") << QStringLiteral("~/.config") << 264 << true;
    }
    void refusedRowsAreToldAndNotListed()
    {
        QFETCH(QString, row);
        QFETCH(int, text);
        QFETCH(bool, clean);
        CliUser u;
        TestDir t;
        QVERIFY(u.root.add("home/mine.txt", "h"));
        QVERIFY(u.root.add("home/.cache/cached.bin", "c"));
        QVERIFY(u.root.add("home/.config/settings.conf", "s"));
        QVERIFY(t.add("junk/a.tmp", "1"));
        if (row.startsWith(u'~')) row = u.root.filePath("home") + row.mid(1);
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({row, t.filePath("junk")})));
        const QByteArray told = "ruzadi: " + row.toUtf8() + ": " + Str(text).toUtf8() + '\n';

        const CliResult list = u.run({"--list", "--folders", "--config", ini});
        QCOMPARE(list.exitCode, 1);
        QVERIFY2(list.err.contains(told), list.err.constData());
        QCOMPARE(list.out.count('\n'), 1); // the other row's file only
        QVERIFY(list.out.endsWith('\t' + t.filePathBytes("junk/a.tmp") + '\n'));
        if (!clean) return;
        const CliResult cleaned = u.run({"--clean", "--yes", "--no-trash", "--folders", "--subfolders", "--config", ini});
        QCOMPARE(cleaned.exitCode, 1);
        QVERIFY2(cleaned.err.contains(told), cleaned.err.constData());
        QVERIFY(!exists(t.filePathBytes("junk/a.tmp")));
        for (const char *kept : {"home/mine.txt", "home/.cache/cached.bin", "home/.config/settings.conf"})
            QVERIFY2(exists(u.root.filePathBytes(kept)), kept);
    }

    // A row reached through a link is never walked as the folder the link names, nor are its
    // sub-folders removed: told, and status 1.
    void rowThroughALinkIsToldAndLeftAlone()
    {
        CliUser u;
        TestDir t;
        QVERIFY(t.add("victim/precious.txt", "p"));
        QVERIFY(t.add("victim/inner/kept.txt", "k"));
        QVERIFY(t.symlink(t.filePathBytes("victim"), "row"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("row")})));
        const CliResult r = u.run({"--clean", "--yes", "--no-trash", "--folders", "--subfolders", "--config", ini});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("ruzadi: " + t.filePathBytes("row") + ": " + Str(912).toUtf8()), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QVERIFY(exists(t.filePathBytes("victim/precious.txt")));
        QVERIFY(exists(t.filePathBytes("victim/inner/kept.txt")));
    }

    // Folders that cannot be read are told on stderr with their file-error text and counted;
    // what could be read is listed; the status is 1 though nothing else failed.
    void unreadableFoldersAreToldWithStatusOne_data()
    {
        QTest::addColumn<QByteArray>("cause");
        QTest::newRow("own-folder-with-mode-000-as-nobody") << QByteArray("mode-000");
        QTest::newRow("descriptor-limit-of-24-on-a-deep-tree") << QByteArray("descriptors");
    }
    void unreadableFoldersAreToldWithStatusOne()
    {
        QFETCH(QByteArray, cause);
        CliUser u;
        TestDir t;
        QVERIFY(t.add("junk/top.tmp", "1"));
        QStringList wrapper;
        std::function<void()> inChild;
        QByteArray unreadable; // a folder that must be told
        QString text;
        if (cause == "mode-000") {
            // Root's permissions do not bite: the run is made by nobody, in folders of nobody's.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            const struct passwd *nobody = ::getpwnam("nobody");
            if (::geteuid() != 0 || setpriv.isEmpty() || !nobody) QSKIP("needs root, setpriv and the user nobody");
            QVERIFY(t.add("junk/locked/hidden.tmp", "2"));
            for (const QByteArray &f : {QByteArray(), QByteArray("junk"), QByteArray("junk/top.tmp"),
                                        QByteArray("junk/locked"), QByteArray("junk/locked/hidden.tmp")})
                QCOMPARE(::chown(f.isEmpty() ? t.pathBytes().constData() : t.filePathBytes(f).constData(), nobody->pw_uid,
                                 nobody->pw_gid),
                         0);
            QCOMPARE(::chmod(u.root.pathBytes().constData(), 0755), 0);
            QCOMPARE(::chmod(t.filePathBytes("junk/locked").constData(), 0), 0);
            wrapper = QStringList{setpriv, "--reuid=nobody", "--regid=" + QString::number(nobody->pw_gid), "--clear-groups"};
            unreadable = t.filePathBytes("junk/locked");
            text = Str(910);
        } else {
            QByteArray deep = "junk/";
            for (int i = 0; i < 60; ++i) {
                deep += "d" + QByteArray::number(i) + "/";
                QVERIFY(t.add(deep + "f.tmp", "x"));
            }
            inChild = [] {
                struct rlimit r;
                ::getrlimit(RLIMIT_NOFILE, &r);
                r.rlim_cur = 24;
                ::setrlimit(RLIMIT_NOFILE, &r);
            };
            unreadable = t.filePathBytes("junk/d0/d1/d2/"); // somewhere below: the first is told
            text = Str(915);
        }
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        QCOMPARE(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
        const CliResult r = u.run({"--list", "--folders", "--config", ini}, 30000, wrapper, inChild);
        QVERIFY2(r.exitCode == 1, r.err.constData());
        QVERIFY2(r.err.contains("ruzadi: " + unreadable), r.err.constData());
        QVERIFY2(r.err.contains(": " + text.toUtf8() + '\n'), r.err.constData());
        // Then their count (one folder as nobody; below the limit the walk meets more).
        const QString count = Str(974);
        QVERIFY2(r.err.contains(count.mid(count.indexOf(QLatin1String("%1")) + 2).toUtf8() + '\n'), r.err.constData());
        if (cause == "mode-000") QVERIFY2(r.err.contains("ruzadi: " + count.arg(1).toUtf8() + '\n'), r.err.constData());
        QVERIFY(r.out.contains('\t' + t.filePathBytes("junk/top.tmp") + '\n'));
        QVERIFY(!r.out.contains("hidden.tmp"));
        if (cause == "mode-000") ::chmod(t.filePathBytes("junk/locked").constData(), 0755);
    }

    // The window asks before it removes the ticked folders' sub-folders; here --subfolders is
    // that answer, and --yes alone empties the folders' files but leaves their sub-folders.
    void subfoldersOnlyWhenAskedFor_data()
    {
        QTest::addColumn<bool>("subfolders");
        QTest::newRow("yes-alone-keeps-the-sub-folders") << false;
        QTest::newRow("subfolders-removes-them") << true;
    }
    void subfoldersOnlyWhenAskedFor()
    {
        QFETCH(bool, subfolders);
        CliUser u;
        TestDir t;
        QVERIFY(t.add("junk/top.tmp", "1"));
        QVERIFY(t.add("junk/sub/inner.log", "22"));
        QVERIFY(t.add("junk/empty/"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        QStringList args{"--clean", "--folders", "--yes", "--no-trash", "--config", ini};
        if (subfolders) args << "--subfolders";
        const CliResult r = u.run(args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(Str(929).arg(2).arg(0).toUtf8()), r.err.constData());
        QVERIFY(!exists(t.filePathBytes("junk/top.tmp")));
        QVERIFY(!exists(t.filePathBytes("junk/sub/inner.log")));
        QVERIFY(exists(t.filePathBytes("junk")));
        QCOMPARE(exists(t.filePathBytes("junk/sub")), !subfolders);
        QCOMPARE(exists(t.filePathBytes("junk/empty")), !subfolders);
    }

    // The command line needs nothing but the program; the window is a module beside it (or
    // installed), and without it the program says so instead of failing silently.
    void theCommandLineRunsWithoutTheWindowModule()
    {
        CliUser u;
        TestDir t;
        QVERIFY(t.add("alone/"));
        QVERIFY(t.add("junk/a.tmp", "1"));
        const QString program = t.filePath("alone/ruzadi");
        QVERIFY(QFile::copy(QStringLiteral(RUZADI_PROGRAM), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        QProcess p;
        p.setProcessEnvironment(u.env());
        p.start(program, {"--list", "--folders", "--config", ini});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains(t.filePathBytes("junk/a.tmp")));
        QProcessEnvironment env = u.env();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(Str(931)));
    }

    // Progress (folders, files, bytes) goes to standard error only when it is a terminal.
    void progressOnlyOnATerminal()
    {
        CliUser u;
        TestDir t;
        QVERIFY(t.add("junk/sub/a.tmp", "1234"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        const QByteArray progress = "folders, 1 files, 4 bytes";
        const CliResult piped = u.run({"--list", "--folders", "--config", ini});
        QCOMPARE(piped.exitCode, 0);
        QVERIFY2(!piped.err.contains(progress), piped.err.constData());

        const QString script = QStandardPaths::findExecutable("script");
        if (script.isEmpty()) QSKIP("script (util-linux) is not installed");
        QProcess p;
        p.setProcessEnvironment(u.env());
        const QString cmd = QStringLiteral("'%1' --list --folders --config '%2' >/dev/null").arg(RUZADI_PROGRAM, ini);
        p.start(script, {"-qec", cmd, "/dev/null"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray terminal = p.readAllStandardOutput();
        QVERIFY2(terminal.contains(progress), terminal.constData());
    }

    void missingConfigurationIsAUsageError()
    {
        CliUser u;
        const CliResult r = u.run({"--list", "--folders", "--config", u.root.filePath("nowhere.ini")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(QString::fromUtf8(r.err).contains(Str(902)));
    }

    // A configuration file that is there but cannot be read, or is not an INI text, is a usage
    // error: never the defaults, which tick the Temp folder that --clean --yes would empty.
    // The window's own KVConfig.ini (no --config) is held to the same rule.
    void unreadableConfigurationIsAUsageError_data()
    {
        QTest::addColumn<QByteArray>("content"); // written to the file; "<folder>" makes a folder
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("named");         // named by --config, or the window's own file
        QTest::addColumn<int>("textId");
        const QByteArray ok = "[Settings]\nRecycleBin=0\n";
        QTest::newRow("mode-000") << ok << 0 << true << 970;
        QTest::newRow("a-folder") << QByteArray("<folder>") << 0755 << true << 972;
        QTest::newRow("nul-bytes") << QByteArray("[Folders]\0\x01\x02\n", 13) << 0644 << true << 971;
        QTest::newRow("latin1-not-utf8") << QByteArray("[Folders]\nDir0=/tmp/caf\xe9\n") << 0644 << true << 971;
        QTest::newRow("control-characters") << QByteArray("[Folders]\n\x1b[31mred\n") << 0644 << true << 971;
        QTest::newRow("text-with-no-section") << QByteArray("root:x:0:0:root:/root:/bin/sh\n") << 0644 << true << 971;
        QTest::newRow("keys-with-no-section") << QByteArray("RecycleBin=1\n") << 0644 << true << 971;
        QTest::newRow("own-file-binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 10) << 0644 << false << 971;
        QTest::newRow("own-file-mode-000") << ok << 0 << false << 970;
    }
    void unreadableConfigurationIsAUsageError()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(bool, named);
        QFETCH(int, textId);
        if (mode == 0 && ::geteuid() == 0) QSKIP("root reads a file of mode 000");
        CliUser u;
        QVERIFY(u.root.add("tmp/~junk.tmp", "junk"));
        // The window's own file: a copy of the program in a folder that is not the user's, so
        // that its KVConfig.ini is the one under XDG_CONFIG_HOME.
        const QString ini = named ? u.root.filePath("cfg.ini") : u.root.filePath("config/Ruzadi/KVConfig.ini");
        QString program = QStringLiteral(RUZADI_PROGRAM);
        if (!named) {
            QVERIFY(u.root.add("prog/"));
            program = u.root.filePath("prog/ruzadi");
            QVERIFY(QFile::copy(QStringLiteral(RUZADI_PROGRAM), program));
            const QByteArray folder = QFile::encodeName(u.root.filePath("prog"));
            QVERIFY(::geteuid() == 0 ? ::chown(folder.constData(), 65534, 65534) == 0
                                     : ::chmod(folder.constData(), 0555) == 0);
        }
        QDir().mkpath(QFileInfo(ini).absolutePath());
        if (content == "<folder>") QVERIFY(QDir().mkpath(ini));
        else QVERIFY(writeFile(ini, content));
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), mode_t(mode)) == 0);
        QStringList args{"--clean", "--yes", "--no-trash", "--folders"};
        if (named) args << "--config" << ini;
        const CliResult r = u.run(args, 30000, {}, {}, program);
        if (!named) ::chmod(QFile::encodeName(u.root.filePath("prog")).constData(), 0755);
        ::chmod(QFile::encodeName(ini).constData(), 0700);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(QString::fromUtf8(r.err).contains(Str(textId)), r.err.constData());
        QVERIFY2(r.err.contains(QFile::encodeName(ini)), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QVERIFY(exists(QFile::encodeName(u.tmp() + "/~junk.tmp")));
    }

    // The name after --config is used byte for byte: a name that is not UTF-8 is neither
    // "not found" nor mistaken for the file its lossy decoding would name.
    void configNameIsTakenAsBytes_data()
    {
        QTest::addColumn<QString>("option"); // the shell words that name "cfg\377.ini"
        QTest::newRow("separate-argument") << QStringLiteral("--config \"$(printf 'cfg\\377.ini')\"");
        QTest::newRow("after-equals") << QStringLiteral("\"--config=$(printf 'cfg\\377.ini')\"");
    }
    void configNameIsTakenAsBytes()
    {
        QFETCH(QString, option);
        CliUser u;
        TestDir t;
        QVERIFY(t.add("right/r.tmp", "r"));
        QVERIFY(t.add("wrong/w.tmp", "w"));
        QVERIFY(u.root.add("cfg\xff.ini", u.foldersSection({t.filePath("right")})));
        // What a lossy decoding of that name would give: U+FFFD in UTF-8.
        QVERIFY(writeFile(u.root.filePath(QStringLiteral("cfg\uFFFD.ini")), u.foldersSection({t.filePath("wrong")})));
        QProcess p;
        p.setProcessEnvironment(u.env());
        p.setWorkingDirectory(u.root.path());
        p.start("/bin/sh", {"-c", "exec \"$0\" --list --folders " + option, QStringLiteral(RUZADI_PROGRAM)});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(out.contains(t.filePathBytes("right/r.tmp")), out.constData());
        QVERIFY2(!out.contains("w.tmp"), out.constData());
        QVERIFY2(!err.contains(Str(902).toUtf8()), err.constData());
    }

    // A standard output whose reader has gone (`ruzadi --clean | head -1`) stops the run as
    // Ctrl+C does: no death by SIGPIPE, the totals on standard error, status 1, and files
    // whose rows were never written stay. The reader takes one line and closes the pipe.
    void closedOutputStopsTheRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("stopTextId");
        QTest::newRow("list") << QStringList{"--list"} << 930;
        QTest::newRow("clean-without-yes") << QStringList{"--clean"} << 930;
        QTest::newRow("clean-yes-for-good") << QStringList{"--clean", "--yes", "--no-trash"} << 246;
        QTest::newRow("clean-yes-to-the-trash") << QStringList{"--clean", "--yes", "--trash"} << 246;
    }
    void closedOutputStopsTheRun()
    {
        QFETCH(QStringList, args);
        QFETCH(int, stopTextId);
        CliUser u;
        TestDir t;
        const int files = 3000;
        const QByteArray longName(120, 'n');
        for (int f = 0; f < files; ++f)
            QVERIFY(t.add("junk/" + longName + QByteArray::number(f).rightJustified(4, '0') + ".tmp"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("junk")})));
        const QByteArray errFile = QFile::encodeName(u.root.filePath("stderr.txt"));

        int pipeFds[2];
        QVERIFY(::pipe2(pipeFds, O_CLOEXEC) == 0);
        const int pipeBytes = ::fcntl(pipeFds[0], F_GETPIPE_SZ);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The program must guard itself: SIGPIPE as the default, not inherited as ignored.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t pipeOnly;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &pipeOnly);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        QList<QByteArray> argBytes{QByteArray(RUZADI_PROGRAM)};
        for (const QString &a : args + QStringList{"--folders", "--config", ini}) argBytes << QFile::encodeName(a);
        QList<QByteArray> envBytes;
        for (const QString &e : u.env().toStringList()) envBytes << e.toUtf8();
        std::vector<char *> argv, envp;
        for (QByteArray &a : argBytes) argv.push_back(a.data());
        for (QByteArray &e : envBytes) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(pipeFds[1]);
        QCOMPARE(spawned, 0);
        // The reader: one line, then it closes its end and goes.
        QByteArray first;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') first += c;
        ::close(pipeFds[0]);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QFile errText(QFile::decodeName(errFile));
        QVERIFY(errText.open(QIODevice::ReadOnly));
        const QByteArray err = errText.readAll();

        QVERIFY2(first.endsWith(".tmp"), first.constData());
        QVERIFY2(WIFEXITED(status), "ended by a signal");
        QCOMPARE(WEXITSTATUS(status), 1);
        QVERIFY2(err.contains(Str(928).arg(files).arg(0).toUtf8()), err.constData());
        QVERIFY2(err.contains(Str(stopTextId).toUtf8()), err.constData());
        int left = 0;
        for (int f = 0; f < files; ++f)
            left += exists(t.filePathBytes("junk/" + longName + QByteArray::number(f).rightJustified(4, '0') + ".tmp"));
        if (args.contains("--yes")) {
            // Only files whose rows fitted into the pipe before its reader went were deleted,
            // and the totals say how many.
            const int deleted = files - left;
            const int rowBytes = int(first.size()) + 1;
            QVERIFY2(deleted >= 1 && deleted <= pipeBytes / rowBytes + 2, QByteArray::number(deleted).constData());
            QVERIFY2(err.contains(Str(929).arg(deleted).arg(left).toUtf8()), err.constData());
        } else {
            QCOMPARE(left, files);
        }
    }

    // SIGINT stops the run at its next fixed point (a folder, a file, a printed row): what was
    // done is reported and the status says the run did not end by itself. The output pipe is
    // left unread so that the run is still going when the signal comes.
    void interruptStopsAtTheNextFixedPoint()
    {
        CliUser u;
        TestDir t;
        for (int d = 0; d < 40; ++d)
            for (int f = 0; f < 100; ++f)
                QVERIFY(t.add("big/d" + QByteArray::number(d) + "/file-with-a-long-name-" + QByteArray::number(f)
                              + ".tmp"));
        const QString ini = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(ini, u.foldersSection({t.filePath("big")})));
        QProcess p;
        p.setProcessEnvironment(u.env());
        p.start(QStringLiteral(RUZADI_PROGRAM), {"--list", "--folders", "--config", ini});
        QVERIFY(p.waitForStarted());
        QThread::msleep(500); // the child fills the pipe and waits on it
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QByteArray out = p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains(Str(930).toUtf8()), err.constData());
        QVERIFY(out.count('\n') < 4000);
    }

    // A run stopped while it searches prints the rows it found before its totals, and exactly
    // those: the totals never count rows that were not shown. The stop comes from the first
    // progress line (a standard error that sets the stop flag when written to), so it falls
    // during the search or right after it, never before a row was found.
    void stoppedListPrintsTheRowsFoundSoFar_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("plain-rows") << false;
        QTest::newRow("json-rows") << true;
    }
    void stoppedListPrintsTheRowsFoundSoFar()
    {
        QFETCH(bool, json);
        TestDir t;
        for (int d = 0; d < 30; ++d)
            for (int f = 0; f < 40; ++f)
                QVERIFY(t.add("tree/d" + QByteArray::number(d) + "/f" + QByteArray::number(f) + ".tmp", "x"));
        const QString ini = t.filePath("cfg.ini");
        QVERIFY(writeFile(ini, "[Folders]\nDir0=" + t.filePathBytes("tree") + "\n" + t.filePathBytes("tree") + "=True\n"));
        std::atomic<bool> stop{false};
        static std::atomic<bool> *stopOnWrite = nullptr;
        static QByteArray *errText = nullptr;
        QByteArray said;
        stopOnWrite = &stop;
        errText = &said;
        cookie_io_functions_t io{};
        io.write = [](void *, const char *buf, size_t n) -> ssize_t {
            stopOnWrite->store(true);
            errText->append(buf, qsizetype(n));
            return ssize_t(n);
        };
        char *outBuf = nullptr;
        size_t outSize = 0;
        FILE *out = ::open_memstream(&outBuf, &outSize);
        FILE *err = ::fopencookie(nullptr, "w", io);
        QVERIFY(out && err);
        ::setvbuf(err, nullptr, _IONBF, 0);
        CliEnvironment env;
        env.tempDir = t.filePath("none") + '/';
        env.home = t.filePath("home");
        env.out = out;
        env.err = err;
        env.progress = true;
        env.stop = &stop;
        CommandLineRequest r;
        r.mode = CommandLineRequest::Mode::List;
        r.source = CommandLineRequest::Source::Folders;
        r.json = json;
        r.configFile = QFile::encodeName(ini);
        const int status = RunWithoutWindow(r, env);
        std::fclose(err);
        std::fclose(out);
        const QByteArray printed(outBuf, qsizetype(outSize));
        std::free(outBuf);
        QCOMPARE(status, 1);
        QVERIFY(stop.load());
        const qsizetype rows = printed.count('\n');
        QVERIFY2(rows > 0 && rows <= 1200, QByteArray::number(rows).constData());
        for (const QByteArray &line : printed.split('\n'))
            if (!line.isEmpty()) QVERIFY2(line.contains(".tmp"), line.constData());
        // The totals count the rows printed: every row found was shown.
        QVERIFY2(said.contains(Str(928).arg(rows).arg(rows).toUtf8()), said.constData());
        QVERIFY2(said.contains(Str(930).toUtf8()), said.constData());
    }

    // The window and the command line list the same rows in the same order.
    void sameRowsAsTheWindow()
    {
        Harness h;
        CliUser u;
        h.dir.add("fixture/b.txt", "b");
        h.dir.add("fixture/a.log", "aa");
        h.dir.add("fixture/z/one.bak", "1");
        h.dir.add("fixture/z/two.tmp", "22");
        h.dir.add("fixture/y/three", "333");
        h.dir.add("fixture/季/四.doc", "4444");
        // Names that differ only in case (in two folders: the order found decides), one that
        // is no ASCII from its first letter on, and one whose bytes are no UTF-8.
        h.dir.add("fixture/z/A.TMP", "5");
        h.dir.add("fixture/y/a.tmp", "6");
        h.dir.add("fixture/\xc3\x84rger.tmp", "7");
        h.dir.add("fixture/y/b\xff.tmp", "8");
        const QString fixture = h.dir.filePath("fixture");
        QVERIFY(writeFile(h.values.ConfigFile,
                          u.foldersSection({fixture}, {h.dir.filePath("tmp"), h.dir.filePath("recent")})));
        frmMain &w = h.start();
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QList<QByteArray> windowRows;
        for (int r = 0; r < w.results()->size(); ++r) windowRows << w.results()->row(r).fullPath();
        QCOMPARE(windowRows.size(), 10);
        const CliResult r = u.run({"--list", "--folders", "--json", "--config", h.values.ConfigFile});
        QCOMPARE(r.exitCode, 0);
                QCOMPARE(jsonPaths(r.out), windowRows);
    }

    // The browsers' cache and cookies, in the window's order (by address, without regard to
    // case), each with its browser; cleaned with --yes.
    void browserCacheListedAndCleaned()
    {
        CliUser u;
        makeFirefoxProfile(u.root.filePath("home"), u.root.filePath("cache"));
        makeChromiumProfile(u.root.filePath("config"), u.root.filePath("cache"));
        const CliResult list = u.run({"--list", "--browser-cache", "--json"});
        QCOMPARE(list.exitCode, 0);
        QStringList urls;
        for (const QByteArray &line : list.out.split('\n')) {
            if (line.isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            urls << o.value("path").toString();
            QVERIFY(!o.value("browser").toString().isEmpty());
            QVERIFY(o.value("mtime").isNull());
        }
        QCOMPARE(urls, (QStringList{"Cookie:lang@www.example.org/app", "Cookie:NID@.example.com/", "Cookie:sid@.example.org/",
                                    "https://cdn.example.net/app.js", "https://example.com/cookie-policy.txt",
                                    "https://example.com/logo.gif", "https://www.example.org/index.html"}));
        QCOMPARE(u.run({"--clean", "--browser-cache"}).exitCode, 3);
        const CliResult clean = u.run({"--clean", "--browser-cache", "--yes"});
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out.count('\n'), 7);
        const CliResult after = u.run({"--list", "--browser-cache"});
        QCOMPARE(after.exitCode, 0);
        QVERIFY(after.out.isEmpty());
    }

    // The trash on the command line: --list --recycle-bin prints every item of every trash the
    // window counts (where it was, as the bytes of its Path=, its deletion date in the time
    // column, its size); --clean --recycle-bin empties them as the window's button does, only
    // with --yes (status 3 without, nothing touched).
    void recycleBinListedAndEmptied_data()
    {
        QTest::addColumn<QByteArray>("name");     // in files/
        QTest::addColumn<QByteArray>("info");     // the .trashinfo; "-": none
        QTest::addColumn<QByteArray>("original"); // the path printed; "<root>" the test folder
        QTest::addColumn<QByteArray>("date");     // the deletion date as written, "" none
        QTest::addColumn<quint64>("size");
        QTest::newRow("encoded-non-ascii-name")
            << QByteArray("季.txt") << QByteArray("[Trash Info]\nPath=<root>/home/%E5%AD%A3.txt\nDeletionDate=2026-12-01T10:20:30\n")
            << QByteArray("<root>/home/季.txt") << QByteArray("2026-12-01T10:20:30") << quint64(5);
        QTest::newRow("name-that-is-not-utf8")
            << QByteArray("bad.txt") << QByteArray("[Trash Info]\nPath=/srv/bad%FF%20x.txt\nDeletionDate=2025-01-02T03:04:05\n")
            << QByteArray("/srv/bad\xff x.txt") << QByteArray("2025-01-02T03:04:05") << quint64(5);
        QTest::newRow("folder-with-everything-in-it")
            << QByteArray("photos") << QByteArray("[Trash Info]\nPath=<root>/photos\nDeletionDate=2026-11-30T23:59:59\n")
            << QByteArray("<root>/photos") << QByteArray("2026-11-30T23:59:59") << quint64(5 + 5);
        QTest::newRow("item-without-its-info-file")
            << QByteArray("orphan") << QByteArray("-") << QByteArray("<trash>/files/orphan") << QByteArray() << quint64(5);
        QTest::newRow("path-outside-its-section")
            << QByteArray("odd") << QByteArray("Path=/not/this\n[Trash Info]\nDeletionDate=2026-01-01T00:00:00\n")
            << QByteArray("<trash>/files/odd") << QByteArray("2026-01-01T00:00:00") << quint64(5);
    }
    void recycleBinListedAndEmptied()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, date);
        QFETCH(quint64, size);
        CliUser u;
        const QByteArray root = u.root.pathBytes();
        const QByteArray trash = u.root.filePathBytes("data/Trash");
        if (name == "photos") {
            QVERIFY(u.root.add("data/Trash/files/photos/a.jpg", "aaaaa") && u.root.add("data/Trash/files/photos/b/c.jpg", "ccccc"));
        } else {
            QVERIFY(u.root.add("data/Trash/files/" + name, "12345"));
        }
        QVERIFY(u.root.add("data/Trash/info/"));
        if (info != "-") QVERIFY(u.root.add("data/Trash/info/" + name + ".trashinfo", QByteArray(info).replace("<root>", root)));
        original.replace("<root>", root).replace("<trash>", trash);
        // Other trashes of this machine's drives would be counted, listed and emptied too.
        SystemMounts mounts;
        FreedesktopTrash everyTrash(u.root.filePathBytes("data"), [&mounts] { return DriveTopDirs(mounts); });
        if (everyTrash.count() != 1) QSKIP("a drive of this machine has a trash of its own");

        const CliResult list = u.run({"--list", "--recycle-bin"});
        QCOMPARE(list.exitCode, 0);
        const qint64 secs = date.isEmpty() ? -1 : QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate).toSecsSinceEpoch();
        const QByteArray row = FormatRowUtf8(size, secs, original, false, Str(981).toUtf8());
        QCOMPARE(list.out, row);
        QVERIFY2(list.err.contains(Str(928).arg(1).arg(size).toUtf8()), list.err.constData());
        const CliResult json = u.run({"--list", "--recycle-bin", "--json"});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(bytesOf(o.value("path").toString()), original);
        QCOMPARE(bytesOf(o.value("trashed").toString()), trash + "/files/" + name);
        QCOMPARE(quint64(o.value("size").toDouble()), size);
        QCOMPARE(o.value("mtime").isNull(), date.isEmpty());

        const CliResult unconfirmed = u.run({"--clean", "--recycle-bin"});
        QCOMPARE(unconfirmed.exitCode, 3);
        QCOMPARE(unconfirmed.out, row); // what would go, as the other runs show it
        QVERIFY(exists(trash + "/files/" + name));
        const CliResult clean = u.run({"--clean", "--recycle-bin", "--yes"});
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, row);
        QVERIFY2(clean.err.contains(Str(929).arg(1).arg(0).toUtf8()), clean.err.constData());
        QVERIFY(!exists(trash + "/files/" + name));
        QVERIFY(!exists(trash + "/info/" + name + ".trashinfo"));
        const CliResult after = u.run({"--list", "--recycle-bin"});
        QCOMPARE(after.exitCode, 0);
        QVERIFY(after.out.isEmpty());
    }

    // What the trash run shares with the others: --config is still checked, and a run with
    // nothing in the trash is done at once.
    void recycleBinRunsLikeTheOthers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("empty-trash-listed") << QStringList{"--list", "--recycle-bin"} << 0;
        QTest::newRow("empty-trash-cleaned") << QStringList{"--clean", "--recycle-bin", "--yes"} << 0;
        QTest::newRow("empty-trash-unconfirmed") << QStringList{"--clean", "--recycle-bin"} << 3;
        QTest::newRow("missing-config") << QStringList{"--list", "--recycle-bin", "--config", "/nonexistent/cfg.ini"} << 2;
        QTest::newRow("beside-another-source") << QStringList{"--list", "--recycle-bin", "--folders"} << 2;
    }
    void recycleBinRunsLikeTheOthers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        CliUser u;
        SystemMounts mounts;
        FreedesktopTrash everyTrash(u.root.filePathBytes("data"), [&mounts] { return DriveTopDirs(mounts); });
        if (everyTrash.count() != 0) QSKIP("a drive of this machine has a trash of its own");
        const CliResult r = u.run(args);
        QCOMPARE(r.exitCode, status);
        QVERIFY(r.out.isEmpty());
    }

    // A drive search over a real volume: the ticked drive only, the ticked patterns only.
    void driveSearchOfATickedVolume()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a volume");
        CliUser u;
        TestDir t;
        const QByteArray vol = t.pathBytes() + "/vol";
        QVERIFY(::mkdir(vol.constData(), 0755) == 0);
        LoopExt4 ext4(vol);
        if (!ext4.ok()) QSKIP("cannot make and mount an ext4 volume here");
        QVERIFY(writeFile(QFile::decodeName(vol) + "/a.tmp", "a") && writeFile(QFile::decodeName(vol) + "/keep.txt", "k"));
        QVERIFY(writeFile(QFile::decodeName(vol) + "/old.bak", "b"));
        QVERIFY(writeFile(QFile::decodeName(vol) + "/~draft.bak", "rr")); // ~*.* and *.BAK both match
        SystemMounts mounts;
        QByteArray ini = "[LocalDriver]\n";
        bool volumeIsADrive = false;
        for (const Drive &d : ListDrives(mounts.mounts(), mounts.devices())) {
            const bool mine = QFile::encodeName(d.mountPoint) == vol;
            volumeIsADrive = volumeIsADrive || mine;
            ini += d.mountPoint.toUtf8() + (mine ? "=True\n" : "=False\n");
        }
        if (!volumeIsADrive) QSKIP("the loop volume is not seen as a drive here");
        const QString cfg = u.root.filePath("cfg.ini");
        QVERIFY(writeFile(cfg, ini));
        const CliResult r = u.run({"--list", "--json", "--config", cfg});
        QCOMPARE(r.exitCode, 0);
        QList<QByteArray> got = jsonPaths(r.out);
        std::sort(got.begin(), got.end());
        QCOMPARE(got, (QList<QByteArray>{vol + "/a.tmp", vol + "/old.bak", vol + "/~draft.bak"}));
        QVERIFY(r.out.contains(JsonOf(ListReasonText(ListReason::pattern("*.TMP", true)))));
        // One row for the file both patterns match, with both reasons; counted once.
        QVERIFY2(r.out.contains(JsonOf(ListReasonText(ListReason::pattern("~*.*", true)) + Str(1000)
                                       + ListReasonText(ListReason::pattern("*.BAK", true)))),
                 r.out.constData());
        QVERIFY2(r.err.contains(Str(928).arg(3).arg(4).toUtf8()), r.err.constData());
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
