// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Questions.h"

#include "resources/Strings.h"

namespace ruzadi {

namespace {

// Builds each question as plain data through make and judges the host's reply. The builders show
// nothing themselves; Confirmed passes a question to the host and picks the agreeing answer from
// its buttons.
Question make(int textId, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    Question q;
    q.textId = textId;
    q.text = text;
    q.icon = icon;
    q.buttons = buttons;
    return q;
}

} // namespace

Question SearchQuestion(bool deleteWhileSearching)
{
    // textId stays 230 in both cases; just the closing sentence changes.
    return make(230, Str(230) + u'\n' + Str(361) + Str(deleteWhileSearching ? 384 : 231), MsgIcon::Warning,
                MsgButtons::OkCancel);
}

Question DeletionQuestion(bool toTrash)
{
    const int id = toTrash ? 251 : 383;
    return make(id, Str(id), MsgIcon::Question, MsgButtons::OkCancel);
}

Question SubfolderQuestion() { return make(284, Str(284), MsgIcon::Question, MsgButtons::YesNo); }

Question CacheDeleteWhileListingQuestion() { return make(385, Str(385), MsgIcon::Question, MsgButtons::OkCancel); }

Question CacheCookiesQuestion() { return make(244, Str(244), MsgIcon::Question, MsgButtons::YesNoCancel); }

bool Confirmed(QuestionHost &host, const Question &question)
{
    const int answer = host.Ask(question);
    // No and Cancel both come out as false, so a caller that must tell them apart has to read the
    // host's answer itself.
    const bool yesNo = question.buttons == MsgButtons::YesNo || question.buttons == MsgButtons::YesNoCancel;
    return answer == (yesNo ? IDYES : IDOK);
}

} // namespace ruzadi
