// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the core with a recording host, without any window: which folders are walked
// and in what order, what the host hears, where a stop takes effect, and what a deletion of
// listed files reports row by row.
#include "core/Choices.h"
#include "core/Runs.h"
#include "core/RunRequest.h"
#include "core/TrashRun.h"
#include "engine/deletion/Deleter.h"
#include "settings/Catalogues.h"
#include "settings/Config.h"
#include "platform/ProfileFile.h"
#include "platform/SpecialPaths.h"
#include "resources/Strings.h"
#include "support/Fakes.h"
#include "support/ScopedMount.h"
#include "support/TestDir.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

class RecordingHost : public RunHost {
public:
    void AddFoundFile(const FoundFile &f) override
    {
        rows << f.folder + f.name;
        if (stopAfterRows > 0 && rows.size() >= stopAfterRows) stop = true;
    }
    void SetStatusFolder(const QByteArray &folder) override { folders << folder; }
    void ProcessEvents() override { ++events; }
    bool StopRequested() override { return stop; }
    void RunStatus(const QString &text) override { statuses << text; }
    int AskFileError(int number) override
    {
        asked << number;
        return answers.isEmpty() ? IDCANCEL : answers.takeFirst();
    }
    void RowRefused(const QString &row, const QString &text) override { refused << row + QStringLiteral(": ") + text; }

    QStringList refused; // "row: text", in the order told
    QList<QByteArray> rows, folders;
    QStringList statuses;
    QList<int> asked, answers;
    int events = 0;
    int stopAfterRows = 0;
    bool stop = false;
};

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray readAll(const QByteArray &path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FileId idOf(const QByteArray &path)
{
    struct stat st;
    ::lstat(path.constData(), &st);
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// Puts another file in the place of the file at `path` (renamed over it), made while that file
// still exists so that it cannot get its inode number: the name stays, the file listed is gone.
bool replaceWithAnotherFile(TestDir &d, const QByteArray &path)
{
    return d.add("new.tmp", "new") && ::rename(d.filePathBytes("new.tmp").constData(), path.constData()) == 0;
}

} // namespace

// `count` files "f/0.tmp", "f/1.tmp"... holding "old", listed in that order.
static qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size();
}

static std::vector<ListedFile> oldFilesInOneFolder(TestDir &d, int count, const QByteArray &folder = "f")
{
    std::vector<ListedFile> files;
    for (int i = 0; i < count; ++i) {
        const QByteArray rel = folder + "/" + QByteArray::number(i) + ".tmp";
        d.add(rel, "old");
        files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
    }
    return files;
}

class TestCoreRuns : public QObject {
    Q_OBJECT
private slots:
    // Folder rows in row order, each walked as it is written: a row with a link on its path is
    // told and not walked (never as the folder the link names); a row that names nothing is
    // passed over quietly.
    void folderRowsAndWhatIsWalked()
    {
        TestDir d;
        d.add("one/a.txt", "1");
        d.add("two/b.txt", "22");
        d.add("two/sub/c.txt", "333");
        d.symlink(d.filePathBytes("two"), "link-to-two");
        RunSystem sys;
        sys.folderChecks.folders.TempDir = d.filePath("tmp") + "/";
        RecordingHost host;
        const QStringList rows{d.filePath("two"), d.filePath("one"), d.filePath("link-to-two"), d.filePath("gone")};
        const RunTotals totals = RunFolderSearch(rows, SearchOptions{}, sys, host);
        QCOMPARE(host.rows, (QList<QByteArray>{d.filePathBytes("two/b.txt"), d.filePathBytes("two/sub/c.txt"),
                                               d.filePathBytes("one/a.txt")}));
        QCOMPARE(host.statuses, (QStringList{Str(238) + ' ' + rows[0], Str(238) + ' ' + rows[1],
                                             Str(238) + ' ' + rows[2], Str(238) + ' ' + rows[3]}));
        QCOMPARE(host.refused, QStringList{rows[2] + ": " + Str(912)});
        QCOMPARE(totals.refusedRows, 1);
        QCOMPARE(totals.bytes, 1.0 + 2 + 3);
        QCOMPARE(totals.subfolders, 1LL);
        QCOMPARE(totals.unreadableFolders, 0LL);
        QVERIFY(host.events > 0);
    }

    // Rows that must not lead a run into a folder that is not theirs to empty: a link on the
    // way (made by the user or by another user who owns a folder on the way) is never
    // followed, and a folder on the way that another user owns is not entered. Each is told
    // with its file-error text; nothing of the victim is listed. A row that names nothing is
    // quiet, as before.
    void rowsThatLeadElsewhereAreNotWalked_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("needsRoot");
        QTest::addColumn<int>("text"); // 0: nothing told
        QTest::newRow("row-is-a-link-to-the-victim") << QByteArray("link") << false << 912;
        QTest::newRow("a-folder-above-the-row-is-a-link") << QByteArray("ancestor-link") << false << 912;
        QTest::newRow("row-is-a-link-to-a-system-folder-never-resolved") << QByteArray("link-usr") << false << 912;
        QTest::newRow("row-not-absolute") << QByteArray("relative") << false << 913;
        QTest::newRow("row-names-nothing") << QByteArray("gone") << false << 0;
        QTest::newRow("row-names-a-file") << QByteArray("file") << false << 0;
        QTest::newRow("nobodys-folder-in-a-sticky-folder-swapped-for-a-link") << QByteArray("sticky-swap") << true << 912;
        QTest::newRow("nobodys-own-folder") << QByteArray("theirs") << true << 910;
        QTest::newRow("row-below-a-folder-nobody-owns") << QByteArray("below-theirs") << true << 910;
    }
    void rowsThatLeadElsewhereAreNotWalked()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, needsRoot);
        QFETCH(int, text);
        if (needsRoot && ::geteuid() != 0) QSKIP("needs root to give folders to another user");
        TestDir d;
        QVERIFY(d.add("victim/precious.txt", "p"));
        QVERIFY(d.add("victim/deep/more.txt", "m"));
        QByteArray row;
        if (kind == "link") {
            QVERIFY(d.symlink(d.filePathBytes("victim"), "row"));
            row = d.filePathBytes("row");
        } else if (kind == "ancestor-link") {
            QVERIFY(d.symlink(d.pathBytes(), "via"));
            row = d.filePathBytes("via/victim");
        } else if (kind == "link-usr") {
            QVERIFY(d.symlink("/usr", "row"));
            row = d.filePathBytes("row");
        } else if (kind == "relative") {
            row = "victim";
        } else if (kind == "gone") {
            row = d.filePathBytes("gone");
        } else if (kind == "file") {
            row = d.filePathBytes("victim/precious.txt");
        } else if (kind == "sticky-swap") {
            // Nobody's folder in a shared folder, listed by root; nobody then puts a link to
            // the victim in its place.
            QVERIFY(d.add("shared/theirs/"));
            QCOMPARE(::chmod(d.filePathBytes("shared").constData(), 01777), 0);
            QCOMPARE(::chown(d.filePathBytes("shared/theirs").constData(), 65534, 65534), 0);
            row = d.filePathBytes("shared/theirs");
            QCOMPARE(::rmdir(row.constData()), 0);
            QVERIFY(d.symlink(d.filePathBytes("victim"), "shared/theirs"));
            QCOMPARE(::lchown(row.constData(), 65534, 65534), 0);
        } else if (kind == "theirs") {
            QCOMPARE(::chown(d.filePathBytes("victim").constData(), 65534, 65534), 0);
            row = d.filePathBytes("victim");
        } else if (kind == "below-theirs") {
            QVERIFY(d.add("theirs/"));
            QCOMPARE(::chown(d.filePathBytes("theirs").constData(), 65534, 65534), 0);
            QCOMPARE(::rename(d.filePathBytes("victim").constData(), d.filePathBytes("theirs/victim").constData()), 0);
            row = d.filePathBytes("theirs/victim");
        }
        RecordingHost host;
        const QString rowText = QFile::decodeName(row);
        const RunTotals totals = RunFolderSearch({rowText}, SearchOptions{}, RunSystem{}, host);
        QCOMPARE(host.rows, QList<QByteArray>{});
        QCOMPARE(host.refused, text ? QStringList{rowText + ": " + Str(text)} : QStringList{});
        QCOMPARE(totals.refusedRows, text ? 1 : 0);
        QCOMPARE(totals.subfolders, 0LL);
        // Its sub-folders are not taken either.
        QCOMPARE(FolderToWalk(rowText, FolderCheckEnv{}).isEmpty(), text != 0);
    }

    // The folder dialog's refusals hold for rows that never went through it (a hand-edited
    // file, another list): told, and nothing listed, before any other row is walked.
    void refusedRowsAreToldBeforeAnythingIsListed()
    {
        TestDir d;
        QVERIFY(d.add("home/.cache/c.txt", "c"));
        QVERIFY(d.add("work/w.txt", "w"));
        RunSystem sys;
        sys.folderChecks.home = d.filePath("home");
        sys.folderChecks.cacheHome = d.filePath("home/.cache");
        const QStringList rows{d.filePath("work"), d.filePath("home/.cache"), "/usr", "/", d.filePath("home")};
        sys.folderChecks.rows = rows; // being listed already refuses nothing
        RecordingHost host;
        const RunTotals totals = RunFolderSearch(rows, SearchOptions{}, sys, host);
        QCOMPARE(host.refused, (QStringList{rows[1] + ": " + Str(264), rows[2] + ": " + Str(263), rows[3] + ": " + Str(258),
                                            rows[4] + ": " + Str(264)}));
        QCOMPARE(host.rows, QList<QByteArray>{d.filePathBytes("work/w.txt")});
        QCOMPARE(host.statuses, QStringList{Str(238) + ' ' + rows[0]});
        QCOMPARE(totals.refusedRows, 4);
        for (const QString &r : rows.mid(1)) QVERIFY2(FolderToWalk(r, sys.folderChecks).isEmpty(), qPrintable(r));
    }

    // A first start offers the thumbnail cache as a ticked folder row after the defaults; a
    // configuration file that exists, whatever it holds, gets no row. The row is one a run
    // takes: the cache home itself is refused, its thumbnail folder is not, and its
    // thumbnails are listed.
    void firstStartOffersTheThumbnailCache_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "-": no file
        QTest::addColumn<bool>("offered");
        QTest::newRow("no-configuration-file") << QByteArray("-") << true;
        QTest::newRow("empty-configuration-file") << QByteArray() << false;
        QTest::newRow("rows-of-its-own") << QByteArray("[Folders]\nDir0=/srv/x\n") << false;
    }
    void firstStartOffersTheThumbnailCache()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, offered);
        TestDir d;
        QVERIFY(d.add("home/.cache/thumbnails/large/0123abcd.png", "png"));
        QVERIFY(d.add("home/.cache/thumbnails/fail/gnome-thumbnail-factory/ffff.png", "p"));
        const QString file = d.filePath("KVConfig.ini");
        if (ini != "-") QVERIFY(d.add("KVConfig.ini", ini));
        SpecialFolders f;
        f.TempDir = d.filePath("tmp") + '/';
        f.ThumbnailDir = ThumbnailFolder(d.filePath("home/.cache"));
        QCOMPARE(f.ThumbnailDir, d.filePath("home/.cache/thumbnails"));
        ProfileFile profile(file);
        int defaults = -1;
        const std::vector<CheckRow> rows = LoadFolders(Config(profile), f, &defaults);
        QCOMPARE(defaults, 1);
        const bool has = std::any_of(rows.begin(), rows.end(), [&](const CheckRow &r) { return r.text == f.ThumbnailDir; });
        QCOMPARE(has, offered);
        if (!offered) return;
        QCOMPARE(rows.back().text, f.ThumbnailDir);
        QVERIFY(rows.back().checked);
        // Saved as the first user row; read back, it is an ordinary row.
        {
            Config w(profile);
            SaveCheckRows(w, Sections::Folders, QStringLiteral("Dir"), rows, defaults);
            QVERIFY(profile.save());
        }
        ProfileFile again(file);
        QVERIFY(again.content().contains("[Folders]\nDir0=" + QFile::encodeName(f.ThumbnailDir) + "\n"));
        const std::vector<CheckRow> back = LoadFolders(Config(again), f);
        QCOMPARE(std::count_if(back.begin(), back.end(), [&](const CheckRow &r) { return r.text == f.ThumbnailDir; }), 1L);
        // A run takes it, and refuses the cache home itself.
        RunSystem sys;
        sys.folderChecks.home = d.filePath("home");
        sys.folderChecks.cacheHome = d.filePath("home/.cache");
        QCOMPARE(FolderRowRefusal(f.ThumbnailDir, sys.folderChecks), QString());
        QCOMPARE(FolderRowRefusal(d.filePath("home/.cache"), sys.folderChecks), Str(264));
        RecordingHost host;
        const RunTotals totals = RunFolderSearch({f.ThumbnailDir}, SearchOptions{}, sys, host);
        QCOMPARE(totals.refusedRows, 0);
        QCOMPARE(host.rows.size(), 2);
    }

    // The checks before a drive search, in the window's order, and the question for a ticked
    // drive that cannot be read (Retry asks again; anything else gives up).
    void checksBeforeASearch_data()
    {
        QTest::addColumn<int>("driveCount");
        QTest::addColumn<bool>("tickedReadable");
        QTest::addColumn<bool>("anyTicked");
        QTest::addColumn<int>("patterns");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("questions");
        QTest::newRow("no-drive-at-all") << 0 << true << false << 1 << QList<int>{} << 227 << 0;
        QTest::newRow("none-ticked") << 2 << true << false << 1 << QList<int>{} << 228 << 0;
        QTest::newRow("no-file-type") << 2 << true << true << 0 << QList<int>{} << 229 << 0;
        QTest::newRow("may-run") << 2 << true << true << 3 << QList<int>{} << 0 << 0;
        QTest::newRow("unreadable-retry-then-cancel") << 2 << false << true << 3 << QList<int>{IDRETRY, IDCANCEL} << -1 << 2;
        QTest::newRow("unreadable-before-no-file-type") << 2 << false << true << 0 << QList<int>{IDOK} << -1 << 1;
    }
    void checksBeforeASearch()
    {
        QFETCH(int, driveCount);
        QFETCH(bool, tickedReadable);
        QFETCH(bool, anyTicked);
        QFETCH(int, patterns);
        QFETCH(QList<int>, answers);
        QFETCH(int, result);
        QFETCH(int, questions);
        TestDir d;
        d.add("drive/");
        QStringList ticked;
        if (anyTicked) ticked << (tickedReadable ? d.filePath("drive") : d.filePath("absent"));
        RecordingHost host;
        host.answers = answers;
        QCOMPARE(CheckDriveSearch(driveCount, ticked, patterns, host), result);
        QCOMPARE(host.asked, QList<int>(questions, 71));
        QCOMPARE(CheckFolderSearch({}), 237);
        QCOMPARE(CheckFolderSearch({d.filePath("drive")}), 0);
    }

    // A drive search takes only the patterns, and a stop ends it before the next drive.
    void driveSearchAndItsStop()
    {
        TestDir d;
        d.add("c/x.tmp", "x");
        d.add("c/keep.txt", "k");
        d.add("e/y.bak", "y");
        d.add("e/z.tmp", "z");
        RunSystem sys;
        RecordingHost all;
        RunDriveSearch({"*.TMP", "*.BAK"}, {d.filePath("c"), d.filePath("e")}, SearchOptions{}, sys, all);
        QCOMPARE(all.rows, (QList<QByteArray>{d.filePathBytes("c/x.tmp"), d.filePathBytes("e/z.tmp"),
                                              d.filePathBytes("e/y.bak")}));
        QCOMPARE(all.statuses, (QStringList{Str(205) + d.filePath("c"), Str(205) + d.filePath("e")}));

        RecordingHost stopped;
        stopped.stopAfterRows = 1;
        RunDriveSearch({"*.TMP", "*.BAK"}, {d.filePath("c"), d.filePath("e")}, SearchOptions{}, sys, stopped);
        QCOMPARE(stopped.rows, QList<QByteArray>{d.filePathBytes("c/x.tmp")});
        QCOMPARE(stopped.statuses.size(), 1);
    }

    // Deleting while searching follows the run's flags and rules: the file in use stays.
    void deleteWhileSearchingUnderTheRunsRules()
    {
        TestDir d;
        d.add("c/free.tmp", "f");
        d.add("c/busy.tmp", "b");
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", d.filePath("c/busy.tmp")});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());
        SearchOptions o;
        o.deleteNow = true;
        o.deleteFlags = kDeleteForGood;
        RecordingHost host;
        RunDriveSearch({"*.TMP"}, {d.filePath("c")}, o, RunSystem{}, host);
        holder.kill();
        holder.waitForFinished();
        QVERIFY(!exists(d.filePathBytes("c/free.tmp")));
        QVERIFY(exists(d.filePathBytes("c/busy.tmp")));
        QCOMPARE(host.rows, QList<QByteArray>{d.filePathBytes("c/busy.tmp")}); // what resisted is listed
        QVERIFY(host.deleter == nullptr); // the run's rules end with the run
    }

    // Row by row: deleted, gone before its turn, replaced since it was listed, in use.
    void deletionReportsEachRow()
    {
        TestDir d;
        d.add("a.tmp", "a");
        d.add("replaced.tmp", "old");
        d.add("busy.tmp", "b");
        d.add("b.tmp", "b");
        const FileId oldId = idOf(d.filePathBytes("replaced.tmp"));
        QVERIFY(replaceWithAnotherFile(d, d.filePathBytes("replaced.tmp")));
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", d.filePath("busy.tmp")});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());
        const std::vector<ListedFile> files{{d.filePathBytes("a.tmp"), idOf(d.filePathBytes("a.tmp"))},
                                            {d.filePathBytes("missing.tmp"), {0, 0}},
                                            {d.filePathBytes("replaced.tmp"), oldId},
                                            {d.filePathBytes("busy.tmp"), idOf(d.filePathBytes("busy.tmp"))},
                                            {d.filePathBytes("b.tmp"), {0, 0}},
                                            {d.filePathBytes("busy.tmp") + "/x.tmp", {0, 0}}, // a file on the way: missing
                                            {d.filePathBytes("folder") + '/', {0, 0}}}; // names no file: a failure
        QList<int> calls;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int done, int row) {
            calls << done * 10 + row;
            return false;
        });
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.deleted, 2);
        QVERIFY(!r.stopped);
        QCOMPARE(r.failure, (std::vector<int>{0, 0, ENOENT, EBUSY, 0, 0, EINVAL}));
        QCOMPARE(r.gone, (std::vector<char>{1, 1, 0, 0, 1, 1, 0}));
        QCOMPARE(calls, (QList<int>{10, 11, 12, 13, 24, 25, 26}));
        QVERIFY(exists(d.filePathBytes("replaced.tmp")) && exists(d.filePathBytes("busy.tmp")));
        QCOMPARE(DeletionFailureTextId(r.failure[3]), 277);
        QCOMPARE(DeletionFailureTextId(EROFS), 910);

        // A stop after the first row leaves the rest untried.
        d.add("c.tmp");
        d.add("e.tmp");
        const DeletionReport s = DeleteListedFiles({{d.filePathBytes("c.tmp")}, {d.filePathBytes("e.tmp")}}, kDeleteForGood,
                                                   RunSystem{}, [](int, int) { return true; });
        QVERIFY(s.stopped);
        QCOMPARE(s.deleted, 1);
        QVERIFY(exists(d.filePathBytes("e.tmp")));
    }

    // What both faces show after a deletion: rows deleted, missing, or whose file is no longer
    // the one listed leave the list; the rows that stay show their file as it is now, and their
    // reasons are grouped by text in the order first met (in use in the list's own words).
    void deletionOutcomeIsTheSameForBothFaces()
    {
        TestDir d;
        d.add("a.tmp", "a");
        d.add("replaced.tmp", "old");
        d.add("busy.tmp", "busy now");
        d.add("busy2.tmp", "b");
        d.add("folder/kept", "k");
        const FileId oldId = idOf(d.filePathBytes("replaced.tmp"));
        QVERIFY(replaceWithAnotherFile(d, d.filePathBytes("replaced.tmp")));
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\" 4<\"$2\"; echo ready; exec sleep 60", "sh", d.filePath("busy.tmp"),
                                 d.filePath("busy2.tmp")});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());
        const std::vector<ListedFile> files{{d.filePathBytes("a.tmp"), idOf(d.filePathBytes("a.tmp"))},
                                            {d.filePathBytes("busy.tmp"), idOf(d.filePathBytes("busy.tmp"))},
                                            {d.filePathBytes("missing.tmp"), {0, 0}},
                                            {d.filePathBytes("replaced.tmp"), oldId},
                                            {d.filePathBytes("folder") + '/', {0, 0}},
                                            {d.filePathBytes("busy2.tmp"), idOf(d.filePathBytes("busy2.tmp"))}};
        const DeletionOutcome o = DeleteListedRows(files, kDeleteForGood, RunSystem{}, {});
        holder.kill();
        holder.waitForFinished();
        QVERIFY(!o.stopped);
        QCOMPARE(o.report.deleted, 1);
        QCOMPARE(o.gone, (std::vector<char>{1, 0, 1, 1, 0, 0}));
        QCOMPARE(o.staying, 3);
        QCOMPARE(o.now[1].size, quint64(8)); // the busy file as it is now
        const int einval = DeletionFailureTextId(EINVAL);
        QCOMPARE(o.failures, (std::vector<std::pair<int, int>>{{277, 2}, {einval, 1}}));
        QCOMPARE(StayingRowsText(o, 3), QStringLiteral("2") + Str(276) + Str(277) + QStringLiteral("\n1") + Str(276) + Str(einval));

        // One reason alone: the rows the list still holds, and that reason.
        DeletionOutcome one;
        one.staying = 4;
        one.failures = {{277, 4}};
        QCOMPARE(StayingRowsText(one, 3), QStringLiteral("3") + Str(276) + Str(277));

        // A stop: the rows after it untried, nothing looked at again.
        d.add("c.tmp");
        d.add("e.tmp");
        const DeletionOutcome s = DeleteListedRows({{d.filePathBytes("c.tmp")}, {d.filePathBytes("e.tmp")}}, kDeleteForGood,
                                                   RunSystem{}, [](int, int) { return true; });
        QVERIFY(s.stopped);
        QVERIFY(s.gone.empty());
        QVERIFY(exists(d.filePathBytes("e.tmp")));
    }

    // A run's request from the choices and the face's own: the ticked rows in order, each
    // pattern's reason (built-in or the user's), and the trash choice (the face's when it
    // makes one).
    void requestFromTheChoices_data()
    {
        QTest::addColumn<bool>("drives");
        QTest::addColumn<bool>("recycleBin");
        QTest::addColumn<int>("faceTrash"); // -1: the face leaves it to the choices
        QTest::addColumn<bool>("deleteNow");
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("drives-trash-as-configured") << true << true << -1 << false << true;
        QTest::newRow("drives-for-good-as-configured") << true << false << -1 << true << false;
        QTest::newRow("folders-face-says-trash") << false << false << 1 << false << true;
        QTest::newRow("folders-face-says-for-good") << false << true << 0 << true << false;
    }
    void requestFromTheChoices()
    {
        QFETCH(bool, drives);
        QFETCH(bool, recycleBin);
        QFETCH(int, faceTrash);
        QFETCH(bool, deleteNow);
        QFETCH(bool, toTrash);
        Choices c;
        c.fileTypes = {{"*.TMP", true}, {"*.BAK", false}, {"*.old", true}};
        c.builtInTypeCount = 2;
        c.userFiles = {"keep.tmp"};
        c.folders = {{"/tmp/a", false}, {"/tmp/b", true}, {"/tmp/c", true}};
        DriveRow d1, d2;
        d1.mountPoint = "/";
        d1.checked = true;
        d2.mountPoint = "/media/stick";
        c.drives = {d1, d2};
        c.recycleBin = recycleBin;
        c.tempOnly = 1;
        FaceChoices face;
        face.deleteWhileSearching = deleteNow;
        if (faceTrash >= 0) face.toTrash = faceTrash == 1;
        face.fixedProtectedNames = {"~DF1.TMP"};
        face.tempDir = "/tmp/";
        ListReasons reasons;
        const size_t reasonsBefore = reasons.size();
        const RunRequest r = BuildRunRequest(drives ? RunRequest::Kind::Drives : RunRequest::Kind::Folders, c, face,
                                             RunSystem{}, reasons);
        QCOMPARE(r.toTrash(), toTrash);
        QCOMPARE(r.options.deleteFlags, toTrash ? kDeleteToTrash : kDeleteForGood);
        QCOMPARE(r.options.deleteNow, deleteNow);
        QCOMPARE(r.options.fixedProtectedNames, QStringList{"~DF1.TMP"});
        QCOMPARE(r.options.tempDir, QByteArray("/tmp/"));
        if (drives) {
            QCOMPARE(r.patterns, (QStringList{"*.TMP", "*.old"}));
            QCOMPARE(r.patternReasons.size(), size_t(2));
            QCOMPARE(reasons.at(r.patternReasons[0]).kind, ListReason::Kind::BuiltInType);
            QCOMPARE(reasons.at(r.patternReasons[1]).kind, ListReason::Kind::UserType);
            QCOMPARE(r.drives, QStringList{"/"});
            QCOMPARE(r.driveCount, 2);
            QCOMPARE(r.options.userProtectedNames, QStringList{"keep.tmp"});
            QVERIFY(!r.options.deleteInTemp); // tempOnly 1: protected names are kept in Temp too
            QVERIFY(r.folderRows.isEmpty());
        } else {
            QCOMPARE(r.folderRows, (QStringList{"/tmp/b", "/tmp/c"}));
            QVERIFY(r.patterns.isEmpty() && r.drives.isEmpty());
            QCOMPARE(reasons.size(), reasonsBefore); // a folder row's reason is added as it is walked
        }
    }

    // A file opened while the deletion runs (after the open files were gathered) stays, with
    // EBUSY. The rows alternate between two folders, so that the folder held open changes at
    // every row; a folder that vanished before its turn makes its rows missing, not failed.
    void fileOpenedDuringTheDeletionStays()
    {
        TestDir d;
        for (const char *f : {"x/1.tmp", "y/2.tmp", "x/3.tmp", "y/late.tmp", "x/5.tmp", "z/6.tmp"}) d.add(f, "data");
        std::vector<ListedFile> files;
        for (const char *f : {"x/1.tmp", "y/2.tmp", "x/3.tmp", "y/late.tmp", "x/5.tmp", "z/6.tmp"})
            files.push_back({d.filePathBytes(f), idOf(d.filePathBytes(f))});
        QProcess holder;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            if (row == 0) {
                holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", d.filePath("y/late.tmp")});
                holder.waitForStarted();
                holder.waitForReadyRead();
                QDir(d.filePath("z")).removeRecursively();
            }
            return false;
        });
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.failure, (std::vector<int>{0, 0, 0, EBUSY, 0, 0}));
        QCOMPARE(r.gone, (std::vector<char>{1, 1, 1, 0, 1, 1}));
        QCOMPARE(r.deleted, 4);
        QVERIFY(exists(d.filePathBytes("y/late.tmp")));
    }

    // Many rows and few: the same report either way. A busy file, a replaced
    // one and a missing one among them keep their place; a stop leaves every later row on
    // disk, free (no lease left on it) and no descriptor open.
    void manyRowsReportInOrderAndStopCleanly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stopAt"); // -1: no stop
        QTest::newRow("few rows, to the end") << 8 << -1;
        QTest::newRow("few rows, stopped") << 8 << 5;
        QTest::newRow("many rows, to the end") << 700 << -1;
        QTest::newRow("many rows, stopped early") << 700 << 3;
        QTest::newRow("many rows, stopped in the middle") << 700 << 350;
    }
    void manyRowsReportInOrderAndStopCleanly()
    {
        QFETCH(int, count);
        QFETCH(int, stopAt);
        TestDir d;
        std::vector<ListedFile> files;
        for (int i = 0; i < count; ++i) {
            const QByteArray rel = "f" + QByteArray::number(i / 50) + "/" + QByteArray::number(i) + ".tmp";
            d.add(rel, "data");
            files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        }
        const int busy = count - 2, replaced = count / 2 + 1, missing = 1;
        QVERIFY(replaceWithAnotherFile(d, files[size_t(replaced)].path));
        ::unlink(files[size_t(missing)].path.constData());
        const qsizetype fdsBefore = openDescriptors();
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", QFile::decodeName(files[size_t(busy)].path)});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());

        QList<int> rowsCalled;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            rowsCalled << row;
            return row == stopAt;
        });
        holder.kill();
        holder.waitForFinished();
        const int last = stopAt < 0 ? count - 1 : stopAt;
        QCOMPARE(r.stopped, stopAt >= 0);
        QCOMPARE(rowsCalled.size(), last + 1);
        for (int i = 0; i <= last; ++i) QCOMPARE(rowsCalled[i], i);
        int deleted = 0;
        for (int i = 0; i < count; ++i) {
            const bool tried = i <= last;
            const int expectedFailure = !tried ? 0 : i == busy ? EBUSY : i == replaced ? ENOENT : 0;
            const bool expectedGone = tried && i != busy && i != replaced;
            QCOMPARE(r.failure[size_t(i)], expectedFailure);
            QCOMPARE(bool(r.gone[size_t(i)]), expectedGone);
            QCOMPARE(exists(files[size_t(i)].path), !expectedGone && i != missing);
            deleted += expectedGone && i != missing;
        }
        QCOMPARE(r.deleted, deleted);
        QCOMPARE(openDescriptors(), fdsBefore);
        // What was left is free: an open that does not wait is not refused for a lease.
        for (int i = last + 1; i < count; ++i) {
            if (i == missing) continue;
            const int fd = ::open(files[size_t(i)].path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY2(fd >= 0, qPrintable(QString::number(i)));
            ::close(fd);
        }
    }

    // Rows of many folders mixed in the list, as the list's name order mixes them: they are
    // taken folder after folder (each folder's rows in the list's order, the folders in the
    // order of their first rows), and each outcome lands on its own row: a busy file, a
    // replaced one, a missing one and a row naming no file among them. A stop leaves every row
    // not yet taken on disk.
    void rowsOfMixedFoldersAreTakenFolderByFolder_data()
    {
        QTest::addColumn<int>("stopAfter"); // rows taken before the stop; -1: no stop
        QTest::newRow("to the end") << -1;
        QTest::newRow("stopped in the second folder") << 15;
    }
    void rowsOfMixedFoldersAreTakenFolderByFolder()
    {
        QFETCH(int, stopAfter);
        TestDir d;
        const int folders = 3, count = 30;
        std::vector<ListedFile> files;
        for (int i = 0; i < count; ++i) {
            const QByteArray rel = "d" + QByteArray::number(i % folders) + "/" + QByteArray::number(i) + ".tmp";
            d.add(rel, "old");
            files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        }
        const size_t busy = 4, replaced = 8, missing = 12, noFile = 20;
        QVERIFY(replaceWithAnotherFile(d, files[replaced].path));
        ::unlink(files[missing].path.constData());
        ::unlink(files[noFile].path.constData());
        files[noFile].path = d.filePathBytes("d2") + '/';
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", QFile::decodeName(files[busy].path)});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead());

        QList<int> taken;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            taken << row;
            return taken.size() == stopAfter;
        });
        holder.kill();
        holder.waitForFinished();
        // d0's rows, then d1's, then d2's, each in the list's order; the row naming no file
        // comes last, in no folder.
        QList<int> folderByFolder;
        for (int f = 0; f < folders; ++f)
            for (int i = f; i < count; i += folders)
                if (i != int(noFile)) folderByFolder << i;
        folderByFolder << int(noFile);
        QCOMPARE(taken, stopAfter < 0 ? folderByFolder : folderByFolder.mid(0, stopAfter));
        QCOMPARE(r.stopped, stopAfter >= 0);
        int deleted = 0;
        for (int i = 0; i < count; ++i) {
            const bool tried = taken.contains(i);
            const int expectedFailure = !tried ? 0 : i == int(busy) ? EBUSY : i == int(replaced) ? ENOENT : i == int(noFile) ? EINVAL : 0;
            const bool expectedGone = tried && expectedFailure == 0;
            QCOMPARE(r.failure[size_t(i)], expectedFailure);
            QCOMPARE(bool(r.gone[size_t(i)]), expectedGone);
            if (i != int(noFile)) QCOMPARE(exists(files[size_t(i)].path), !expectedGone && i != int(missing));
            deleted += expectedGone && i != int(missing);
        }
        QCOMPARE(r.deleted, deleted);
        QCOMPARE(readAll(files[replaced].path), QByteArray("new"));
    }

    // A row that names a folder holding other rows' files (or a folder above theirs) would take
    // them with it if it went first: then the list's own order is kept, and each row ends as it
    // would alone, however the folders are mixed.
    void aFolderRowAmongTheRowsInsideIt_data()
    {
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QList<int>>("gone");    // 1: deleted, 2: missing at its turn
        QTest::newRow("the folder after rows inside it, another folder between")
            << QByteArrayList{"a/sub/1.tmp", "b/2.tmp", "a/sub", "b/3.tmp", "a/sub/4.tmp"} << QList<int>{1, 1, 1, 1, 2};
        QTest::newRow("the folder before rows inside it")
            << QByteArrayList{"b/2.tmp", "a/sub", "a/sub/1.tmp", "b/3.tmp"} << QList<int>{1, 1, 2, 1};
        QTest::newRow("a folder above the rows' folder, after them")
            << QByteArrayList{"a/sub/1.tmp", "b/2.tmp", "a/sub/4.tmp", "a", "b/3.tmp"} << QList<int>{1, 1, 1, 1, 1};
    }
    void aFolderRowAmongTheRowsInsideIt()
    {
        QFETCH(QByteArrayList, rows);
        QFETCH(QList<int>, gone);
        TestDir d;
        for (const char *f : {"a/sub/1.tmp", "a/sub/4.tmp", "b/2.tmp", "b/3.tmp"}) d.add(f, "old");
        std::vector<ListedFile> files;
        for (const QByteArray &rel : rows) files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        QList<int> taken;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            taken << row;
            return false;
        });
        QList<int> inOrder;
        for (int i = 0; i < rows.size(); ++i) inOrder << i;
        QCOMPARE(taken, inOrder);
        QCOMPARE(r.failure, std::vector<int>(size_t(rows.size()), 0));
        QCOMPARE(r.gone, std::vector<char>(size_t(rows.size()), 1));
        QCOMPARE(r.deleted, int(gone.count(1)));
        for (const ListedFile &f : files) QVERIFY2(!exists(f.path), f.path.constData());
    }

    // Rows whose checks the rows before them change: the same file listed twice, two links to
    // one file, a folder and a file inside it either way round: the report is the one of rows
    // taken alone, with few rows before them or many.
    void rowsTheRowsBeforeThemChange_data()
    {
        QTest::addColumn<int>("before"); // plain rows ahead of them, and as many after
        QTest::newRow("one at a time") << 0;
        QTest::newRow("after many rows") << 300;
    }
    void rowsTheRowsBeforeThemChange()
    {
        QFETCH(int, before);
        TestDir d;
        std::vector<ListedFile> files;
        for (int i = 0; i < before; ++i) {
            const QByteArray rel = "plain/" + QByteArray::number(i) + ".tmp";
            d.add(rel);
            files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        }
        d.add("twice.tmp", "x");
        d.add("linked.tmp", "x");
        QCOMPARE(::link(d.filePathBytes("linked.tmp").constData(), d.filePathBytes("link2.tmp").constData()), 0);
        QCOMPARE(::link(d.filePathBytes("linked.tmp").constData(), d.filePathBytes("link3.tmp").constData()), 0);
        d.add("dir1/inside.tmp", "x");
        d.add("dir2/inside.tmp", "x");
        const auto row = [&](const char *rel) { return ListedFile{d.filePathBytes(rel), idOf(d.filePathBytes(rel))}; };
        const std::vector<ListedFile> special{row("twice.tmp"),        row("twice.tmp"),       row("linked.tmp"),
                                              row("link2.tmp"),        row("dir1"),            row("dir1/inside.tmp"),
                                              row("dir2/inside.tmp"), row("dir2")};
        files.insert(files.end(), special.begin(), special.end());
        for (int i = 0; i < before; ++i) {
            const QByteArray rel = "after/" + QByteArray::number(i) + ".tmp";
            d.add(rel);
            files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        }
        files.push_back(row("link3.tmp")); // a third link, far from the others
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, {});
        QCOMPARE(r.failure.back(), 0);
        QCOMPARE(r.gone.back(), char(1));
        const std::vector<int> failures(r.failure.begin() + before, r.failure.begin() + before + 8);
        const std::vector<char> gone(r.gone.begin() + before, r.gone.begin() + before + 8);
        QCOMPARE(failures, std::vector<int>(8, 0));
        QCOMPARE(gone, std::vector<char>(8, 1));
        // Deleted: the file once, the three links, both folders, the file inside the second.
        QCOMPARE(r.deleted, before + 6 + before + 1);
        for (const ListedFile &f : files) QVERIFY2(!exists(f.path), f.path.constData());
    }

    // A later row changed while earlier rows are deleted (from the first row's progress call):
    // its name given to another file (renamed over it, exchanged with it, linked to it once it
    // was gone), a process opening it, or the file gone. Its turn finds the change, with few
    // rows or many before it: refused, and what is there now stays; a file gone is gone.
    void laterRowChangedDuringTheDeletion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<int>("expectedFailure");
        QTest::addColumn<bool>("breakSignalBlocked");
        for (int count : {8, 400}) {
            const QByteArray rows = count > 64 ? "many rows" : "few rows";
            QTest::newRow(rows + ", renamed over") << count << QByteArray("rename") << ENOENT << false;
            QTest::newRow(rows + ", exchanged with a file of another folder") << count << QByteArray("exchange") << ENOENT << false;
            QTest::newRow(rows + ", removed, another file linked in its place") << count << QByteArray("relink") << ENOENT << false;
            QTest::newRow(rows + ", removed by another") << count << QByteArray("remove") << 0 << false;
            QTest::newRow(rows + ", opened") << count << QByteArray("open") << EBUSY << false;
            QTest::newRow(rows + ", its folder swapped for a link") << count << QByteArray("link") << ENOENT << false;
        }
        // The signals cannot reach the deleting thread: the kernel is asked, the name looked up.
        QTest::newRow("many rows, opened, the signal blocked") << 400 << QByteArray("open") << EBUSY << true;
        QTest::newRow("many rows, renamed over, the signal blocked") << 400 << QByteArray("rename") << ENOENT << true;
    }
    void laterRowChangedDuringTheDeletion()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, change);
        QFETCH(int, expectedFailure);
        QFETCH(bool, breakSignalBlocked);
        TestDir d;
        const std::vector<ListedFile> files = oldFilesInOneFolder(d, count);
        const size_t later = count > 64 ? 10 : 5; // with many rows, in the batch checked before the first row goes
        const QByteArray target = files[later].path;
        QProcess holder;
        sigset_t io, old;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        if (breakSignalBlocked) QCOMPARE(::pthread_sigmask(SIG_BLOCK, &io, &old), 0);
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            if (row != 0) return false;
            if (change == "rename") {
                replaceWithAnotherFile(d, target);
            } else if (change == "exchange") {
                d.add("elsewhere/new.tmp", "new");
                ::syscall(SYS_renameat2, AT_FDCWD, d.filePathBytes("elsewhere/new.tmp").constData(), AT_FDCWD,
                          target.constData(), RENAME_EXCHANGE);
            } else if (change == "relink") {
                d.add("elsewhere/new.tmp", "new");
                ::unlink(target.constData());
                ::link(d.filePathBytes("elsewhere/new.tmp").constData(), target.constData());
            } else if (change == "remove") {
                ::unlink(target.constData());
            } else if (change == "link") {
                // The folder moves away; a link to a folder holding the same names takes its place.
                d.add("precious/f/" + target.mid(target.lastIndexOf('/') + 1), "new");
                ::rename(d.filePathBytes("f").constData(), d.filePathBytes("moved").constData());
                d.symlink(d.filePathBytes("precious/f"), "f");
            } else {
                // Not waited for: where the file is leased, the open waits for the lease.
                holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; exec sleep 60", "sh", QFile::decodeName(target)});
                holder.waitForStarted();
                QThread::msleep(200);
            }
            return false;
        });
        if (breakSignalBlocked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.failure[later], expectedFailure);
        QCOMPARE(r.gone[later], char(change == "remove"));
        if (change == "remove") QVERIFY(!exists(target));
        else QCOMPARE(readAll(target), QByteArray(change == "open" ? "old" : "new"));
        if (change == "exchange") // the listed file, now in the other folder, stays too
            QCOMPARE(readAll(d.filePathBytes("elsewhere/new.tmp")), QByteArray("old"));
        if (change == "link") { // nothing through the old folder either
            QCOMPARE(readAll(d.filePathBytes("moved/") + target.mid(target.lastIndexOf('/') + 1)), QByteArray("old"));
            QCOMPARE(r.deleted, 1); // the first row only: the others now lead into the link
        } else {
            QCOMPARE(r.deleted, count - 1);
        }
    }

    // The listed rows' folder, or the folder above it, is swapped, from the first row's progress
    // call, for a copy made of hard links: the listed paths name the listed files still, through
    // another folder. Or it is moved away, nothing in its place. A row, checked before the
    // change or after it, ends as its listed path says: deleted and gone when the file went from
    // that path, gone when the path names nothing, and never deleted through the folder moved.
    void folderSwappedForAHardLinkedCopy_data()
    {
        QTest::addColumn<QByteArray>("swapped"); // "f": the rows' folder; "g": the one above it
        QTest::addColumn<int>("later");
        QTest::addColumn<bool>("alsoGoneFromTheMovedFolder");
        QTest::addColumn<bool>("copyPutInPlace");
        for (const char *level : {"f", "g"}) {
            const QByteArray which = level == QByteArray("f") ? "their folder" : "the folder above theirs";
            QTest::newRow(which + ", row checked before the swap") << QByteArray(level) << 10 << false << true;
            QTest::newRow(which + ", row checked after the swap") << QByteArray(level) << 900 << false << true;
            QTest::newRow(which + ", row checked after the swap, its name gone from the moved folder")
                << QByteArray(level) << 900 << true << true;
            QTest::newRow(which + " moved away, row checked before") << QByteArray(level) << 10 << false << false;
        }
    }
    void folderSwappedForAHardLinkedCopy()
    {
        QFETCH(QByteArray, swapped);
        QFETCH(int, later);
        QFETCH(bool, alsoGoneFromTheMovedFolder);
        QFETCH(bool, copyPutInPlace);
        const int count = 1000;
        TestDir d;
        const std::vector<ListedFile> files = oldFilesInOneFolder(d, count, "g/f");
        const QByteArray target = files[size_t(later)].path;
        const QByteArray leaf = target.mid(target.lastIndexOf('/'));
        // Moved into a folder off the rows' way (so that only a name taken from the way is seen);
        // the rows' folder, as reached through the folder moved away.
        QVERIFY(QDir().mkpath(d.filePath("outside")));
        const QByteArray movedFolder = d.filePathBytes(swapped == "f" ? "outside/moved" : "outside/moved/f");
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            if (row != 0) return false;
            const QByteArray copy = d.filePathBytes(swapped == "f" ? "g/copy" : "copy");
            const QByteArray copyOfTheirs = swapped == "f" ? copy : copy + "/f";
            if (copyPutInPlace) { // made only then: nothing but the move itself to be seen otherwise
                if (!QDir().mkpath(QFile::decodeName(copyOfTheirs))) return true;
                for (int i = 1; i < count; ++i) {
                    const QByteArray n = "/" + QByteArray::number(i) + ".tmp";
                    ::link((d.filePathBytes("g/f") + n).constData(), (copyOfTheirs + n).constData());
                }
            }
            const QByteArray original = d.filePathBytes(swapped == "f" ? "g/f" : "g");
            ::rename(original.constData(), d.filePathBytes("outside/moved").constData());
            if (copyPutInPlace) ::rename(copy.constData(), original.constData());
            if (alsoGoneFromTheMovedFolder) ::unlink((movedFolder + leaf).constData());
            return false;
        });
        QVERIFY(!exists(target));
        QCOMPARE(r.gone[size_t(later)], char(1));
        QCOMPARE(r.failure[size_t(later)], 0);
        QCOMPARE(r.deleted, copyPutInPlace ? count : 1);
        // The moved folder keeps its names: nothing was deleted through it.
        QCOMPARE(exists(movedFolder + leaf), !alsoGoneFromTheMovedFolder);
    }

    // Something mounted over the rows' folder while they go (root's hand, not signalled): the
    // mount table is looked at for every batch, so that the rows hidden below the mount are not
    // deleted through the folder held from the next batch on (their paths now name nothing).
    void aMountOverTheFolderDuringTheDeletion()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount");
        const int count = 400;
        TestDir d;
        const std::vector<ListedFile> files = oldFilesInOneFolder(d, count);
        std::optional<ScopedMount> mount;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            if (row == 0) mount.emplace(ScopedMount::tmpfs(d.filePathBytes("f")));
            return false;
        });
        if (!mount->ok()) QSKIP("cannot mount here");
        mount.reset();
        // The first batch may have gone through the folder held; none of the later rows did.
        for (int i = 2 * 64; i < count; ++i) {
            QVERIFY2(exists(files[size_t(i)].path), files[size_t(i)].path.constData());
            QCOMPARE(r.gone[size_t(i)], char(1)); // their paths named nothing
        }
        QVERIFY(r.deleted < 2 * 64);
    }

    // Few descriptors left to the process: a row needs its folder and its lease only for its
    // own turn, so rows in hundreds of folders all go.
    void rowsWhenFewDescriptorsAreLeft()
    {
        TestDir d;
        std::vector<ListedFile> files;
        for (int i = 0; i < 400; ++i) { // each in a folder of its own: two descriptors a row
            const QByteArray rel = "d" + QByteArray::number(i) + "/f.tmp";
            d.add(rel, "old");
            files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
        }
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        struct rlimit few = old;
        few.rlim_cur = rlim_t(openDescriptors() + 120);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &few), 0);
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, {});
        ::setrlimit(RLIMIT_NOFILE, &old);
        QCOMPARE(std::vector<int>(r.failure.begin(), r.failure.end()), std::vector<int>(files.size(), 0));
        QCOMPARE(r.deleted, int(files.size()));
    }

    // Rows in a folder and in folders inside it, many of them: each row's folder is reached
    // anew at its turn, the folders above it walked once; all go.
    void manyRowsInFoldersWithinFolders()
    {
        TestDir d;
        std::vector<ListedFile> files;
        int k = 0;
        for (const char *folder : {"a", "a/b", "a/b/c", "a/x", "a"})
            for (int i = 0; i < 150; ++i, ++k) {
                const QByteArray rel = QByteArray(folder) + "/" + QByteArray::number(k) + ".tmp";
                d.add(rel, "old");
                files.push_back({d.filePathBytes(rel), idOf(d.filePathBytes(rel))});
            }
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, {});
        QCOMPARE(r.deleted, int(files.size()));
        QCOMPARE(std::vector<int>(r.failure.begin(), r.failure.end()), std::vector<int>(files.size(), 0));
        for (const ListedFile &f : files) QVERIFY2(!exists(f.path), f.path.constData());
    }

    // A later row is opened by another process, or another file renamed over it, while the rows
    // before go, whatever the program does with the lease's signal meanwhile (blocked, or
    // another handler put in place, from the first row's progress call): at its turn the kernel
    // is asked, the name looked up, and what is there stays.
    void laterRowChangedWhateverTheProgramsSignalHandling_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<QByteArray>("change");
        for (const char *change : {"open", "rename"}) {
            const QByteArray what = change == QByteArray("open") ? "opened, " : "renamed over, ";
            QTest::newRow(what + "still counted") << QByteArray("none") << QByteArray(change);
            QTest::newRow(what + "the signal blocked") << QByteArray("block") << QByteArray(change);
            QTest::newRow(what + "another handler for the signal") << QByteArray("handler") << QByteArray(change);
        }
    }
    void laterRowChangedWhateverTheProgramsSignalHandling()
    {
        QFETCH(QByteArray, how);
        QFETCH(QByteArray, change);
        TestDir d;
        const std::vector<ListedFile> files = oldFilesInOneFolder(d, 400);
        const size_t later = 200; // well after the change
        const QByteArray target = files[later].path;
        QProcess holder;
        sigset_t io, oldMask;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        struct sigaction other {}, oldAction {};
        other.sa_handler = [](int) {};
        sigemptyset(&other.sa_mask);
        other.sa_flags = SA_RESTART;
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [&](int, int row) {
            if (row != 0) return false;
            if (how == "block") ::pthread_sigmask(SIG_BLOCK, &io, &oldMask);
            if (how == "handler") ::sigaction(SIGIO, &other, &oldAction);
            if (change == "rename") {
                QThread::msleep(200);
                replaceWithAnotherFile(d, target);
                return false;
            }
            holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; exec sleep 60", "sh", QFile::decodeName(target)});
            holder.waitForStarted();
            QThread::msleep(200);
            return false;
        });
        if (how == "block") ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
        if (how == "handler") ::sigaction(SIGIO, &oldAction, nullptr);
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.failure[later], change == "open" ? EBUSY : ENOENT);
        QCOMPARE(readAll(target), QByteArray(change == "open" ? "old" : "new"));
        QCOMPARE(r.deleted, 399);
    }

    // The rules for what is never deleted hold for one such row among many, as for a row alone.
    void rulesHoldForOneRowAmongMany_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("expectedFailure");
        QTest::newRow("another user's file in a sticky folder") << QByteArray("theirs") << EPERM;
        QTest::newRow("a folder that is a mount point") << QByteArray("mount") << EBUSY;
        QTest::newRow("a folder holding a mount point") << QByteArray("holds-mount") << EBUSY;
    }
    void rulesHoldForOneRowAmongMany()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, expectedFailure);
        if (::geteuid() != 0) QSKIP("needs root to mount and to give a file to another user");
        TestDir d;
        std::vector<ListedFile> files = oldFilesInOneFolder(d, 100);
        QByteArray special;
        std::optional<ScopedMount> mount;
        if (kind == "theirs") {
            d.add("shared/theirs.tmp", "theirs");
            special = d.filePathBytes("shared/theirs.tmp");
            QCOMPARE(::chown(special.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(d.filePathBytes("shared").constData(), 01777), 0);
        } else {
            special = d.filePathBytes(kind == "mount" ? "m" : "outer");
            const QByteArray at = kind == "mount" ? special : special + "/m";
            QVERIFY(QDir().mkpath(QFile::decodeName(at)));
            mount.emplace(ScopedMount::tmpfs(at));
            if (!mount->ok()) QSKIP("cannot mount here");
        }
        const size_t at = 70;
        files.insert(files.begin() + at, {special, idOf(special)});
        const DeletionReport r = DeleteListedFiles(files, kDeleteForGood, RunSystem{}, [](int, int) { return false; });
        QCOMPARE(r.failure[at], expectedFailure);
        QCOMPARE(r.gone[at], char(0));
        QVERIFY(exists(special));
        QCOMPARE(r.deleted, 100);
    }

    void subfoldersOfAFolderRow()
    {
        TestDir d;
        d.add("f/top.txt", "t");
        d.add("f/s1/a.txt", "a");
        d.add("f/s2/deep/b.txt", "b");
        std::vector<PartlyTrashed> partly;
        DeleteSubfoldersOf(d.filePath("f"), kDeleteForGood, RunSystem{}, partly, [] { return false; });
        QVERIFY(exists(d.filePathBytes("f/top.txt")));
        QVERIFY(!exists(d.filePathBytes("f/s1")) && !exists(d.filePathBytes("f/s2")));
        QVERIFY(partly.empty());
    }

    // The list's order: by text without regard to case, equal texts in the order they came.
    void orderByText_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("case-blind") << QStringList{"b", "A", "a", "C"} << true << QList<int>{1, 2, 0, 3};
        QTest::newRow("stable-descending") << QStringList{"x", "Y", "x", "y"} << false << QList<int>{1, 3, 0, 2};
        QTest::newRow("empty") << QStringList{} << true << QList<int>{};
    }
    void orderByText()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, order);
        const std::vector<size_t> got = OrderByText(std::vector<QString>(keys.begin(), keys.end()), ascending);
        QList<int> gotInts;
        for (size_t i : got) gotInts << int(i);
        QCOMPARE(gotInts, order);
    }

    // Choices written back read the same: unticked built-ins, user rows added and removed,
    // protected names, folder rows, drives and the options; the first-start rows are only
    // offered while there is no file, so a user who removed them does not get them back.
    void choicesSavedReadBackTheSame()
    {
        TestDir d;
        const QString ini = d.filePath("KVConfig.ini");
        SpecialFolders f;
        f.TempDir = d.filePath("tmp") + '/';
        f.RecentDir = d.filePath("recent");
        ProfileFile first(ini);
        Choices c = LoadChoices(Config(first), f, {}, FakeBlockDevices());
        QVERIFY(c.fileTypes.size() > size_t(c.builtInTypeCount));
        c.fileTypes[0].checked = false;
        c.fileTypes.erase(c.fileTypes.begin() + c.builtInTypeCount); // a first-start row removed
        c.fileTypes.push_back({QStringLiteral("*.季"), false});
        c.userFiles = QStringList{"keep.doc", "保留.xls"};
        c.folders.push_back({d.filePath("mine"), false});
        c.folders[0].checked = false;
        c.scanOption = 1;
        c.recycleBin = true;
        c.tempOnly = 1;
        DriveRow drive;
        drive.mountPoint = QStringLiteral("/media/usb");
        drive.checked = true;
        c.drives.push_back(drive);
        {
            Config w(first);
            SaveChoices(w, c);
            QVERIFY(first.save());
        }
        ProfileFile again(ini);
        const Config r(again);
        const Choices back = LoadChoices(r, f, {}, FakeBlockDevices());
        QCOMPARE(back.builtInTypeCount, c.builtInTypeCount);
        QCOMPARE(back.fileTypes.size(), c.fileTypes.size());
        for (size_t i = 0; i < c.fileTypes.size(); ++i) {
            QCOMPARE(back.fileTypes[i].text, c.fileTypes[i].text);
            QCOMPARE(back.fileTypes[i].checked, c.fileTypes[i].checked);
        }
        QCOMPARE(back.userFiles, c.userFiles);
        QCOMPARE(back.folders.size(), c.folders.size());
        for (size_t i = 0; i < c.folders.size(); ++i) {
            QCOMPARE(back.folders[i].text, c.folders[i].text);
            QCOMPARE(back.folders[i].checked, c.folders[i].checked);
        }
        QCOMPARE(back.scanOption, 1);
        QVERIFY(back.recycleBin);
        QCOMPARE(back.tempOnly, 1);
        QCOMPARE(Config::DriveStateValue(r.ReadCheckState(Sections::LocalDriver, "/media/usb")), std::optional<bool>(true));
    }

    // A second row with a path already listed goes; the first of each path stays.
    void duplicateRows()
    {
        const std::vector<QByteArray> paths{"/a/x", "/a/y", "/a/x", "/a/X", "/a/x\xff", "/a/x\xff", "/a/y"};
        const std::vector<char> later = DuplicateRows(paths);
        QCOMPARE(QList<char>(later.begin(), later.end()), (QList<char>{0, 0, 1, 0, 0, 1, 1}));
    }

    // Emptying every trash: nothing asked when it is empty, nothing emptied without OK, and
    // what is left counted again after.
    void emptyingEveryTrash_data()
    {
        QTest::addColumn<qint64>("items");
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("stuck");   // items the emptying cannot remove
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<qint64>("after");
        QTest::newRow("empty: not asked") << qint64(0) << int(IDOK) << qint64(0) << false << false << qint64(0);
        QTest::newRow("cancelled: kept") << qint64(3) << int(IDCANCEL) << qint64(0) << true << false << qint64(3);
        QTest::newRow("emptied") << qint64(3) << int(IDOK) << qint64(0) << true << true << qint64(0);
        QTest::newRow("emptied but one resists") << qint64(3) << int(IDOK) << qint64(1) << true << true << qint64(1);
    }
    void emptyingEveryTrash()
    {
        QFETCH(qint64, items);
        QFETCH(int, answer);
        QFETCH(qint64, stuck);
        QFETCH(bool, asked);
        QFETCH(bool, emptied);
        QFETCH(qint64, after);
        struct CountingTrash : TrashService {
            qint64 items = 0, stuck = 0;
            int emptyings = 0;
            bool moveToTrash(int, const QByteArray &, const QByteArray &, TrashOutcome *) override { return false; }
            qint64 count() override { return items; }
            void emptyAll() override
            {
                ++emptyings;
                items = stuck;
            }
        } trash;
        trash.items = items;
        trash.stuck = stuck;
        struct Answering : QuestionHost {
            int answer = IDCANCEL;
            QList<int> asked;
            int Ask(const Question &q) override
            {
                asked << q.textId;
                return answer;
            }
        } host;
        host.answer = answer;
        QList<bool> busy;
        const TrashEmptying e = EmptyEveryTrash(trash, host, [&](bool b) { busy << b; });
        QCOMPARE(host.asked, asked ? QList<int>{193} : QList<int>{});
        QCOMPARE(e.before, items);
        QCOMPARE(e.emptied, emptied);
        QCOMPARE(e.after, after);
        QCOMPARE(trash.emptyings, emptied ? 1 : 0);
        QCOMPARE(busy, emptied ? (QList<bool>{true, false}) : QList<bool>{});
    }
};

QTEST_GUILESS_MAIN(TestCoreRuns)
#include "tst_coreruns.moc"
