// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathEncoding.h"

namespace ruzadi {

// Escapes a path byte by byte without decoding it, so a multi-byte character gives one %XX per
// byte; "/a b" becomes "/a%20b".
QByteArray PercentEncodePath(const QByteArray &path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(path.size() * 3);
    for (const char ch : path) {
        // As a signed char, a byte from 0x80 up would give a negative index into hex.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace ruzadi
