// SPDX-License-Identifier: GPL-3.0-or-later
// A run on a worker and its hand-over to the window: every row arrives, in order, and a worker
// that finds rows faster than the window shows them waits for it instead of piling them up.
#include "mainwindow/WorkerRun.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <thread>

using namespace ruzadi;

class TestWorkerRun : public QObject {
    Q_OBJECT
private slots:
    void slowWindowHoldsTheWorkerBack_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("showMicros"); // how long the window takes to show one batch
        QTest::newRow("fast-window") << 100000 << 0;
        QTest::newRow("slow-window") << 100000 << 2000;
    }
    void slowWindowHoldsTheWorkerBack()
    {
        QFETCH(int, rows);
        QFETCH(int, showMicros);
        QWidget window;
        std::vector<int> seen;
        size_t largestBatch = 0;
        bool onWindowThread = true;
        Handover<int> handover(&window, [&](std::vector<int> &batch, const std::optional<QString> &) {
            onWindowThread = onWindowThread && QThread::currentThread() == window.thread();
            largestBatch = std::max(largestBatch, batch.size());
            seen.insert(seen.end(), batch.begin(), batch.end());
            if (showMicros) std::this_thread::sleep_for(std::chrono::microseconds(showMicros));
        });
        RunOnWorker([&] {
            for (int i = 0; i < rows; ++i) {
                handover.add(i);
                if (i % 1000 == 0) handover.offer();
            }
            handover.offer(true);
        });
        QVERIFY(onWindowThread);
        QCOMPARE(int(seen.size()), rows);
        for (int i = 0; i < rows; ++i)
            if (seen[size_t(i)] != i) QFAIL(qPrintable(QStringLiteral("row %1 came as %2").arg(i).arg(seen[size_t(i)])));
        // Never more waiting to be shown than the bound (and the row that reached it).
        QVERIFY2(largestBatch <= Handover<int>::kMaxPending, qPrintable(QString::number(largestBatch)));
    }

    // On the window's own thread (outside a run) adding never waits, however many rows.
    void addingOnTheWindowsThreadNeverWaits()
    {
        QWidget window;
        size_t got = 0;
        Handover<int> handover(&window, [&](std::vector<int> &batch, const std::optional<QString> &) { got += batch.size(); });
        for (int i = 0; i < int(Handover<int>::kMaxPending) * 3; ++i) handover.add(i);
        handover.offer(true);
        QTRY_COMPARE(got, size_t(Handover<int>::kMaxPending) * 3);
    }
};

QTEST_MAIN(TestWorkerRun)
#include "tst_workerrun.moc"
