#include "platform/headless/headless_host.h"

namespace tess {

HeadlessHost::HeadlessHost(std::vector<ScriptCommand> commands) {
    script_.commands = std::move(commands);
    in_.mouseX = 320;
    in_.mouseY = 240;
}

void HeadlessHost::Idle(Screen& s) {
    Present(s);
    clock_ += 0.001;
    if (clock_ >= 86400) clock_ -= 86400;
    // The next line is played only once the program has taken every event
    // before it, so a screenshot shows the result of all earlier input.
    if (EventPending(in_)) return;
    if (!PlayUntilEvent(script_, in_, s, clock_)) throw ScriptExhausted();
}

KeyPress HeadlessHost::ReadKey(Screen& s) {
    while (in_.keys.empty()) Idle(s);
    return TakeKey(in_);
}

bool HeadlessHost::MouseReset() {
    // A script's buttons are never held down past its own click.
    in_.buttonsHeld = 0;
    ResetMouse(in_);
    return true;
}

void HeadlessHost::Pause(Screen& s, double seconds) {
    Present(s);
    clock_ += seconds;
    if (clock_ >= 86400) clock_ -= 86400;
}

}  // namespace tess
