// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests to end the program that arrive as signals: SIGTERM (logout, shutdown, kill),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal went away). The handler only writes
// the signal's number into a pipe; the window's thread reads it through a socket notifier,
// so that no Qt call ever runs inside a signal handler.
//
// The handlers are installed by the constructor, once per process, and stay installed until
// the process ends: a second signal while the first is being answered is only one more
// request, never the default action that would end the program before it saved. Signals that
// arrive before listen() wait in the pipe; all are reported from the event loop once it runs
// after listen().
#include <QObject>

class QSocketNotifier;

namespace ruzadi {

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // False when the handlers could not be installed (the signals then keep their defaults).
    bool installed() const { return m_installed; }
    // Starts reporting: endRequested, from the event loop, for every signal received so far
    // and from now on.
    void listen();

signals:
    void endRequested(int signalNumber);

private:
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace ruzadi
