#include "engine/Search.h"
#include "platform/DirList.h"
#include "resources/Strings.h"
#include "support/TestDir.h"

#include <QFile>
#include <QTest>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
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
    return c;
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
        QTest::newRow("trash-folders-never-entered")
            << L{".Trash-1000/files/x.tmp", ".Trash/1000/files/y.tmp", "z.tmp"} << QStringList{"*.TMP"}
            << QStringList{} << false << L{"z.tmp"};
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
