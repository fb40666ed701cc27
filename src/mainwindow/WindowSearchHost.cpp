// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowSearchHost.h"

#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"

#include "resources/Strings.h"

#include <QCoreApplication>
#include <QFile>

namespace ruzadi {

WindowSearchHost::WindowSearchHost(frmMain &w) : m_w(w) {}

void WindowSearchHost::RunStatus(const QString &text) { m_w.progress()->setStatusText(text); }

int WindowSearchHost::AskFileError(int number) { return m_w.AskFileError(number); }

void WindowSearchHost::RowRefused(const QString &row, const QString &text) { m_w.ReportRowRefused(row, text); }

void WindowSearchHost::AddFoundFile(const FoundFile &f) { m_w.AddFoundFile(f); }

void WindowSearchHost::SetStatusFolder(const QByteArray &folder)
{
    m_pending = folder;
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < 50) return;
    m_w.progress()->setStatusText(Str(380) + QFile::decodeName(m_pending));
    m_sinceShown.start();
}

void WindowSearchHost::ProcessEvents()
{
    // Called once per folder; a fast walk meets thousands of folders a second, so events
    // (the stop button among them) are let run at most every 20 ms: still at once to a user.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 20) return;
    m_w.results()->flush();
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool WindowSearchHost::StopRequested() { return m_w.StopRequested; }

void WindowSearchHost::finish()
{
    if (!m_pending.isEmpty()) m_w.progress()->setStatusText(Str(380) + QFile::decodeName(m_pending));
    m_w.results()->flush();
}

} // namespace ruzadi
