// The headless back end: no window and no display server. Events come only
// from the script, and the clock is virtual: it moves by the script's waits,
// by pauses and by one millisecond for every idle turn.
#pragma once

#include "platform/host.h"
#include "platform/script_player.h"

namespace tess {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(std::vector<ScriptCommand> commands);

    void Present(Screen& s) override { s.dirty = false; }
    void Idle(Screen& s) override;
    bool KeyAvailable(Screen&) override { return !in_.keys.empty(); }
    KeyPress ReadKey(Screen& s) override;
    bool ShiftDown() override { return in_.shiftOfLastKey; }
    bool ScrollLock() override { return in_.scrollLock; }
    void FlushKeys() override { in_.keys.clear(); }

    bool MouseReset() override;
    void ShowPointer(bool shown) override { in_.pointerShown = shown; }
    void MousePosition(int& x, int& y) override { x = in_.mouseX; y = in_.mouseY; }
    void SetMousePosition(int x, int y) override { MovePointer(in_, x, y); }
    int MouseButtons() override { return TakeButtons(in_); }
    int MousePresses() override { return TakePresses(in_); }
    void MouseMotion(int& dx, int& dy) override { TakeMotion(in_, dx, dy); }

    double Clock() override { return clock_; }
    void Pause(Screen& s, double seconds) override;
    bool Headless() const override { return true; }

    InputState& Input() { return in_; }

private:
    ScriptPlayer script_;
    InputState in_;
    double clock_ = 10 * 3600.0;
};

}  // namespace tess
