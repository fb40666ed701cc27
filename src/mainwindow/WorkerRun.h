#pragma once
// A run of the window on a worker thread of its own; the window's thread only shows.
//
// RunOnWorker() starts `work` on a new thread and keeps the calling (window's) thread in its
// event loop until `work` has returned: the keyboard, Stop, repaints and screen readers are
// answered throughout, and the caller still returns after the run, as a plain call would.
// The worker never touches a widget. It talks to the window in two ways only:
// - a Handover: what the run found and how far it got, queued to the window in batches at
//   its fixed points (at most every 30 ms, and everything at the end);
// - AskOnWindow(): a question (a message box) asked by the window while the worker waits.
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace ruzadi {

// Runs `work` on a worker thread and returns once it has returned and every call it queued to
// the calling thread has run. Events already waiting when the run is asked for (a key
// pressed, Stop clicked) are handled before the worker starts. Call it on the window's thread.
void RunOnWorker(const std::function<void()> &work);

// On the worker: runs `ask` on the thread of `window` and waits for its answer.
// (On the window's thread itself, outside a run, it simply runs `ask`.)
template <class F>
auto AskOnWindow(QObject *window, F ask) -> decltype(ask())
{
    using R = decltype(ask());
    if (QThread::currentThread() == window->thread()) return ask();
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(window, std::move(ask), Qt::BlockingQueuedConnection);
    } else {
        R answer{};
        QMetaObject::invokeMethod(window, [&answer, &ask] { answer = ask(); }, Qt::BlockingQueuedConnection);
        return answer;
    }
}

// What a run hands over to the window: rows in the order they were found and the latest status
// text. The worker adds to it and offers it at its fixed points; the window is given what is
// pending by a queued call to `show`, at most every 30 ms unless everything is asked for.
// Created and destroyed on the window's thread around RunOnWorker(), which returns only after
// the last queued call ran: no call outlives it.
template <class Row>
class Handover {
public:
    using Show = std::function<void(std::vector<Row> &rows, const std::optional<QString> &status)>;
    Handover(QObject *window, Show show) : m_window(window), m_show(std::move(show)) {}
    Handover(const Handover &) = delete;
    Handover &operator=(const Handover &) = delete;

    // Worker: a row more. When the window has kMaxPending rows still to show (a walk can find
    // rows faster than a list shows them), they are handed over at once and the worker waits
    // until the window has taken them: what waits to be shown, and the memory it holds, stays
    // bounded. (On the window's thread itself it never waits.)
    void add(Row row)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_rows.push_back(std::move(row));
        if (m_rows.size() < kMaxPending || QThread::currentThread() == m_window->thread()) return;
        const bool queue = !m_queued;
        m_queued = true;
        lock.unlock();
        if (queue) QMetaObject::invokeMethod(m_window, [this] { take(); }, Qt::QueuedConnection);
        m_since.start();
        lock.lock();
        m_taken.wait(lock, [this] { return m_rows.size() < kMaxPending; });
    }
    // Rows that may wait to be shown before the worker waits for the window.
    static constexpr size_t kMaxPending = 8192;
    // Worker: the pending rows replaced by this one (for a progress where only the last counts).
    void replace(Row row)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_rows.clear();
        m_rows.push_back(std::move(row));
    }
    // Worker: the status text to show (the latest wins).
    void status(const QString &text)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_status = text;
    }
    // Worker, at a fixed point: queues what is pending to the window when 30 ms have passed
    // since the last hand-over, or at once with `all`. A call already queued and not yet run
    // takes everything pending when it runs, so none is queued behind it.
    void offer(bool all = false)
    {
        if (!all && !due()) return;
        m_since.start();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queued || (m_rows.empty() && !m_status)) return;
            m_queued = true;
        }
        QMetaObject::invokeMethod(m_window, [this] { take(); }, Qt::QueuedConnection);
    }

    // Worker: true when 30 ms have passed since the last hand-over (or none was made yet).
    bool due() const { return !m_since.isValid() || m_since.elapsed() >= 30; }

private:
    void take()
    {
        std::vector<Row> rows;
        std::optional<QString> status;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            rows.swap(m_rows);
            status.swap(m_status);
            m_queued = false;
        }
        m_taken.notify_all();
        m_show(rows, status);
    }

    QObject *m_window;
    Show m_show;
    std::mutex m_mutex;
    std::condition_variable m_taken;  // the window took what was pending
    std::vector<Row> m_rows;          // guarded by m_mutex
    std::optional<QString> m_status;  // guarded by m_mutex
    bool m_queued = false;            // guarded by m_mutex: a call to take() waits in the queue
    QElapsedTimer m_since;            // the worker's own
};

} // namespace ruzadi
