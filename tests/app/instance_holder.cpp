// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: takes the single-instance lock in the folder given, says so, and waits to be
// killed. Used to check the lock across real processes.
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    ruzadi::InstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryAcquire()) {
        std::puts("busy");
        std::fflush(stdout);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i) QThread::msleep(100);
    return 0;
}
