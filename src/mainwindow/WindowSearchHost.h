#pragma once
// What a search reports to the main window: rows into the results list, the folder on the
// status line, the stop flag, deletion under the window's flags.
#include "engine/FileOperation.h"
#include "engine/Search.h"

#include <QElapsedTimer>
#include <QString>

namespace ruzadi {

class frmMain;

class WindowSearchHost : public SearchHost {
public:
    WindowSearchHost(frmMain &w, const FileOpEnv &env);
    void AddFoundFile(const FoundFile &f) override;
    // The status line shows the folder being searched; it is redrawn at most every 50 ms so
    // that a fast walk does not spend its time painting, and always shows the latest text.
    void SetStatusFolder(const QByteArray &folder) override;
    // Publishes the rows found so far and lets pending window events run (at most every 20 ms).
    void ProcessEvents() override;
    bool StopRequested() override;
    bool DeleteFile(const QByteArray &path, const FileId &id) override;
    // Shows the last status text (called when the walk is over).
    void finish();

private:
    frmMain &m_w;
    const FileOpEnv &m_env;
    QElapsedTimer m_sinceShown;
    QElapsedTimer m_sinceEvents;
    QByteArray m_pending;
};

} // namespace ruzadi
