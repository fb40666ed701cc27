// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop trash as other programs see it, and emptying it safely: names of any bytes read
// back by the real tools, hostile trash folders, links and mounts inside the trash, and the
// copy into the home trash that must not outlive a failed deletion.
#include "engine/deletion/Deleter.h"
#include "platform/fs/Folders.h"
#include "engine/deletion/Deleter.h"
#include "platform/fs/Folders.h"
#include "engine/deletion/Trash.h"
#include "support/AsNobody.h"
#include "support/ScopedMount.h"
#include "support/TestDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

bool isMount(const QByteArray &path) { return IsMountPointAt(AT_FDCWD, path); }

QByteArray readAll(const QByteArray &path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    return ::close(fd) == 0 && ok;
}

bool makeDirs(const QByteArray &path, mode_t mode = 0700)
{
    QByteArray sofar;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty()) continue;
        sofar += '/' + part;
        if (::mkdir(sofar.constData(), mode) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Moves one file into the trash under `dataHome` the way a run does.
bool trashIt(FreedesktopTrash &trash, const QByteArray &path)
{
    FileOpEnv env;
    env.trash = &trash;
    return ShellFileOperation(FO_DELETE, path, {}, kDeleteToTrash, env);
}

// Runs a real tool with the trash under `dataHome`; its standard output, or a null array when
// it could not run.
QByteArray runTool(const QStringList &cmd, const QByteArray &dataHome, const QByteArray &input = {},
                   const QString &cwd = {})
{
    const QString exe = QStandardPaths::findExecutable(cmd.first());
    if (exe.isEmpty()) return QByteArray();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QFile::decodeName(dataHome));
    p.setProcessEnvironment(env);
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
    p.start(exe, cmd.mid(1));
    if (!p.waitForStarted(5000)) return QByteArray();
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        return QByteArray();
    }
    QByteArray out = p.readAllStandardOutput();
    if (out.isNull()) out = QByteArray("");
    return out;
}

// How `gio trash --list` prints a path: control bytes, bytes above 0x7e and the backslash as
// \xNN, everything else as it is.
QByteArray gioShown(const QByteArray &path)
{
    QByteArray out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || c == '\\') out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
        else out += char(c);
    }
    return out;
}

bool validUtf8(const QByteArray &b)
{
    QStringDecoder d(QStringDecoder::Utf8);
    const QString text = d.decode(b);
    Q_UNUSED(text);
    return !d.hasError();
}

bool setImmutable(const QByteArray &path, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class TestTrash : public QObject {
    Q_OBJECT
private slots:
    // A name whose info file would pass 255 bytes gets a shorter one in files/, unique by its
    // number, with its extension and whole UTF-8 characters.
    void trashNameFitsItsInfoFile_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QByteArray>("expected"); // empty: only the rules are checked
        QTest::newRow("short-name-kept") << QByteArray("notes.tmp") << 1 << QByteArray("notes.tmp");
        QTest::newRow("short-name-second") << QByteArray("notes.tmp") << 2 << QByteArray("notes.tmp.2");
        QTest::newRow("245-bytes-still-fits") << QByteArray(245, 'a') << 1 << QByteArray(245, 'a');
        QTest::newRow("255-ascii-bytes") << QByteArray(251, 'a') + ".tmp" << 1 << QByteArray();
        QTest::newRow("255-ascii-bytes-second") << QByteArray(251, 'a') + ".tmp" << 2 << QByteArray();
        QByteArray chinese;
        while (chinese.size() < 250) chinese += "季";
        QTest::newRow("chinese-cut-between-characters") << chinese + ".doc" << 1 << QByteArray();
        QTest::newRow("no-extension") << QByteArray(255, 'b') << 3 << QByteArray();
    }
    void trashNameFitsItsInfoFile()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, attempt);
        QFETCH(QByteArray, expected);
        const QByteArray got = FreedesktopTrash::TrashNameFor(name, attempt);
        if (!expected.isEmpty()) QCOMPARE(got, expected);
        QVERIFY(got.size() + 10 <= 255);
        QVERIFY(validUtf8(got) == validUtf8(name));
        const qsizetype dot = name.lastIndexOf('.');
        if (got.size() < name.size() && dot > 0 && name.size() - dot <= 16) QVERIFY(got.endsWith(name.mid(dot)));
        if (got != name) QVERIFY(got != FreedesktopTrash::TrashNameFor(name, attempt + 1));
    }

    // A file with a 255-byte name goes to the trash; its info keeps the whole original path.
    void longestNameGoesToTheTrash()
    {
        QTemporaryDir home;
        TestDir d;
        const QByteArray name = QByteArray(251, 'x') + ".log";
        QVERIFY(d.add(name, "long"));
        FreedesktopTrash trash(QFile::encodeName(home.path()), {});
        QVERIFY(trashIt(trash, d.filePathBytes(name)));
        QVERIFY(!exists(d.filePathBytes(name)));
        QCOMPARE(trash.count(), 1);
        const QByteArray t = QFile::encodeName(home.path()) + "/Trash";
        const QByteArray stored = FreedesktopTrash::TrashNameFor(name, 1);
        QCOMPARE(readAll(t + "/files/" + stored), QByteArray("long"));
        QVERIFY(readAll(t + "/info/" + stored + ".trashinfo").contains("\nPath=" + d.filePathBytes(name) + "\n"));
    }

    // In a batch the home trash is found and checked once and then held open: later moves go
    // into the folders checked then, even when a link to another folder has meanwhile been put
    // at the trash's path; names still never collide. Outside a batch each move checks again
    // and refuses the link.
    void batchKeepsTheTrashItChecked()
    {
        TestDir home, d, elsewhere;
        d.add("a.tmp", "1");
        d.add("sub/a.tmp", "2");
        d.add("b.tmp", "3");
        d.add("c.tmp", "4");
        const QByteArray e = elsewhere.pathBytes();
        QVERIFY(makeDirs(e + "/files") && makeDirs(e + "/info"));
        const auto elsewhereBefore = Snapshot(e);
        FreedesktopTrash trash(home.pathBytes(), {});
        const QByteArray t = home.pathBytes() + "/Trash", old = home.pathBytes() + "/Trash-old";
        {
            const TrashBatch batch(&trash);
            QVERIFY(trashIt(trash, d.filePathBytes("a.tmp")));
            QVERIFY(trashIt(trash, d.filePathBytes("sub/a.tmp")));
            QVERIFY(::rename(t.constData(), old.constData()) == 0);
            QVERIFY(::symlink(e.constData(), t.constData()) == 0);
            QVERIFY(trashIt(trash, d.filePathBytes("b.tmp")));
        }
        QCOMPARE(Snapshot(e), elsewhereBefore);
        QCOMPARE(readAll(old + "/files/a.tmp"), QByteArray("1"));
        QCOMPARE(readAll(old + "/files/a.tmp.2"), QByteArray("2"));
        QVERIFY(readAll(old + "/info/a.tmp.2.trashinfo").contains("\nPath=" + d.filePathBytes("sub/a.tmp") + "\n"));
        QCOMPARE(readAll(old + "/files/b.tmp"), QByteArray("3"));
        QVERIFY(exists(old + "/info/b.tmp.trashinfo"));

        QVERIFY(!trashIt(trash, d.filePathBytes("c.tmp")));
        QVERIFY(exists(d.filePathBytes("c.tmp")));
        QCOMPARE(Snapshot(e), elsewhereBefore);
    }

    // Paths go into Path= as percent-encoded bytes; the real tools show them and put them back.
    void realToolsReadOurNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("chinese") << QByteArray("季度報告.doc");
        QTest::newRow("invalid-utf8") << QByteArray("bad\xff\xfe.txt");
        QTest::newRow("percent") << QByteArray("100%.tmp");
        QTest::newRow("blanks-and-hash") << QByteArray("a b #1.tmp");
        QTest::newRow("newline") << QByteArray("line\nbreak.tmp");
        QTest::newRow("backslash-and-question") << QByteArray("what\\?.tmp");
    }
    void realToolsReadOurNames()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir data;
        TestDir d;
        const QByteArray dataHome = QFile::encodeName(data.path());
        const QByteArray path = d.filePathBytes(name);
        QVERIFY(d.add(name, "payload"));
        FreedesktopTrash trash(dataHome, {});
        QVERIFY(trashIt(trash, path));
        QCOMPARE(FreedesktopTrash::DecodePath(FreedesktopTrash::EncodePath(path)), path);

        // GLib lists the exact bytes.
        const QByteArray gio = runTool({"dbus-run-session", "--", "gio", "trash", "--list"}, dataHome);
        if (gio.isNull()) QSKIP("dbus-run-session and gio are not installed");
        QVERIFY2(gio.contains('\t' + gioShown(path) + '\n'), gio.constData());

        const QByteArray list = runTool({"trash-list"}, dataHome);
        if (list.isNull()) QSKIP("trash-cli is not installed");
        if (!validUtf8(name)) {
            // trash-cli decodes paths as UTF-8 text and shows U+FFFD for the odd bytes (its
            // own limit: it cannot even trash such a name itself); the rest must be right.
            QVERIFY2(list.contains(' ' + QString::fromUtf8(path).toUtf8() + '\n'), list.constData());
            return;
        }
        QVERIFY2(list.contains(' ' + path + '\n'), list.constData());
        runTool({"trash-restore", d.path()}, dataHome, "0\n", d.path());
        QCOMPARE(readAll(path), QByteArray("payload"));
        QCOMPARE(trash.count(), 0);
    }

    // What trash-put and gio put into the trash is counted and emptied; gio puts back an
    // ASCII name that we trashed.
    void itemsOfTheRealToolsAreCountedAndEmptied()
    {
        QTemporaryDir data;
        TestDir d;
        const QByteArray dataHome = QFile::encodeName(data.path());
        QVERIFY(d.add("by-trash-put 季.tmp", "1"));
        QVERIFY(d.add("by-gio 季.tmp", "2"));
        QVERIFY(d.add("folder by gio/inner.txt", "3"));
        QVERIFY(d.add("ours.tmp", "4"));
        if (runTool({"trash-put", d.filePath("by-trash-put 季.tmp")}, dataHome).isNull()) QSKIP("trash-cli is not installed");
        if (runTool({"gio", "trash", d.filePath("by-gio 季.tmp"), d.filePath("folder by gio")}, dataHome).isNull())
            QSKIP("gio is not installed");
        FreedesktopTrash trash(dataHome, {});
        QCOMPARE(trash.count(), 3);
        QVERIFY(trashIt(trash, d.filePathBytes("ours.tmp")));
        QCOMPARE(trash.count(), 4);
        runTool({"dbus-run-session", "--", "gio", "trash", "--restore", "trash:///ours.tmp"}, dataHome);
        QCOMPARE(readAll(d.filePathBytes("ours.tmp")), QByteArray("4"));
        QCOMPARE(trash.count(), 3);
        trash.emptyAll();
        QCOMPARE(trash.count(), 0);
        QCOMPARE(runTool({"trash-list"}, dataHome), QByteArray(""));
    }

    // Emptying keeps to the rules of every deletion: an item held open by a process, or a folder
    // holding another user's file, stays with its info file; the rest goes.
    void emptyingSparesWhatIsInUseOrNotTheUsers()
    {
        QTemporaryDir data;
        TestDir d;
        const QByteArray dataHome = QFile::encodeName(data.path());
        QVERIFY(d.add("held.tmp", "held"));
        QVERIFY(d.add("free.tmp", "free"));
        QVERIFY(d.add("mixed/theirs.tmp", "theirs"));
        const bool root = ::geteuid() == 0;
        FreedesktopTrash trash(dataHome, {});
        for (const char *f : {"held.tmp", "free.tmp", "mixed"}) QVERIFY(trashIt(trash, d.filePathBytes(f)));
        const QByteArray files = dataHome + "/Trash/files/", info = dataHome + "/Trash/info/";
        if (root) QCOMPARE(::lchown((files + "mixed/theirs.tmp").constData(), 65534, 65534), 0);
        QProcess holder;
        holder.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", QFile::decodeName(files + "held.tmp")});
        QVERIFY(holder.waitForStarted(5000) && holder.waitForReadyRead(5000));
        trash.emptyAll();
        holder.kill();
        holder.waitForFinished(5000);
        QCOMPARE(readAll(files + "held.tmp"), QByteArray("held"));
        QVERIFY(QFile::exists(QFile::decodeName(info + "held.tmp.trashinfo")));
        QVERIFY(!QFile::exists(QFile::decodeName(files + "free.tmp")));
        QCOMPARE(QFile::exists(QFile::decodeName(files + "mixed/theirs.tmp")), root);
        QCOMPARE(QFile::exists(QFile::decodeName(info + "mixed.trashinfo")), root);
        trash.emptyAll(); // closed now: it goes
        QVERIFY(!QFile::exists(QFile::decodeName(files + "held.tmp")));
    }

    // A volume prepared elsewhere whose trash, or a part of it, is a link or is not the
    // user's: emptying and counting touch nothing it points at.
    void hostileVolumeTrashTouchesNothingOutside_data()
    {
        QTest::addColumn<QByteArray>("shape");
        QTest::newRow("trash-folder-is-a-link") << QByteArray("trash-link");
        QTest::newRow("files-is-a-link-to-a-home") << QByteArray("files-link");
        QTest::newRow("info-is-a-link") << QByteArray("info-link");
        QTest::newRow("shared-trash-user-folder-is-a-link") << QByteArray("shared-link");
        QTest::newRow("files-owned-by-another-user") << QByteArray("files-theirs");
    }
    void hostileVolumeTrashTouchesNothingOutside()
    {
        QFETCH(QByteArray, shape);
        TestDir vol, victim, data;
        const QByteArray v = vol.pathBytes(), w = victim.pathBytes();
        const QByteArray uid = QByteArray::number(::getuid());
        // The victim: a home-like folder with files, and a trash-shaped folder of its own.
        QVERIFY(MakeCanary(w + "/home"));
        QVERIFY(writeFile(w + "/home/notes.trashinfo", "not a trash entry"));
        QVERIFY(makeDirs(w + "/home/locked", 0755));
        QVERIFY(::chmod((w + "/home/locked").constData(), 0555) == 0);
        QVERIFY(makeDirs(w + "/fake/files") && makeDirs(w + "/fake/info"));
        QVERIFY(writeFile(w + "/fake/files/precious.tmp", "mine"));
        QVERIFY(writeFile(w + "/fake/info/precious.tmp.trashinfo", "[Trash Info]\nPath=/x\n"));
        QVERIFY(writeFile(w + "/fake/info/precious.trashinfo", "[Trash Info]\nPath=/x\n"));

        const QByteArray t = v + "/.Trash-" + uid;
        if (shape == "trash-link") {
            QVERIFY(::symlink((w + "/fake").constData(), t.constData()) == 0);
        } else if (shape == "shared-link") {
            QVERIFY(makeDirs(v + "/.Trash") && ::chmod((v + "/.Trash").constData(), 01777) == 0);
            QVERIFY(::symlink((w + "/fake").constData(), (v + "/.Trash/" + uid).constData()) == 0);
        } else {
            QVERIFY(makeDirs(t));
            if (shape == "files-link") {
                QVERIFY(::symlink((w + "/home").constData(), (t + "/files").constData()) == 0);
                QVERIFY(makeDirs(t + "/info"));
                for (const char *n : {"precious.tmp", "sub", "locked", "notes"})
                    QVERIFY(writeFile(t + "/info/" + n + ".trashinfo", "[Trash Info]\nPath=/x\n"));
            } else if (shape == "info-link") {
                QVERIFY(makeDirs(t + "/files"));
                QVERIFY(writeFile(t + "/files/junk", "junk"));
                QVERIFY(::symlink((w + "/home").constData(), (t + "/info").constData()) == 0);
            } else if (shape == "files-theirs") {
                if (::geteuid() != 0) QSKIP("needs root to give a folder to another user");
                QVERIFY(makeDirs(t + "/files") && makeDirs(t + "/info"));
                QVERIFY(writeFile(t + "/files/theirs.txt", "theirs"));
                QVERIFY(writeFile(t + "/info/theirs.txt.trashinfo", "[Trash Info]\nPath=/x\n"));
                QVERIFY(::chown((t + "/files").constData(), 65534, 65534) == 0);
            }
        }
        const auto victimBefore = Snapshot(w);
        const auto volumeBefore = Snapshot(v);
        FreedesktopTrash trash(data.pathBytes(), [v] { return QList<QByteArray>{v}; });
        QCOMPARE(trash.count(), 0);
        trash.emptyAll();
        QCOMPARE(Snapshot(w), victimBefore);
        QCOMPARE(Snapshot(v), volumeBefore);
        ::chmod((w + "/home/locked").constData(), 0755);
    }

    // Info files named "...trashinfo" or ".trashinfo" would name the trash's own folders.
    void oddInfoNamesNeverNameTheTrashItself()
    {
        TestDir data;
        const QByteArray t = data.pathBytes() + "/Trash";
        QVERIFY(makeDirs(t + "/files") && makeDirs(t + "/info"));
        QVERIFY(writeFile(t + "/files/real.tmp", "r"));
        QVERIFY(writeFile(t + "/info/real.tmp.trashinfo", "[Trash Info]\nPath=/x/real.tmp\n"));
        QVERIFY(writeFile(data.pathBytes() + "/beside-the-trash", "stays"));
        for (const char *odd : {"...trashinfo", ".trashinfo", "..trashinfo"})
            QVERIFY(writeFile(t + "/info/" + odd, "[Trash Info]\nPath=/x\n"));
        FreedesktopTrash trash(data.pathBytes(), {});
        trash.emptyAll();
        QVERIFY(exists(t + "/files") && exists(t + "/info"));
        QVERIFY(!exists(t + "/files/real.tmp"));
        QCOMPARE(readAll(data.pathBytes() + "/beside-the-trash"), QByteArray("stays"));
        QCOMPARE(trash.count(), 0);
    }

    // Links inside trashed items go with them; what they point at stays byte and mode identical.
    void linksInTheTrashAreRemovedNotFollowed()
    {
        TestDir data, outside;
        const QByteArray t = data.pathBytes() + "/Trash", c = outside.pathBytes() + "/canary";
        QVERIFY(MakeCanary(c));
        QVERIFY(makeDirs(c + "/locked", 0755) && ::chmod((c + "/locked").constData(), 0555) == 0);
        QVERIFY(makeDirs(t + "/files/folder") && makeDirs(t + "/info"));
        QVERIFY(::symlink(c.constData(), (t + "/files/link-to-folder").constData()) == 0);
        QVERIFY(::symlink((c + "/precious.tmp").constData(), (t + "/files/folder/link-to-file").constData()) == 0);
        QVERIFY(::symlink((c + "/locked").constData(), (t + "/files/folder/link-to-locked").constData()) == 0);
        QVERIFY(::chmod((t + "/files/folder").constData(), 0500) == 0); // emptying must open it up
        for (const char *n : {"link-to-folder", "folder"})
            QVERIFY(writeFile(t + "/info/" + n + ".trashinfo", "[Trash Info]\nPath=/x\n"));
        const auto before = Snapshot(outside.pathBytes());
        FreedesktopTrash trash(data.pathBytes(), {});
        QCOMPARE(trash.count(), 2);
        trash.emptyAll();
        QCOMPARE(trash.count(), 0);
        QCOMPARE(Snapshot(outside.pathBytes()), before);
        ::chmod((c + "/locked").constData(), 0755);
    }

    // A mount inside a trashed folder, or a trashed item that is itself a mount point, is
    // neither entered, changed nor removed.
    void mountsInTheTrashAreNotCrossed_data()
    {
        QTest::addColumn<bool>("itemIsTheMount");
        QTest::newRow("mount-below-a-trashed-folder") << false;
        QTest::newRow("trashed-item-is-a-mount-point") << true;
    }
    void mountsInTheTrashAreNotCrossed()
    {
        QFETCH(bool, itemIsTheMount);
        if (::geteuid() != 0) QSKIP("needs root to mount");
        TestDir data, outside;
        const QByteArray t = data.pathBytes() + "/Trash", c = outside.pathBytes() + "/canary";
        QVERIFY(MakeCanary(c));
        QVERIFY(makeDirs(c + "/locked", 0755) && ::chmod((c + "/locked").constData(), 0555) == 0);
        const QByteArray at = itemIsTheMount ? t + "/files/junk" : t + "/files/junk/deep/mnt";
        QVERIFY(makeDirs(at) && makeDirs(t + "/info"));
        QVERIFY(writeFile(t + "/files/junk/../other.tmp", "o"));
        QVERIFY(writeFile(t + "/info/junk.trashinfo", "[Trash Info]\nPath=/x/junk\n"));
        QVERIFY(writeFile(t + "/info/other.tmp.trashinfo", "[Trash Info]\nPath=/x/other.tmp\n"));
        ScopedMount m = ScopedMount::bind(c, at);
        if (!m.ok()) QSKIP("cannot mount here");
        const auto before = Snapshot(c);
        FreedesktopTrash trash(data.pathBytes(), {});
        trash.emptyAll();
        QCOMPARE(Snapshot(c), before);
        QVERIFY(isMount(at));
        QVERIFY(exists(t + "/info/junk.trashinfo")); // it resisted: still listed
        QVERIFY(!exists(t + "/files/other.tmp"));
        ::chmod((c + "/locked").constData(), 0755);
    }

    // Copying into the home trash happens only when the original can then be deleted: a
    // failed deletion must not leave one more copy behind at every try.
    void copyIntoTheHomeTrashNeverOutlivesAFailedDeletion()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a tmpfs");
        TestDir home, volDir;
        const QByteArray v = volDir.pathBytes() + "/vol";
        QVERIFY(makeDirs(v));
        ScopedMount m = ScopedMount::tmpfs(v);
        if (!m.ok()) QSKIP("cannot mount here");
        QVERIFY(writeFile(v + "/file.tmp", "f") && makeDirs(v + "/folder") && writeFile(v + "/folder/in.txt", "i"));
        QVERIFY(::mount("tmpfs", v.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0);
        FreedesktopTrash trash(home.pathBytes(), [v] { return QList<QByteArray>{v}; });
        FileOpEnv env;
        env.trash = &trash;
        for (const char *n : {"/file.tmp", "/folder"}) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                errno = 0;
                QVERIFY(!ShellFileOperation(FO_DELETE, v + n, {}, kDeleteToTrash, env));
                QCOMPARE(errno, EROFS);
            }
        }
        QCOMPARE(trash.count(), 0);
        QVERIFY(exists(v + "/file.tmp") && exists(v + "/folder/in.txt"));
        QVERIFY(::mount("tmpfs", v.constData(), "tmpfs", MS_REMOUNT, "size=4m") == 0);
    }

    // The same as an ordinary user: their own folder on a shared tmpfs holding a folder of
    // another user cannot all go, so nothing is copied.
    void copyOfAFolderHoldingAnotherUsersFolderIsNotMade()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount and to run a step as nobody");
        TestDir volDir, home;
        const QByteArray v = volDir.pathBytes() + "/vol";
        QVERIFY(makeDirs(v) && ::chmod(volDir.pathBytes().constData(), 0755) == 0);
        ScopedMount m = ScopedMount::tmpfs(v);
        if (!m.ok()) QSKIP("cannot mount here");
        QVERIFY(::chmod(v.constData(), 01777) == 0);
        QVERIFY(makeDirs(v + "/mine/theirs", 0755) && writeFile(v + "/mine/theirs/root.txt", "r"));
        QVERIFY(writeFile(v + "/mine/own.txt", "o"));
        QVERIFY(::chown((v + "/mine").constData(), 65534, 65534) == 0);
        QVERIFY(::chown((v + "/mine/own.txt").constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(home.pathBytes().constData(), 0755) == 0);
        const QByteArray data = home.pathBytes() + "/data";
        QVERIFY(makeDirs(data) && ::chown(data.constData(), 65534, 65534) == 0);
        const QByteArray answer = runAsNobody({"trash", QFile::decodeName(data), QFile::decodeName(v + "/mine")});
        if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
        QCOMPARE(answer, QByteArray("kept"));
        QCOMPARE(runAsNobody({"trash", QFile::decodeName(data), QFile::decodeName(v + "/mine")}), QByteArray("kept"));
        QVERIFY(exists(v + "/mine/own.txt") && exists(v + "/mine/theirs/root.txt"));
        QVERIFY(!exists(data + "/Trash/files/mine"));
        QVERIFY(!exists(data + "/Trash/files/mine.2"));
    }

    // When deleting the original fails past the checks (an immutable file), a folder that
    // went in part keeps its whole copy in the trash and says where; one that did not go at
    // all leaves no copy.
    void originalThatGoesOnlyInPartIsReported()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a volume and mark a file immutable");
        TestDir volDir, home;
        const QByteArray v = volDir.pathBytes() + "/vol";
        QVERIFY(makeDirs(v));
        LoopExt4 ext4(v);
        if (!ext4.ok()) QSKIP("cannot make and mount an ext4 volume here");
        QVERIFY(makeDirs(v + "/junk/stuck") && writeFile(v + "/junk/a.txt", "a") && writeFile(v + "/junk/stuck/imm", "i"));
        QVERIFY(makeDirs(v + "/solo") && writeFile(v + "/solo/imm", "s"));
        if (!setImmutable(v + "/junk/stuck/imm", true) || !setImmutable(v + "/solo/imm", true))
            QSKIP("cannot mark a file immutable here");
        FreedesktopTrash trash(home.pathBytes(), {}); // the volume is not listed: copy home
        FileOpEnv env;
        env.trash = &trash;
        std::vector<PartlyTrashed> partly;
        env.partlyTrashed = &partly;

        const bool soloGone = ShellFileOperation(FO_DELETE, v + "/solo", {}, kDeleteToTrash, env);
        const int soloErr = errno;
        const bool junkGone = ShellFileOperation(FO_DELETE, v + "/junk", {}, kDeleteToTrash, env);
        const qint64 count = trash.count();
        const bool aLeft = exists(v + "/junk/a.txt"), immLeft = exists(v + "/junk/stuck/imm");
        setImmutable(v + "/junk/stuck/imm", false);
        setImmutable(v + "/solo/imm", false);

        QVERIFY(!soloGone);
        QCOMPARE(soloErr, EPERM);
        QVERIFY(!junkGone);
        QCOMPARE(count, 1);
        QVERIFY(!aLeft && immLeft);
        QCOMPARE(int(partly.size()), 1);
        QCOMPARE(partly[0].original, v + "/junk");
        QCOMPARE(partly[0].copy, home.pathBytes() + "/Trash/files/junk");
        QCOMPARE(readAll(partly[0].copy + "/a.txt"), QByteArray("a"));
        QCOMPARE(readAll(partly[0].copy + "/stuck/imm"), QByteArray("i"));
        QVERIFY(exists(v + "/solo/imm"));
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
