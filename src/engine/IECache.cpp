// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IECache.h"

namespace ruzadi {

int UrlIconClass(const QString &url)
{
    auto has = [&url](const char *s) { return url.contains(QLatin1String(s)); };
    if (has(".htm")) return 1;
    if (has(".asp") || has(".php")) return 1;
    if (has(".gif") || has(".GIF")) return 2;
    if (has(".jpg") || has(".JPG")) return 3;
    if (has(".mid") || has(".wav")) return 4;
    if (has(".js")) return 5;
    if (has(".txt")) return 6;
    if (has("Cookie")) return 6;
    if (url.endsWith(u'/')) return 1;
    return 7;
}

} // namespace ruzadi
