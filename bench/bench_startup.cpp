// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the shown window, and resident memory at idle, against a bare Qt Widgets window
// started the same way. Run by hand on a display (xvfb-run works), never by ctest:
//
//   bench_startup ROUNDS     alternates the program and the bare window, ROUNDS of each
//
// Each round starts a fresh process with HOME and the XDG folders in a temporary folder and
// times it from fork to the moment its window is exposed; the program's figure is given
// beyond its splash's second.
#include "app/Start.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long residentKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
    if (f) std::fclose(f);
    return kb;
}

// Once `w` is exposed: "shown" on standard output; after a second and a half of idling the
// resident memory, then the window closes (and the program ends as its close box ends it).
void reportWhenShown(QWidget &w)
{
    auto *poll = new QTimer(&w);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, &w, [poll, &w] {
        if (!w.windowHandle() || !w.windowHandle()->isExposed()) return;
        poll->stop();
        std::printf("shown\n");
        std::fflush(stdout);
        QTimer::singleShot(1500, &w, [&w] {
            std::printf("rss %ld\n", residentKb());
            std::fflush(stdout);
            w.close();
            QCoreApplication::quit();
        });
    });
    poll->start();
}

struct Run {
    double seconds = -1;
    long rssKb = -1;
};

Run timeChild(const char *self, const char *mode, const QString &home)
{
    int out[2];
    if (pipe(out) != 0) return {};
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const QByteArray h = home.toLocal8Bit();
        setenv("HOME", h.constData(), 1);
        for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            setenv(v, (h + "/" + v).constData(), 1);
        mkdir((h + "/XDG_RUNTIME_DIR").constData(), 0700);
        execl(self, self, mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run r;
    QByteArray text;
    char buf[256];
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, int(n));
        if (r.seconds < 0 && text.contains("shown\n")) r.seconds = now() - start;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const int at = text.indexOf("rss ");
    if (at >= 0) r.rssKb = text.mid(at + 4).trimmed().toLong();
    return r;
}

void summary(const char *what, std::vector<double> v, const char *unit)
{
    std::sort(v.begin(), v.end());
    if (v.empty()) return;
    std::printf("%-44s median %.3f%s (min %.3f, max %.3f)\n", what, v[v.size() / 2], unit, v.front(), v.back());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--window") == 0) {
        ruzadi::StartOptions o;
        o.shown = reportWhenShown;
        char *args[] = {argv[0], nullptr};
        int n = 1;
        return ruzadi::Main(n, args, o);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        QLabel w(QStringLiteral("bare"));
        w.resize(640, 480);
        w.show();
        reportWhenShown(w);
        return app.exec();
    }
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir home;
    std::vector<double> program, bare, beyond, ratio, programRss, bareRss;
    for (int i = 0; i < rounds; ++i) {
        const Run p = timeChild(argv[0], "--window", home.path());
        const Run b = timeChild(argv[0], "--bare", home.path());
        if (p.seconds < 0 || b.seconds < 0) {
            std::fprintf(stderr, "a round did not show its window (is there a display?)\n");
            return 1;
        }
        program.push_back(p.seconds);
        bare.push_back(b.seconds);
        beyond.push_back(p.seconds - 1.0);
        ratio.push_back((p.seconds - 1.0) / b.seconds);
        programRss.push_back(double(p.rssKb) / 1024);
        bareRss.push_back(double(b.rssKb) / 1024);
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d rounds, load average %.2f\n", rounds, load[0]);
    summary("program, start to shown window", program, " s");
    summary("program beyond the splash's second", beyond, " s");
    summary("bare Qt window, start to shown", bare, " s");
    summary("(program - 1 s) / bare window", ratio, "");
    summary("program resident at idle", programRss, " MiB");
    summary("bare window resident at idle", bareRss, " MiB");
    return 0;
}
