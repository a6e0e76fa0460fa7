// Start-up, the main loop, the quit sequence and the two status displays.
//
// Start-up creates the settings and tables, reads the configuration, sets
// the screen mode, shows the sign-on box and runs the main loop, in which
// the user moves from pull-down to pull-down. A change of screen mode writes
// the configuration and restarts: the whole `Program` is thrown away and
// start-up runs again. Quitting settles the drawing, saves the settings and
// ends.
#pragma once

#include <string>

#include "shell/program.h"

namespace tess {

// Start-up: settings, screen, sign-on and menu bar (the first run ends in
// the screen-mode choice, which restarts).
void StartUp(Program& p);
// Opens pull-down after pull-down; leaves only by RestartProgram or EndProgram.
[[noreturn]] void MainLoop(Program& p);

// The menu bar and the main status; HelpTopic becomes 9.
void DrawMenuBar(Program& p);
// Right half of row 1 ("F1 for help") and the drawing path on the bottom row.
void MainStatus(Program& p);

// File menu, Quit: asks, settles the drawing, writes the configuration, ends.
void QuitSequence(Program& p);
// Ends the program as a confirmed quit would, without asking (the window was
// closed): the drawing is settled, a working copy is copied home, the
// configuration is written (not in a first run, whose screen mode is still
// to be chosen).
void QuitWithoutAsking(Program& p);

// Unless quitting: the screen-mode box (Escape counts as acceptance in the
// first run; a cancel returns without writing). Then writes "vexal.def" and
// either ends the program (quitting) or restarts it.
void WriteConfig(Program& p, bool firstRun = false);

// The live drawing attributes and the configuration's copies of them.
void AttributesFromConfig(Program& p);
void AttributesToConfig(Program& p);

}  // namespace tess
