// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace ruzadi {

int QtMessageService::show(QWidget *owner, const QString &text, MsgIcon icon,
                           MsgButtons buttons, const QString &title)
{
    // An owner that is not on the screen (the main window before it was shown, as when
    // another copy already runs) gives the box no place to sit over: it stands in the middle
    // of the screen instead, as a box without an owner does.
    QMessageBox box(owner && owner->window()->isVisible() ? owner : nullptr);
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
