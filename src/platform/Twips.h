#pragma once
// Design geometry is in twips (1/1440 inch): 15 twips make a pixel at 96 dpi, scaled to the
// screen's logical dpi.
#include <cmath>

namespace ruzadi {

inline double TwipsPerPixel(double logicalDpi = 96.0) { return 1440.0 / (logicalDpi > 0 ? logicalDpi : 96.0); }
inline int TwipsToPx(double twips, double logicalDpi = 96.0)
{
    return int(std::lround(twips / TwipsPerPixel(logicalDpi)));
}
inline double PxToTwips(double px, double logicalDpi = 96.0) { return px * TwipsPerPixel(logicalDpi); }

} // namespace ruzadi
