// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"

#include "platform/widgets/Shell.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace ruzadi {

// Builds a modal window of fixed size and turns clicks on its two pictures into addresses for the
// shell service to open. The constructor finishes the size of every label first, because
// ComputeLayout works only from sizes. A QLabel has no clicked signal, so the dialog watches both
// pictures itself: eventFilter tells which one was hit and calls ClickLogo or ClickEmail. Those
// two do nothing when their address is empty or the shell is null. The shell is held as a plain
// pointer, so it must outlive the clicks.
frmAbout::frmAbout(const QString &appVersion, ShellService *shell, const QString &homePage,
                   const QString &supportEmail, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_shell(shell), m_home(homePage), m_email(supportEmail)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    // Falls back to 96 when no usable resolution is reported. At 96 dpi a pixel is 15 twips, so
    // 4200 by 3360 twips makes 280 by 224 pixels.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    auto px = [dpi](double t) { return TwipsToPx(t, dpi); };
    setFixedSize(px(4200), px(3360));
    setWindowTitle(Str(354));

    const QSize logoSize(px(3465), px(1335));
    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(LogoPixmap(logoSize, devicePixelRatioF()));
    picLogo->setFixedSize(logoSize);
    picLogo->setToolTip(QStringLiteral("HomePage"));
    picLogo->setAccessibleName(Str(1001));
    if (!m_home.isEmpty()) { // a link only when there is somewhere to go
        picLogo->setCursor(Qt::PointingHandCursor);
        picLogo->setAccessibleDescription(Str(1002).arg(m_home));
    }
    // Installed even without a home page: ClickLogo tests for the empty address.
    picLogo->installEventFilter(this);

    lblVersion = new QLabel(QStringLiteral("Version:") + appVersion, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // Gives the label its final size now, since ComputeLayout centres by it.
    lblVersion->adjustSize();
    lblRights = new QLabel(QString(), this);
    lblRights->setObjectName(QStringLiteral("lblRights"));
    lblRights->setAccessibleName(Str(1004)); // the line shows nothing; a screen reader hears the rights
    lblRights->adjustSize();

    picEmail = new QLabel(this);
    picEmail->setObjectName(QStringLiteral("picEmail"));
    picEmail->setGeometry(px(255), px(2685), px(480), px(480));
    picEmail->setPixmap(MailPixmap(picEmail->size()));
    picEmail->setToolTip(QStringLiteral("e-mail"));
    picEmail->setCursor(Qt::PointingHandCursor);
    picEmail->setAccessibleName(Str(1003).arg(m_email));
    picEmail->installEventFilter(this);
    // Without an address there is no one to write to: no picture, no link.
    picEmail->setVisible(!m_email.isEmpty());

    // width() is already final here because setFixedSize ran above.
    const Layout l = ComputeLayout(width(), px(228), logoSize, lblVersion->size(), lblRights->size());
    picLogo->move(l.logo);
    lblVersion->move(l.version);
    lblRights->move(l.rights);

    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - width()) / 2, a.top() + (a.height() - height()) / 2);
    }
}

// For a client 280 wide, logo top 15, logo 231x89, version 60x16 and rights 0x16: the logo goes to
// (24, 15), the version to (109, 120) and the rights to (139, 144).
frmAbout::Layout frmAbout::ComputeLayout(int clientWidth, int logoTop, const QSize &logo, const QSize &version,
                                         const QSize &rights)
{
    Layout l;
    l.logo = QPoint((clientWidth - logo.width()) / 2, logoTop);
    const int versionTop = logoTop + logo.height() + version.height();
    l.version = QPoint(l.logo.x() + logo.width() / 2 - version.width() / 2, versionTop);
    l.rights = QPoint(l.logo.x() + logo.width() / 2 - rights.width() / 2,
                      versionTop + version.height() + rights.height() / 2);
    return l;
}

QString frmAbout::mailUrl() const
{
    if (m_email.isEmpty()) return QString();
    return QStringLiteral("mailto:") + m_email + QStringLiteral("?subject=Ruzadi");
}

void frmAbout::ClickLogo()
{
    // A link that fails (no browser, a bad address) is passed over silently.
    if (!m_home.isEmpty() && m_shell) m_shell->openUrl(m_home);
}

void frmAbout::ClickEmail()
{
    if (!m_email.isEmpty() && m_shell) m_shell->openUrl(mailUrl());
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since only then is the event known to be a QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == picLogo) ClickLogo();
        else if (watched == picEmail) ClickEmail();
    }
    // The click is not swallowed: the base class decides, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}

} // namespace ruzadi
