// The program from start-up to quit, and the one object that holds its
// state. Each layer owns the state it works on (its context, from
// DatabaseContext up to EditorContext); Program adds the shell's own and is
// thrown away whole by a restart.
#pragma once

#include <array>

#include "editor/editor_context.h"
#include "help/help.h"
#include "platform/machine.h"
#include "ui/ui_context.h"

namespace tess {

// The framed lists of the shell.
enum class BoxId {
    File, Edit, Output, System, Help, ScreenMode, Mouse, Keyboard, DrawingOrFont, ColourRoles,
    Count
};

// Touchup additions kept behind the end of the drawing data.
struct TouchupState {
    int64_t AdditionsEnd = 0;  // end of the additions when the mode last ended
    int16_t SetAsideWord = 0;  // first word of the additions, replaced by the 0 word
};

struct ShellState {
    int MenuIndex = 1;    // open pull-down: 1 File, 2 Edit, 3 Output, 4 System, 5 Help
    bool ConfigLoaded = false;
    bool Quitting = false;
    bool TouchupActive = false;
    std::array<BoxRecord, static_cast<size_t>(BoxId::Count)> Boxes{};
};

struct Program : EditorContext {
    explicit Program(Machine& machine);
    ShellState shell;
    TouchupState touchup;
    HelpState help;
};

// Control leaves the loops through these: a restart after a change of screen
// mode (the Program is thrown away and built again) and the end of the program.
struct RestartProgram {};
struct EndProgram {
    int exitCode = 0;
};

// Exit codes of the program.
inline constexpr int kExitQuit = 0, kExitScriptEnded = 3;

// Runs the program until the user quits (or the window closes); restarts
// after a change of screen mode happen inside. Returns the exit code.
int RunProgram(Machine& m);

}  // namespace tess
