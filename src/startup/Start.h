#pragma once
namespace ruzadi {
// The program's entry: computes the process-wide values, shows the splash for at least a
// second, loads the main window and runs the event loop. Returns the exit code.
int Main(int argc, char **argv);
} // namespace ruzadi
