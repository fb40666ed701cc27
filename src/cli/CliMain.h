// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's entry for a run without a window: a core application object (no display
// needed), the user's folders and trash, SIGINT as a stop at the run's next fixed point.
#include "cli/CommandLine.h"

namespace ruzadi {

int CliMain(int argc, char **argv, const CommandLineRequest &request);

} // namespace ruzadi
