// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowSearchHost.h"

#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"

#include "resources/Strings.h"

#include <QFile>

namespace ruzadi {

WindowSearchHost::WindowSearchHost(frmMain &w, const ListReasons *reasons)
    : m_w(w), m_reasons(reasons), m_reasonsSent(reasons ? reasons->size() : 0),
      m_handover(&w, [this](std::vector<Row> &rows, const std::optional<QString> &status) { showRows(rows, status); })
{
}

void WindowSearchHost::showRows(std::vector<Row> &rows, const std::optional<QString> &status)
{
    for (Row &r : rows) {
        if (const FoundFile *f = std::get_if<FoundFile>(&r)) m_w.AddFoundFile(*f);
        else m_w.results()->reasons().add(std::get<ListReason>(r));
    }
    m_w.results()->flush();
    if (status) m_w.progress()->setStatusText(*status);
}

void WindowSearchHost::RunStatus(const QString &text)
{
    m_pendingFolder.clear();
    m_handover.status(text);
}

int WindowSearchHost::AskFileError(int number)
{
    finish(); // what came before the question is shown before it
    return AskOnWindow(&m_w, [this, number] { return m_w.AskFileError(number); });
}

void WindowSearchHost::RowRefused(const QString &row, const QString &text)
{
    finish();
    AskOnWindow(&m_w, [this, &row, &text] { m_w.ReportRowRefused(row, text); });
}

void WindowSearchHost::AddFoundFile(const FoundFile &f)
{
    // A reason the run added since the last row goes first.
    while (m_reasons && m_reasonsSent < m_reasons->size()) m_handover.add(m_reasons->at(quint32(m_reasonsSent++)));
    m_handover.add(f);
}

void WindowSearchHost::SetStatusFolder(const QByteArray &folder) { m_pendingFolder = folder; }

void WindowSearchHost::statusFromFolder()
{
    if (m_pendingFolder.isEmpty()) return;
    m_handover.status(Str(380) + QFile::decodeName(m_pendingFolder));
    m_pendingFolder.clear();
}

void WindowSearchHost::ProcessEvents()
{
    // Called once per folder; a fast walk meets thousands of folders a second: the status
    // text is made only when it is handed over.
    if (!m_handover.due()) return;
    statusFromFolder();
    m_handover.offer(true);
}

bool WindowSearchHost::StopRequested() { return m_w.StopRequested.load(std::memory_order_relaxed); }

void WindowSearchHost::finish()
{
    statusFromFolder();
    m_handover.offer(true);
}

} // namespace ruzadi
