// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DirList.h"
#include "support/AsNobody.h"
#include "support/TestDir.h"

#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

// Checks ListDirectory, StatPath and JoinPath, the first two against real files, folders, links
// and a fifo. Each test that touches the disk builds its own TestDir, so the tests share no state.
// Failed listings are judged by the return value and by the errno handed back through the last
// argument.
class TestDirList : public QObject {
    Q_OBJECT
private slots:
    void listsEveryKindWithoutFollowingLinks()
    {
        TestDir d;
        QVERIFY(d.add("file.txt", "12345"));
        QVERIFY(d.add("sub/"));
        // The bytes FF and FE never occur in valid UTF-8, so this name can be found again below
        // only if it is carried as raw bytes, without a trip through QString.
        QVERIFY(d.add("bad\xFF\xFEname.tmp", "x"));
        QVERIFY(d.symlink("sub", "link-to-dir"));
        QVERIFY(d.symlink("/nonexistent", "dangling"));
        QVERIFY(::mkfifo(d.filePathBytes("fifo").constData(), 0644) == 0);

        std::vector<DirEntry> entries;
        QVERIFY(ListDirectory(d.pathBytes(), entries));
        // Two files, one folder, two links and the fifo make six, so "." and ".." must not be
        // among the entries.
        QCOMPARE(entries.size(), size_t(6));
        std::map<QByteArray, DirEntry> byName;
        for (const auto &e : entries) byName[e.name] = e;
        QCOMPARE(byName.at("file.txt").kind, EntryKind::File);
        QCOMPARE(byName.at("file.txt").size, quint64(5));
        QVERIFY(byName.at("file.txt").inode != 0);
        QCOMPARE(byName.at("sub").kind, EntryKind::Directory);
        QCOMPARE(byName.at("link-to-dir").kind, EntryKind::Link);
        QCOMPARE(byName.at("dangling").kind, EntryKind::Link);
        QCOMPARE(byName.at("fifo").kind, EntryKind::Other);
        QCOMPARE(byName.at("bad\xFF\xFEname.tmp").kind, EntryKind::File);

        // The quick mode agrees on the kinds.
        std::vector<DirEntry> quick;
        QVERIFY(ListDirectory(d.pathBytes(), quick, StatMode::KindOnly));
        QCOMPARE(quick.size(), entries.size());
        for (const auto &e : quick) QCOMPARE(e.kind, byName.at(e.name).kind);
    }

    void missingOrNotAFolder()
    {
        TestDir d;
        QVERIFY(d.add("plain", "x"));
        // The vector starts with one stale entry, so the emptiness check below proves that a
        // failed listing clears it.
        std::vector<DirEntry> entries{DirEntry{}};
        int err = 0;
        QVERIFY(!ListDirectory(d.filePathBytes("missing"), entries, StatMode::Full, &err));
        QCOMPARE(err, ENOENT);
        QVERIFY(entries.empty());
        QVERIFY(!ListDirectory(d.filePathBytes("plain"), entries, StatMode::Full, &err));
        QCOMPARE(err, ENOTDIR);
        QVERIFY(!ListDirectory(QByteArray(), entries));
    }

    void unreadableFolderFails()
    {
        TestDir d;
        if (::geteuid() == 0) {
            // Root reads every folder: the unprivileged user meets the refusal.
            ::chmod(d.pathBytes().constData(), 0755);
            QVERIFY(d.add("locked/inner.tmp"));
            ::chmod(d.filePathBytes("locked").constData(), 0700);
            const QByteArray answer = runAsNobody({"list", d.filePath("locked")});
            if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
            QCOMPARE(answer, QByteArray("errno ") + QByteArray::number(EACCES));
            // The same user can list the parent, opened to 0755 above, so the EACCES comes from
            // the 0700 on "locked" and not from the path leading to it.
            QCOMPARE(runAsNobody({"list", d.path()}), QByteArray("ok"));
            return;
        }
        QVERIFY(d.add("locked/inner.tmp"));
        ::chmod(d.filePathBytes("locked").constData(), 0);
        std::vector<DirEntry> entries;
        int err = 0;
        // Mode 0 shuts out even the owner when not root, which is why this branch needs no second
        // user.
        QVERIFY(!ListDirectory(d.filePathBytes("locked"), entries, StatMode::Full, &err));
        QCOMPARE(err, EACCES);
        ::chmod(d.filePathBytes("locked").constData(), 0755);
    }

    void statPathDoesNotFollowLinks()
    {
        TestDir d;
        QVERIFY(d.add("dir/"));
        QVERIFY(d.symlink("dir", "l"));
        DirEntry e;
        QVERIFY(StatPath(d.filePathBytes("l"), e));
        QCOMPARE(e.kind, EntryKind::Link);
        // The name is the last component of the path given, not the link's target "dir".
        QCOMPARE(e.name, QByteArray("l"));
        QVERIFY(!StatPath(d.filePathBytes("nothing"), e));
    }

    void joinPath()
    {
        // A slash is added only when the folder does not already end in one, so "/" gives "/b" and
        // not "//b".
        QCOMPARE(JoinPath("/a", "b"), QByteArray("/a/b"));
        QCOMPARE(JoinPath("/a/", "b"), QByteArray("/a/b"));
        QCOMPARE(JoinPath("/", "b"), QByteArray("/b"));
    }
};

QTEST_GUILESS_MAIN(TestDirList)
#include "tst_dirlist.moc"
