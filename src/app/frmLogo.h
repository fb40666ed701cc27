// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash: a borderless window, not in the task bar, holding the logo with "V" + version.
#include <QWidget>

class QLabel;

namespace ruzadi {

class frmLogo : public QWidget {
    Q_OBJECT
public:
    explicit frmLogo(const QString &appVersion, QWidget *parent = nullptr);

    QLabel *picLogo() const { return m_picLogo; }
    QLabel *lblVersion() const { return m_lblVersion; }

    // Label placement: centred horizontally, two thirds of its height below the centre.
    static QPoint VersionLabelPos(const QSize &logoInner, const QSize &label);
    // Window placement: centred horizontally, a third of the free height from the top.
    static QPoint WindowPos(const QRect &screen, const QSize &window);

private:
    QLabel *m_picLogo = nullptr;
    QLabel *m_lblVersion = nullptr;
};

} // namespace ruzadi
