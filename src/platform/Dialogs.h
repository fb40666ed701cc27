// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and the file dialogs, behind interfaces so that tests can script the answers.
// Widget-free: the implementations that show real dialogs are in platform/widgets/QtDialogs.h.
#include <QString>

class QWidget;

namespace ruzadi {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// The answers keep the Windows numbers that callers compare against.
enum MsgAnswer { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows `text` modally over `owner` with the title, icon and buttons given; the first
    // button is the default. Returns the answer (closing the box counts as its escape
    // button: Cancel, No for Yes/No, OK for a box with OK alone).
    virtual int show(QWidget *owner, const QString &text, MsgIcon icon, MsgButtons buttons,
                     const QString &title) = 0;
};

class FolderDialogService {
public:
    virtual ~FolderDialogService() = default;
    // The chosen folder's path, or empty text when the user cancelled.
    virtual QString chooseFolder(QWidget *owner, const QString &title) = 0;
    // A file to write: the path the user chose (a missing ".csv" ending added), or empty text
    // when the user cancelled. `suggested` is the path offered first; `filter` as QFileDialog
    // takes it ("CSV 檔案 (*.csv)"). Asking to replace an existing file is the dialog's part.
    virtual QString chooseSaveFile(QWidget *owner, const QString &title, const QString &suggested,
                                   const QString &filter) = 0;
};

} // namespace ruzadi
