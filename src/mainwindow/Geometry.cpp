// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Geometry.h"

namespace ruzadi {

// Turns twip measures into positions and sizes by fixed ratios, touching no widget, so equal
// inputs give equal results. One function serves start-up, the other the maximized and normal
// layouts. Both take the list frame's height from the type frame, except when maximized.
StartupGeometry ComputeStartupGeometry(double toolbarHeight, double /*fraDriverTypeWidth*/,
                                       double fraDriverTypeHeight, double fraListWidth,
                                       double /*fraListHeight*/, double fraDeleteHeight)
{
    StartupGeometry g{};
    g.fraDriverTypeTop = toolbarHeight * 1.01;
    g.fraListTop = toolbarHeight * 1.01;
    g.fraListHeight = fraDriverTypeHeight;
    // Adds two fields set just above, so those must come first: toolbar 600 and type frame 5000
    // give 606 + 5000 = 5606.
    g.fraDeleteTop = g.fraListTop + g.fraListHeight;
    g.lstFoldersHeight = fraDeleteHeight * 0.540145984;
    g.lstDriverHeight = fraDriverTypeHeight * 0.1893;
    g.lstFileTypesHeight = fraDriverTypeHeight * 0.36213992;
    g.windowWidth = fraListWidth * 1.51;
    g.windowHeight = g.fraListHeight * 1.864;
    return g;
}

ListLayout ComputeListLayout(bool maximized, double innerWidth, double innerHeight,
                             double toolbarHeight, double fraListLeft, double fraDriverTypeHeight,
                             double progressTop, double progressHeight)
{
    ListLayout l{};
    double a;
    if (maximized) {
        // Only here does the height follow the window: 10000 inner, toolbar 600 and left 100 leave
        // 9250.
        l.fraListHeight = innerHeight - toolbarHeight - 1.5 * fraListLeft;
        l.fraListWidth = innerWidth * 0.971;
        a = 0.992;
    } else {
        l.fraListHeight = fraDriverTypeHeight;
        l.fraListWidth = innerWidth * 0.6717687;
        a = 0.99;
    }
    l.listTop = progressTop + progressHeight;
    l.listWidth = l.fraListWidth * a;
    l.listHeight = l.fraListHeight - 1.7 * progressHeight;
    l.progressWidth = l.listWidth * 0.99;
    return l;
}

} // namespace ruzadi
