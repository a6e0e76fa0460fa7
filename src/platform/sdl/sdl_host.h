// The desktop back end: an SDL2 window showing the screen through its
// palette with the 4:3 shape of the original monitor in every mode, scaled
// sharply to the window's size (window_scaling.h), resizable, full screen
// with Alt+Enter. A script, when one is given, is played into it as if the
// user typed it. Without a display to show it on, it does not open.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/script_player.h"

namespace tess {

struct WindowOptions {
    int scale = 2;  // the window's starting size in screen pixels per pixel
    bool fullscreen = false;
    std::vector<ScriptCommand> script;  // empty: the user drives the program
    bool scripted = false;
};

// Opens the window; on failure returns null and sets `error`.
std::unique_ptr<Host> OpenWindowHost(const WindowOptions& opts, std::string& error);

}  // namespace tess
