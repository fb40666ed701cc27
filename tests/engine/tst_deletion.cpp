// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deletion/Deleter.h"
#include "engine/deletion/ListedDeletion.h"
#include "engine/deletion/Trees.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"
#include "platform/DirList.h"
#include "platform/PackageFiles.h"
#include "engine/deletion/Trash.h"
#include "support/AsNobody.h"
#include "support/ScopedMount.h"
#include "support/TestDir.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <functional>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

FileId idOf(const QByteArray &path)
{
    DirEntry e;
    StatPath(path, e);
    return {e.device, e.inode};
}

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

// A child process that holds `path` open until it is killed.
struct Holder {
    QProcess p;
    bool start(const QByteArray &path)
    {
        p.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", QFile::decodeName(path)});
        return p.waitForStarted(5000) && p.waitForReadyRead(5000);
    }
    ~Holder()
    {
        p.kill();
        p.waitForFinished(5000);
    }
};

} // namespace


// Builds a chain of `depth` folders "d/d/d..." below `dirfd` with `leaf` at the bottom (owned by
// `owner` when that is not -1), without ever naming the whole path (it is longer than PATH_MAX).
static bool makeDeepChain(int dirfd, int depth, uid_t owner = uid_t(-1))
{
    int cur = ::dup(dirfd);
    for (int i = 0; i < depth; ++i) {
        if (::mkdirat(cur, "d", 0700) != 0) return ::close(cur), false;
        const int next = ::openat(cur, "d", O_RDONLY | O_DIRECTORY);
        ::close(cur);
        if (next < 0) return false;
        cur = next;
    }
    const int f = ::openat(cur, "leaf.tmp", O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool ok = f >= 0 && ::write(f, "12345", 5) == 5;
    if (f >= 0) ::close(f);
    if (ok && owner != uid_t(-1)) ::fchownat(cur, "leaf.tmp", owner, owner, AT_SYMLINK_NOFOLLOW);
    ::close(cur);
    return ok;
}

// A second process, of user `uid`, that repeats `move` until it is killed: the hostile user's
// hand while a deletion runs.
struct Attacker {
    pid_t pid = -1;
    Attacker(uid_t uid, const std::function<void()> &move)
    {
        pid = ::fork();
        if (pid == 0) {
            if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0))
                ::_exit(3);
            for (;;) move();
        }
    }
    ~Attacker()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

class TestDeletion : public QObject {
    Q_OBJECT
private slots:
    void refusals()
    {
        FileOpEnv env;
        QVERIFY(!ShellFileOperation(FO_DELETE, QByteArray(), QByteArray(), kDeleteForGood, env));
        TestDir d;
        d.add("a.tmp");
        QVERIFY(!ShellFileOperation(1, d.filePathBytes("a.tmp"), QByteArray(), kDeleteForGood, env)); // move without target
        QVERIFY(exists(d.filePathBytes("a.tmp")));
        QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("missing"), QByteArray(), kDeleteForGood, env));
        QVERIFY(!ShellFileOperation(FO_DELETE, "relative/path", QByteArray(), kDeleteForGood, env));
        QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("a.tmp"), QByteArray(), kDeleteToTrash, env)); // no trash given
        QVERIFY(exists(d.filePathBytes("a.tmp")));
    }

    void permanentDeletion()
    {
        TestDir d;
        d.add("file.tmp", "x");
        d.add("folder/sub/deep.txt", "y");
        d.add("target/keep.txt", "z");
        QVERIFY(d.symlink(d.filePathBytes("target"), "folder/link-out"));
        QVERIFY(d.symlink(d.filePathBytes("target/keep.txt"), "link.tmp"));
        FileOpEnv env;
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("file.tmp"), {}, kDeleteForGood, env));
        QVERIFY(!exists(d.filePathBytes("file.tmp")));
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("folder"), {}, kDeleteForGood, env));
        QVERIFY(!exists(d.filePathBytes("folder")));
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("link.tmp"), {}, kDeleteForGood, env));
        QVERIFY(!exists(d.filePathBytes("link.tmp")));
        // Links were removed, never followed.
        QCOMPARE(readAll(d.filePathBytes("target/keep.txt")), QByteArray("z"));
    }

    void invalidUtf8NameDeletedByItsBytes()
    {
        TestDir d;
        const QByteArray name = "bad\xFF\xFEname.tmp";
        d.add(name, "x");
        d.add("bad\xEF\xBF\xBD\xEF\xBF\xBDname.tmp", "shown-the-same"); // what the display text would give
        const QByteArray path = d.filePathBytes(name);
        const FileId id = idOf(path);
        QVERIFY(ShellFileOperation(FO_DELETE, path, {}, kDeleteForGood, FileOpEnv{}, &id));
        QVERIFY(!exists(path));
        QVERIFY(exists(d.filePathBytes("bad\xEF\xBF\xBD\xEF\xBF\xBDname.tmp")));
    }

    void replacedFileIsNotDeleted()
    {
        TestDir d;
        d.add("a.tmp", "listed");
        const QByteArray path = d.filePathBytes("a.tmp");
        const FileId listed = idOf(path);
        d.add("new.tmp", "someone else's new file"); // made while the listed one still exists
        QVERIFY(::rename(d.filePathBytes("new.tmp").constData(), path.constData()) == 0);
        QVERIFY(!ShellFileOperation(FO_DELETE, path, {}, kDeleteForGood, FileOpEnv{}, &listed));
        QVERIFY(exists(path));
    }

    // A listed file whose name now holds something else, of any kind: refused as gone, and
    // what stands there stays, whether the open files are asked about (the file is then
    // opened first) or not.
    void listedFileReplacedByAnotherKind_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("askInUse");
        for (const char *k : {"file", "fifo", "folder", "link"}) {
            QTest::newRow(QByteArray(k) + ", in use asked") << QByteArray(k) << true;
            QTest::newRow(QByteArray(k) + ", plain") << QByteArray(k) << false;
        }
    }
    void listedFileReplacedByAnotherKind()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, askInUse);
        TestDir d;
        d.add("a.tmp", "listed");
        d.add("keep.tmp", "the link's target");
        const QByteArray path = d.filePathBytes("a.tmp");
        const FileId listed = idOf(path);
        // Made while the listed file still exists, so that it cannot get its inode number.
        const QByteArray made = d.filePathBytes("made");
        if (kind == "file") QVERIFY(d.add("made", "new"));
        if (kind == "fifo") QCOMPARE(::mkfifo(made.constData(), 0644), 0);
        if (kind == "folder") QVERIFY(d.add("made/inside.tmp", "x"));
        if (kind == "link") QVERIFY(d.symlink(d.filePathBytes("keep.tmp"), "made"));
        QVERIFY(::unlink(path.constData()) == 0);
        QCOMPARE(::rename(made.constData(), path.constData()), 0);
        const FilesInUse inUse;
        FileOpEnv env;
        env.inUse = askInUse ? &inUse : nullptr;
        Deleter deleter(kDeleteForGood, env);
        QCOMPARE(deleter.remove(path, &listed), Outcome::Refused);
        QCOMPARE(errno, ENOENT);
        QVERIFY(exists(path));
        QCOMPARE(readAll(d.filePathBytes("keep.tmp")), QByteArray("the link's target"));
    }

    void folderSwappedForALinkDeletesNothingOutside()
    {
        TestDir d;
        d.add("work/x.tmp", "listed");
        d.add("precious/x.tmp", "must survive");
        const QByteArray listedPath = d.filePathBytes("work/x.tmp");
        const FileId listed = idOf(listedPath);
        // After the search, the folder is swapped for a link to another folder.
        QVERIFY(::rename(d.filePathBytes("work").constData(), d.filePathBytes("work-old").constData()) == 0);
        QVERIFY(d.symlink(d.filePathBytes("precious"), "work"));
        QVERIFY(!ShellFileOperation(FO_DELETE, listedPath, {}, kDeleteForGood, FileOpEnv{}, &listed));
        QVERIFY(!ShellFileOperation(FO_DELETE, listedPath, {}, kDeleteForGood, FileOpEnv{})); // even unchecked
        QCOMPARE(readAll(d.filePathBytes("precious/x.tmp")), QByteArray("must survive"));
        QVERIFY(exists(d.filePathBytes("work-old/x.tmp")));
    }

    // Paths of one folder are deleted relative to the folder held open from the first of them.
    // When the folder, or a folder above it, is moved away and something else put at its path
    // between two rows, the next row is looked up anew: nothing in the moved folder is deleted
    // through the old handle, and a link put in the path leads nowhere.
    void heldFolderReplacedBetweenRows_data()
    {
        QTest::addColumn<QByteArray>("moved");       // what is moved away after the first row
        QTest::addColumn<QByteArray>("replacement"); // what is put at its place
        QTest::addColumn<bool>("checked");           // rows carry the listed identity
        QTest::addColumn<bool>("newFileDeleted");    // the file now at the path goes
        for (const char *moved : {"top/work", "top"}) {
            const QByteArray m(moved);
            QTest::newRow(m + ", link, checked") << m << QByteArray("link") << true << false;
            QTest::newRow(m + ", link, unchecked") << m << QByteArray("link") << false << false;
            QTest::newRow(m + ", new folder, checked") << m << QByteArray("folder") << true << false;
            QTest::newRow(m + ", new folder, unchecked") << m << QByteArray("folder") << false << true;
        }
    }
    void heldFolderReplacedBetweenRows()
    {
        QFETCH(QByteArray, moved);
        QFETCH(QByteArray, replacement);
        QFETCH(bool, checked);
        QFETCH(bool, newFileDeleted);
        TestDir d;
        d.add("top/work/a.tmp", "first");
        d.add("top/work/b.tmp", "listed");
        d.add("precious/top/work/b.tmp", "must survive"); // what a link at either level leads to
        const FileId a = idOf(d.filePathBytes("top/work/a.tmp")), b = idOf(d.filePathBytes("top/work/b.tmp"));
        Deleter deleter(kDeleteForGood, FileOpEnv{});
        QCOMPARE(deleter.remove(d.filePathBytes("top/work/a.tmp"), checked ? &a : nullptr), Outcome::Deleted);

        QVERIFY(::rename(d.filePathBytes(moved).constData(), d.filePathBytes("moved-away").constData()) == 0);
        const QByteArray inMoved = d.filePathBytes(moved == "top" ? "moved-away/work/b.tmp" : "moved-away/b.tmp");
        if (replacement == "link") {
            QVERIFY(d.symlink(d.filePathBytes("precious/" + moved), moved));
        } else {
            QVERIFY(d.add("top/work/b.tmp", "someone else's"));
        }
        const Outcome r = deleter.remove(d.filePathBytes("top/work/b.tmp"), checked ? &b : nullptr);
        const int err = errno;
        QCOMPARE(r == Outcome::Deleted, newFileDeleted);
        QCOMPARE(readAll(inMoved), QByteArray("listed")); // never through the old handle
        QCOMPARE(readAll(d.filePathBytes("precious/top/work/b.tmp")), QByteArray("must survive"));
        if (replacement == "folder") QCOMPARE(exists(d.filePathBytes("top/work/b.tmp")), !newFileDeleted);
        if (replacement == "link" || checked) QCOMPARE(err, ENOENT);

        // Back to a folder met before, then to another: each is looked up again.
        d.add("other/c.tmp");
        d.add("elsewhere/d.tmp");
        QCOMPARE(deleter.remove(d.filePathBytes("other/c.tmp")), Outcome::Deleted);
        QCOMPARE(deleter.remove(d.filePathBytes("elsewhere/d.tmp")), Outcome::Deleted);
        QCOMPARE(deleter.remove(d.filePathBytes("elsewhere/d.tmp")), Outcome::Missing);
    }

    // The folder held from the row before is still asked at each row whether the user may
    // enter it: given to another user between two rows, the next row in it stays (EPERM).
    void heldFolderGivenAwayBetweenRows()
    {
        if (::geteuid() != 0) QSKIP("gives a folder to nobody");
        TestDir d;
        d.add("work/a.tmp");
        d.add("work/b.tmp");
        Deleter deleter(kDeleteForGood, FileOpEnv{});
        QCOMPARE(deleter.remove(d.filePathBytes("work/a.tmp")), Outcome::Deleted);
        QCOMPARE(::chown(d.filePathBytes("work").constData(), 65534, 65534), 0);
        const Outcome r = deleter.remove(d.filePathBytes("work/b.tmp"));
        const int err = errno;
        QCOMPARE(r, Outcome::Refused);
        QCOMPARE(err, EPERM);
        QVERIFY(exists(d.filePathBytes("work/b.tmp")));
    }

    // A file opened after the open files were gathered stays: the kernel's lease answers for
    // every holder at the moment of the deletion. Free files beside it, in the folder held
    // open, go.
    void fileOpenedAfterTheGatheringStays()
    {
        TestDir d;
        d.add("f/late.tmp", "opened later");
        d.add("f/free.tmp", "free");
        d.add("f/free2.tmp", "free");
        const FilesInUse inUse = FilesInUse::gather();
        FileOpEnv env;
        env.inUse = &inUse;
        Deleter deleter(kDeleteForGood, env);
        QCOMPARE(deleter.remove(d.filePathBytes("f/free.tmp")), Outcome::Deleted);
        Holder h;
        QVERIFY(h.start(d.filePathBytes("f/late.tmp")));
        const Outcome r = deleter.remove(d.filePathBytes("f/late.tmp"));
        const int err = errno;
        QCOMPARE(r, Outcome::Refused);
        QCOMPARE(err, EBUSY);
        QVERIFY(exists(d.filePathBytes("f/late.tmp")));
        QCOMPARE(deleter.remove(d.filePathBytes("f/free2.tmp")), Outcome::Deleted);
    }

    void fileInUseStays()
    {
        TestDir d;
        d.add("busy.tmp", "open");
        d.add("dir/inner-busy.tmp", "open");
        d.add("free.tmp");
        Holder a, b;
        QVERIFY(a.start(d.filePathBytes("busy.tmp")));
        QVERIFY(b.start(d.filePathBytes("dir/inner-busy.tmp")));
        const FilesInUse inUse = FilesInUse::gather();
        FileOpEnv env;
        env.inUse = &inUse;
        QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("busy.tmp"), {}, kDeleteForGood, env));
        QVERIFY(exists(d.filePathBytes("busy.tmp")));
        QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("dir"), {}, kDeleteForGood, env));
        QVERIFY(exists(d.filePathBytes("dir/inner-busy.tmp")));
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("free.tmp"), {}, kDeleteForGood, env));
    }

    // A process of another user: an ordinary user cannot read its descriptors, the kernel's
    // lease check still sees the open file.
    void fileHeldByAnotherUsersProcessStays()
    {
        if (::geteuid() != 0) QSKIP("the test hands its files to nobody and holds them as root");
        TestDir d;
        ::chmod(d.pathBytes().constData(), 0755);
        d.add("nob/held.tmp", "open");
        d.add("nob/free.tmp", "free");
        for (const char *f : {"nob", "nob/held.tmp", "nob/free.tmp"}) ::chown(d.filePathBytes(f).constData(), 65534, 65534);
        ::chmod(d.filePathBytes("nob").constData(), 0755);
        {
            Holder h;
            QVERIFY(h.start(d.filePathBytes("nob/held.tmp")));
            const QByteArray answer = runAsNobody({"delete-checked", d.filePath("nob/held.tmp")});
            if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
            QCOMPARE(answer, QByteArray("kept"));
            QVERIFY(exists(d.filePathBytes("nob/held.tmp")));
            QCOMPARE(runAsNobody({"delete-checked", d.filePath("nob")}), QByteArray("kept"));
            QCOMPARE(runAsNobody({"delete-checked", d.filePath("nob/free.tmp")}), QByteArray("deleted"));
        }
        QCOMPARE(runAsNobody({"delete-checked", d.filePath("nob/held.tmp")}), QByteArray("deleted")); // closed now
    }

    // A running program's executable is mapped, not open: in use, as on Windows.
    void runningProgramsExecutableStays()
    {
        TestDir d;
        QVERIFY(QFile::copy("/bin/sleep", d.filePath("prog.tmp")));
        ::chmod(d.filePathBytes("prog.tmp").constData(), 0755);
        QProcess p;
        p.start(d.filePath("prog.tmp"), {"60"});
        if (!p.waitForStarted(5000)) QSKIP("cannot run a program from the test folder");
        QTest::qWait(100);
        const FileId id = idOf(d.filePathBytes("prog.tmp"));
        const FilesInUse inUse = FilesInUse::gather();
        const int fd = ::open(d.pathBytes().constData(), O_RDONLY | O_DIRECTORY);
        const bool leased = HeldOpenElsewhere(fd, "prog.tmp");
        ::close(fd);
        FileOpEnv env;
        env.inUse = &inUse;
        const bool deleted = ShellFileOperation(FO_DELETE, d.filePathBytes("prog.tmp"), {}, kDeleteForGood, env);
        p.kill();
        p.waitForFinished(5000);
        QVERIFY(inUse.contains(id.first, id.second)); // from /proc/PID/maps
        QVERIFY(leased);
        QVERIFY(!deleted);
        QVERIFY(exists(d.filePathBytes("prog.tmp")));
        const FilesInUse after = FilesInUse::gather();
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("prog.tmp"), {}, kDeleteForGood, FileOpEnv{nullptr, &after}));
    }

    // Other users' things in a shared, sticky folder and the package manager's files are
    // never deleted, to the trash or for good; the user's own beside them are.
    void notOursToDelete_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("theirs-in-sticky-folder") << QByteArray("shared/theirs.tmp") << false;
        QTest::newRow("their-folder-in-sticky-folder") << QByteArray("shared/theirdir") << false;
        QTest::newRow("mine-in-sticky-folder") << QByteArray("shared/mine.tmp") << true;
        QTest::newRow("theirs-in-my-plain-folder") << QByteArray("plain/theirs.tmp") << false;
        QTest::newRow("my-folder-holding-theirs") << QByteArray("plain") << false;
        QTest::newRow("package-file") << QByteArray("pkg/owned.chk") << false;
        QTest::newRow("package-folder") << QByteArray("pkg") << false;
        QTest::newRow("unowned-beside-package-file") << QByteArray("pkg2/mine.chk") << true;
    }
    void notOursToDelete()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, deleted);
        TestDir d, db;
        for (const char *f : {"shared/theirs.tmp", "shared/theirdir/x.tmp", "shared/mine.tmp", "plain/theirs.tmp",
                              "pkg/owned.chk", "pkg2/mine.chk"})
            QVERIFY(d.add(f, "data"));
        ::chmod(d.filePathBytes("shared").constData(), 01777);
        if (path.contains("theirs") || path.contains("theirdir") || path == "plain") {
            if (::geteuid() != 0) QSKIP("needs root to give files to another user");
            for (const char *f : {"shared/theirs.tmp", "shared/theirdir", "plain/theirs.tmp"})
                QCOMPARE(::lchown(d.filePathBytes(f).constData(), 65534, 65534), 0);
        }
        QVERIFY(db.add("pkg.list", d.pathBytes() + "\n" + d.filePathBytes("pkg") + "\n" + d.filePathBytes("pkg/owned.chk") + "\n"));
        const PackageFiles packages = PackageFiles::load(db.pathBytes());
        QTemporaryDir home;
        FreedesktopTrash trash(QFile::encodeName(home.path()), [] { return QList<QByteArray>(); });
        const FilesInUse none;
        for (int flags : {kDeleteToTrash, kDeleteForGood}) {
            FileOpEnv env{&trash, &none, &packages};
            QCOMPARE(ShellFileOperation(FO_DELETE, d.filePathBytes(path), {}, flags, env), deleted);
            QCOMPARE(exists(d.filePathBytes(path)), !deleted);
            if (deleted) break;
        }
    }

    void folderWithASocketStays()
    {
        TestDir d;
        d.add("dir/");
        const QByteArray sp = d.filePathBytes("dir/s");
        sockaddr_un addr{};
        if (sp.size() >= int(sizeof(addr.sun_path))) QSKIP("path too long for a socket");
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, sp.constData(), sizeof(addr.sun_path) - 1);
        QCOMPARE(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        const FilesInUse none;
        FileOpEnv env;
        env.inUse = &none;
        QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("dir"), {}, kDeleteForGood, env));
        ::close(s);
        QVERIFY(exists(sp));
    }

    void noRightsMeansNothingIsDeleted()
    {
        if (::geteuid() != 0) QSKIP("the test makes its files as root and deletes as nobody");
        TestDir d;
        ::chmod(d.pathBytes().constData(), 0755);
        d.add("protected/file.tmp", "x");            // a folder nobody cannot write
        d.add("protected/sub/inner.txt", "y");
        ::chmod(d.filePathBytes("protected").constData(), 0755);
        ::chmod(d.filePathBytes("protected/sub").constData(), 0755);
        QByteArray answer = runAsNobody({"delete", d.filePath("protected/file.tmp")});
        if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
        QCOMPARE(answer, QByteArray("kept"));
        QVERIFY(exists(d.filePathBytes("protected/file.tmp")));
        QCOMPARE(runAsNobody({"delete", d.filePath("protected/sub")}), QByteArray("kept"));
        QVERIFY(exists(d.filePathBytes("protected/sub/inner.txt")));
    }

    // Trees of any depth are checked, measured and removed without recursion and within a few
    // dozen descriptors (a recursive walk overflows the stack long before 30,000 levels).
    void deepTreesAreWalkedWithoutRecursion()
    {
        TestDir d;
        d.add("deep/");
        const int dir = ::open(d.filePathBytes("deep").constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(makeDeepChain(dir, 30000));
        QCOMPARE(TreeRemovalBlocker(dir, "d", ::geteuid(), nullptr, true), 0);
        QCOMPARE(TreeSizeAt(dir, "d"), quint64(5));
        RemovalReport report;
        QVERIFY(RemoveTreeAt(dir, "d", ::geteuid(), &report));
        QCOMPARE(report.removed, quint64(30001));
        QCOMPARE(NamesIn(dir).size(), size_t(0));
        ::close(dir);
    }

    // A folder goes only when everything in it, at any depth, is the user's: another user's
    // file at the bottom of a deep tree, or in a sticky folder the user owns (a shared drop
    // folder), keeps the whole folder, for good and into the trash. The user's own folder beside
    // them goes. Root is no exception.
    void subfoldersGoOnlyWhenAllTheirsIsTheUsers_data()
    {
        QTest::addColumn<QByteArray>("sub");
        QTest::addColumn<bool>("removed");
        QTest::newRow("all-mine") << QByteArray("all-mine") << true;
        QTest::newRow("my-sticky-drop-folder-holding-theirs") << QByteArray("drop") << false;
        QTest::newRow("theirs-deep-below") << QByteArray("deep") << false;
        QTest::newRow("their-empty-folder-inside") << QByteArray("holds-their-folder") << false;
        QTest::newRow("their-folder-itself") << QByteArray("theirs") << false;
    }
    void subfoldersGoOnlyWhenAllTheirsIsTheUsers()
    {
        QFETCH(QByteArray, sub);
        QFETCH(bool, removed);
        if (::geteuid() != 0) QSKIP("needs root to give files to another user");
        for (int flags : {kDeleteToTrash, kDeleteForGood}) {
            TestDir d, home;
            d.add("row/all-mine/a.tmp", "x");
            d.add("row/drop/theirs.tmp", "theirs");
            d.add("row/drop/mine.tmp", "mine");
            d.add("row/holds-their-folder/x/");
            d.add("row/theirs/t.tmp");
            d.add("row/deep/");
            ::chmod(d.filePathBytes("row/drop").constData(), 01777);
            ::lchown(d.filePathBytes("row/drop/theirs.tmp").constData(), 65534, 65534);
            ::lchown(d.filePathBytes("row/holds-their-folder/x").constData(), 65534, 65534);
            ::lchown(d.filePathBytes("row/theirs").constData(), 65534, 65534);
            const int deep = ::open(d.filePathBytes("row/deep").constData(), O_RDONLY | O_DIRECTORY);
            QVERIFY(makeDeepChain(deep, 300, 65534));
            ::close(deep);
            FreedesktopTrash trash(home.pathBytes(), [] { return QList<QByteArray>(); });
            std::vector<PartlyTrashed> partly;
            // Only `sub` is offered: the others are moved out of the row's way first.
            d.add("aside/");
            for (const char *other : {"all-mine", "drop", "holds-their-folder", "theirs", "deep"})
                if (sub != other)
                    QCOMPARE(::rename(d.filePathBytes(QByteArray("row/") + other).constData(),
                                      d.filePathBytes(QByteArray("aside/") + other).constData()), 0);
            QCOMPARE(DeleteSubfoldersAt(d.filePathBytes("row"), flags, DeletionSystem{&trash, "/nonexistent"}, partly, {}), 0);
            QCOMPARE(!exists(d.filePathBytes("row/" + sub)), removed);
            QVERIFY(partly.empty());
            if (!removed) {
                QVERIFY(!exists(home.pathBytes() + "/Trash/files/" + sub));
                if (sub == "drop") QCOMPARE(readAll(d.filePathBytes("row/drop/theirs.tmp")), QByteArray("theirs"));
            }
        }
    }

    // Which folders a run may enter: its own, and root's where no other user can change them.
    void whichFoldersMayBeEntered_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("may");
        QTest::newRow("mine") << 1000u << 0700u << 1000u << true;
        QTest::newRow("mine-open-to-all") << 1000u << 0777u << 1000u << true;
        QTest::newRow("another-users") << 1001u << 0755u << 1000u << false;
        QTest::newRow("another-users-to-root") << 1000u << 0755u << 0u << false;
        QTest::newRow("roots-closed") << 0u << 0755u << 1000u << true;
        QTest::newRow("roots-sticky-shared") << 0u << 01777u << 1000u << true;
        QTest::newRow("roots-group-writable") << 0u << 0775u << 1000u << false;
        QTest::newRow("roots-world-writable-not-sticky") << 0u << 0777u << 1000u << false;
        QTest::newRow("roots-own-to-root") << 0u << 0777u << 0u << true;
    }
    void whichFoldersMayBeEntered()
    {
        QFETCH(uint, owner);
        QFETCH(uint, mode);
        QFETCH(uint, user);
        QFETCH(bool, may);
        struct stat st {};
        st.st_uid = owner;
        st.st_mode = S_IFDIR | mode;
        QCOMPARE(MayEnterFolder(st, user), may);
        st.st_mode = S_IFREG | mode;
        QVERIFY(!MayEnterFolder(st, user));
    }

    // Rows whose folder path does not lead, without a link, through folders the user may enter
    // are refused and nothing of them goes: a folder of another user on the way (even when the
    // file itself is the user's), a link in place of a folder.
    void rowsOnlyThroughFoldersTheUserMayEnter_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("needsRoot");
        QTest::newRow("mine-in-a-folder-of-another-user") << QByteArray("theirs/mine.tmp") << int(EPERM) << true;
        QTest::newRow("mine-below-a-folder-of-another-user") << QByteArray("theirs/sub/mine.tmp") << int(EPERM) << true;
        QTest::newRow("through-a-link") << QByteArray("link/mine.tmp") << int(ENOENT) << false;
    }
    void rowsOnlyThroughFoldersTheUserMayEnter()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, err);
        QFETCH(bool, needsRoot);
        if (needsRoot && ::geteuid() != 0) QSKIP("needs root to give folders to another user");
        TestDir d;
        d.add("theirs/mine.tmp", "x");
        d.add("theirs/sub/mine.tmp", "x");
        d.add("real/mine.tmp", "x");
        QVERIFY(d.symlink(d.filePathBytes("real"), "link"));
        if (::geteuid() == 0) {
            ::chown(d.filePathBytes("theirs").constData(), 65534, 65534);
        }
        const FilesInUse none;
        FileOpEnv env;
        env.inUse = &none;
        Deleter deleter(kDeleteForGood, env);
        QCOMPARE(deleter.remove(d.filePathBytes(row)), Outcome::Refused);
        QCOMPARE(errno, err);
        QVERIFY(exists(d.filePathBytes(row)));
        QVERIFY(exists(d.filePathBytes("real/mine.tmp")));
    }

    // The attacks of a hostile local user on root's deletion, made by a second process in a loop
    // while root deletes (with and without the listed identities): nobody swaps a folder it owns
    // (where root's rows are) for a link to a victim folder, or exchanges it with one; root's own
    // hand bind-mounts the victim over the rows' folder; a listed file is a hard link to a victim
    // file. Nothing of the victim is ever deleted.
    void attacksNeverReachTheVictim_data()
    {
        QTest::addColumn<QByteArray>("attack");
        QTest::addColumn<bool>("checked");
        for (const char *a : {"swap-for-link", "exchange-with-link", "bind-mount", "hard-link"}) {
            QTest::newRow(QByteArray(a) + ", checked") << QByteArray(a) << true;
            QTest::newRow(QByteArray(a) + ", unchecked") << QByteArray(a) << false;
        }
    }
    void attacksNeverReachTheVictim()
    {
        QFETCH(QByteArray, attack);
        QFETCH(bool, checked);
        if (::geteuid() != 0) QSKIP("the attacks are another user's (and root's mounts) on root's deletion");
        if (!(checked || attack == "swap-for-link" || attack == "exchange-with-link"))
            QSKIP("a row without its identity is taken as whatever its path names, under the user's own mounts");
        TestDir d;
        ::chmod(d.pathBytes().constData(), 0755);
        constexpr int kRows = 400;
        d.add("shared/");
        ::chmod(d.filePathBytes("shared").constData(), 01777);
        const QByteArray work = attack == "swap-for-link" || attack == "exchange-with-link" ? "shared/nob" : "work";
        d.add(work + "/");
        std::vector<ListedFile> rows;
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = "f" + QByteArray::number(i) + ".tmp";
            d.add("victim/" + name, "precious");
            d.add(work + "/" + name, "junk");
            if (attack == "hard-link" && i % 2 == 0) {
                ::unlink(d.filePathBytes(work + "/" + name).constData());
                QCOMPARE(::link(d.filePathBytes("victim/" + name).constData(), d.filePathBytes(work + "/" + name).constData()), 0);
            }
            const QByteArray path = d.filePathBytes(work + "/" + name);
            rows.push_back({path, checked ? idOf(path) : FileId{0, 0}});
        }
        const QByteArray w = d.filePathBytes(work), moved = w + ".x", victim = d.filePathBytes("victim");
        if (work == "shared/nob") {
            ::chown(w.constData(), 65534, 65534);
            ::chmod(w.constData(), 0755);
        }
        std::unique_ptr<Attacker> attacker;
        if (attack == "swap-for-link") {
            attacker = std::make_unique<Attacker>(65534, [=] {
                ::rename(w.constData(), moved.constData());
                ::symlink(victim.constData(), w.constData());
                ::unlink(w.constData());
                ::rename(moved.constData(), w.constData());
            });
        } else if (attack == "exchange-with-link") {
            attacker = std::make_unique<Attacker>(65534, [=] {
                ::symlink(victim.constData(), moved.constData());
                ::syscall(SYS_renameat2, AT_FDCWD, w.constData(), AT_FDCWD, moved.constData(), RENAME_EXCHANGE);
                ::syscall(SYS_renameat2, AT_FDCWD, w.constData(), AT_FDCWD, moved.constData(), RENAME_EXCHANGE);
                ::unlink(moved.constData());
            });
        } else if (attack == "bind-mount") {
            attacker = std::make_unique<Attacker>(0, [=] {
                if (::mount(victim.constData(), w.constData(), nullptr, MS_BIND, nullptr) == 0) ::umount2(w.constData(), MNT_DETACH);
            });
        }
        ::usleep(20000);
        const DeletionReport report = DeleteListedFiles(rows, kDeleteForGood, DeletionSystem{nullptr, "/nonexistent"}, {});
        attacker.reset();
        ::umount2(w.constData(), MNT_DETACH); // should the attacker have been stopped while mounted
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(readAll(victim + "/f" + QByteArray::number(i) + ".tmp"), QByteArray("precious"));
        if (attack == "swap-for-link" || attack == "exchange-with-link") QCOMPARE(report.deleted, 0); // never root's to enter
        if (attack == "hard-link") QCOMPARE(report.deleted, kRows); // the links go, the files they share stay
    }

    void trashRoundTrip()
    {
        QTemporaryDir home;
        TestDir d;
        d.add("my file [1].tmp", "content");
        d.add("folder/a.txt", "12345");
        d.add("folder/b/c.txt", "123");
        FreedesktopTrash trash(QFile::encodeName(home.path()), {});
        FileOpEnv env;
        env.trash = &trash;
        QCOMPARE(trash.count(), 0);
        const QByteArray path = d.filePathBytes("my file [1].tmp");
        const QString before = QDateTime::currentDateTime().toString(Qt::ISODate).left(16);
        QVERIFY(ShellFileOperation(FO_DELETE, path, {}, kDeleteToTrash, env));
        QVERIFY(!exists(path));
        QCOMPARE(trash.count(), 1);
        const QByteArray trashDir = QFile::encodeName(home.path()) + "/Trash";
        QCOMPARE(readAll(trashDir + "/files/my file [1].tmp"), QByteArray("content"));
        const QByteArray info = readAll(trashDir + "/info/my file [1].tmp.trashinfo");
        QVERIFY2(info.startsWith("[Trash Info]\nPath=" + FreedesktopTrash::EncodePath(path) + "\nDeletionDate="), info);
        QVERIFY(info.contains("%20") && info.contains("%5B1%5D"));
        QCOMPARE(QUrl::fromPercentEncoding(FreedesktopTrash::EncodePath(path)).toUtf8(), path);
        QVERIFY(info.contains("DeletionDate=" + before.toLatin1()));

        // A second file of the same name gets a name of its own.
        d.add("my file [1].tmp", "second");
        QVERIFY(ShellFileOperation(FO_DELETE, path, {}, kDeleteToTrash, env));
        QCOMPARE(trash.count(), 2);
        QVERIFY(exists(trashDir + "/info/my file [1].tmp.2.trashinfo"));

        // A folder: directorysizes gains its line.
        QVERIFY(ShellFileOperation(FO_DELETE, d.filePathBytes("folder"), {}, kDeleteToTrash, env));
        QVERIFY(readAll(trashDir + "/directorysizes").startsWith("8 "));
        QVERIFY(readAll(trashDir + "/directorysizes").endsWith(" folder\n"));

        // Restoring is moving it back to the path of its info file.
        QVERIFY(::rename((trashDir + "/files/my file [1].tmp").constData(), path.constData()) == 0);
        QCOMPARE(readAll(path), QByteArray("content"));
        ::unlink((trashDir + "/info/my file [1].tmp.trashinfo").constData());

        trash.emptyAll();
        QCOMPARE(trash.count(), 0);
        QVERIFY(!exists(trashDir + "/info/folder.trashinfo"));
        QVERIFY(!exists(trashDir + "/directorysizes"));
    }

    // A folder that holds a mount point (a tmpfs, or a bind mount of another folder) is not
    // deleted, trashed or copied: nothing on the other side is touched, the mount point stays.
    void mountsInsideAFolderAreNeverTouched_data()
    {
        QTest::addColumn<bool>("bind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("direct"); // RemoveTreeAt itself, past the busy check
        QTest::newRow("tmpfs-for-good") << false << kDeleteForGood << false;
        QTest::newRow("tmpfs-to-trash") << false << kDeleteToTrash << false;
        QTest::newRow("bind-for-good") << true << kDeleteForGood << false;
        QTest::newRow("bind-to-trash") << true << kDeleteToTrash << false;
        QTest::newRow("bind-remove-tree-directly") << true << kDeleteForGood << true;
        QTest::newRow("tmpfs-remove-tree-directly") << false << kDeleteForGood << true;
    }
    void mountsInsideAFolderAreNeverTouched()
    {
        QFETCH(bool, bind);
        QFETCH(int, flags);
        QFETCH(bool, direct);
        if (::geteuid() != 0) QSKIP("needs root to mount");
        TestDir d, home;
        d.add("junk/a.tmp", "a");
        d.add("junk/deep/mnt/");
        d.add("canary/");
        const QByteArray mnt = d.filePathBytes("junk/deep/mnt");
        const QByteArray canary = d.filePathBytes("canary");
        QVERIFY(MakeCanary(canary));
        ScopedMount m = bind ? ScopedMount::bind(canary, mnt) : ScopedMount::tmpfs(mnt);
        if (!m.ok()) QSKIP("cannot mount here");
        if (!bind) QVERIFY(MakeCanary(mnt));
        const auto before = Snapshot(mnt);
        FreedesktopTrash trash(home.pathBytes(), [] { return QList<QByteArray>(); });
        const FilesInUse none;
        FileOpEnv env{&trash, &none};
        if (direct) {
            const int fd = ::open(d.pathBytes().constData(), O_RDONLY | O_DIRECTORY);
            QVERIFY(!RemoveTreeAt(fd, "junk", ::geteuid()));
            ::close(fd);
        } else {
            QVERIFY(!ShellFileOperation(FO_DELETE, d.filePathBytes("junk"), {}, flags, env));
            QVERIFY(exists(d.filePathBytes("junk/a.tmp"))); // refused as a whole
        }
        QVERIFY(IsMountPointAt(AT_FDCWD, mnt));
        QCOMPARE(Snapshot(mnt), before);
        QVERIFY(!exists(home.pathBytes() + "/Trash/files/junk"));
        QVERIFY(!exists(home.pathBytes() + "/Trash/info/junk.trashinfo"));
    }

    void volumeThatCannotHostATrashCopiesHome()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a tmpfs");
        QTemporaryDir home, vol;
        if (::mount("tmpfs", vol.path().toUtf8().constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP("cannot mount a tmpfs here");
        const QByteArray v = QFile::encodeName(vol.path());
        QFile f(vol.path() + "/on-tmpfs.tmp");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ram");
        f.close();
        FreedesktopTrash trash(QFile::encodeName(home.path()), [v] { return QList<QByteArray>{v}; });
        FileOpEnv env;
        env.trash = &trash;
        const bool ok = ShellFileOperation(FO_DELETE, v + "/on-tmpfs.tmp", {}, kDeleteToTrash, env);
        const bool gone = !exists(v + "/on-tmpfs.tmp");
        const bool noVolumeTrash = !exists(v + "/.Trash-0");
        ::umount2(vol.path().toUtf8().constData(), MNT_DETACH);
        QVERIFY(ok);
        QVERIFY(gone);
        QVERIFY(noVolumeTrash);
        const QByteArray homeTrash = QFile::encodeName(home.path()) + "/Trash";
        QCOMPARE(readAll(homeTrash + "/files/on-tmpfs.tmp"), QByteArray("ram"));
        QVERIFY(readAll(homeTrash + "/info/on-tmpfs.tmp.trashinfo").contains("Path=" + FreedesktopTrash::EncodePath(v) + "/on-tmpfs.tmp"));
    }
};

QTEST_GUILESS_MAIN(TestDeletion)
#include "tst_deletion.moc"
