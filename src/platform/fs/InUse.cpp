// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/InUse.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ruzadi {

FilesInUse FilesInUse::gather()
{
    FilesInUse result;
    DIR *proc = ::opendir("/proc");
    if (!proc) return result;
    while (struct dirent *de = ::readdir(proc)) {
        const char *n = de->d_name;
        if (n[0] < '0' || n[0] > '9') continue;
        // Our own process counts too: what it holds open (its lock file) is in use.
        const QByteArray fdDir = QByteArray("/proc/") + n + "/fd";
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds) continue; // not ours to read, or it ended
        const int dfd = ::dirfd(fds);
        while (struct dirent *f = ::readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            struct stat st;
            if (::fstatat(dfd, f->d_name, &st, 0) == 0) result.add(quint64(st.st_dev), quint64(st.st_ino));
        }
        ::closedir(fds);
        // Mapped files without a descriptor: "start-end perms offset MAJ:MIN inode path".
        const QByteArray mapsPath = QByteArray("/proc/") + n + "/maps";
        if (FILE *maps = ::fopen(mapsPath.constData(), "re")) {
            char line[4096 + 256];
            quint64 lastDev = 0, lastIno = 0;
            while (::fgets(line, sizeof line, maps)) {
                unsigned int major = 0, minor = 0;
                unsigned long long ino = 0;
                if (std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &ino) != 3 || ino == 0) continue;
                const quint64 dev = quint64(makedev(major, minor));
                if (dev == lastDev && ino == lastIno) continue; // one file maps several areas
                lastDev = dev;
                lastIno = ino;
                result.add(dev, quint64(ino));
            }
            ::fclose(maps);
        }
    }
    ::closedir(proc);
    return result;
}

namespace {

void leaseBreakSeen(int) {}

// When another process opens a leased file, the kernel tells the holder with SIGIO, whose
// default action ends the process. A handler that does nothing takes it instead (unless the
// program handles SIGIO already); unlike an ignored signal, it is not passed on to programs
// started later. The deletion itself needs no word of the break: it holds its lease only from
// its checks to its unlink.
void takeLeaseBreakSignal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
            || current.sa_handler != SIG_DFL)
            return;
        struct sigaction quiet {};
        quiet.sa_handler = leaseBreakSeen;
        quiet.sa_flags = SA_RESTART;
        sigemptyset(&quiet.sa_mask);
        ::sigaction(SIGIO, &quiet, nullptr);
    });
}

} // namespace

int OpenForLease(int dirfd, const QByteArray &name)
{
    return ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

LeaseAnswer TakeDeletionLease(int fd)
{
    takeLeaseBreakSignal();
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) return LeaseAnswer::Granted;
    return errno == EAGAIN || errno == EBUSY ? LeaseAnswer::InUse : LeaseAnswer::Unknown;
}

bool HeldOpenElsewhere(int dirfd, const QByteArray &name)
{
    const int fd = OpenForLease(dirfd, name);
    if (fd < 0) return errno == EWOULDBLOCK; // under another's lease: in use
    struct stat st;
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const LeaseAnswer a = TakeDeletionLease(fd);
        if (a == LeaseAnswer::Granted) ::fcntl(fd, F_SETLEASE, F_UNLCK);
        held = a == LeaseAnswer::InUse;
    }
    ::close(fd);
    return held;
}

} // namespace ruzadi
