// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: holds an fcntl write lock on the file given, the way a browser locks its
// profile, says so, and waits to be killed.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT, 0644);
    if (fd < 0) return 1;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &fl) != 0) return 1;
    std::puts("locked");
    std::fflush(stdout);
    ::sleep(60);
    return 0;
}
