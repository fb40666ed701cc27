// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Design geometry is in twips (1/1440 inch). The design was drawn for a font whose em is 12
// pixels (9 points at 96 dpi), where 15 twips make a pixel; a window scales it by the size of
// the font it really uses against that font, so that the proportions hold at any font size.
#include <cmath>

namespace ruzadi {

constexpr double kDesignFontPixels = 12.0;
constexpr double kDesignTwipsPerPixel = 15.0;

// Twips per pixel for a window whose font has an em of `fontPixels` pixels: 15 at the design
// font, fewer for a larger font. A size of 0 or less counts as the design font.
inline double TwipsPerPixelForFont(double fontPixels)
{
    return fontPixels > 0 ? kDesignTwipsPerPixel * kDesignFontPixels / fontPixels : kDesignTwipsPerPixel;
}

inline double TwipsPerPixel(double logicalDpi = 96.0) { return 1440.0 / (logicalDpi > 0 ? logicalDpi : 96.0); }
inline int TwipsToPx(double twips, double logicalDpi = 96.0)
{
    return int(std::lround(twips / TwipsPerPixel(logicalDpi)));
}
inline double PxToTwips(double px, double logicalDpi = 96.0) { return px * TwipsPerPixel(logicalDpi); }

} // namespace ruzadi
