// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileError.h"

#include "platform/Dialogs.h"
#include "resources/Strings.h"

#include <cerrno>

namespace ruzadi {

// Leads from an errno to a file-error number and from that number to a text id, and shows the text
// with buttons that fit the number.
int FileErrorTextId(int number)
{
    switch (number) {
    case 52: return 901;
    case 53: return 902;
    case 54: return 903;
    case 55: return 904;
    case 57: return 905;
    case 58: return 906;
    case 61: return 907;
    case 62: return 908;
    case 64: return 901;
    case 68: return 909;
    case 70: return 910;
    case 71: return 911;
    case 75: return 912;
    case 76: return 913;
    case 1026: return 914;
    default: return 915;
    }
}

bool FileErrorOffersRetry(int number) { return number == 52 || number == 64 || number == 71; }

int ShowFileError(MessageService &messages, QWidget *owner, int number)
{
    return messages.show(owner, Str(FileErrorTextId(number)), MsgIcon::Error,
                         FileErrorOffersRetry(number) ? MsgButtons::RetryCancel : MsgButtons::Ok,
                         Str(916));
}

// isPath matters only for ENOENT: a missing path gives 76 (text 913), a missing file 53 (text
// 902).
int FileErrorFromErrno(int err, bool isPath)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case ENOENT: return isPath ? 76 : 53;
    case ENOTDIR: return 76;
    case ENOSPC:
    case EDQUOT: return 61;
    case EIO: return 57;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: return 71;
    case ENAMETOOLONG: return 64;
    case EEXIST: return 58;
    // DeletionFailureTextId handles these two itself, so a failed deletion shows 277 rather than
    // text 912.
    case EBUSY:
    case ETXTBSY: return 75;
    case EBADF: return 52;
    // Without the offset, Linux's EPROTO (71) would pass for file error 71; as 2071 it gets text
    // 915.
    default: return 2000 + err; // no row: the unrecognised-failure text
    }
}

} // namespace ruzadi
