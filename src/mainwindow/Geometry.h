// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's geometry in twips, as pure functions of the design sizes.

namespace ruzadi {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// Start-up: the frames' tops and heights, the three list heights and the window size, from
// the sizes the controls have as designed.
struct StartupGeometry {
    double fraDriverTypeTop, fraListTop, fraListHeight, fraDeleteTop;
    double lstFoldersHeight, lstDriverHeight, lstFileTypesHeight;
    double windowWidth, windowHeight; // the whole window, border and caption included
};
StartupGeometry ComputeStartupGeometry(double toolbarHeight, double fraDriverTypeWidth,
                                       double fraDriverTypeHeight, double fraListWidth,
                                       double fraListHeight, double fraDeleteHeight);

// The two display modes.
struct ListLayout {
    double fraListWidth, fraListHeight;
    double listTop, listWidth, listHeight;
    double progressWidth;
};
ListLayout ComputeListLayout(bool maximized, double innerWidth, double innerHeight,
                             double toolbarHeight, double fraListLeft, double fraDriverTypeHeight,
                             double progressTop, double progressHeight);

// What a fixed single border and caption take from the window's outer size.
constexpr double kBorderWidthTwips = 90;
constexpr double kBorderHeightTwips = 435;

} // namespace ruzadi
