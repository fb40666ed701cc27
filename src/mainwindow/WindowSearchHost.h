// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a search reports to the main window: rows into the results list, the folder on the
// status line, the stop flag, deletion under the window's flags.
#include "core/Runs.h"
#include "engine/deletion/Deleter.h"

#include <QElapsedTimer>
#include <QString>

namespace ruzadi {

class frmMain;

class WindowSearchHost : public RunHost {
public:
    explicit WindowSearchHost(frmMain &w);
    // Deleting while searching through `deleter` (outside a run, which sets its own).
    WindowSearchHost(frmMain &w, Deleter *deleter) : WindowSearchHost(w) { this->deleter = deleter; }
    // Deletion while searching under `env` with the window's flags (for walks started
    void AddFoundFile(const FoundFile &f) override;
    // The status line shows the folder being searched; it is redrawn at most every 50 ms so
    // that a fast walk does not spend its time painting, and always shows the latest text.
    void SetStatusFolder(const QByteArray &folder) override;
    // Publishes the rows found so far and lets pending window events run (at most every 20 ms).
    void ProcessEvents() override;
    bool StopRequested() override;
    void RunStatus(const QString &text) override;
    int AskFileError(int number) override;
    void RowRefused(const QString &row, const QString &text) override;
    // Shows the last status text (called when the walk is over).
    void finish();

private:
    frmMain &m_w;
    QElapsedTimer m_sinceShown;
    QElapsedTimer m_sinceEvents;
    QByteArray m_pending;
};

} // namespace ruzadi
