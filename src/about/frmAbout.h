// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About dialog: the logo (a link to the home page), "Version:" + version, a rights
// line, and an e-mail picture (a link to the support address). Modal. Without a support
// address the e-mail picture is not shown; without a home page the logo is no link. Each
// picture and the (empty) rights line have a name for screen readers.
#include <QDialog>

class QLabel;

namespace ruzadi {

class ShellService;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // `homePage` and `supportEmail` come from the build; an empty one makes its link do nothing.
    frmAbout(const QString &appVersion, ShellService *shell, const QString &homePage, const QString &supportEmail,
             QWidget *parent = nullptr);

    QLabel *picLogo = nullptr, *lblVersion = nullptr, *lblRights = nullptr, *picEmail = nullptr;

    // The link targets: the home page, and "mailto:" + address + "?subject=Ruzadi".
    QString homePageUrl() const { return m_home; }
    QString mailUrl() const;
    void ClickLogo();
    void ClickEmail();

    struct Layout {
        QPoint logo, version, rights;
    };
    // The logo centred across the client width; the version line one line below it and the
    // rights line half a line below that, both centred under the logo.
    static Layout ComputeLayout(int clientWidth, int logoTop, const QSize &logo, const QSize &version,
                                const QSize &rights);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShellService *m_shell;
    QString m_home, m_email;
};

} // namespace ruzadi
