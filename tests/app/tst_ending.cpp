// SPDX-License-Identifier: GPL-3.0-or-later
// The program ended from outside, as a real process: a signal closes the window as its close
// box does, and KVConfig.ini is written, once, where the program keeps it.
#include "support/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <optional>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// How often the program replaced (or wrote) KVConfig.ini in the watched folder.
int configWrites(int inotifyFd)
{
    int writes = 0;
    alignas(inotify_event) char buf[16384];
    ssize_t n;
    while ((n = ::read(inotifyFd, buf, sizeof buf)) > 0) {
        for (char *p = buf; p < buf + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            if (e->len > 0 && qstrcmp(e->name, "KVConfig.ini") == 0) ++writes;
            p += sizeof(inotify_event) + e->len;
        }
    }
    return writes;
}

// The environment of a window run in the folders below `d` (home, config, data, cache,
// state, runtime, tmp), without a display.
QProcessEnvironment windowEnvironment(const QDir &d)
{
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", d.filePath("home"));
    env.insert("XDG_CONFIG_HOME", d.filePath("config"));
    env.insert("XDG_DATA_HOME", d.filePath("data"));
    env.insert("XDG_CACHE_HOME", d.filePath("cache"));
    env.insert("XDG_STATE_HOME", d.filePath("state"));
    env.insert("XDG_RUNTIME_DIR", d.filePath("runtime"));
    env.insert("TMPDIR", d.filePath("tmp"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    return env;
}

// Makes the folders of windowEnvironment below `d` and a copy of the program and its window
// module in `d`/prog (so that KVConfig.ini lives beside it); false when any step fails.
bool makeProgramFolders(const QDir &d)
{
    for (const char *sub : {"prog", "home", "config/Ruzadi", "data", "cache", "state", "runtime", "tmp"})
        if (!d.mkpath(sub)) return false;
    const QString program = d.filePath("prog/ruzadi");
    return QFile::setPermissions(d.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
           && QFile::copy(QStringLiteral(RUZADI_PROGRAM), program)
           && QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
           && QFile::copy(QStringLiteral(RUZADI_WINDOW_MODULE), d.filePath("prog/ruzadi-window.so"));
}

} // namespace

class TestEnding : public QObject {
    Q_OBJECT
private slots:
    void signalClosesTheWindowAndSavesOnce_data()
    {
        QTest::addColumn<int>("signo");
        QTest::addColumn<int>("times");
        QTest::newRow("SIGTERM-logout") << int(SIGTERM) << 1;
        QTest::newRow("SIGINT-ctrl-c") << int(SIGINT) << 1;
        QTest::newRow("SIGHUP-terminal-gone") << int(SIGHUP) << 1;
        QTest::newRow("SIGTERM-twice-in-a-row") << int(SIGTERM) << 2;
    }
    void signalClosesTheWindowAndSavesOnce()
    {
        QFETCH(int, signo);
        QFETCH(int, times);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir d(root.path());
        QVERIFY(makeProgramFolders(d));
        const QString program = d.filePath("prog/ruzadi");
        // Settings the window changes as it reads them: 0.6 is read as 1, "false" as False.
        const QString ini = d.filePath("prog/KVConfig.ini");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Settings]\nScanOption=0.6\nTempOnly=1\n[FileType]\n*.tmp=false\n");
        }
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(d.filePath("prog")).constData(),
                                    IN_MOVED_TO | IN_CLOSE_WRITE) >= 0);

        QProcess p;
        p.setProcessEnvironment(windowEnvironment(d));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {});
        QVERIFY(p.waitForStarted(10000));
        // The single-instance lock is taken as the window loads, after the signals are caught.
        const QString lock = d.filePath(QStringLiteral("runtime/Ruzadi-%1.lock").arg(::getuid()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 30000);
        QCOMPARE(configWrites(watch), 0);

        for (int i = 0; i < times; ++i) QCOMPARE(::kill(pid_t(p.processId()), signo), 0);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QVERIFY2(saved.contains("[Settings]\nScanOption=1\nTempOnly=1\nRecycleBin=0\n"), saved.constData());
        QVERIFY(saved.contains("[FileType]\n*.TMP=False\n"));
        QVERIFY(saved.contains("[LocalDriver]"));
        QVERIFY(saved.contains("[Color]"));
        QCOMPARE(configWrites(watch), 1);
        ::close(watch);
    }

    // Root running a copy from a folder it owns but cannot write (a read-only mount, an
    // immutable folder) keeps its settings in $XDG_CONFIG_HOME/Ruzadi/KVConfig.ini: read at
    // start (the trash box is ticked from it) and written there on close.
    void unwritableProgramFolderKeepsTheConfigHome_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("read-only-bind-mount") << "read-only-mount";
        QTest::newRow("immutable-folder") << "immutable";
    }
    void unwritableProgramFolderKeepsTheConfigHome()
    {
        QFETCH(QString, lock);
        if (::geteuid() != 0) QSKIP("needs root, who owns the folder and writes anywhere else");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir d(root.path());
        QVERIFY(makeProgramFolders(d));
        const QString program = d.filePath("prog/ruzadi");
        const QString ini = d.filePath("config/Ruzadi/KVConfig.ini");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Settings]\nRecycleBin=1\n");
        }
        std::optional<ruzadi::test::ScopedMount> readOnly;
        bool immutable = false;
        const auto unlock = qScopeGuard([&] {
            if (immutable) QProcess::execute("chattr", {"-i", d.filePath("prog")});
        });
        if (lock == "read-only-mount") {
            readOnly.emplace(ruzadi::test::ScopedMount::readOnly(QFile::encodeName(d.filePath("prog"))));
            if (!readOnly->ok()) QSKIP("cannot mount here");
        } else {
            immutable = QProcess::execute("chattr", {"+i", d.filePath("prog")}) == 0;
            if (!immutable) QSKIP("this file system has no immutable folders");
        }

        QProcess p;
        p.setProcessEnvironment(windowEnvironment(d));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {});
        QVERIFY(p.waitForStarted(10000));
        const QString lockFile = d.filePath(QStringLiteral("runtime/Ruzadi-%1.lock").arg(::getuid()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile), 30000);
        QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        // Read (the box stayed ticked, not the default) and written (the window's sections).
        QVERIFY2(saved.contains("RecycleBin=1\n"), saved.constData());
        QVERIFY2(saved.contains("[LocalDriver]") && saved.contains("[Color]"), saved.constData());
        QVERIFY(!QFile::exists(d.filePath("prog/KVConfig.ini")));
    }
};

QTEST_GUILESS_MAIN(TestEnding)
#include "tst_ending.moc"
