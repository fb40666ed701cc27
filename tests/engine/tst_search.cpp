// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/Search.h"
#include "platform/DirList.h"
#include "resources/Strings.h"
#include "support/ScopedMount.h"
#include "support/TestDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <tuple>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

struct RecordingHost : SearchHost {
    QByteArray base; // stripped from folders in `rows`
    QList<QByteArray> rows;
    QList<FoundFile> files;
    QStringList statuses;
    int events = 0;
    int stopAfterEvents = -1;
    bool stop = false;
    bool deleteSucceeds = true;
    QList<QByteArray> deleted;

    void AddFoundFile(const FoundFile &f) override
    {
        files << f;
        rows << f.folder.mid(base.size()) + f.name;
    }
    void SetStatusFolder(const QByteArray &f) override { statuses << Str(380) + QFile::decodeName(f); }
    void ProcessEvents() override
    {
        ++events;
        if (stopAfterEvents >= 0 && events > stopAfterEvents) stop = true;
    }
    bool StopRequested() override { return stop; }
    bool DeleteFile(const QByteArray &path, const FileId &) override
    {
        deleted << path.mid(base.size());
        if (!deleteSucceeds) return false;
        return ::unlink(path.constData()) == 0;
    }
};

SearchContext contextFor(const TestDir &d, const QStringList &patterns)
{
    SearchContext c;
    c.Folder = d.pathBytes();
    c.Root = c.Folder;
    c.Patterns = patterns;
    c.FixedProtectedNames = {"INDEX.DAT", "Desktop.ini", "Schedlog.txt"};
    // The whole suite runs a second time with every folder listed ahead of the walk by the
    // prefetching thread, as on a cold disk: every rule must hold the same there.
    if (qgetenv("RUZADI_TEST_PREFETCH") == "always") c.PrefetchFolders = SearchContext::Prefetch::Always;
    return c;
}

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size();
}

QList<QByteArray> sorted(QList<QByteArray> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("userNames");
        QTest::addColumn<bool>("deleteInTemp");
        QTest::addColumn<QList<QByteArray>>("expected"); // relative paths, sorted
        using L = QList<QByteArray>;
        QTest::newRow("tilde-tmp-spared-by-tilde-pattern")
            << L{"~DF1A2B.TMP", "~WRS0001.tmp", "~lockTMP", "~doc.txt"} << QStringList{"~*.*"} << QStringList{} << false
            << L{"~doc.txt"};
        QTest::newRow("tilde-tmp-taken-by-tmp-pattern")
            << L{"~DF1A2B.TMP"} << QStringList{"*.TMP"} << QStringList{} << false << L{"~DF1A2B.TMP"};
        QTest::newRow("index-dat-never-any-case-any-pattern")
            << L{"index.dat", "sub/INDEX.DAT", "sub/desktop.INI", "keep.dat"} << QStringList{"*.DAT", "*.*"}
            << QStringList{} << false << L{"keep.dat", "keep.dat"};
        QTest::newRow("user-name-spared-everywhere-without-temp-option")
            << L{"tmp/Thumbs.db", "tmp/sub/Thumbs.db", "other/thumbs.DB", "other/x.db"} << QStringList{"*.DB"}
            << QStringList{"Thumbs.db"} << false << L{"other/x.db"};
        QTest::newRow("user-name-taken-directly-in-temp-only")
            << L{"tmp/Thumbs.db", "tmp/sub/Thumbs.db", "other/thumbs.DB"} << QStringList{"*.DB"}
            << QStringList{"Thumbs.db"} << true << L{"tmp/Thumbs.db"};
        QTest::newRow("star-dot-star-ignores-user-names-and-tmp-rule")
            << L{"~x.tmp", "Thumbs.db", "INDEX.DAT", "README"} << QStringList{"*.*"} << QStringList{"Thumbs.db"}
            << false << L{"README", "Thumbs.db", "~x.tmp"};
        QTest::newRow("two-patterns-two-rows")
            << L{"~abc.xy$"} << QStringList{"*.??$", "~*.*"} << QStringList{} << false << L{"~abc.xy$", "~abc.xy$"};
        QTest::newRow("mixed-case-names")
            << L{"A.TmP", "b.tmp", "c.TMPX"} << QStringList{"*.tmp"} << QStringList{} << false << L{"A.TmP", "b.tmp"};
        QTest::newRow("folders-never-taken")
            << L{"dir.tmp/", "dir.tmp/inner.txt"} << QStringList{"*.TMP"} << QStringList{} << false << L{};
        QTest::newRow("brackets-in-names")
            << L{"[b]x.tmp", "[b]/y.tmp"} << QStringList{"*.TMP"} << QStringList{} << false << L{"[b]/y.tmp", "[b]x.tmp"};
        QTest::newRow("name-not-utf8-kept-as-bytes")
            << L{"bad\xFF\xFE.tmp"} << QStringList{"*.TMP"} << QStringList{} << false << L{"bad\xFF\xFE.tmp"};
        // Names are tried only against the patterns their last character allows: a folded
        // ending beyond ASCII, endings that allow anything ("?",
        // "*", ".*" also taking names without a dot), and more patterns than the quick test
        // keeps (every name then goes through every pattern).
        QTest::newRow("ending-beyond-ascii-in-any-case")
            << L{"a.\xC3\x89", "b.\xC3\xA9", "c.e"} << QStringList{QStringLiteral("*.\u00E9")} << QStringList{}
            << false << L{"a.\xC3\x89", "b.\xC3\xA9"};
        QTest::newRow("endings-that-allow-anything")
            << L{"CHKLIST", "chklist.ms", "note.t1", "note.t", "keep.txt"}
            << QStringList{"CHKLIST.*", "*.t?", "keep*"} << QStringList{} << false
            << L{"CHKLIST", "chklist.ms", "keep.txt", "note.t1"};
        QStringList many;
        for (int i = 0; i < 70; ++i) many << QStringLiteral("*.x%1").arg(i);
        QTest::newRow("more-than-64-patterns")
            << L{"a.x0", "b.x63", "c.x64", "d.X69", "e.x70"} << many << QStringList{} << false
            << L{"a.x0", "b.x63", "c.x64", "d.X69"};
        // Only a volume's top holds a trash: these are a user's ordinary folders.
        QTest::newRow("trash-names-below-a-volume-top-are-ordinary-folders")
            << L{".Trash-1000/files/x.tmp", ".Trash/1000/files/y.tmp", "z.tmp"} << QStringList{"*.TMP"}
            << QStringList{} << false << L{".Trash-1000/files/x.tmp", ".Trash/1000/files/y.tmp", "z.tmp"};
    }
    void rules()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, userNames);
        QFETCH(bool, deleteInTemp);
        QFETCH(QList<QByteArray>, expected);
        TestDir d;
        for (const QByteArray &f : files) QVERIFY(d.add(f, "data"));
        SearchContext c = contextFor(d, patterns);
        c.UserProtectedNames = userNames;
        c.UseProtected = !userNames.isEmpty();
        c.DeleteInTemp = deleteInTemp;
        c.TempDir = d.filePathBytes("tmp/");
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        QCOMPARE(sorted(h.rows), expected);
        double bytes = 0;
        for (const FoundFile &f : h.files) bytes += double(f.size);
        QCOMPARE(c.ByteCount, bytes);
    }

    void orderIsPatternByPatternInListingOrderFolderFirst()
    {
        TestDir d;
        for (const char *f : {"b.bak", "a.tmp", "c.tmp", "d.bak", "sub/e.tmp", "sub/f.bak", "a2/g.tmp"}) d.add(f);
        SearchContext c = contextFor(d, {"*.TMP", "*.BAK"});
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        // The expected order, from the folders' own listing order.
        QList<QByteArray> expected;
        std::function<void(const QByteArray &)> visit = [&](const QByteArray &rel) {
            std::vector<DirEntry> es;
            ListDirectory(d.pathBytes() + "/" + rel, es);
            for (const char *ext : {".tmp", ".bak"})
                for (const DirEntry &e : es)
                    if (e.kind == EntryKind::File && e.name.endsWith(ext)) expected << rel + e.name;
            for (const DirEntry &e : es)
                if (e.kind == EntryKind::Directory) visit(rel + e.name + "/");
        };
        visit("");
        QCOMPARE(h.rows, expected);
        QCOMPARE(c.FolderCount, 2);
        QCOMPARE(h.events, 3); // once per folder
        QVERIFY(h.statuses.contains(Str(380) + d.path() + "/sub/"));
    }

    // Listing folders ahead on threads of their own (as on a cold disk) changes nothing the host
    // sees: the same rows in the same order, the same folders on the status line, the same
    // count of folders, on a tree deep and wide enough to keep the threads well ahead; a stop
    // keeps the rows found so far, and no folder descriptor is left open either way.
    void listingAheadKeepsTheOrder()
    {
        TestDir d;
        quint32 seed = 7;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        QList<QByteArray> folders{""};
        for (int i = 0; i < 400; ++i) {
            const QByteArray parent = folders[int(next() % folders.size())];
            const QByteArray dir = parent + "d" + QByteArray::number(i) + "/";
            QVERIFY(d.add(dir));
            folders << dir;
            for (int k = 0; k < int(next() % 4); ++k)
                QVERIFY(d.add(dir + QByteArray::number(k) + (next() % 2 ? ".tmp" : ".BAK"), "x"));
        }
        QVERIFY(d.add("top.tmp", "x"));
        // Deeper than the walk keeps descriptors open for (below it folders are opened by path).
        QByteArray deep = "deep/";
        for (int i = 0; i < 300; ++i) deep += "n/";
        QVERIFY(d.add(deep + "bottom.tmp", "x"));
        auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size(); };
        const qsizetype fdsBefore = openDescriptors();
        auto run = [&](SearchContext::Prefetch prefetch, int stopAfterEvents, SearchContext &c) {
            c = contextFor(d, {"*.TMP", "*.BAK"});
            c.PrefetchFolders = prefetch;
            RecordingHost h;
            h.base = d.pathBytes() + "/";
            h.stopAfterEvents = stopAfterEvents;
            SearchFolderTree(c, h);
            return h;
        };
        using P = SearchContext::Prefetch;
        SearchContext one, two;
        const RecordingHost inTurn = run(P::Never, -1, one);
        const RecordingHost ahead = run(P::WhenSlow, -1, two);
        QVERIFY(inTurn.rows.size() > 300);
        QCOMPARE(ahead.rows, inTurn.rows);
        QCOMPARE(ahead.statuses, inTurn.statuses);
        QCOMPARE(ahead.statuses.size(), 1 + 400 + 301);
        QVERIFY(ahead.rows.contains(deep + "bottom.tmp"));
        QCOMPARE(two.FolderCount, one.FolderCount);
        QCOMPARE(two.FolderCount, 400 + 301);
        QCOMPARE(two.ByteCount, one.ByteCount);
        QCOMPARE(openDescriptors(), fdsBefore);
        // With threads listing folders ahead of the reading, as on a cold disk.
        SearchContext three;
        const RecordingHost prefetched = run(P::Always, -1, three);
        QCOMPARE(prefetched.rows, inTurn.rows);
        QCOMPARE(prefetched.statuses, inTurn.statuses);
        QCOMPARE(three.FolderCount, one.FolderCount);
        QCOMPARE(openDescriptors(), fdsBefore);

        // Stopped in the middle: the same rows as a walk in turn stopped at the same folder.
        const RecordingHost inTurnStopped = run(P::Never, 150, one);
        const RecordingHost aheadStopped = run(P::WhenSlow, 150, two);
        QVERIFY(aheadStopped.rows.size() < inTurn.rows.size());
        QCOMPARE(aheadStopped.rows, inTurnStopped.rows);
        QCOMPARE(aheadStopped.statuses, inTurnStopped.statuses);
        QCOMPARE(two.FolderCount, one.FolderCount);
        QCOMPARE(openDescriptors(), fdsBefore);
        const RecordingHost prefetchedStopped = run(P::Always, 150, three);
        QCOMPARE(prefetchedStopped.rows, inTurnStopped.rows);
        QCOMPARE(prefetchedStopped.statuses, inTurnStopped.statuses);
        QCOMPARE(three.FolderCount, one.FolderCount);
        QCOMPARE(openDescriptors(), fdsBefore);
    }

    // When descriptors run out, the folders the walk cannot open are counted, in the walk's
    // order, and the walk goes on with the rest: the same rows, the same count and the same
    // first folder whether the walk lists every folder itself, has folders listed ahead when
    // reads are slow or has every folder listed ahead (the threads let go of what they hold
    // before a folder is given up).
    void descriptorsRunningOutAreCountedTheSameEveryWay()
    {
        TestDir d;
        QByteArray deep;
        for (int i = 0; i < 40; ++i) {
            deep += "n" + QByteArray::number(i) + "/";
            QVERIFY(d.add(deep + "f.tmp", "x"));
        }
        for (int i = 0; i < 30; ++i) QVERIFY(d.add("wide/w" + QByteArray::number(i) + "/g.tmp", "y"));
        struct rlimit old;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        const qsizetype open = openDescriptors();
        struct Outcome {
            QList<QByteArray> rows;
            long long unreadable = 0;
            std::vector<UnreadableFolder> first;
            long long folders = 0;
        };
        auto run = [&](SearchContext::Prefetch prefetch) {
            SearchContext c = contextFor(d, {"*.TMP"});
            c.PrefetchFolders = prefetch;
            RecordingHost h;
            h.base = d.pathBytes() + "/";
            struct rlimit low = old;
            low.rlim_cur = rlim_t(open + 12); // a dozen folders deep at most
            ::setrlimit(RLIMIT_NOFILE, &low);
            SearchFolderTree(c, h);
            ::setrlimit(RLIMIT_NOFILE, &old);
            return Outcome{h.rows, c.UnreadableFolders, c.FirstUnreadable, c.FolderCount};
        };
        const Outcome inTurn = run(SearchContext::Prefetch::Never);
        QVERIFY(inTurn.unreadable >= 1);
        QVERIFY(!inTurn.first.empty());
        QCOMPARE(inTurn.first.front().err, EMFILE);
        QVERIFY(inTurn.first.front().path.startsWith(d.pathBytes() + "/n0/n1/"));
        QVERIFY(inTurn.rows.contains("n0/f.tmp"));
        QVERIFY(!inTurn.rows.contains(deep + "f.tmp"));
        QVERIFY(inTurn.rows.contains("wide/w29/g.tmp")); // the walk goes on after the failure
        for (const auto &[name, prefetch] :
             {std::pair{"listing ahead when slow", SearchContext::Prefetch::WhenSlow},
              std::pair{"listing every folder ahead", SearchContext::Prefetch::Always}}) {
            const Outcome o = run(prefetch);
            QVERIFY2(o.rows == inTurn.rows, name);
            QVERIFY2(o.unreadable == inTurn.unreadable, name);
            QVERIFY2(o.folders == inTurn.folders, name);
            QVERIFY2(o.first.size() == inTurn.first.size(), name);
            for (size_t i = 0; i < o.first.size(); ++i)
                QVERIFY2(o.first[i].path == inTurn.first[i].path && o.first[i].err == inTurn.first[i].err, name);
        }
        QCOMPARE(openDescriptors(), open);
    }

    // A folder of the user's own that cannot be read is counted and told, never passed over;
    // the rest of the walk goes on.
    void ownFolderWithoutPermissionIsCounted()
    {
        if (::geteuid() == 0) QSKIP("permissions do not bite root (the command line's tests run this step as nobody)");
        TestDir d;
        QVERIFY(d.add("locked/hidden.tmp", "x"));
        QVERIFY(d.add("open/seen.tmp", "y"));
        QCOMPARE(::chmod(d.filePathBytes("locked").constData(), 0), 0);
        SearchContext c = contextFor(d, {"*.TMP"});
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        ::chmod(d.filePathBytes("locked").constData(), 0755);
        QCOMPARE(h.rows, QList<QByteArray>{"open/seen.tmp"});
        QCOMPARE(c.UnreadableFolders, 1LL);
        QCOMPARE(c.FirstUnreadable.front().path, d.filePathBytes("locked"));
        QCOMPARE(c.FirstUnreadable.front().err, EACCES);
    }

    // The start is reached from "/" without a link: a start that is a link, or has one above
    // it, is not walked at all (the walk says why), even when the link names a folder of the
    // user's own.
    void startReachedThroughALinkIsNotWalked_data()
    {
        QTest::addColumn<QByteArray>("link");   // made in the test folder, to its "real" folder
        QTest::addColumn<QByteArray>("start");  // relative to the test folder
        QTest::newRow("start-is-a-link") << QByteArray("link") << QByteArray("link");
        QTest::newRow("a-folder-above-the-start-is-a-link") << QByteArray("link") << QByteArray("link/sub");
        QTest::newRow("start-with-a-trailing-slash-through-a-link") << QByteArray("link") << QByteArray("link/");
    }
    void startReachedThroughALinkIsNotWalked()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, start);
        TestDir d;
        QVERIFY(d.add("real/sub/x.tmp", "x"));
        QVERIFY(d.symlink(d.filePathBytes("real"), link));
        SearchContext c = contextFor(d, {"*.TMP"});
        c.Folder = c.Root = d.filePathBytes(start);
        RecordingHost h;
        SearchFolderTree(c, h);
        QCOMPARE(h.rows, QList<QByteArray>{});
        QCOMPARE(h.events, 0);
        QCOMPARE(c.StartError, ELOOP);
        // The same folder by its own path is walked.
        c.Folder = c.Root = d.filePathBytes("real");
        SearchFolderTree(c, h);
        QCOMPARE(c.StartError, 0);
        QCOMPARE(h.rows.size(), 1);
    }

    void linksAreNeverFollowedAndOddFilesNeverTaken()
    {
        TestDir d;
        d.add("real/x.tmp");
        d.add("loop/y.tmp");
        QVERIFY(d.symlink("..", "loop/up"));          // a loop
        QVERIFY(d.symlink("real", "dirlink.tmp"));    // a link to a folder
        QVERIFY(d.symlink("real/x.tmp", "link.tmp")); // a link to a file
        QVERIFY(::mkfifo(d.filePathBytes("fifo.tmp").constData(), 0644) == 0);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray sp = d.filePathBytes("sock.tmp");
        if (sp.size() < int(sizeof(addr.sun_path))) {
            ::strncpy(addr.sun_path, sp.constData(), sizeof(addr.sun_path) - 1);
            QCOMPARE(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        }
        SearchContext c = contextFor(d, {"*.TMP"});
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        ::close(s);
        QCOMPARE(sorted(h.rows), QList<QByteArray>({"loop/y.tmp", "real/x.tmp"}));
    }

    void nestedFoldersAreCounted()
    {
        TestDir d;
        d.add("a/b/c/d/e/deep.txt");
        d.add("top.txt");
        SearchContext c = contextFor(d, {"*.*"});
        RecordingHost h;
        SearchFolderTree(c, h);
        QCOMPARE(c.FolderCount, 5);
        QCOMPARE(h.rows.size(), 2);
    }

    void stopKeepsRowsAndEntersNoFurtherFolder()
    {
        TestDir d;
        d.add("1.tmp");
        for (const char *f : {"a/2.tmp", "b/3.tmp", "c/4.tmp"}) d.add(f);
        SearchContext c = contextFor(d, {"*.TMP"});
        RecordingHost h;
        h.stopAfterEvents = 1; // the stop button is pressed while the second folder's events run
        SearchFolderTree(c, h);
        QCOMPARE(h.rows.size(), 1); // the first folder's file only; the second pass leaves at its first file
        QCOMPARE(h.events, 2);
        QVERIFY(c.FolderCount <= 1);
    }

    void deleteWhileSearchingListsOnlyFailures()
    {
        TestDir d;
        d.add("a.tmp", "1234");
        d.add("b.tmp", "12");
        SearchContext c = contextFor(d, {"*.TMP"});
        c.DeleteNow = true;
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        QCOMPARE(h.rows.size(), 0);
        QCOMPARE(c.ByteCount, 0.0);
        QCOMPARE(sorted(h.deleted), QList<QByteArray>({"a.tmp", "b.tmp"}));
        QVERIFY(!QFile::exists(d.filePath("a.tmp")));

        TestDir e;
        e.add("c.tmp", "123");
        SearchContext c2 = contextFor(e, {"*.TMP"});
        c2.DeleteNow = true;
        RecordingHost h2;
        h2.base = e.pathBytes() + "/";
        h2.deleteSucceeds = false;
        SearchFolderTree(c2, h2);
        QCOMPARE(h2.rows, QList<QByteArray>({"c.tmp"}));
        QCOMPARE(c2.ByteCount, 3.0);
    }

    void sparseFileBeyond4GBKeepsItsSize()
    {
        TestDir d;
        d.add("big.tmp");
        const int fd = ::open(d.filePathBytes("big.tmp").constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        const bool ok = ::ftruncate(fd, 5000000000LL) == 0;
        ::close(fd);
        if (!ok) QSKIP("the file system cannot hold a sparse 5 GB file");
        SearchContext c = contextFor(d, {"*.TMP"});
        RecordingHost h;
        SearchFolderTree(c, h);
        QCOMPARE(h.files.size(), 1);
        QCOMPARE(h.files[0].size, quint64(5000000000ULL));
        QCOMPARE(c.ByteCount, 5000000000.0);
    }

    void mountPointsAreNotEntered()
    {
        TestDir d;
        d.add("outer.tmp");
        d.add("mnt/");
        // Named mount points are passed over without touching them...
        SearchContext c = contextFor(d, {"*.TMP"});
        d.add("mnt/inside.tmp");
        c.MountPoints.insert(d.filePathBytes("mnt"));
        RecordingHost h;
        SearchFolderTree(c, h);
        QCOMPARE(h.files.size(), 1);
        ::unlink(d.filePathBytes("mnt/inside.tmp").constData());

        // ...and a real file system mounted inside the tree is not entered either.
        if (::geteuid() != 0) QSKIP("needs root to mount a tmpfs");
        if (::mount("tmpfs", d.filePathBytes("mnt").constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP("cannot mount a tmpfs here");
        d.add("mnt/on-tmpfs.tmp");
        SearchContext c2 = contextFor(d, {"*.TMP"});
        RecordingHost h2;
        SearchFolderTree(c2, h2);
        ::umount2(d.filePathBytes("mnt").constData(), MNT_DETACH);
        QCOMPARE(h2.files.size(), 1);
        QCOMPARE(h2.files[0].name, QByteArray("outer.tmp"));

        // A bind mount of a folder of the same device, missing from any mount table given.
        d.add("elsewhere/victim.tmp");
        ScopedMount bind = ScopedMount::bind(d.filePathBytes("elsewhere"), d.filePathBytes("mnt"));
        QVERIFY(bind.ok());
        SearchContext c3 = contextFor(d, {"*.TMP"});
        c3.MountPoints.clear();
        RecordingHost h3;
        h3.base = d.pathBytes() + "/";
        SearchFolderTree(c3, h3);
        QCOMPARE(sorted(h3.rows), (QList<QByteArray>{"elsewhere/victim.tmp", "outer.tmp"}));
    }

    void trashFoldersAtAVolumeTopAndTheHomeTrashAreNotEntered()
    {
        TestDir d;
        d.add("vol/");
        ScopedMount m = ScopedMount::tmpfs(d.filePathBytes("vol"));
        if (!m.ok()) QSKIP("needs root to mount a tmpfs");
        for (const char *f : {"vol/.Trash-1000/files/x.tmp", "vol/.Trash/0/files/y.tmp", "vol/deep/.Trash-1000/z.tmp",
                              "vol/data/Trash/files/w.tmp", "vol/data/Trash2/v.tmp"})
            QVERIFY(d.add(f, "data"));
        SearchContext c = contextFor(d, {"*.TMP"});
        c.Folder = c.Root = d.filePathBytes("vol");
        c.HomeTrash = d.filePathBytes("vol/data/Trash");
        RecordingHost h;
        h.base = d.pathBytes() + "/vol/";
        SearchFolderTree(c, h);
        QCOMPARE(sorted(h.rows), (QList<QByteArray>{"data/Trash2/v.tmp", "deep/.Trash-1000/z.tmp"}));
    }

    // Another user's files and folders are theirs wherever they are, and root is no exception:
    // in a shared, sticky folder (/tmp), in root's own folders, in the user's own folder.
    void othersThingsAreNeverTaken_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QList<QByteArray>>("nobodys");   // given to nobody after they are made
        QTest::addColumn<QList<QByteArray>>("writable");  // made writable by all (a trailing "+t": sticky too)
        QTest::addColumn<QList<QByteArray>>("expected");
        using L = QList<QByteArray>;
        QTest::newRow("sticky-folder-another-users-file")
            << L{"shared/mine.tmp", "shared/theirs.tmp"} << L{"shared/theirs.tmp"} << L{"shared+t"} << L{"shared/mine.tmp"};
        QTest::newRow("sticky-folder-another-users-folder-not-entered")
            << L{"shared/theirdir/inner.tmp", "shared/mydir/x.tmp"} << L{"shared/theirdir"} << L{"shared+t"}
            << L{"shared/mydir/x.tmp"};
        QTest::newRow("another-users-file-in-roots-own-folder")
            << L{"plain/theirs.tmp", "plain/mine.tmp"} << L{"plain/theirs.tmp"} << L{} << L{"plain/mine.tmp"};
        QTest::newRow("another-users-folder-in-roots-own-folder-not-entered")
            << L{"plain/theirdir/mine-inside.tmp", "plain/mine.tmp"} << L{"plain/theirdir"} << L{} << L{"plain/mine.tmp"};
        QTest::newRow("another-users-file-in-the-users-own-folder-within-a-sticky-one")
            << L{"shared/mydir/x.tmp", "shared/mydir/theirs-in-mine.tmp"} << L{"shared/mydir/theirs-in-mine.tmp"}
            << L{"shared+t"} << L{"shared/mydir/x.tmp"};
    }
    void othersThingsAreNeverTaken()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QList<QByteArray>, nobodys);
        QFETCH(QList<QByteArray>, writable);
        QFETCH(QList<QByteArray>, expected);
        if (::geteuid() != 0) QSKIP("needs root to give files to another user");
        TestDir d;
        for (const QByteArray &f : files) QVERIFY(d.add(f, "data"));
        for (QByteArray w : writable) {
            const bool sticky = w.endsWith("+t");
            if (sticky) w.chop(2);
            QCOMPARE(::chmod(d.filePathBytes(w).constData(), sticky ? 01777 : 0777), 0);
        }
        for (const QByteArray &f : nobodys) QCOMPARE(::lchown(d.filePathBytes(f).constData(), 65534, 65534), 0);
        SearchContext c = contextFor(d, {"*.TMP"});
        RecordingHost h;
        h.base = d.pathBytes() + "/";
        SearchFolderTree(c, h);
        QCOMPARE(sorted(h.rows), sorted(expected));
        QCOMPARE(c.UnreadableFolders, 0LL); // passed over without a word
    }

    void packageFilesAreNeverTaken()
    {
        TestDir d, db;
        for (const char *f : {"lib/libsoftokn3.chk", "lib/mine.chk", "etc/xml/catalog.old", "etc/xml/user.old"})
            QVERIFY(d.add(f, "data"));
        const QByteArray b = d.pathBytes();
        QVERIFY(db.add("libnss3:amd64.list", "/.\n" + b + "/lib\n" + b + "/lib/libsoftokn3.chk\n"));
        QVERIFY(db.add("xml-core.list", b + "/etc/xml/\n" + b + "/etc/xml/catalog.old\n"));
        QVERIFY(db.add("xml-core.md5sums", b + "/etc/xml/user.old\n")); // not a file list
        const PackageFiles packages = PackageFiles::load(db.pathBytes());
        SearchContext c = contextFor(d, {"*.CHK", "*.OLD"});
        c.Packages = &packages;
        RecordingHost h;
        h.base = b + "/";
        SearchFolderTree(c, h);
        QCOMPARE(sorted(h.rows), (QList<QByteArray>{"etc/xml/user.old", "lib/mine.chk"}));

        // No database: nothing is spared for it.
        const PackageFiles none = PackageFiles::load(d.filePathBytes("no-such-db"));
        QVERIFY(none.empty());
        c.Packages = &none;
        c.Folder = b; // the walk leaves its last folder here
        RecordingHost h2;
        SearchFolderTree(c, h2);
        QCOMPARE(h2.rows.size(), 4);
    }

    // The package database is read on a thread of its own while a listing walk goes on: the
    // finds are held until it is read and then handed on in the walk's order, package files
    // still spared; a walk stopped meanwhile keeps what it found. A FIFO among the lists keeps
    // the reading from ending until the host opens it for writing (at a chosen folder's events).
    void findsWaitForAPackageDatabaseStillBeingRead()
    {
        TestDir d, db;
        for (const char *f : {"b.tmp", "a.tmp", "sub/c.tmp", "sub/pkg.tmp", "sub/deeper/d.tmp", "z/e.tmp"})
            QVERIFY(d.add(f, "data"));
        const QByteArray b = d.pathBytes();
        QVERIFY(db.add("pkg.list", "/.\n" + b + "/sub\n" + b + "/sub/pkg.tmp\n"));
        const QByteArray fifo = db.filePathBytes("slow.list");
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

        // The order of a walk that needs no database, less the package file.
        RecordingHost ref;
        ref.base = b + "/";
        SearchContext rc = contextFor(d, {"*.TMP"});
        SearchFolderTree(rc, ref);
        QList<QByteArray> expected = ref.rows;
        QVERIFY(expected.removeAll("sub/pkg.tmp") == 1);
        QCOMPARE(expected.size(), 5);

        struct ReleasingHost : RecordingHost {
            QByteArray fifo;
            int releaseAt = 0;          // the events (folders) after which the reading may end
            int statusAtFirstRow = -1;  // folders begun when the first row arrived
            void AddFoundFile(const FoundFile &f) override
            {
                if (statusAtFirstRow < 0) statusAtFirstRow = int(statuses.size());
                RecordingHost::AddFoundFile(f);
            }
            void ProcessEvents() override
            {
                RecordingHost::ProcessEvents();
                if (events == releaseAt) {
                    const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
                    if (fd >= 0) ::close(fd);
                }
            }
        };
        for (const bool stopEarly : {false, true}) {
            const PackageFiles packages = PackageFiles::loadInBackground(db.pathBytes());
            QVERIFY(!packages.ready());
            SearchContext c = contextFor(d, {"*.TMP"});
            c.Packages = &packages;
            ReleasingHost h;
            h.base = b + "/";
            h.fifo = fifo;
            h.releaseAt = stopEarly ? 3 : 4; // the third folder, or the last of the four
            if (stopEarly) h.stopAfterEvents = 2; // stopped at the third folder's first file
            SearchFolderTree(c, h);
            QVERIFY(packages.ready());
            // Nothing reached the host before the database could be read.
            QCOMPARE(h.statusAtFirstRow, h.releaseAt);
            if (stopEarly) {
                // What the first two folders found, held and still handed on after the stop.
                QVERIFY(h.rows.size() >= 2 && h.rows.size() < expected.size());
                QCOMPARE(h.rows, expected.mid(0, h.rows.size()));
            } else {
                QCOMPARE(h.rows, expected);
                QCOMPARE(c.ByteCount, 5 * 4.0);
            }
        }
    }

    void realPackageDatabase()
    {
        const PackageFiles real = PackageFiles::load();
        if (real.empty()) QSKIP("no package database on this system");
        // Debian's shell belongs to a package; through a merged /usr it is known under both names.
        const QByteArray sh = QFile::encodeName(QFileInfo("/bin/sh").canonicalFilePath());
        QVERIFY(real.contains("/bin/dash") || real.contains("/usr/bin/dash"));
        QVERIFY(real.contains("/usr/bin/dash") && real.contains("/usr/bin/"));
        QVERIFY(!sh.isEmpty() && real.contains(sh));
        QVERIFY(!real.contains("/usr/bin/no-such-program-here"));
        QVERIFY(!real.contains(QFile::encodeName(QDir::tempPath()) + "/x.tmp"));
    }

    void missingOrEmptyStartFindsNothing()
    {
        SearchContext c;
        c.Patterns = {"*.*"};
        RecordingHost h;
        SearchFolderTree(c, h); // empty: never the root
        QCOMPARE(h.events, 0);
        c.Folder = "/nonexistent/folder";
        SearchFolderTree(c, h);
        QCOMPARE(h.events, 0);
        QCOMPARE(h.rows.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
