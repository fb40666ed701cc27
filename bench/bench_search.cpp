// SPDX-License-Identifier: GPL-3.0-or-later
// Search speed against the floor of this machine, list insertion speed and memory per row.
//   bench_search gen DIR            make the deterministic tree (about 200,000 files in 20,000 folders)
//   bench_search run DIR [ROUNDS]   the window's search (results list filled) against the floor walker
//   bench_search engine DIR [ROUNDS] the search engine alone against the floor walker
//   bench_search growth DIR [ROUNDS] where a search's time goes, per file of the tree
//   bench_search cold DIR [ROUNDS]  the window's search after dropping the page cache (root), with
//                                   and without folders listed ahead, against the floor walker
//                                   on one and on two threads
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
#include "engine/search/Search.h"
#include "support/WindowParts.h"
#include "platform/PackageFiles.h"
#include "mainwindow/ResultsModel.h"
#include "mainwindow/WindowSearchHost.h"
#include "mainwindow/WorkerRun.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Mounts.h"
#include "settings/Catalogues.h"

#include <QApplication>
#include "engine/deletion/Deleter.h"
#include "core/Runs.h"
#include "engine/deletion/Trash.h"
#include "engine/deletion/Deleter.h"
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ruzadi;
using ruzadi::test::Ui;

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

// Process and thread processor time, page faults and context switches, for the growth figures.
struct Usage {
    double wall = 0, cpu = 0, thread = 0, children = 0;
    long minflt = 0, vcsw = 0, ivcsw = 0;
    static double secs(const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; }
    static Usage now()
    {
        Usage u;
        timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        u.wall = double(ts.tv_sec) + ts.tv_nsec / 1e9;
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        u.thread = double(ts.tv_sec) + ts.tv_nsec / 1e9;
        rusage r;
        ::getrusage(RUSAGE_SELF, &r);
        u.cpu = secs(r.ru_utime) + secs(r.ru_stime);
        u.minflt = r.ru_minflt;
        u.vcsw = r.ru_nvcsw;
        u.ivcsw = r.ru_nivcsw;
        ::getrusage(RUSAGE_CHILDREN, &r);
        u.children = secs(r.ru_utime) + secs(r.ru_stime);
        return u;
    }
    Usage operator-(const Usage &o) const
    {
        Usage d;
        d.wall = wall - o.wall;
        d.cpu = cpu - o.cpu;
        d.thread = thread - o.thread;
        d.children = children - o.children;
        d.minflt = minflt - o.minflt;
        d.vcsw = vcsw - o.vcsw;
        d.ivcsw = ivcsw - o.ivcsw;
        return d;
    }
};

double monotonicSeconds()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The window's search host with the wall time of each of its calls added up, to tell the
// list's share of a search from the walk's.
struct TimedWindowHost : WindowSearchHost {
    TimedWindowHost(frmMain &w, Deleter *d) : WindowSearchHost(w, d) {}
    double add = 0, events = 0, status = 0;
    void AddFoundFile(const FoundFile &f) override
    {
        const double t = monotonicSeconds();
        WindowSearchHost::AddFoundFile(f);
        add += monotonicSeconds() - t;
    }
    void ProcessEvents() override
    {
        const double t = monotonicSeconds();
        WindowSearchHost::ProcessEvents();
        events += monotonicSeconds() - t;
    }
    void SetStatusFolder(const QByteArray &folder) override
    {
        const double t = monotonicSeconds();
        WindowSearchHost::SetStatusFolder(folder);
        status += monotonicSeconds() - t;
    }
};

// Processor seconds the whole machine spent busy so far (every processor, from /proc/stat).
double machineBusySeconds()
{
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // "cpu user nice system idle iowait irq softirq steal guest guest_nice": idle and iowait are
    // not busy, and guest time is counted in user and nice already.
    const QList<QByteArray> parts = f.readLine().simplified().split(' ');
    double busy = 0;
    for (int i = 1; i < parts.size() && i <= 8; ++i)
        if (i != 4 && i != 5) busy += parts[i].toDouble();
    return busy / double(::sysconf(_SC_CLK_TCK));
}

// Blocks (512 bytes) this process, and its waited-for children, had read from a disk so far:
// a warm walk reads none, so any are metadata the kernel dropped since the last walk.
long blocksRead(int who)
{
    rusage r;
    ::getrusage(who, &r);
    return r.ru_inblock;
}

// Regular files under `root` (links not followed, one file system), for figures per file.
long countFiles(const QByteArray &root)
{
    static long files;
    files = 0;
    ::nftw(root.constData(),
           [](const char *, const struct stat *st, int type, FTW *) {
               if (type == FTW_F && S_ISREG(st->st_mode)) ++files;
               return 0;
           },
           64, FTW_PHYS | FTW_MOUNT);
    return files;
}

} // namespace

// ---- delete: deleting listed files against find -delete, rm -rf and trash-put ----
namespace {

// N empty files, 100 to a folder, under `root`, as the rows a search would list.
std::vector<FoundFile> makeDeletionSet(const QByteArray &root, int n, QByteArray *nulList = nullptr)
{
    std::vector<FoundFile> files;
    files.reserve(size_t(n));
    ::mkdir(root.constData(), 0755);
    for (int i = 0; i < n; ++i) {
        const QByteArray folder = root + "/d" + QByteArray::number(i / 100) + '/';
        if (i % 100 == 0) ::mkdir(folder.constData(), 0755);
        const QByteArray name = "junk" + QByteArray::number(i) + ".tmp";
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) continue;
        files.push_back(FoundFile{folder, name, 0, st.st_mtim.tv_sec, {quint64(st.st_dev), quint64(st.st_ino)}, 0});
        if (nulList) *nulList += path + '\0';
    }
    return files;
}

void removeAll(const QByteArray &path) { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QFile::decodeName(path)}); }

// Files left below `root` (what a deletion did not delete).
long filesLeft(const QByteArray &root)
{
    DIR *d = ::opendir(root.constData());
    if (!d) return 0;
    long n = 0;
    while (struct dirent *de = ::readdir(d)) {
        const char *s = de->d_name;
        if (s[0] == '.' && (s[1] == 0 || (s[1] == '.' && s[2] == 0))) continue;
        if (de->d_type == DT_DIR) n += filesLeft(root + '/' + s);
        else ++n;
    }
    ::closedir(d);
    return n;
}

// Runs a program to its end, its standard input read from `input` when given; seconds.
double timedRun(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                const QString &input = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!input.isEmpty()) p.setStandardInputFile(input);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    const double secs = t.nsecsElapsed() / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s exited with %d\n", qPrintable(program), p.exitCode());
    return secs;
}

// What the kernel's lease probe costs per file: open, take and drop a write lease, close.
double leaseProbeSeconds(const std::vector<FoundFile> &files)
{
    QElapsedTimer t;
    t.start();
    int held = 0;
    for (const FoundFile &f : files) {
        const QByteArray path = f.folder + f.name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) ::fcntl(fd, F_SETLEASE, F_UNLCK);
        else ++held;
        ::close(fd);
    }
    const double secs = t.nsecsElapsed() / 1e9;
    if (held) std::fprintf(stderr, "lease probe: %d files refused a lease\n", held);
    return secs;
}

struct Series {
    const char *what;
    std::vector<double> v;
    void line(const char *unit = "") const
    {
        if (v.empty()) return;
        std::printf("  %-58s median %7.3f%s (min %.3f, max %.3f)\n", what, median(v), unit,
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
};

// One search of `ctx` into the window's list as a run makes it (no files in use, no packages),
// the list sorted at the end; seconds from the walk's start to the sorted list.
double windowSearchSeconds(frmMain &w, SearchContext &ctx)
{
    const FilesInUse none;
    const FileOpEnv env{nullptr, &none};
    Deleter deleter(w.choices().deleteFlags(), env);
    WindowSearchHost host(w, &deleter);
    QElapsedTimer t;
    t.start();
    RunOnWorker([&] { // on a worker, as the window's runs are
        SearchFolderTree(ctx, host);
        host.finish();
    });
    w.EnableAll();
    return t.nsecsElapsed() / 1e9;
}

// bench_search delete DIR [N] [ROUNDS] [forgood|trash|all|window|core] [gio]
// Each round makes a fresh identical set per contender (untimed, then sync), and the
// contenders take turns in a rotating order. Ours: the window's DeleteFiles (rows listed in
// its list, progress strip, the rows deleted on its worker, the list updated after) and DeleteListedFiles
// (what the command line calls), both with the real package database and open-file gathering.
// Theirs: find -delete and rm -rf for good; trash-put (and gio trash) to the trash, fed by
// xargs, with HOME and XDG_DATA_HOME inside DIR so that the real trash is not touched.
int deleteBench(frmMain &w, int argc, char **argv)
{
    const QByteArray dir = QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath().toLocal8Bit();
    const int n = argc >= 4 ? std::atoi(argv[3]) : 20000;
    const int rounds = argc >= 5 ? std::atoi(argv[4]) : 3;
    const QByteArray which = argc >= 6 ? QByteArray(argv[5]) : QByteArray("all");
    const bool withGio = argc >= 7 && QByteArray(argv[6]) == "gio";
    // "window" and "core": that one of ours for good, against find -delete only (for profiling);
    // "window" also runs the window with its event loop polling at every row, as it once did.
    const bool onlyWindow = which == "window", onlyCore = which == "core";
    const bool forGood = which == "forgood" || which == "all" || onlyWindow || onlyCore;
    const bool toTrash = which == "trash" || which == "all";
    QByteArray loadAtStart;
    {
        QFile la(QStringLiteral("/proc/loadavg"));
        if (la.open(QIODevice::ReadOnly)) loadAtStart = la.readAll();
    }
    ::mkdir(dir.constData(), 0755);
    const QByteArray home = dir + "/home", data = dir + "/data";
    ::mkdir(home.constData(), 0700);
    ::mkdir(data.constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QFile::decodeName(home));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QFile::decodeName(data));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    FreedesktopTrash trash(data, [] { return QList<QByteArray>(); });
    w.services().trash = &trash;
    w.services().dataHome = data;
    RunSystem system;
    system.trash = &trash;
    system.packageDatabase = w.services().packageDatabase;
    system.dataHome = data;

    // One contender: makes nothing, deletes `root`'s set, returns seconds.
    struct Contender {
        const char *name;
        bool trash;
        std::function<double(const QByteArray &root, const std::vector<FoundFile> &rows, const QString &list)> run;
    };
    const auto window = [&](int flags) {
        return [&, flags](const QByteArray &, const std::vector<FoundFile> &rows, const QString &) {
            w.ScanSetting();
            for (const FoundFile &f : rows) w.AddFoundFile(f);
            w.results()->flush();
            if ((flags == kDeleteToTrash) != Ui(w).chkRecycleBin->isChecked()) Ui(w).chkRecycleBin->click();
            QElapsedTimer t;
            t.start();
            w.DeleteFiles();
            const double secs = t.nsecsElapsed() / 1e9;
            if (w.results()->size() != 0) std::fprintf(stderr, "window: %d rows stayed\n", w.results()->size());
            return secs;
        };
    };
    const auto core = [&](int flags) {
        return [&, flags](const QByteArray &, const std::vector<FoundFile> &rows, const QString &) {
            std::vector<ListedFile> files;
            files.reserve(rows.size());
            for (const FoundFile &f : rows) files.push_back({f.folder + f.name, f.id});
            QElapsedTimer t;
            t.start();
            const DeletionReport r = DeleteListedFiles(files, flags, system, [](int, int) { return false; });
            const double secs = t.nsecsElapsed() / 1e9;
            if (r.deleted != int(files.size())) std::fprintf(stderr, "DeleteListedFiles: %d of %zu deleted\n", r.deleted, files.size());
            return secs;
        };
    };
    const auto process = [&](const QString &program, const QStringList &args, bool fromList) {
        return [&, program, args, fromList](const QByteArray &root, const std::vector<FoundFile> &, const QString &list) {
            QStringList a = args;
            for (QString &s : a) s.replace(QStringLiteral("{}"), QFile::decodeName(root));
            return timedRun(program, a, env, fromList ? list : QString());
        };
    };
    std::vector<Contender> contenders;
    if (forGood) {
        if (!onlyCore) contenders.push_back({"window, for good", false, window(kDeleteForGood)});
        if (!onlyWindow) contenders.push_back({"DeleteListedFiles, for good", false, core(kDeleteForGood)});
        contenders.push_back({"find -delete", false, process("find", {"{}", "-type", "f", "-delete"}, false)});
        if (!onlyWindow && !onlyCore) contenders.push_back({"rm -rf", false, process("rm", {"-rf", "{}"}, false)});
    }
    if (toTrash) {
        contenders.push_back({"window, to the trash", true, window(kDeleteToTrash)});
        contenders.push_back({"DeleteListedFiles, to the trash", true, core(kDeleteToTrash)});
        contenders.push_back({"trash-put (xargs -0)", true, process("xargs", {"-0", "trash-put"}, true)});
        if (withGio) contenders.push_back({"gio trash (xargs -0)", true, process("xargs", {"-0", "gio", "trash"}, true)});
    }
    std::vector<std::vector<double>> secs(contenders.size());
    std::vector<double> probe;
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            const size_t c = (k + size_t(r)) % contenders.size(); // a rotating order
            const QByteArray root = dir + "/set" + QByteArray::number(c);
            const QString list = QFile::decodeName(dir + "/list" + QByteArray::number(c));
            removeAll(root);
            removeAll(data + "/Trash");
            QByteArray nul;
            const std::vector<FoundFile> rows = makeDeletionSet(root, n, &nul);
            QFile lf(list);
            if (lf.open(QIODevice::WriteOnly)) lf.write(nul);
            lf.close();
            ::sync();
            secs[c].push_back(contenders[c].run(root, rows, list));
            const long left = filesLeft(root);
            if (left) std::fprintf(stderr, "%s: %ld files left\n", contenders[c].name, left);
            removeAll(root);
        }
        if (forGood && !onlyWindow && !onlyCore) {
            const QByteArray root = dir + "/probe";
            const std::vector<FoundFile> rows = makeDeletionSet(root, n);
            ::sync();
            probe.push_back(leaseProbeSeconds(rows));
            removeAll(root);
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
    }
    removeAll(data + "/Trash");
    const auto find = [&](const char *name) {
        for (size_t c = 0; c < contenders.size(); ++c)
            if (std::strcmp(contenders[c].name, name) == 0) return int(c);
        return -1;
    };
    std::printf("deleting %d listed empty files (100 to a folder), %d rounds; load average at the start: %s", n,
                rounds, loadAtStart.constData());
    std::printf("seconds:\n");
    for (size_t c = 0; c < contenders.size(); ++c) Series{contenders[c].name, secs[c]}.line(" s");
    const auto ratios = [&](const char *what, int a, int b, bool inverse) {
        if (a < 0 || b < 0) return;
        Series s{what, {}};
        for (size_t i = 0; i < secs[size_t(a)].size(); ++i)
            s.v.push_back(inverse ? secs[size_t(b)][i] / secs[size_t(a)][i] : secs[size_t(a)][i] / secs[size_t(b)][i]);
        s.line();
    };
    std::printf("ratios (per round, same round):\n");
    const int win = find("window, for good"), cor = find("DeleteListedFiles, for good"), fd = find("find -delete"),
              rm = find("rm -rf"), wt = find("window, to the trash"), ct = find("DeleteListedFiles, to the trash"),
              tp = find("trash-put (xargs -0)"), gio = find("gio trash (xargs -0)");
    ratios("window for good / find -delete", win, fd, false);
    ratios("  the same, polling at every row / find -delete", find("window, for good, polling at every row"), fd, false);
    ratios("DeleteListedFiles for good / find -delete", cor, fd, false);
    ratios("  the same, watch instead of lease / find -delete", find("the same, watch instead of lease"), fd, false);
    ratios("window for good / rm -rf", win, rm, false);
    ratios("DeleteListedFiles for good / rm -rf", cor, rm, false);
    ratios("trash-put / window to the trash (times faster)", wt, tp, true);
    ratios("trash-put / DeleteListedFiles to the trash (times faster)", ct, tp, true);
    ratios("  the same, watch instead of lease (times faster)", find("the same to the trash, watch instead of lease"), tp, true);
    ratios("gio trash / window to the trash (times faster)", wt, gio, true);
    ratios("gio trash / DeleteListedFiles to the trash (times faster)", ct, gio, true);
    if (!probe.empty() && fd >= 0) {
        Series s{"kernel lease probe (open, lease, unlease, close) / find -delete", {}};
        for (size_t i = 0; i < probe.size(); ++i) s.v.push_back(probe[i] / secs[size_t(fd)][i]);
        s.line();
        std::printf("  kernel lease probe per file: %.2f us\n", median(probe) / n * 1e6);
    }
    QFile la(QStringLiteral("/proc/loadavg"));
    if (la.open(QIODevice::ReadOnly)) std::printf("load average at the end: %s", la.readAll().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search gen DIR | run DIR [ROUNDS] | engine DIR [ROUNDS] | growth DIR [ROUNDS] | packages DIR [ROUNDS] | rows [N] | limit DIR [LIMITWALK] [ROUNDS] | window DRIVE [LIMITWALK] [ROUNDS] | cold DIR [ROUNDS] | delete DIR [N] [ROUNDS]\n");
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
        for (int i = 0; i < Ui(w).lstDriver->count(); ++i) {
            const bool mine = QFile::encodeName(w.DriveOfRow(i)) == drive;
            ticked += mine;
            Ui(w).lstDriver->item(i)->setCheckState(mine ? Qt::Checked : Qt::Unchecked);
        }
        if (ticked != 1) {
            std::fprintf(stderr, "%s is not among the window's drives\n", drive.constData());
            return 1;
        }
        for (int i = 0; i < Ui(w).lstFileTypes->count(); ++i)
            Ui(w).lstFileTypes->item(i)->setCheckState(i < w.choices().builtInTypeCount ? Qt::Checked : Qt::Unchecked);
        auto search = [&] {
            messages.shownAt.clear();
            Ui(w).ToolbarButton[1]->trigger();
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
        long floorReads = 0, searchReads = 0; // blocks read: metadata the kernel dropped between walks
        for (int r = 0; r < rounds; ++r) {
            const long floorReads0 = blocksRead(RUSAGE_CHILDREN);
            base.push_back(floor.time(root));
            floorReads += blocksRead(RUSAGE_CHILDREN) - floorReads0;
            const long reads0 = blocksRead(RUSAGE_SELF);
            QElapsedTimer t;
            w.ScanSetting();
            SearchContext ctx;
            ctx.Patterns = patterns;
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = root;
            const FilesInUse none;
            const FileOpEnv env{nullptr, &none};
            Deleter deleter(w.choices().deleteFlags(), env);
            WindowSearchHost host(w, &deleter);
            t.start();
            RunOnWorker([&] { // on a worker, as the window's runs are
                SearchFolderTree(ctx, host);
                host.finish();
            });
            w.EnableAll(); // sorts the list once, as at the end of a run
            search.push_back(t.nsecsElapsed() / 1e9);
            searchReads += blocksRead(RUSAGE_SELF) - reads0;
            found = w.results()->size();
            ratio.push_back(search.back() / base.back());
        }
        std::printf("tree: %ld rows listed, %d rounds\n", found, rounds);
        std::printf("limitwalk (process): median %.3f s; search, 25 patterns, list mode, results list: median %.3f s\n",
                    median(base), median(search));
        std::printf("blocks read from the disk over all rounds: %ld by the limitwalk runs, %ld by the searches\n", floorReads, searchReads);
        ratioLine("ratio search/limitwalk", ratio);
        return 0;
    }
    if (cmd == "growth" && argc >= 3) {
        // Where the time of `run` goes, per file of the tree, so that trees of different sizes
        // can be compared: the floor, the engine alone, and the window's search split into the
        // host's calls (rows added, events with the list's publishing, status line), the walk
        // around them, and the end (last rows published, sort).
        const QByteArray root = argv[2];
        const int rounds = argc >= 4 ? std::atoi(argv[3]) : 9;
        const FloorWalker floor({});
        if (!floor.ok()) return 1;
        const long files = countFiles(root);
        QStringList patterns;
        for (const BuiltInType &b : BuiltInTypes()) patterns << QString::fromLatin1(b.pattern);
        struct Figures {
            std::vector<double> floorWall, floorCpu, engineWall, engineCpu, engineMainCpu, oneWall, oneCpu, wall, cpu, mainCpu, add, events, status,
                walk, finish, enableAll, ratio, engineRatio, faults, switches;
            std::vector<double> quietRatio; // rounds where the rest of the machine took under a tenth of a processor
                                            // and nothing was read from the disk
        } f;
        floor.time(root);
        long rows = 0;
        const double us = 1e6 / double(files);
        for (int r = 0; r < rounds; ++r) {
            const long floorReads0 = blocksRead(RUSAGE_CHILDREN);
            const double floorBusy0 = machineBusySeconds();
            Usage u0 = Usage::now();
            if (floor.time(root) < 0) return 1;
            Usage d = Usage::now() - u0;
            const double floorOthers = (machineBusySeconds() - floorBusy0 - d.children - d.cpu) / d.wall;
            const long floorReads = blocksRead(RUSAGE_CHILDREN) - floorReads0;
            f.floorWall.push_back(d.wall * us);
            f.floorCpu.push_back(d.children * us);

            {
                SearchContext ctx;
                ctx.Patterns = patterns;
                ctx.FixedProtectedNames = BaseFixedProtectedNames();
                ctx.Folder = root;
                NullHost host;
                u0 = Usage::now();
                SearchFolderTree(ctx, host);
                d = Usage::now() - u0;
                f.engineWall.push_back(d.wall * us);
                f.engineCpu.push_back(d.cpu * us);
                f.engineMainCpu.push_back(d.thread * us);
                ctx.PrefetchFolders = SearchContext::Prefetch::Never;
                ctx.Folder = root; // the walk leaves the last folder it entered here
                u0 = Usage::now();
                SearchFolderTree(ctx, host);
                d = Usage::now() - u0;
                f.oneWall.push_back(d.wall * us);
                f.oneCpu.push_back(d.cpu * us);
            }

            w.ScanSetting();
            SearchContext ctx;
            ctx.Patterns = patterns;
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = root;
            const FilesInUse none;
            const FileOpEnv env{nullptr, &none};
            Deleter deleter(w.choices().deleteFlags(), env);
            TimedWindowHost host(w, &deleter);
            const long reads0 = blocksRead(RUSAGE_SELF);
            const double busy0 = machineBusySeconds();
            u0 = Usage::now();
            double walked = 0, finished = 0;
            RunOnWorker([&] { // on a worker, as the window's runs are
                SearchFolderTree(ctx, host);
                walked = monotonicSeconds();
                host.finish();
            });
            finished = monotonicSeconds();
            w.EnableAll();
            d = Usage::now() - u0;
            const double end = monotonicSeconds();
            f.wall.push_back(d.wall * us);
            f.cpu.push_back(d.cpu * us);
            f.mainCpu.push_back(d.thread * us);
            f.add.push_back(host.add * us);
            f.events.push_back(host.events * us);
            f.status.push_back(host.status * us);
            f.walk.push_back((walked - u0.wall - host.add - host.events - host.status) * us);
            f.finish.push_back((finished - walked) * us);
            f.enableAll.push_back((end - finished) * us);
            f.faults.push_back(double(d.minflt));
            f.switches.push_back(double(d.vcsw + d.ivcsw));
            f.ratio.push_back(f.wall.back() / f.floorWall.back());
            f.engineRatio.push_back(f.engineWall.back() / f.floorWall.back());
            rows = w.results()->size();
            // Who had the processors meanwhile: this search's own processor time against
            // its wall time (above 1: the two threads ran side by side), and what the rest of
            // the machine took, in processors.
            const double others = (machineBusySeconds() - busy0 - d.cpu) / d.wall;
            const long reads = blocksRead(RUSAGE_SELF) - reads0;
            const bool quiet = others < 0.1 && floorOthers < 0.1 && reads == 0 && floorReads == 0;
            if (quiet) f.quietRatio.push_back(f.ratio.back());
            std::printf("  round %2d: search / limitwalk %.2f, engine alone / limitwalk %.2f; us a file: limitwalk %.3f, "
                        "search %.3f wall, %.3f processor; other processes %.2f processors (limitwalk), %.2f (search); "
                        "blocks read from the disk %ld (limitwalk), %ld (search)\n",
                        r + 1, f.ratio.back(), f.engineRatio.back(), f.floorWall.back(), f.wall.back(), f.cpu.back(),
                        std::max(0.0, floorOthers), std::max(0.0, others), floorReads, reads);
        }
        std::printf("tree: %ld files, %ld rows listed, %d rounds; medians, microseconds per file of the tree\n", files,
                    rows, rounds);
        const auto row = [](const char *what, const std::vector<double> &v) {
            std::printf("  %-52s %8.3f (min %.3f, max %.3f)\n", what, median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        };
        row("limitwalk, wall", f.floorWall);
        row("limitwalk, processor", f.floorCpu);
        row("engine alone, wall", f.engineWall);
        row("engine alone, processor (both threads)", f.engineCpu);
        row("engine alone, processor of the matching thread", f.engineMainCpu);
        row("engine alone, never listing ahead, wall", f.oneWall);
        row("engine alone, never listing ahead, processor", f.oneCpu);
        row("search with the list, wall", f.wall);
        row("search with the list, processor (both threads)", f.cpu);
        row("search with the list, processor of the main thread", f.mainCpu);
        row("  rows added (AddFoundFile)", f.add);
        row("  events and publishing rows (ProcessEvents)", f.events);
        row("  status line (SetStatusFolder)", f.status);
        row("  the walk around these calls", f.walk);
        row("  last rows published (finish)", f.finish);
        row("  sort and columns at the end (EnableAll)", f.enableAll);
        std::printf("  %-52s %8.0f\n", "page faults a search (count)", median(f.faults));
        std::printf("  %-52s %8.0f\n", "context switches a search (count)", median(f.switches));
        ratioLine("engine alone / limitwalk", f.engineRatio);
        ratioLine("search with the list / limitwalk", f.ratio);
        if (!f.quietRatio.empty())
            ratioLine(QByteArray("search with the list / limitwalk, the " + QByteArray::number(int(f.quietRatio.size()))
                                 + " quiet rounds")
                          .constData(),
                      f.quietRatio);
        return 0;
    }
    if (cmd == "cold" && argc >= 3) {
        // The window's search with its list, every run of every contender after the page cache
        // was dropped (root only): with folders listed ahead by two more threads while reads
        // wait on the disk (as shipped), and without, against the floor on one and two threads.
        const QByteArray root = argv[2];
        const int rounds = argc >= 4 ? std::atoi(argv[3]) : 7;
        const FloorWalker floor({});
        if (!floor.ok()) return 1;
        auto dropCaches = [] {
            ::sync();
            QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
            return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
        };
        if (!dropCaches()) {
            std::fprintf(stderr, "cold: dropping the page cache needs root\n");
            return 1;
        }
        QStringList patterns;
        for (const BuiltInType &b : BuiltInTypes()) patterns << QString::fromLatin1(b.pattern);
        auto search = [&](SearchContext::Prefetch prefetch) {
            w.ScanSetting();
            SearchContext ctx;
            ctx.Patterns = patterns;
            ctx.FixedProtectedNames = BaseFixedProtectedNames();
            ctx.Folder = root;
            ctx.PrefetchFolders = prefetch;
            return windowSearchSeconds(w, ctx);
        };
        std::vector<double> two, one, ours, without, vsTwo, withoutVsTwo, vsOne, gain;
        for (int r = 0; r < rounds; ++r) {
            dropCaches();
            two.push_back(floor.time(root, {QStringLiteral("-j"), QStringLiteral("2")}));
            dropCaches();
            ours.push_back(search(SearchContext::Prefetch::WhenSlow));
            dropCaches();
            one.push_back(floor.time(root));
            dropCaches();
            without.push_back(search(SearchContext::Prefetch::Never));
            vsTwo.push_back(ours.back() / two.back());
            withoutVsTwo.push_back(without.back() / two.back());
            vsOne.push_back(ours.back() / one.back());
            gain.push_back(ours.back() / without.back());
        }
        std::printf("cold, %d rounds, %d rows: limitwalk -j 2 %.3f s, limitwalk %.3f s, search %.3f s, search without "
                    "folders listed ahead %.3f s (medians)\n",
                    rounds, w.results()->size(), median(two), median(one), median(ours), median(without));
        ratioLine("cold search / limitwalk -j 2", vsTwo);
        ratioLine("cold search / limitwalk", vsOne);
        ratioLine("cold search without folders listed ahead / limitwalk -j 2", withoutVsTwo);
        ratioLine("cold search / the same without folders listed ahead", gain);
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
                if (variant == 2) ctx.PrefetchFolders = SearchContext::Prefetch::Never;
                NullHost host;
                host.events = events;
                QElapsedTimer t;
                t.start();
                SearchFolderTree(ctx, host);
                ratio.push_back(t.nsecsElapsed() / 1e9 / b);
            }
            ratioLine(variant == 0   ? "engine alone / limitwalk"
                      : variant == 1 ? "engine alone with event processing / limitwalk"
                                     : "engine alone, never listing ahead / limitwalk",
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
            Deleter deleter(w.choices().deleteFlags(), env);
            WindowSearchHost host(w, &deleter);
            RunOnWorker([&] { // on a worker, as the window's runs are
                SearchFolderTree(ctx, host);
                host.finish();
            });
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
            const double secs = windowSearchSeconds(w, ctx);
            found = w.results()->size();
            return secs;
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
        std::printf("memory: %.0f bytes per row (resident growth); a row keeps %zu bytes; load average %s\n",
                    (after - before) * 1024.0 / n, ResultsModel::RowBytes(), loadAverage().constData());
        return 0;
    }
    if (cmd == "delete" && argc >= 3) return deleteBench(w, argc, argv);
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
