#include "mainwindow/frmMain.h"

#include "platform/Dialogs.h"
#include "platform/InstanceLock.h"
#include "resources/Strings.h"

#include <QCloseEvent>

namespace ruzadi {

frmMain::frmMain(const AppValues &values, MainServices services, QWidget *parent)
    : QMainWindow(parent), m_values(values), m_services(std::move(services)),
      m_profile(values.ConfigFile)
{
    setObjectName(QStringLiteral("frmMain"));
}

frmMain::~frmMain() = default;

bool frmMain::Load(QWidget *splash)
{
    setWindowTitle(m_values.title);
    if (m_services.instanceLock && !m_services.instanceLock->tryAcquire()) {
        if (m_services.messages)
            m_services.messages->show(this, m_values.title + u' ' + Str(101), MsgIcon::Warning,
                                      MsgButtons::Ok, m_values.title);
        if (m_services.wait) m_services.wait(1.0);
        if (splash) splash->close();
        return false;
    }
    show();
    if (splash) splash->close();
    m_started = true;
    return true;
}

void frmMain::SaveAll()
{
    m_profile.reload();
    m_profile.save();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_started) SaveAll();
    event->accept();
}

} // namespace ruzadi
