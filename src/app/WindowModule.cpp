// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a loadable module: the program loads it only when the window is asked for.
#include "app/Start.h"

extern "C" __attribute__((visibility("default"))) int ruzadi_window_main(int argc, char **argv)
{
    return ruzadi::Main(argc, argv);
}
