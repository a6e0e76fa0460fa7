// The web page back end: the screen drawn into the page's <canvas> with the
// 4:3 shape and sharp scaling of the desktop window (window_scaling.h), the
// browser's keyboard and mouse events put into the same input state, and
// every wait handed back to the browser so the page never freezes. A script,
// when one is given, is played into it with the virtual clock of scripts.
#pragma once

#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/script_player.h"

namespace tess {

// `scripted`: the events come from `script` and the browser's are ignored.
std::unique_ptr<Host> OpenWebHost(std::vector<ScriptCommand> script, bool scripted);

}  // namespace tess
