// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"
#include "support/AsNobody.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
// Feeds ProfileFile INI-style text, in memory or from real files, and compares the values, the
// serialised bytes and the files left on disk exactly. In-memory tests start from fromText;
// on-disk tests mostly prepare a file with writeAll, load it by path, change it, save, and look at
// the result with readAll, which gives an empty array both for an empty file and for one it cannot
// open. Tests that depend on permissions split by effective user, since root passes over mode
// bits: there the step runs through runAsNobody and its printed answer is compared. No state is
// shared between tests.
QByteArray readAll(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Truncating first leaves no tail of a longer old text, and a short write counts as failure.
bool writeAll(const QString &p, const QByteArray &b)
{
    QFile f(p);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}
ProfileFile fromText(const QByteArray &b)
{
    ProfileFile p;
    p.setContent(b);
    return p;
}
} // namespace

// Qt Test runs the private slots as tests. A slot with the _data suffix fills a table, and its
// namesake runs once per row, taking the columns with QFETCH.
class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    // Each row is one rule of lookup: the text, the section and key asked for, and what must come
    // back.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<missing>" for nullopt
        const QString missing = QStringLiteral("<missing>");
        QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
        QTest::newRow("section-and-key-case-insensitive") << QByteArray("[FileType]\n*.tmp=False\n") << "FILETYPE" << "*.TMP" << "False";
        // Blanks go both outside and inside the brackets and around key and value, but the one
        // within "v w" stays.
        QTest::newRow("blanks-trimmed") << QByteArray("  [ A ]  \n  k  =  v w  \n") << "A" << "k" << "v w";
        QTest::newRow("tabs-trimmed") << QByteArray("[A]\n\tk\t=\tv\t\n") << "A" << "k" << "v";
        QTest::newRow("quotes-removed") << QByteArray("[A]\nk=\"quoted\"\n") << "A" << "k" << "quoted";
        QTest::newRow("single-quotes-removed") << QByteArray("[A]\nk='q'\n") << "A" << "k" << "q";
        // Quotes are removed as a matching pair; a lone one is part of the value.
        QTest::newRow("unbalanced-quote-kept") << QByteArray("[A]\nk=\"half\n") << "A" << "k" << "\"half";
        QTest::newRow("first-of-duplicate-keys") << QByteArray("[A]\nk=1\nK=2\n") << "A" << "k" << "1";
        QTest::newRow("first-of-duplicate-sections") << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A" << "k" << "1";
        // A lookup stops at the first section of that name. The second [A] does hold k, yet it is
        // not searched, so the answer is missing rather than 2.
        QTest::newRow("key-only-in-second-duplicate-section-is-missing") << QByteArray("[A]\nx=1\n[A]\nk=2\n") << "A" << "k" << missing;
        QTest::newRow("crlf") << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "v";
        // The three mark bytes stand before the bracket, so unless they are skipped the header
        // would not be recognised and k would have no section.
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
        // The line splits at its first equals sign; later ones belong to the value.
        QTest::newRow("value-with-equals") << QByteArray("[A]\nk=a=b\n") << "A" << "k" << "a=b";
        // A key with nothing after the equals sign exists and yields an empty string, which
        // differs from a missing key.
        QTest::newRow("empty-value") << QByteArray("[A]\nk=\n") << "A" << "k" << "";
        QTest::newRow("missing-key") << QByteArray("[A]\nk=v\n") << "A" << "z" << missing;
        QTest::newRow("missing-section") << QByteArray("[A]\nk=v\n") << "B" << "k" << missing;
        QTest::newRow("key-before-any-section") << QByteArray("k=v\n[A]\n") << "A" << "k" << missing;
        // The lookup asks for ";k", the name the line would have if the semicolon were taken as
        // part of a key.
        QTest::newRow("comment-line-not-a-key") << QByteArray("[A]\n;k=v\n") << "A" << ";k" << missing;
        QTest::newRow("non-ascii") << QByteArray("[Folders]\n/home/使用者/暫存=True\n") << "folders" << "/home/使用者/暫存" << "True";
        QTest::newRow("unterminated-header-is-not-a-section") << QByteArray("[A\nk=v\n") << "A" << "k" << missing;
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto v = fromText(content).value(section, key);
        // Folding nullopt into a marker text keeps an absent key distinct from an empty value in
        // the comparison.
        QCOMPARE(v.has_value() ? *v : QStringLiteral("<missing>"), expected);
    }

    // The size argument counts the closing NUL, so a buffer of 10 leaves 9 characters. Without the
    // argument 1023 of the 5000 remain, as with a buffer of 1024.
    void valueIsCutToTheBuffer()
    {
        const QByteArray longValue(5000, 'x');
        const ProfileFile p = fromText("[A]\nk=" + longValue + "\n");
        QCOMPARE(p.value("A", "k")->size(), 1023);
        QCOMPARE(p.value("A", "k", 10)->size(), 9);
    }

    void writingKeepsOrderAndUnknownLines()
    {
        ProfileFile p = fromText("; comment\n[A]\nkeep me\nk1=1\n\n[B]\nb=2\n");
        p.writeString("a", "K2", "two");   // new key: end of its section, before the blank line
        p.writeString("A", "k1", "one");   // existing key: replaced in place, its name kept
        p.writeString("C", "c", "3");      // new section at the end of the file
        // Section "a" matched [A], the line "keep me" without an equals sign survived, and [C]
        // follows directly without a blank line of its own.
        QCOMPARE(p.content(), QByteArray("; comment\n[A]\nkeep me\nk1=one\nK2=two\n\n[B]\nb=2\n[C]\nc=3\n"));
        QVERIFY(p.isModified());
    }

    // A line break inside a key or value would let a caller add lines or whole sections to the
    // file. Each break character becomes one blank, so "\r\n" leaves two before "[B]" and the lone
    // "\n" leaves one before "y=1".
    void writeNeverMakesTwoLines()
    {
        ProfileFile p;
        p.writeString("A", "k\nx", "v\r\n[B]\ny=1");
        QCOMPARE(p.content(), QByteArray("[A]\nk x=v  [B] y=1\n"));
        QVERIFY(!p.hasSection("B"));
    }

    // An added line takes the line ending the file already uses, so a save does not leave mixed
    // endings.
    void crlfFileStaysCrlf()
    {
        ProfileFile p = fromText("[A]\r\nk=v\r\n");
        p.writeString("A", "n", "w");
        QCOMPARE(p.content(), QByteArray("[A]\r\nk=v\r\nn=w\r\n"));
    }

    void deleteSection()
    {
        ProfileFile p = fromText("[A]\na=1\n[b]\nb=2\nc=3\n[C]\nc=4\n");
        // The name matches [b] regardless of case, and its header goes together with the lines up
        // to the next header. The key c in [C] stays although a key of the same name was deleted.
        p.deleteSection("B");
        QCOMPARE(p.content(), QByteArray("[A]\na=1\n[C]\nc=4\n"));
        // Deleting a section that does not exist leaves the text unchanged.
        p.deleteSection("missing");
        QCOMPARE(p.content(), QByteArray("[A]\na=1\n[C]\nc=4\n"));
    }

    // Entries come in file order, each followed by a NUL. The comment and the blank line are left
    // out of both buffers, while the loose line without an equals sign appears in the section
    // buffer but not among the key names.
    void sectionAndKeyNameBuffers()
    {
        const ProfileFile p = fromText("[U]\nFile1=b\n; note\nFile0=a\n\nloose line\n");
        // The NUL is joined on as a character because a C string literal would end at it when
        // converted to QString.
        const QChar nul(0);
        QCOMPARE(p.keyNamesBuffer("u"), QString("File1") + nul + "File0" + nul);
        QCOMPARE(p.sectionBuffer("U"), QString("File1=b") + nul + "File0=a" + nul + "loose line" + nul);
        QVERIFY(p.sectionBuffer("none").isEmpty());
    }

    void buffersAreCutLikeWindows()
    {
        // "abc\0def\0" needs 9 characters with the final NUL; a buffer of 6 keeps 4 of them.
        const ProfileFile p = fromText("[S]\nabc=1\ndef=2\n");
        const QChar nul(0);
        QCOMPARE(p.keyNamesBuffer("S", 9), QString("abc") + nul + "def" + nul);
        QCOMPARE(p.keyNamesBuffer("S", 6), QString("abc") + nul);
        // A cut list gives up two places for closing NULs, so a buffer of 7 keeps 7 - 2 = 5
        // characters, even when that splits a name: "abc", its NUL and "d".
        QCOMPARE(p.keyNamesBuffer("S", 7), QString("abc") + nul + "d");
    }

    void badInputsReadWithoutCrash_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray junk;
        // 7919 leaves 239 modulo 256, an odd number, so each run of 256 steps yields all byte
        // values once, including NUL, line breaks, brackets and equals signs.
        for (int i = 0; i < 70000; ++i) junk += char((i * 7919) % 256);
        QTest::newRow("binary-junk") << junk;
        // The length is given because a conversion without it would stop at the first NUL. The 11
        // bytes are the ten written ones and the literal's own closing NUL.
        QTest::newRow("nul-bytes") << QByteArray("[A]\0\nk=\0v\n", 11);
        QTest::newRow("5000-char-line") << ("[A]\nk=" + QByteArray(5000, 'y') + "\n");
        // Eight bytes repeated 200000 times make 1.6 million bytes with as many sections of the
        // same name.
        QTest::newRow("huge-many-lines") << QByteArray("[A]\nk=v\n").repeated(200000);
        QTest::newRow("only-brackets") << QByteArray("[[[]]]]\n]\n[\n=\n==\n");
        QTest::newRow("lone-cr-line-ends") << QByteArray("[A]\rk=v\r");
    }
    void badInputsReadWithoutCrash()
    {
        QFETCH(QByteArray, content);
        ProfileFile p = fromText(content);
        (void)p.value("A", "k");
        (void)p.sectionBuffer("A");
        (void)p.keyNamesBuffer("A");
        // After the reads, whose results do not matter, a write must still be found again. With
        // many [A] sections this means the key has to land in the first, the one that lookups
        // search.
        p.writeString("A", "z", "1");
        QCOMPARE(*p.value("A", "z"), QStringLiteral("1"));
    }

    void missingFileReadsEmptyAndSaveCreatesIt()
    {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so save has to create it as well as the file.
        const QString path = dir.filePath("sub/KVConfig.ini");
        ProfileFile p(path);
        QVERIFY(!p.value("A", "k"));
        p.writeString("A", "k", "v");
        QVERIFY(p.save());
        QCOMPARE(readAll(path), QByteArray("[A]\nk=v\n"));
        // A second object has to load from disk, so this does not just see the first one's memory.
        ProfileFile again(path);
        QCOMPARE(*again.value("a", "K"), QStringLiteral("v"));
    }

    // What reading finds, and that a file which is there but could not be read is never
    // saved over: the user's settings are data, even when we cannot make sense of them.
    void readStateAndSaveOverIt_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file; "<folder>": a folder
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        using S = ProfileFile::ReadState;
        QTest::newRow("missing") << QByteArray("<none>") << 0644 << int(S::Missing);
        // An empty file counts as read, not as unintelligible, and so may be saved over.
        QTest::newRow("empty-file") << QByteArray() << 0644 << int(S::Read);
        QTest::newRow("only-comments-and-blanks") << QByteArray("; note\n# other\n\n") << 0644 << int(S::Read);
        QTest::newRow("bom-and-crlf") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << 0644 << int(S::Read);
        QTest::newRow("non-ascii-utf8") << QByteArray("[A]\nk=季度報告\n") << 0644 << int(S::Read);
        // Stray lines are tolerated once a section header is present; the shell script below has
        // none and is judged not to be text of this format.
        QTest::newRow("stray-lines-after-a-section") << QByteArray("[A]\nnot a key\n") << 0644 << int(S::Read);
        QTest::newRow("mode-000") << QByteArray("[A]\nk=old\n") << 0 << int(S::Unreadable);
        QTest::newRow("a-folder") << QByteArray("<folder>") << 0755 << int(S::Unreadable);
        // With the length given, the bytes after the NUL are included; otherwise the row would
        // hold just "[A]\nk=o", which is ordinary text.
        QTest::newRow("nul-byte") << QByteArray("[A]\nk=o\0ld\n", 11) << 0644 << int(S::NotText);
        QTest::newRow("invalid-utf8") << QByteArray("[A]\nk=\xff\xfe\n") << 0644 << int(S::NotText);
        QTest::newRow("escape-sequences") << QByteArray("[A]\nk=\x1b[0m\n") << 0644 << int(S::NotText);
        QTest::newRow("text-without-sections") << QByteArray("#!/bin/sh\nrm -rf ~/tmp\n") << 0644 << int(S::NotText);
        QTest::newRow("json") << QByteArray("{\"a\": 1}\n") << 0644 << int(S::NotText);
    }
    void readStateAndSaveOverIt()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(int, state);
        QTemporaryDir dir;
        const QString path = dir.filePath("KVConfig.ini");
        if (content == "<folder>") QVERIFY(QDir().mkdir(path));
        else if (content != "<none>") QVERIFY(writeAll(path, content));
        if (content != "<none>") QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        // In these two states save must refuse and the file must keep its bytes; a missing or
        // readable file must take the new value.
        const bool kept = state == int(ProfileFile::ReadState::Unreadable) || state == int(ProfileFile::ReadState::NotText);
        if (mode == 0 && ::geteuid() == 0) {
            // Root reads anything: the unprivileged user meets the file it cannot read.
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            const QByteArray answer = runAsNobody({"read", path});
            if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
            QCOMPARE(answer, QByteArray("unreadable kept"));
        } else {
            ProfileFile p(path);
            QCOMPARE(int(p.readState()), state);
            // An unreadable file or a folder still counts as existing, which tells it apart from a
            // missing one.
            QCOMPARE(p.existsOnDisk(), content != "<none>");
            p.writeString("A", "k", "new");
            QCOMPARE(p.save(), !kept);
        }
        // Mode 000 would stop an ordinary user from reading the file back below, so the owner's
        // rights return first.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (kept && content != "<folder>") QCOMPARE(readAll(path), content);
        if (!kept) QCOMPARE(*ProfileFile(path).value("A", "k"), QStringLiteral("new"));
    }

    // A name given as bytes is read as those bytes, whatever they decode to.
    void nativePathIsTakenExactly()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        // The name holds a byte that is not valid UTF-8, so the file is made with the system call
        // instead of through a QString path.
        const int fd = ::open((folder + "/cfg\xff.ini").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, "[A]\nk=exact\n", 12) == 12);
        ::close(fd);
        // A decoy under the name the odd byte turns into when decoded. Reading "lossy" would show
        // that the path had passed through Unicode text.
        QVERIFY(writeAll(dir.filePath(QStringLiteral("cfg\uFFFD.ini")), "[A]\nk=lossy\n"));
        ProfileFile p = ProfileFile::atNativePath(folder + "/cfg\xff.ini");
        QCOMPARE(int(p.readState()), int(ProfileFile::ReadState::Read));
        QCOMPARE(*p.value("A", "k"), QStringLiteral("exact"));
        QVERIFY(!p.save()); // read-only: its name has no text form to save under
    }

    void saveIntoUnwritableFolderKeepsOldFile()
    {
        if (::geteuid() == 0) {
            // Root writes everywhere: the unprivileged user meets a folder it cannot write.
            QTemporaryDir dir;
            // Others may list and enter the folder but not create files in it, so nobody can reach
            // the old file yet cannot put a new one beside it.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
            const QString path = dir.filePath("KVConfig.ini");
            QVERIFY(writeAll(path, "[A]\nk=old\n"));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
            const QByteArray answer = runAsNobody({"save", path});
            if (answer.isEmpty()) QSKIP("cannot run a step as nobody here");
            QCOMPARE(answer, QByteArray("failed"));
            QCOMPARE(readAll(path), QByteArray("[A]\nk=old\n"));
            return;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("KVConfig.ini");
        QVERIFY(writeAll(path, "[A]\nk=old\n"));
        // The folder loses write permission while the file keeps it. Overwriting in place would
        // still work, so the expected failure also rules out a save that falls back to that.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        ProfileFile p(path);
        p.writeString("A", "k", "new");
        QVERIFY(!p.save());
        // Write permission returns so that the temporary folder can delete its content.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readAll(path), QByteArray("[A]\nk=old\n"));
    }

    void saveOnFullDiskKeepsOldFile()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a small tmpfs");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (::mount("tmpfs", dir.path().toUtf8().constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a tmpfs here");
        const QString path = dir.filePath("KVConfig.ini");
        QVERIFY(writeAll(path, "[A]\nk=old\n"));
        // Fill the rest of the file system.
        QFile filler(dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // QFile buffers its writes, so a full disk may show up at the flush rather than at the
        // write; the loop ends at whichever fails first.
        while (filler.write(block) == block.size() && filler.flush()) {}
        filler.close();
        ProfileFile p(path);
        // 20000 characters need about five blocks of 4096 bytes, far more than the filler has
        // left.
        p.writeString("A", "big", QString(20000, u'x'));
        // The outcome and the file's bytes are taken before the unmount, because the file vanishes
        // with the mount, and compared after it, because a failed check leaves the test at once.
        const bool saved = p.save();
        const QByteArray after = readAll(path);
        ::umount2(dir.path().toUtf8().constData(), MNT_DETACH);
        QVERIFY(!saved);
        QCOMPARE(after, QByteArray("[A]\nk=old\n"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
