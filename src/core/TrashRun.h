// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Emptying every trash without widgets: count, ask, empty, count again.
#include "core/Questions.h"
#include "engine/deletion/Trash.h"

#include <functional>

namespace ruzadi {

// Before emptying the trash: text 193, Warning, OK/Cancel.
Question EmptyTrashQuestion();

struct TrashEmptying {
    qint64 before = 0;      // items in every trash before
    bool emptied = false;   // the host said OK and every trash was emptied
    qint64 after = 0;       // items left (what could not be removed); `before` when not emptied
};

// Counts the items of every trash; with none, asks nothing and empties nothing. Otherwise asks
// EmptyTrashQuestion() and, when confirmed, empties every trash and counts again. `busy` (when
// given) is told true before the emptying and false after it, so the window can show it.
TrashEmptying EmptyEveryTrash(TrashService &trash, QuestionHost &host, const std::function<void(bool busy)> &busy = {});

} // namespace ruzadi
