// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class QWidget;

namespace ruzadi {

// What a caller may change of a start (the start-up benchmark measures through it).
struct StartOptions {
    double splashSeconds = 1.0;                // the splash stays at least this long
    std::function<void(QWidget &window)> shown; // called once the main window is shown
};

// The program's names on the desktop, set before any window exists: the application name
// "Ruzadi" and the desktop file name "org.ruzadi.Ruzadi", which Wayland compositors receive as
// the window's app_id and docks use to find the desktop entry's icon and name. On X11 the
// window's WM_CLASS is ("ruzadi", "Ruzadi"): the program's file name, then the application
// name; the desktop entry's StartupWMClass names the first.
void SetDesktopIdentity();

// The program's entry: computes the process-wide values, shows the splash for at least
// `splashSeconds`, loads the main window and runs the event loop. Returns the exit code.
int Main(int argc, char **argv, const StartOptions &options = StartOptions());

} // namespace ruzadi
