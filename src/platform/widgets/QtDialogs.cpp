// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <vector>

namespace ruzadi {

namespace {
// A message box that, without an owner, stands in the very middle of its screen. Qt's own
// placement guesses the window frame (10 and 40 pixels) before the window manager has
// framed it, and so puts an ownerless box left of and above the middle.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // settles the box's size, then places it Qt's way
        if (parentWidget() || event->spontaneous()) return;
        const QScreen *s = screen();
        if (!s) return;
        const QRect a = s->availableGeometry();
        const QSize f = frameGeometry().size(); // the frame as far as it is known yet
        move(a.left() + (a.width() - f.width()) / 2, a.top() + (a.height() - f.height()) / 2);
    }
};
} // namespace

int QtMessageService::show(QWidget *owner, const QString &text, MsgIcon icon,
                           MsgButtons buttons, const QString &title)
{
    // An owner that is not on the screen (the main window before it was shown, as when
    // another copy already runs) gives the box no place to sit over: it stands in the middle
    // of the screen instead, as a box without an owner does.
    CentredMessageBox box(owner && owner->window()->isVisible() ? owner : nullptr);
    if (owner && !box.parentWidget() && owner->screen()) box.setScreen(owner->screen());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    struct B { QMessageBox::StandardButton b; int answer; };
    std::vector<B> list;
    int escapeAnswer = IDCANCEL;
    switch (buttons) {
    case MsgButtons::Ok: list = {{QMessageBox::Ok, IDOK}}; escapeAnswer = IDOK; break;
    case MsgButtons::OkCancel: list = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MsgButtons::YesNo: list = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; escapeAnswer = IDNO; break;
    case MsgButtons::YesNoCancel:
        list = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MsgButtons::RetryCancel: list = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    }
    QMessageBox::StandardButtons sb;
    for (const B &b : list) sb |= b.b;
    box.setStandardButtons(sb);
    box.setDefaultButton(list.front().b);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    for (const B &b : list)
        if (clicked && clicked == box.button(b.b)) return b.answer;
    return escapeAnswer;
}

QString QtFolderDialogService::chooseFolder(QWidget *owner, const QString &title)
{
    // Qt's own dialog, so that it speaks Traditional Chinese like the rest of the window
    // whatever the desktop's language.
    return QFileDialog::getExistingDirectory(owner, title, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks
                                                 | QFileDialog::DontUseNativeDialog);
}

QString QtFolderDialogService::chooseSaveFile(QWidget *owner, const QString &title, const QString &suggested,
                                             const QString &filter)
{
    QFileDialog dialog(owner, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

} // namespace ruzadi
