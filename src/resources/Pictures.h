// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, drawn in code so that they are sharp at any screen scale.
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace ruzadi {

// The product logo (splash and About), `size` in device-independent pixels.
QPixmap LogoPixmap(const QSize &size, qreal devicePixelRatio = 1.0);

// The pictures of the nine toolbar buttons, 1 to 9, and picture 10 (button 5 in the
// enlarged-list mode).
QIcon ToolbarIcon(int picture);

// The recycle-bin pictures, 32 x 32.
QPixmap RecycleBinPixmap(bool full);

// The seven pictures of browser-cache rows: 1 page, 2 GIF, 3 JPEG, 4 sound, 5 script,
// 6 text and cookie, 7 other.
QIcon CacheIcon(int cls);

// The e-mail picture of the About dialog.
QPixmap MailPixmap(const QSize &size);

// The program's window icon.
QIcon AppIcon();

} // namespace ruzadi
