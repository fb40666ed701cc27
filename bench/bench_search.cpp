// Search speed against the floor of this machine, list insertion speed and memory per row.
//   bench_search gen DIR            make the deterministic tree (about 200,000 files in 20,000 folders)
//   bench_search run DIR [ROUNDS]   the window's search (results list filled) against the floor walker
//   bench_search engine DIR [ROUNDS] the search engine alone against the floor walker
//   bench_search rows [N]           time adding N rows to the results list, memory per row
//   bench_search limit DIR [LIMITWALK] [ROUNDS]
//                                   the search with the 25 built-in rows, and with the ten rows a
//                                   first start adds ticked too (reasons recorded), each against
//                                   the floor walker run as a process in the same round
//   bench_search window DRIVE [LIMITWALK] [ROUNDS]
//                                   the real window's drive search of the mounted DRIVE, from the
//                                   confirmation's OK to the end message, against the floor walker
// The floor walker is ../shared/bench/limitwalk.c beside the repository, built here with
// gcc -O2 -pthread (LIMITWALK names a built walker or another source instead). Every search
// figure is a ratio against it in the same round, printed with the load average of the moment.
#include "engine/Search.h"
#include "platform/PackageFiles.h"
#include "mainwindow/ResultsModel.h"
#include "mainwindow/WindowSearchHost.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Mounts.h"
#include "settings/Catalogues.h"

#include <QApplication>
#include "engine/FileOperation.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ruzadi;

namespace {

// Junk names that the built-in patterns take, in mixed case.
const char *kJunk[] = {"Report.TMP", "setup._mp", "doc.~1", "~WRL0001.tmp", "file.Do~", "setup.EX$",
                       "x.^01", "old.---", "notes.BAK", "conf.Old", "help.GID", "search.fnd",
                       "chklist.ms", "FILE0001.CHK", "0123.NCH", "setupLog.txt", "~lock.Doc"};
const char *kPlain[] = {"main.cpp", "README", "photo.jpg", "index.html", "data.json", "lib.so",
                        "notes.txt", "song.mp3", "Makefile", "script.py", "image.png", "a.out"};

int generate(const QByteArray &root)
{
    std::mt19937 rng(20261215);
    ::mkdir(root.constData(), 0755);
    std::vector<QByteArray> folders{root};
    // 20,000 folders: each new one below a random earlier one (depth grows slowly).
    for (int i = 1; i < 20000; ++i) {
        const QByteArray parent = folders[rng() % folders.size()];
        const QByteArray dir = parent + "/d" + QByteArray::number(i);
        if (::mkdir(dir.constData(), 0755) != 0) return 1;
        folders.push_back(dir);
    }
    int files = 0, junk = 0;
    for (const QByteArray &dir : folders) {
        for (int k = 0; k < 10; ++k) {
            const bool isJunk = rng() % 100 < 3;
            const QByteArray name = QByteArray::number(files) + "_"
                                    + (isJunk ? kJunk[rng() % std::size(kJunk)] : kPlain[rng() % std::size(kPlain)]);
            const int fd = ::open((dir + "/" + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return 1;
            ::close(fd);
            ++files;
            junk += isJunk;
        }
        if (rng() % 200 == 0) ::symlink("..", (dir + "/loop").constData()); // links that loop
    }
    std::printf("made %d files (%d junk) in %zu folders under %s\n", files, junk, folders.size(), root.constData());
    return 0;
}

// The engine alone: no window, no events.
struct NullHost : SearchHost {
    long found = 0;
    bool events = false;
    void AddFoundFile(const FoundFile &) override { ++found; }
    void SetStatusFolder(const QByteArray &) override {}
    void ProcessEvents() override
    {
        if (events) QCoreApplication::processEvents();
    }
    bool StopRequested() override { return false; }
    bool DeleteFile(const QByteArray &, const FileId &) override { return false; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The load average of the last 1, 5 and 15 minutes, as /proc/loadavg gives it.
QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? parts[0] + ' ' + parts[1] + ' ' + parts[2] : QByteArray("unknown");
}

void ratioLine(const char *what, const std::vector<double> &v)
{
    std::printf("%s: median %.2f (min %.2f, max %.2f), load average %s\n", what, median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), loadAverage().constData());
}

// The floor: limitwalk, run as a process on the tree. Built from its source when given a
// ".c" file (or nothing: the copy beside the repository).
class FloorWalker {
public:
    explicit FloorWalker(const QByteArray &given)
    {
        // By default the copy beside the repository: ../shared/bench/limitwalk.c from its root
        // (this file is bench/bench_search.cpp in it).
        const QByteArray here = QFileInfo(QStringLiteral(__FILE__)).absolutePath().toLocal8Bit();
        const QByteArray source = given.isEmpty() ? here + "/../../shared/bench/limitwalk.c" : given;
        if (!source.endsWith(".c")) {
            m_program = QString::fromLocal8Bit(source);
            return;
        }
        if (!m_dir.isValid()) return;
        const QString out = m_dir.filePath(QStringLiteral("limitwalk"));
        QProcess gcc;
        gcc.setProcessChannelMode(QProcess::ForwardedChannels);
        gcc.start(QStringLiteral("gcc"), {QStringLiteral("-O2"), QStringLiteral("-pthread"), QStringLiteral("-o"), out,
                                          QString::fromLocal8Bit(source)});
        if (gcc.waitForFinished(-1) && gcc.exitStatus() == QProcess::NormalExit && gcc.exitCode() == 0
            && QFileInfo(out).isExecutable())
            m_program = out;
        else
            std::fprintf(stderr, "cannot build the floor walker from %s\n", source.constData());
    }
    bool ok() const { return !m_program.isEmpty(); }
    QString program() const { return m_program; }
    // One walk of `root`; the seconds it took, or -1 when it failed.
    double time(const QByteArray &root, const QStringList &extra = {}) const
    {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(m_program, extra + QStringList{QString::fromLocal8Bit(root)});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
        return t.nsecsElapsed() / 1e9;
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

// Answers every message box with OK, and notes when the confirmation was answered and when
// the end message came.
struct AnsweringMessages : MessageService {
    QElapsedTimer clock;
    std::vector<qint64> shownAt; // nanoseconds on `clock`, one per box
    int show(QWidget *, const QString &, MsgIcon, MsgButtons, const QString &) override
    {
        shownAt.push_back(clock.nsecsElapsed());
        return IDOK;
    }
};

long rssKiB()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search gen DIR | run DIR [ROUNDS] | engine DIR [ROUNDS] | packages DIR [ROUNDS] | rows [N] | limit DIR [LIMITWALK] [ROUNDS] | window DRIVE [LIMITWALK] [ROUNDS] | delete DIR [N] [ROUNDS]\n");
        return 2;
    }
    const QByteArray cmd = argv[1];
    if (cmd == "gen" && argc >= 3) return generate(argv[2]);

    AppValues values;
    values.ConfigFile = "/nonexistent/KVConfig.ini";
    if (cmd == "window" && argc >= 3) {
        // The real window as a user drives it: the drive ticked alone, the 25 built-in types,
        // the search button, OK to the confirmation; timed from that OK to the end message.
        const QByteArray drive = argv[2];
        const bool walkerGiven = argc >= 4 && QByteArray(argv[3]).toInt() == 0;
        const FloorWalker floor(walkerGiven ? QByteArray(argv[3]) : QByteArray());
        if (!floor.ok()) return 1;
        const int rounds = argc >= 4 + int(walkerGiven) ? std::atoi(argv[3 + int(walkerGiven)]) : 9;
        AnsweringMessages messages;
        messages.clock.start();
        SystemMounts mounts;
        MainServices services;
        services.messages = &messages;
        services.mounts = &mounts;
        services.wait = [](double) {};
        frmMain w(values, services);
        if (!w.Load()) return 1;
        w.show();
        int ticked = 0;
        for (int i = 0; i < w.lstDriver->count(); ++i) {
            const bool mine = QFile::encodeName(w.DriveOfRow(i)) == drive;
            ticked += mine;
            w.lstDriver->item(i)->setCheckState(mine ? Qt::Checked : Qt::Unchecked);
        }
        if (ticked != 1) {
            std::fprintf(stderr, "%s is not among the window's drives\n", drive.constData());
            return 1;
        }
        for (int i = 0; i < w.lstFileTypes->count(); ++i)
            w.lstFileTypes->item(i)->setCheckState(i < w.BuiltInTypeCount ? Qt::Checked : Qt::Unchecked);
        auto search = [&] {
            messages.shownAt.clear();
            w.ToolbarButton[1]->trigger();
            // The confirmation, then the end message.
            return messages.shownAt.size() == 2 ? (messages.shownAt[1] - messages.shownAt[0]) / 1e9 : -1.0;
        };
        floor.time(drive);
        search();
        std::vector<double> base, ours, ratio;
        for (int r = 0; r < rounds; ++r) {
            base.push_back(floor.time(drive));
            ours.push_back(search());
            if (ours.back() < 0) {
                std::fprintf(stderr, "the search did not end with its message\n");
                return 1;
            }
            ratio.push_back(ours.back() / base.back());
        }
        std::printf("rows listed: %d; %d rounds\n", w.results()->size(), rounds);
        std::printf("limitwalk (process): median %.3f s; window search, OK to end message: median %.3f s\n", median(base),
                    median(ours));
        ratioLine("window search / limitwalk", ratio);
        return 0;
    }
    MainServices services;
    frmMain w(values, services);

    if (cmd == "run" && argc >= 3) {
        const QByteArray root = argv[2];
        const int rounds = argc >= 4 ? std::atoi(argv[3]) : 9;
        const FloorWalker floor({});
        if (!floor.ok()) return 1;
        QStringList patterns;
        for (const BuiltInType &b : BuiltInTypes()) patterns << QString::fromLatin1(b.pattern);
        std::vector<double> base, search, ratio;
        floor.time(root); // warm the cache
        long found = 0;
        for (int r = 0; r < rounds; ++r) {
            base.push_back(floor.time(root));
            QElapsedTimer t;
            w.ScanSetting();
            SearchContext ctx;
            ctx.Patterns = patterns;
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = root;
            const FilesInUse none;
            const FileOpEnv env{nullptr, &none};
            WindowSearchHost host(w, env);
            t.start();
            SearchFolderTree(ctx, host);
            host.finish();
            w.EnableAll(); // sorts the list once, as at the end of a run
            search.push_back(t.nsecsElapsed() / 1e9);
            found = w.results()->size();
            ratio.push_back(search.back() / base.back());
        }
        std::printf("tree: %ld rows listed, %d rounds\n", found, rounds);
        std::printf("limitwalk (process): median %.3f s; search, 25 patterns, list mode, results list: median %.3f s\n",
                    median(base), median(search));
        ratioLine("ratio search/limitwalk", ratio);
        return 0;
    }
    if (cmd == "engine" && argc >= 3) {
        const QByteArray root = argv[2];
        const int rounds = argc >= 4 ? std::atoi(argv[3]) : 9;
        const FloorWalker floor({});
        if (!floor.ok()) return 1;
        QStringList patterns;
        for (const BuiltInType &b : BuiltInTypes()) patterns << QString::fromLatin1(b.pattern);
        floor.time(root);
        for (int variant = 0; variant < 3; ++variant) {
            const bool events = variant == 1;
            std::vector<double> ratio;
            for (int r = 0; r < rounds; ++r) {
                const double b = floor.time(root);
                SearchContext ctx;
                ctx.Patterns = patterns;
                ctx.Folder = root;
                ctx.ReadAhead = variant != 2;
                NullHost host;
                host.events = events;
                QElapsedTimer t;
                t.start();
                SearchFolderTree(ctx, host);
                ratio.push_back(t.nsecsElapsed() / 1e9 / b);
            }
            ratioLine(variant == 0   ? "engine alone / limitwalk"
                      : variant == 1 ? "engine alone with event processing / limitwalk"
                                     : "engine alone, one thread reading and matching in turn / limitwalk",
                      ratio);
        }
        return 0;
    }
    if (cmd == "packages" && argc >= 3) {
        // What sparing the package manager's files costs a search: the database is read once
        // per run, and every matching file is looked up in it.
        QStringList patterns;
        for (const BuiltInType &b : BuiltInTypes()) patterns << QString::fromLatin1(b.pattern);
        const int rounds = argc >= 4 ? std::atoi(argv[3]) : 9;
        std::vector<double> ratio, load;
        size_t known = 0;
        auto search = [&](bool withPackages) {
            QElapsedTimer t;
            t.start();
            const PackageFiles packages = withPackages ? PackageFiles::load() : PackageFiles();
            if (withPackages) load.push_back(t.nsecsElapsed() / 1e9);
            known = packages.size();
            w.ScanSetting();
            SearchContext ctx;
            ctx.Patterns = patterns;
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = argv[2];
            ctx.Packages = withPackages ? &packages : nullptr;
            const FilesInUse none;
            const FileOpEnv env{nullptr, &none, ctx.Packages};
            WindowSearchHost host(w, env);
            SearchFolderTree(ctx, host);
            host.finish();
            w.EnableAll();
            return t.nsecsElapsed() / 1e9;
        };
        search(false); // warm the cache
        search(true);
        for (int r = 0; r < rounds; ++r) {
            const double without = search(false);
            const double with = search(true);
            ratio.push_back(with / without);
        }
        std::printf("package database: %zu paths, read in median %.3f s\n", known, median(load));
        std::printf("search with package files spared / without: median %.3f (min %.3f, max %.3f)\n", median(ratio),
                    *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
        return 0;
    }
    if (cmd == "limit" && argc >= 3) {
        // The window's whole search (list mode, results list, reasons) against the floor.
        const QByteArray root = argv[2];
        // limit DIR [LIMITWALK] [ROUNDS]: a number in third place is the rounds.
        const bool walkerGiven = argc >= 4 && QByteArray(argv[3]).toInt() == 0;
        const FloorWalker floor(walkerGiven ? QByteArray(argv[3]) : QByteArray());
        if (!floor.ok()) return 1;
        const int rounds = argc >= 4 + int(walkerGiven) ? std::atoi(argv[3 + int(walkerGiven)]) : 9;
        auto floorWalk = [&] { return floor.time(root); };
        long found = 0;
        auto search = [&](bool linuxRows) {
            w.ScanSetting();
            SearchContext ctx;
            for (const BuiltInType &b : BuiltInTypes()) {
                ctx.Patterns << QString::fromLatin1(b.pattern);
                ctx.PatternReasons.push_back(w.results()->reasons().add(ListReason::pattern(ctx.Patterns.last(), true)));
            }
            if (linuxRows)
                for (const BuiltInType &b : FirstStartUserTypes()) {
                    ctx.Patterns << QString::fromLatin1(b.pattern);
                    ctx.PatternReasons.push_back(w.results()->reasons().add(ListReason::pattern(ctx.Patterns.last(), false)));
                }
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = root;
            const FilesInUse none;
            const FileOpEnv env{nullptr, &none};
            WindowSearchHost host(w, env);
            QElapsedTimer t;
            t.start();
            SearchFolderTree(ctx, host);
            host.finish();
            w.EnableAll();
            found = w.results()->size();
            return t.nsecsElapsed() / 1e9;
        };
        floorWalk(); // warm the cache
        search(true);
        std::vector<double> base, plain, linux_, rPlain, rLinux, rCost;
        long foundPlain = 0;
        for (int r = 0; r < rounds; ++r) {
            base.push_back(floorWalk());
            plain.push_back(search(false));
            foundPlain = found;
            linux_.push_back(search(true));
            rPlain.push_back(plain.back() / base.back());
            rLinux.push_back(linux_.back() / base.back());
            rCost.push_back(linux_.back() / plain.back());
        }
        const auto line = ratioLine;
        std::printf("rows listed: %ld with the 25 built-in rows, %ld with the ten more; %d rounds\n", foundPlain, found,
                    rounds);
        std::printf("limitwalk (process): median %.3f s; search 25 rows %.3f s; 35 rows %.3f s\n", median(base),
                    median(plain), median(linux_));
        line("search, 25 built-in rows / limitwalk", rPlain);
        line("search, 25 + 10 first-start rows / limitwalk", rLinux);
        line("35 rows / 25 rows", rCost);
        return 0;
    }
    if (cmd == "rows") {
        const int n = argc >= 3 ? std::atoi(argv[2]) : 100000;
        const QByteArray folder = "/home/user/projects/some/folder/";
        std::vector<FoundFile> files;
        files.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            files.push_back(FoundFile{folder, "file" + QByteArray::number(i) + ".tmp", quint64(i) * 37, 1700000000 + i,
                                      {1, quint64(i)}, quint32(1 + i % 3)});
        w.ScanSetting();
        for (const char *p : {"*.TMP", "*~", ".*.swp"}) w.results()->reasons().add(ListReason::pattern(p, p[1] == '.'));
        const long before = rssKiB();
        QElapsedTimer t;
        t.start();
        for (const FoundFile &f : files) w.AddFoundFile(f);
        w.results()->flush();
        const double secs = t.nsecsElapsed() / 1e9;
        const long after = rssKiB();
        std::printf("added %d rows in %.3f s (%.0f rows/s)\n", n, secs, n / secs);
        std::printf("memory: %.0f bytes per row (resident growth); sizeof(ResultRow) = %zu bytes; load average %s\n",
                    (after - before) * 1024.0 / n, sizeof(ResultRow), loadAverage().constData());
        return 0;
    }
    if (cmd == "delete" && argc >= 3) {
        // Deleting listed files through the window (identity and in-use checks, package files,
        // the progress strip) against `find -delete` on an identical set, made anew each round.
        const QByteArray dir = argv[2];
        const int n = argc >= 4 ? std::atoi(argv[3]) : 20000;
        const int rounds = argc >= 5 ? std::atoi(argv[4]) : 5;
        const auto makeSet = [&](const QByteArray &root) {
            std::vector<FoundFile> files;
            for (int i = 0; i < n; ++i) {
                const QByteArray folder = root + "/d" + QByteArray::number(i / 100) + '/';
                if (i % 100 == 0) QDir().mkpath(QFile::decodeName(folder));
                const QByteArray name = "junk" + QByteArray::number(i) + ".tmp";
                const QByteArray path = folder + name;
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) ::close(fd);
                struct stat st;
                ::lstat(path.constData(), &st);
                files.push_back(FoundFile{folder, name, 0, st.st_mtim.tv_sec, {quint64(st.st_dev), quint64(st.st_ino)}, 0});
            }
            return files;
        };
        std::vector<double> ratio;
        double lastOurs = 0, lastFind = 0;
        for (int r = 0; r < rounds; ++r) {
            const QByteArray ours = dir + "/ours", theirs = dir + "/find";
            const std::vector<FoundFile> files = makeSet(ours);
            makeSet(theirs);
            w.ScanSetting();
            for (const FoundFile &f : files) w.AddFoundFile(f);
            w.results()->flush();
            w.DeleteFlags = kDeleteForGood;
            QElapsedTimer t;
            t.start();
            w.DeleteFiles();
            lastOurs = t.nsecsElapsed() / 1e9;
            t.restart();
            QProcess::execute(QStringLiteral("find"), {QFile::decodeName(theirs), QStringLiteral("-type"), QStringLiteral("f"),
                                                       QStringLiteral("-delete")});
            lastFind = t.nsecsElapsed() / 1e9;
            ratio.push_back(lastOurs / lastFind);
            QDir(QFile::decodeName(ours)).removeRecursively();
            QDir(QFile::decodeName(theirs)).removeRecursively();
        }
        std::printf("deleting %d listed files for good: last round %.3f s, find -delete %.3f s\n", n, lastOurs, lastFind);
        std::printf("ratio window deletion / find -delete: median %.2f (min %.2f, max %.2f)\n", median(ratio),
                    *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
