#pragma once
// Puts the game together: the player data, the back ends, the component types, the main
// scene, and the frame loop.

#include "app/command_line.h"

namespace vt {

/// Runs the game as the command line asks; returns the process exit code.
int RunGame(const CommandLine& cl);

}  // namespace vt
