// The program from start-up to quit.
#pragma once

#include "platform/machine.h"

namespace tess {

// Exit codes of the program.
inline constexpr int kExitQuit = 0, kExitScriptEnded = 3;

// Runs the program until the user quits (or the window closes); restarts
// after a change of screen mode happen inside. Returns the exit code.
int RunProgram(Machine& m);

}  // namespace tess
