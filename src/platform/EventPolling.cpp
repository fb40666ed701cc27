// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EventPolling.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <glib.h>

#include <atomic>
#include <ctime>

namespace ruzadi {

namespace {

// The poll function replaced and the state of the one SparsePolling alive. Only the main
// thread iterates the default context, so only it calls sparsePoll; the atomics keep the
// counters readable from anywhere.
GPollFunc g_previous = nullptr;
long long g_everyNs = 0;
long long g_lastRealNs = 0;
std::atomic<long long> g_skipped{0}, g_ran{0};
std::atomic<bool> g_installed{false};

long long nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

gint sparsePoll(GPollFD *fds, guint nfds, gint timeout)
{
    if (timeout == 0) {
        const long long now = nowNs();
        if (now - g_lastRealNs < g_everyNs) {
            for (guint i = 0; i < nfds; ++i) fds[i].revents = 0;
            g_skipped.fetch_add(1, std::memory_order_relaxed);
            return 0;
        }
        g_lastRealNs = now;
    }
    g_ran.fetch_add(1, std::memory_order_relaxed);
    const gint r = g_previous(fds, nfds, timeout);
    if (timeout != 0) g_lastRealNs = nowNs();
    return r;
}

bool onGlibMainLoop()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return false;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    // Qt's glib dispatchers (core, GUI and the X11 platform's) all derive from this one, and
    // the main thread's iterates the default context.
    return d && d->inherits("QEventDispatcherGlib");
}

} // namespace

SparsePolling::SparsePolling(int everyMs)
{
    if (everyMs < 0 || !onGlibMainLoop()) return;
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true)) return;
    GMainContext *ctx = g_main_context_default();
    g_previous = g_main_context_get_poll_func(ctx);
    if (!g_previous) {
        g_installed = false;
        return;
    }
    g_everyNs = static_cast<long long>(everyMs) * 1000000LL;
    g_lastRealNs = 0; // the first call that does not wait polls
    g_skipped = 0;
    g_ran = 0;
    g_main_context_set_poll_func(ctx, sparsePoll);
    m_active = true;
}

SparsePolling::~SparsePolling()
{
    if (!m_active) return;
    // Put back what was there, unless something replaced this one meanwhile.
    GMainContext *ctx = g_main_context_default();
    if (g_main_context_get_poll_func(ctx) == sparsePoll) g_main_context_set_poll_func(ctx, g_previous);
    g_previous = nullptr;
    g_installed = false;
}

long long SparsePolling::skipped() { return g_skipped.load(std::memory_order_relaxed); }
long long SparsePolling::ran() { return g_ran.load(std::memory_order_relaxed); }

} // namespace ruzadi
