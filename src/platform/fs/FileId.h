// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>
#include <utility>

namespace ruzadi {

// What a file is, whatever its name: (device, inode).
using FileId = std::pair<quint64, quint64>;

} // namespace ruzadi
