#pragma once
// Fakes of the platform services that tests control.
#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <functional>

namespace ruzadi::test {

struct ShownMessage {
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    QString title;
};

// Records every message box and answers from a script (IDOK when the script is empty, or
// the first button's answer for boxes without OK).
class FakeMessages : public MessageService {
public:
    int show(QWidget *owner, const QString &text, MsgIcon icon, MsgButtons buttons,
             const QString &title) override;
    QList<ShownMessage> shown;
    QList<int> answers;
};

class FakeFolderDialog : public FolderDialogService {
public:
    QString chooseFolder(QWidget *, const QString &title) override
    {
        titles << title;
        return next.isEmpty() ? QString() : next.takeFirst();
    }
    QStringList next;
    QStringList titles;
};

} // namespace ruzadi::test
