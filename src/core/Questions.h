// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions a run asks before it acts, as plain data: which text, which picture, which
// buttons. The window answers them with message boxes; the command line answers them from its
// options (--yes, --subfolders). Nothing is deleted unless the host's answer says so.
#include "platform/Dialogs.h"

#include <QString>

namespace ruzadi {

struct Question {
    int textId = 0;   // the text that carries the question (its number in the string table)
    QString text;     // everything shown, the text above included
    MsgIcon icon = MsgIcon::Question;
    MsgButtons buttons = MsgButtons::OkCancel;
};

// Before a drive or folder search: text 230, text 361 and what the run will do to what it
// finds (231: list it; 384: delete it while searching). Warning, OK/Cancel.
Question SearchQuestion(bool deleteWhileSearching);
// Before deleting the listed files: 251 (to the trash) or 383 (for good). OK/Cancel.
Question DeletionQuestion(bool toTrash);
// After the listed files of a folder search went: also remove the ticked folders'
// sub-folders? Text 284, Yes/No.
Question SubfolderQuestion();
// Before a browser-cache run that deletes while it lists: text 385, OK/Cancel.
Question CacheDeleteWhileListingQuestion();
// Before deleting listed browser entries: text 244, Yes (cookies too) / No (spare the
// cookies) / Cancel.
Question CacheCookiesQuestion();

// Who answers a run's questions. Answers are the MsgAnswer numbers; closing a question
// without answering is its escape button (Cancel, or No where there is no Cancel).
class QuestionHost {
public:
    virtual ~QuestionHost() = default;
    virtual int Ask(const Question &question) = 0;
};

// True when the host's answer to `question` lets the run go on: OK where the buttons are OK and
// Cancel, Yes where they are Yes and No (and Cancel).
bool Confirmed(QuestionHost &host, const Question &question);

} // namespace ruzadi
