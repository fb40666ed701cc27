#include "mainwindow/WorkerRun.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

namespace ruzadi {

void RunOnWorker(const std::function<void()> &work)
{
    QEventLoop loop;
    bool done = false; // the window's thread only
    std::thread worker;
    // Started from the loop: what was already waiting runs first, as it did before a run.
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            worker = std::thread([&] {
                work();
                // Queued behind every hand-over of the run: when it runs, they all ran.
                QMetaObject::invokeMethod(
                    &loop,
                    [&] {
                        done = true;
                        loop.quit();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
    loop.exec();
    // The loop ends early only when the application itself is quitting; the worker still
    // needs the window for its questions and hand-overs until it returns.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
}

} // namespace ruzadi
