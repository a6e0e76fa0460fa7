// Plays script commands into the input state (both back ends can run a script).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/input_state.h"

namespace tess {

struct ScriptPlayer {
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    bool Done() const { return next >= commands.size(); }
};

// What only a window can do: take a new size, switch to full screen and
// back, and save what it shows as it shows it (false when the file cannot
// be written). Without them (a headless run) a new size and the switch are
// ignored and the window's picture is the screen's.
struct WindowActions {
    std::function<void(int width, int height)> resize;
    std::function<void()> fullscreen;
    std::function<bool(const std::string& path)> shot;
};

// Carries out commands until one that is an input event (or the clock) has
// been played; screenshots and text dumps on the way are taken at once.
// Returns false when the script had nothing left. Throws ScriptFailed when a
// file cannot be written.
bool PlayUntilEvent(ScriptPlayer& p, InputState& in, const Screen& s, double& clock,
                    const WindowActions& window = {});

}  // namespace tess
