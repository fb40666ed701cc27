// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the browser-cache run needs beyond the stores: the picture class of a URL.
#include <QString>

namespace ruzadi {

// The picture of a cache row, 1 to 7, by the first test that holds (case-sensitive "contains"):
// ".htm", ".asp"/".php" 1 (page); ".gif"/".GIF" 2; ".jpg"/".JPG" 3; ".mid"/".wav" 4 (sound);
// ".js" 5 (script); ".txt" or "Cookie" 6; a last character "/" 1; anything else 7.
int UrlIconClass(const QString &url);

// A URL that contains "Cookie" (case-sensitive) is a cookie everywhere in the cache run.
inline bool IsCookieUrl(const QString &url) { return url.contains(QLatin1String("Cookie")); }

} // namespace ruzadi
