// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letting events run at every row of a long loop without asking the kernel at every row.
//
// QCoreApplication::processEvents() that does not wait still ends in one poll() of the
// descriptors the thread's event loop watches: about a microsecond each time, as much as a
// row's deletion itself. Nearly everything that can wait for the window is known without it:
// events posted and calls queued from other threads (screen readers' requests among them),
// the window system's events (queued in memory by the platform's reader thread) and timers
// are all seen at every call. Only descriptors watched by this thread itself (socket
// notifiers, such as the end-of-session signals) need the poll().
//
// While a SparsePolling lives, a call that does not wait skips that poll() unless `everyMs`
// milliseconds have passed since the last one that ran (0: every call polls, as without it).
// A call that would sleep (a dialog opened in the middle, with nothing ready) always polls; a
// waiting call that finds something ready at once is not asked to sleep, and is treated as one
// that does not wait. Everything else processEvents() does is unchanged.
//
// It acts only on the main thread's glib event loop (Qt's default on Linux); elsewhere, or
// when another SparsePolling already lives, it does nothing and active() is false. Create and
// destroy it on the main thread.
namespace ruzadi {

class SparsePolling {
public:
    explicit SparsePolling(int everyMs);
    ~SparsePolling();
    SparsePolling(const SparsePolling &) = delete;
    SparsePolling &operator=(const SparsePolling &) = delete;

    bool active() const { return m_active; }
    // How many polls were skipped and how many ran while this one lives (for tests and the
    // benchmark).
    static long long skipped();
    static long long ran();

private:
    bool m_active = false;
};

} // namespace ruzadi
