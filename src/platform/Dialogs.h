#pragma once
// Message boxes and the folder dialog, behind interfaces so that tests can script the answers.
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

class QtMessageService : public MessageService {
public:
    int show(QWidget *owner, const QString &text, MsgIcon icon, MsgButtons buttons,
             const QString &title) override;
};

class FolderDialogService {
public:
    virtual ~FolderDialogService() = default;
    // The chosen folder's path, or empty text when the user cancelled.
    virtual QString chooseFolder(QWidget *owner, const QString &title) = 0;
};

class QtFolderDialogService : public FolderDialogService {
public:
    QString chooseFolder(QWidget *owner, const QString &title) override;
};

} // namespace ruzadi
