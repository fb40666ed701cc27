// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File and device failures worded for the user, with Retry where it makes sense.
#include <QString>

class QWidget;

namespace ruzadi {

class MessageService;

// The message text number (901-915) of a file error number; 915 for numbers without a row.
int FileErrorTextId(int number);
// Whether the number's message offers Retry (52, 64 and 71 only).
bool FileErrorOffersRetry(int number);

// Shows the message of `number` (title text 916, error icon, OK or Retry/Cancel) and returns
// the answer: 1 OK, 2 Cancel, 4 Retry.
int ShowFileError(MessageService &messages, QWidget *owner, int number);

// The file error number of an errno value. `isPath`: ENOENT names a missing folder on the way
// (76) rather than a missing file (53). Values without a condition of their own give a number
// that has no row (and so shows the unrecognised-failure text).
int FileErrorFromErrno(int err, bool isPath = false);

} // namespace ruzadi
