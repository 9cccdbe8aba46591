#pragma once

namespace sharetide {

// Runs the program: the splash window, the main window with the fund file
// named on the command line, the event loop. Returns the exit code.
int RunSharetide(int argc, char** argv);

} // namespace sharetide
