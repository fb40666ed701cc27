// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmLogo.h"

#include "platform/Twips.h"
#include "resources/Pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace ruzadi {

// Builds the splash as a logo label that fills the window, with the version label as the logo's
// child, so that its position counts from the logo's corner. Sizes are settled before
// VersionLabelPos and WindowPos turn them into positions.
frmLogo::frmLogo(const QString &appVersion, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLogo"));
    // Closing must only hide the splash: Main keeps it as a local variable, which is destroyed on
    // return.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const double dpi = logicalDpiX();
    const QSize logoSize(TwipsToPx(3855, dpi), TwipsToPx(2160, dpi));
    m_picLogo = new QLabel(this);
    m_picLogo->setObjectName(QStringLiteral("picLogo"));
    m_picLogo->setPixmap(LogoPixmap(logoSize, devicePixelRatioF()));
    m_picLogo->setFixedSize(logoSize);
    m_picLogo->move(0, 0);
    setFixedSize(logoSize);

    m_lblVersion = new QLabel(m_picLogo);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    m_lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_lblVersion->setText(QStringLiteral("V") + appVersion);
    m_lblVersion->adjustSize();
    m_lblVersion->move(VersionLabelPos(m_picLogo->size(), m_lblVersion->size()));

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(WindowPos(s->availableGeometry(), size()));
}

QPoint frmLogo::VersionLabelPos(const QSize &inner, const QSize &label)
{
    // Multiplied before dividing to keep the integer precision: a logo 144 high and a label 15
    // high give 64 + 10 = 74.
    const int top = (inner.height() - label.height()) / 2 + label.height() * 2 / 3;
    const int left = (inner.width() - label.width()) / 2;
    return {left, top};
}

QPoint frmLogo::WindowPos(const QRect &screen, const QSize &window)
{
    // With 1080 free pixels and a window 144 high, the top is 936 / 3 = 312 below the area's own
    // top.
    return {screen.left() + (screen.width() - window.width()) / 2,
            screen.top() + (screen.height() - window.height()) / 3};
}

} // namespace ruzadi
