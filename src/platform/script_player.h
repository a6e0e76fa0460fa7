// Plays script commands into the input state (both back ends can run a script).
#pragma once

#include <vector>

#include "platform/headless/script.h"
#include "platform/input_state.h"

namespace tess {

struct ScriptPlayer {
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    bool Done() const { return next >= commands.size(); }
};

// Carries out commands until one that is an input event (or the clock) has
// been played; screenshots and text dumps on the way are taken at once.
// Returns false when the script had nothing left. Throws ScriptFailed when a
// file cannot be written.
bool PlayUntilEvent(ScriptPlayer& p, InputState& in, const Screen& s, double& clock);

}  // namespace tess
