// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real message boxes and file dialogs (QMessageBox, QFileDialog) behind the services of
// platform/Dialogs.h.
#include "platform/Dialogs.h"

namespace ruzadi {

class QtMessageService : public MessageService {
public:
    int show(QWidget *owner, const QString &text, MsgIcon icon, MsgButtons buttons,
             const QString &title) override;
};

class QtFolderDialogService : public FolderDialogService {
public:
    QString chooseFolder(QWidget *owner, const QString &title) override;
    // The desktop's own save dialog (through its platform theme or portal) where there is one.
    QString chooseSaveFile(QWidget *owner, const QString &title, const QString &suggested,
                           const QString &filter) override;
};

} // namespace ruzadi
