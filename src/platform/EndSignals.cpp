// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ruzadi {

namespace {
// The pipe lives as long as the process: a handler may run at any moment, even while the
// program is on its way out, and must never write to a closed (or reused) descriptor.
int g_pipe[2] = {-1, -1};

void onSignal(int signo)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(signo);
    // Non-blocking: a full pipe already holds a request, so a lost byte loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
    errno = saved;
}

bool openPipe()
{
    if (g_pipe[0] >= 0) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    g_pipe[0] = fds[0];
    g_pipe[1] = fds[1];
    return true;
}
} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (!openPipe()) return;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    m_installed = true;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        if (::sigaction(s, &sa, nullptr) != 0) m_installed = false;
}

EndSignals::~EndSignals() = default;

void EndSignals::listen()
{
    if (!m_installed || m_notifier) return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    // What arrived before is reported by the notifier too, once the event loop runs: never
    // from here, where the window may not be able to close yet.
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPending);
}

void EndSignals::readPending()
{
    unsigned char buf[64];
    ssize_t n;
    while ((n = ::read(g_pipe[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        for (ssize_t i = 0; i < n; ++i) emit endRequested(int(buf[i]));
}

} // namespace ruzadi
