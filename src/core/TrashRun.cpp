// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TrashRun.h"

#include "resources/Strings.h"

namespace ruzadi {

// Asks before emptying the trashes and counts their items before and after.
Question EmptyTrashQuestion()
{
    Question q;
    q.textId = 193;
    q.text = Str(193);
    q.icon = MsgIcon::Warning;
    q.buttons = MsgButtons::OkCancel;
    return q;
}

TrashEmptying EmptyEveryTrash(TrashService &trash, QuestionHost &host, const std::function<void(bool busy)> &busy)
{
    TrashEmptying out;
    // Setting both now makes the early return report `after` equal to `before`.
    out.before = out.after = trash.count();
    if (out.before <= 0 || !Confirmed(host, EmptyTrashQuestion())) return out;
    if (busy) busy(true);
    trash.emptyAll();
    out.after = trash.count();
    if (busy) busy(false);
    // Set even when some items are left.
    out.emptied = true;
    return out;
}

} // namespace ruzadi
