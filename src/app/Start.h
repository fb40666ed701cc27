// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class QObject;
class QString;
class QTranslator;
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

// Qt's own buttons and dialogs speak the window's language: Traditional Chinese (whatever
// the user's locale, unless a translation was chosen), Simplified Chinese, or English (Qt's
// own texts need no translation). The translator of Qt's texts into `language` ("" the
// original, "en", "zh_CN") loaded from Qt's translations folder (package
// qt6-translations-l10n), owned by `parent`, for the caller to install; null for English and
// when the folder lacks it.
QTranslator *QtTranslationFor(const QString &language, QObject *parent);

// The program's entry: computes the process-wide values, shows the splash for at least
// `splashSeconds`, loads the main window and runs the event loop. Returns the exit code.
int Main(int argc, char **argv, const StartOptions &options = StartOptions());

} // namespace ruzadi
