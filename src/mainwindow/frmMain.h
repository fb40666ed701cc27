#pragma once
// The main window.
#include "mainwindow/MainServices.h"
#include "platform/ProfileFile.h"
#include "startup/AppValues.h"

#include <QMainWindow>

namespace ruzadi {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(const AppValues &values, MainServices services, QWidget *parent = nullptr);
    ~frmMain() override;

    // The Load event. First the single-instance check: when another copy runs, the user is
    // told, the window waits a second and returns false without being shown; it then never
    // writes the configuration. Otherwise the window is set up from KVConfig.ini, shown, the
    // splash (when given) is closed, and true is returned.
    bool Load(QWidget *splash = nullptr);

    // True once Load completed: only then does closing write KVConfig.ini.
    bool isStarted() const { return m_started; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void SaveAll();

    const AppValues &m_values;
    MainServices m_services;
    ProfileFile m_profile;
    bool m_started = false;
};

} // namespace ruzadi
