// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a search run on its worker reports to the main window: rows into the results list and
// the folder on the status line (handed over in batches at the run's fixed points), the stop
// flag, questions asked by the window while the worker waits, deletion under the run's rules.
#include "core/Runs.h"
#include "engine/ListReason.h"
#include "mainwindow/WorkerRun.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace ruzadi {

class frmMain;

class WindowSearchHost : public RunHost {
public:
    // Reports to `w`. `reasons`: the run's own table of reasons when the run adds to it (a
    // copy of the list's, taken before the run): each reason it adds reaches the list ahead of
    // the first row that names it, so the list's indexes stay the run's.
    // Created on the window's thread; everything but its construction runs on the worker
    // (AskFileError also outside a run, on the window's thread).
    explicit WindowSearchHost(frmMain &w, const ListReasons *reasons = nullptr);
    // Deleting while searching through `deleter` (for walks started outside a run, which sets
    // its own).
    WindowSearchHost(frmMain &w, Deleter *deleter) : WindowSearchHost(w) { this->deleter = deleter; }
    void AddFoundFile(const FoundFile &f) override;
    // The folder being searched: the status line shows the latest at each hand-over.
    void SetStatusFolder(const QByteArray &folder) override;
    // A fixed point: what was found since the last one goes to the window (at most every
    // 30 ms).
    void ProcessEvents() override;
    bool StopRequested() override;
    void RunStatus(const QString &text) override;
    int AskFileError(int number) override;
    void RowRefused(const QString &row, const QString &text) override;
    // Hands everything over (called when the walk is over, on the worker).
    void finish();

private:
    using Row = std::variant<FoundFile, ListReason>;
    void showRows(std::vector<Row> &rows, const std::optional<QString> &status);
    void statusFromFolder();

    frmMain &m_w;
    const ListReasons *m_reasons;
    size_t m_reasonsSent = 0;
    QByteArray m_pendingFolder; // the worker's: the latest folder not yet made a status text
    Handover<Row> m_handover;
};

} // namespace ruzadi
