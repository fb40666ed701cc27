// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EventPolling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace ruzadi;

namespace {

// A pipe watched by a socket notifier on this thread, as the end-of-session signals are.
struct WatchedPipe {
    int fds[2] = {-1, -1};
    QSocketNotifier *notifier = nullptr;
    int fired = 0;
    WatchedPipe()
    {
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
        notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
            char buf[64];
            while (::read(fds[0], buf, sizeof buf) > 0) {}
            ++fired;
        });
    }
    ~WatchedPipe()
    {
        delete notifier;
        if (fds[0] >= 0) ::close(fds[0]);
        if (fds[1] >= 0) ::close(fds[1]);
    }
    void write() const { QCOMPARE(::write(fds[1], "x", 1), ssize_t(1)); }
};

class Receiver : public QObject {
public:
    int events = 0;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++events;
        return true;
    }
};

} // namespace

class TestEventPolling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsEmpty("QT_NO_GLIB")) QSKIP("the event loop is not glib's");
    }

    // What is queued in memory is answered at the very call after it arrives, with the poll
    // of descriptors skipped: calls queued from another thread (screen readers' requests come
    // so), events posted, timers due.
    void requestsQueuedInMemoryAreAnsweredAtEveryCall_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("call queued from another thread") << 0;
        QTest::newRow("event posted from another thread") << 1;
        QTest::newRow("event posted on this thread") << 2;
        QTest::newRow("timer due") << 3;
    }
    void requestsQueuedInMemoryAreAnsweredAtEveryCall()
    {
        QFETCH(int, kind);
        const SparsePolling polling(60000);
        QVERIFY(polling.active());
        QCoreApplication::processEvents(); // the one poll of the minute
        const long long ranBefore = SparsePolling::ran();
        Receiver r;
        int answered = 0;
        for (int i = 1; i <= 50; ++i) {
            switch (kind) {
            case 0:
                std::thread([&] {
                    QMetaObject::invokeMethod(&r, [&] { ++answered; }, Qt::QueuedConnection);
                }).join();
                break;
            case 1:
                std::thread([&] { QCoreApplication::postEvent(&r, new QEvent(QEvent::User)); }).join();
                break;
            case 2: QCoreApplication::postEvent(&r, new QEvent(QEvent::User)); break;
            case 3: // a real timer (a zero one would be a queued call), due by the time we look
                QTimer::singleShot(2, Qt::PreciseTimer, &r, [&] { ++answered; });
                QThread::msleep(4);
                break;
            }
            QCoreApplication::processEvents();
            QCOMPARE(answered + r.events, i);
        }
        QCOMPARE(SparsePolling::ran(), ranBefore); // and no poll ran for them
        QVERIFY(SparsePolling::skipped() >= 50);
    }

    // A descriptor that becomes ready is seen once the interval has passed, and at once by a
    // call that waits; when the SparsePolling ends, by the next call again.
    void descriptorsAreStillWatched()
    {
        WatchedPipe pipe;
        QVERIFY(pipe.notifier);
        {
            const SparsePolling polling(60000);
            QCoreApplication::processEvents();
            pipe.write();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            QCOMPARE(pipe.fired, 0); // skipped: the minute has not passed
            // A call that would sleep polls: the write is seen at once, without any more data.
            QElapsedTimer waited;
            waited.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCOMPARE(pipe.fired, 1);
            QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
        }
        {
            const SparsePolling polling(10);
            QCoreApplication::processEvents();
            pipe.write();
            QElapsedTimer t;
            t.start();
            while (pipe.fired == 1 && t.elapsed() < 1000) QCoreApplication::processEvents();
            QCOMPARE(pipe.fired, 2); // within the interval, not only when the loop waits
        }
        pipe.write();
        QCoreApplication::processEvents();
        QCOMPARE(pipe.fired, 3); // the loop's own poll is back
    }

    // One at a time, and only on the main thread: a second one does nothing and leaves the
    // first in place when it ends.
    void onlyOneAndOnlyOnTheMainThread()
    {
        WatchedPipe pipe;
        const SparsePolling outer(60000);
        QVERIFY(outer.active());
        {
            const SparsePolling inner(10);
            QVERIFY(!inner.active());
        }
        bool activeOnAnotherThread = true;
        std::thread([&] { activeOnAnotherThread = SparsePolling(10).active(); }).join();
        QVERIFY(!activeOnAnotherThread);
        QCoreApplication::processEvents();
        pipe.write();
        QCoreApplication::processEvents();
        QCOMPARE(pipe.fired, 0); // still the outer one's minute
    }
};

QTEST_MAIN(TestEventPolling)
#include "tst_eventpolling.moc"
