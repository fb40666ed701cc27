// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Fakes.h"

namespace ruzadi::test {

// Records the call before choosing a result, so scripted answers are logged too; answers are used
// up from the front.
int FakeMessages::show(QWidget *, const QString &text, MsgIcon icon, MsgButtons buttons,
                       const QString &title)
{
    shown.append({text, icon, buttons, title});
    if (!answers.isEmpty()) return answers.takeFirst();
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return IDYES;
    // Cancel, so a caller that loops on retry comes to an end.
    case MsgButtons::RetryCancel: return IDCANCEL;
    default: return IDOK;
    }
}

} // namespace ruzadi::test
