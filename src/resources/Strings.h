// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The string table: every text the user sees, fetched by its number (101-974).
#include <QString>

namespace ruzadi {

// The text with number `id`; empty text for a number the table does not hold.
QString Str(int id);

// True when the table holds a text with number `id`.
bool HasStr(int id);

} // namespace ruzadi
