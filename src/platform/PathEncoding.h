// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths written into addresses and desktop files as bytes, so that a name that is not valid
// UTF-8 comes back unchanged.
#include <QByteArray>

namespace ruzadi {

// Every byte of `path` outside the unreserved characters (A-Z a-z 0-9 - . _ ~) and "/" as
// %XX (upper-case hex); ASCII only.
QByteArray PercentEncodePath(const QByteArray &path);

} // namespace ruzadi
