#include "engine/FileOperation.h"
#include "platform/DirList.h"
#include "platform/PackageFiles.h"
#include "platform/Trash.h"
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

// "leased.tmp" in a folder of its own, open as `dir`, under this program's deletion lease.
struct LeasedFile {
    TestDir d;
    int dir = -1, lease = -1;
    LeasedFile()
    {
        d.add("leased.tmp", "content");
        dir = ::open(d.pathBytes().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool held = true;
        if (dir >= 0) lease = LeaseForDeletion(dir, "leased.tmp", &held);
    }
    ~LeasedFile()
    {
        if (lease >= 0) ::close(lease);
        if (dir >= 0) ::close(dir);
    }
    QByteArray path() const { return d.filePathBytes("leased.tmp"); }
};

// Another process opens `path` without waiting: true when the open answered EWOULDBLOCK, that
// is, the file was leased; the lease's holder is signalled all the same.
static bool anotherProcessFindsItLeased(const QByteArray &path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        ::_exit(fd < 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What another process does at the moment this program closes one given descriptor (set by a
// test, taken once): every close of the program comes here first.
namespace {
std::atomic<int> g_changeAtClose{-1};
std::function<void()> g_change;
} // namespace

extern "C" int close(int fd)
{
    int armed = fd;
    if (fd >= 0 && g_changeAtClose.compare_exchange_strong(armed, -1)) g_change();
    return int(::syscall(SYS_close, fd));
}

class TestFileOperation : public QObject {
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
        FileDeleter deleter(kDeleteForGood, env);
        QCOMPARE(deleter.remove(path, &listed), FileDeleter::Result::Refused);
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
        FileDeleter deleter(kDeleteForGood, FileOpEnv{});
        QCOMPARE(deleter.remove(d.filePathBytes("top/work/a.tmp"), checked ? &a : nullptr), FileDeleter::Result::Deleted);

        QVERIFY(::rename(d.filePathBytes(moved).constData(), d.filePathBytes("moved-away").constData()) == 0);
        const QByteArray inMoved = d.filePathBytes(moved == "top" ? "moved-away/work/b.tmp" : "moved-away/b.tmp");
        if (replacement == "link") {
            QVERIFY(d.symlink(d.filePathBytes("precious/" + moved), moved));
        } else {
            QVERIFY(d.add("top/work/b.tmp", "someone else's"));
        }
        const FileDeleter::Result r = deleter.remove(d.filePathBytes("top/work/b.tmp"), checked ? &b : nullptr);
        const int err = errno;
        QCOMPARE(r == FileDeleter::Result::Deleted, newFileDeleted);
        QCOMPARE(readAll(inMoved), QByteArray("listed")); // never through the old handle
        QCOMPARE(readAll(d.filePathBytes("precious/top/work/b.tmp")), QByteArray("must survive"));
        if (replacement == "folder") QCOMPARE(exists(d.filePathBytes("top/work/b.tmp")), !newFileDeleted);
        if (replacement == "link" || checked) QCOMPARE(err, ENOENT);

        // Back to a folder met before, then to another: each is looked up again.
        d.add("other/c.tmp");
        d.add("elsewhere/d.tmp");
        QCOMPARE(deleter.remove(d.filePathBytes("other/c.tmp")), FileDeleter::Result::Deleted);
        QCOMPARE(deleter.remove(d.filePathBytes("elsewhere/d.tmp")), FileDeleter::Result::Deleted);
        QCOMPARE(deleter.remove(d.filePathBytes("elsewhere/d.tmp")), FileDeleter::Result::Missing);
    }

    // Rows checked ahead, with their folders' ways walked from "/" and armed: one in "top/one",
    // then one in "top/two". "top" is moved away, an empty folder put at its place, before the
    // second row's check or just as the cursor lets the first row's folder go to walk to the
    // second. Either way the second row's path names nothing by its turn: it is not deleted,
    // and the file in the moved folder stays.
    void folderAboveMovedAsTheCursorMovesOn_data()
    {
        QTest::addColumn<bool>("asTheFirstFolderIsLetGo");
        QTest::newRow("before the next row's check") << false;
        QTest::newRow("as the first row's folder is let go") << true;
    }
    void folderAboveMovedAsTheCursorMovesOn()
    {
        QFETCH(bool, asTheFirstFolderIsLetGo);
        const pid_t self = LeaseBreaksCountedOnThisThread();
        QVERIFY(self > 0);
        TestDir d;
        d.add("top/one/a.tmp", "first");
        d.add("top/two/b.tmp", "listed");
        const FileId a = idOf(d.filePathBytes("top/one/a.tmp")), b = idOf(d.filePathBytes("top/two/b.tmp"));
        const FilesInUse inUse;
        FileDeleter deleter(kDeleteForGood, FileOpEnv{nullptr, &inUse});
        deleter.countChangesOn(self, true);
        const std::function<bool(const FileId &)> noneLeased = [](const FileId &) { return false; };
        const auto moveTopAway = [&d] {
            ::rename(d.filePathBytes("top").constData(), d.filePathBytes("moved").constData());
            ::mkdir(d.filePathBytes("top").constData(), 0700);
        };
        int firstFolder = -1;
        {
            FileDeleter::Checked first = deleter.check(d.filePathBytes("top/one/a.tmp"), &a, &noneLeased);
            QVERIFY(first.ready);
            firstFolder = first.folder->fd;
            QCOMPARE(deleter.complete(first), FileDeleter::Result::Deleted);
        } // the cursor alone holds the first folder now
        if (asTheFirstFolderIsLetGo) {
            g_change = moveTopAway;
            g_changeAtClose.store(firstFolder);
        } else {
            moveTopAway();
        }
        FileDeleter::Checked second = deleter.check(d.filePathBytes("top/two/b.tmp"), &b, &noneLeased);
        g_changeAtClose.store(-1);
        QVERIFY(exists(d.filePathBytes("moved/two/b.tmp")));
        if (second.ready) deleter.confirm(second);
        QVERIFY(deleter.complete(second) != FileDeleter::Result::Deleted);
        QCOMPARE(readAll(d.filePathBytes("moved/two/b.tmp")), QByteArray("listed"));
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
        FileDeleter deleter(kDeleteForGood, env);
        QCOMPARE(deleter.remove(d.filePathBytes("f/free.tmp")), FileDeleter::Result::Deleted);
        Holder h;
        QVERIFY(h.start(d.filePathBytes("f/late.tmp")));
        const FileDeleter::Result r = deleter.remove(d.filePathBytes("f/late.tmp"));
        const int err = errno;
        QCOMPARE(r, FileDeleter::Result::Refused);
        QCOMPARE(err, EBUSY);
        QVERIFY(exists(d.filePathBytes("f/late.tmp")));
        QCOMPARE(deleter.remove(d.filePathBytes("f/free2.tmp")), FileDeleter::Result::Deleted);
    }

    // Another process opening the file while the deletion holds its lease makes the kernel
    // signal the holder; that must not end the program (the signal's default action would).
    void anOpenDuringTheLeaseLeavesTheProgramRunning()
    {
        LeasedFile f;
        QVERIFY(f.lease >= 0);
        QVERIFY(anotherProcessFindsItLeased(f.path()));
        ::usleep(20000); // a signal would have arrived by now
        QCOMPARE(::unlinkat(f.dir, "leased.tmp", 0), 0);
    }

    // A lease break signalled to this thread is counted, so that a deletion holding many leases
    // can tell that none was broken without asking the kernel for each. A thread that blocks the
    // signal is not named for it (its deletion asks the kernel instead).
    void aLeaseBreakSignalledHereIsCounted()
    {
        const pid_t self = LeaseBreaksCountedOnThisThread();
        QVERIFY(self > 0);
        LeasedFile f;
        QVERIFY(f.lease >= 0);
        QVERIFY(SignalLeaseBreakTo(f.lease, self));
        const unsigned before = LeaseBreaksSoFar();
        ::usleep(20000);
        QCOMPARE(LeaseBreaksSoFar(), before); // nothing broke it yet
        QVERIFY(anotherProcessFindsItLeased(f.path()));
        for (int i = 0; i < 200 && LeaseBreaksSoFar() == before; ++i) ::usleep(10000);
        QVERIFY(LeaseBreaksSoFar() > before);

        sigset_t io, old;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, &io, &old), 0);
        const pid_t whileBlocked = LeaseBreaksCountedOnThisThread();
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        QCOMPARE(whileBlocked, pid_t(0));
        QVERIFY(!SignalLeaseBreakTo(f.lease, 0));
    }

    // A folder armed as one held, or as one on the way to it: whatever makes a name in it stand
    // for another file (the last step is always a name given there) is signalled to this thread
    // and counted, from this process or another. A folder on the way also signals names taken
    // away; a folder held, its own mode changed (never the deletion's own unlinks). Writes and
    // names in a sub-folder are not signalled, nor anything once the descriptor is closed.
    void whatAnArmedFolderSignals_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("countedHeld");
        QTest::addColumn<bool>("countedOnTheWay");
        QTest::newRow("a file created") << QByteArray("create") << true << true;
        QTest::newRow("another file renamed over one") << QByteArray("rename-over") << true << true;
        QTest::newRow("one exchanged with a file of another folder") << QByteArray("exchange") << true << true;
        QTest::newRow("a hard link made") << QByteArray("link") << true << true;
        QTest::newRow("a folder made") << QByteArray("mkdir") << true << true;
        QTest::newRow("renamed over by another process") << QByteArray("mv") << true << true;
        QTest::newRow("one deleted") << QByteArray("unlink") << false << true;
        QTest::newRow("one moved to another folder") << QByteArray("rename-away") << false << true;
        QTest::newRow("the folder's own mode changed") << QByteArray("chmod") << true << false;
        QTest::newRow("one written to") << QByteArray("write") << false << false;
        QTest::newRow("a file made in a sub-folder") << QByteArray("create-below") << false << false;
        QTest::newRow("a file created once the folder is closed") << QByteArray("closed") << false << false;
    }
    void whatAnArmedFolderSignals()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, countedHeld);
        QFETCH(bool, countedOnTheWay);
        const pid_t self = LeaseBreaksCountedOnThisThread();
        QVERIFY(self > 0);
        for (const FolderWatch watch : {FolderWatch::Held, FolderWatch::OnTheWay}) {
            const bool counted = watch == FolderWatch::Held ? countedHeld : countedOnTheWay;
            TestDir d;
            d.add("w/a.tmp", "a");
            d.add("w/b.tmp", "b");
            d.add("w/sub/x.tmp", "x");
            d.add("elsewhere/e.tmp", "e");
            int dir = ::open(d.filePathBytes("w").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(dir >= 0);
            QVERIFY(SignalNewNamesTo(dir, self, watch));
            const QByteArray e = d.filePathBytes("elsewhere/e.tmp");
            const unsigned before = LeaseBreaksSoFar();
            if (change == "create") ::close(::openat(dir, "n.tmp", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            if (change == "rename-over") ::renameat(dir, "a.tmp", dir, "b.tmp");
            if (change == "exchange") ::syscall(SYS_renameat2, AT_FDCWD, e.constData(), dir, "a.tmp", RENAME_EXCHANGE);
            if (change == "link") ::linkat(AT_FDCWD, e.constData(), dir, "l.tmp", 0);
            if (change == "mkdir") ::mkdirat(dir, "new", 0700);
            if (change == "mv") QCOMPARE(QProcess::execute("/bin/mv", {QFile::decodeName(e), d.filePath("w/a.tmp")}), 0);
            if (change == "unlink") ::unlinkat(dir, "a.tmp", 0);
            if (change == "rename-away") ::renameat(dir, "a.tmp", AT_FDCWD, d.filePathBytes("elsewhere/a.tmp").constData());
            if (change == "chmod") ::fchmod(dir, 01777);
            if (change == "write") {
                const int fd = ::openat(dir, "a.tmp", O_WRONLY | O_APPEND | O_CLOEXEC);
                QCOMPARE(::write(fd, "more", 4), ssize_t(4));
                ::close(fd);
            }
            if (change == "create-below") ::close(::openat(dir, "sub/n.tmp", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            if (change == "closed") {
                ::close(dir);
                dir = -1;
                ::close(::open(d.filePathBytes("w/n.tmp").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            }
            // Signalled as the change is made; taken here at a later return from the kernel.
            for (int i = 0; i < 100 && LeaseBreaksSoFar() == before; ++i) ::usleep(2000);
            QVERIFY2((LeaseBreaksSoFar() != before) == counted, watch == FolderWatch::Held ? "held" : "on the way");
            if (dir >= 0) ::close(dir);
        }
    }

    // Only where every change is made through this kernel: not on a file system it serves for
    // someone else (here /proc), nor for no thread.
    void newNamesAreSignalledOnlyWhereTheKernelSeesEveryChange()
    {
        const int proc = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(proc >= 0);
        QVERIFY(!SignalNewNamesTo(proc, LeaseBreaksCountedOnThisThread()));
        ::close(proc);
        TestDir d;
        d.add("w/a.tmp", "a");
        const int dir = ::open(d.filePathBytes("w").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(!SignalNewNamesTo(dir, 0));
        ::close(dir);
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
        QTest::newRow("theirs-in-my-plain-folder") << QByteArray("plain/theirs.tmp") << true;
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
        if (path.contains("theirs") || path.contains("theirdir")) {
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
            QVERIFY(!RemoveTreeAt(fd, "junk"));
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

QTEST_GUILESS_MAIN(TestFileOperation)
#include "tst_fileoperation.moc"
