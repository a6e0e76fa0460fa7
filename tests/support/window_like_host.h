// The script host as a window would be seen: everything is forwarded, only
// Headless() says no. With `closeAtEnd` the user closes the window where
// the script runs out.
#pragma once

#include "platform/host.h"

namespace tess::test {

class WindowLikeHost final : public Host {
public:
    // closeAtEnd defaults to false, so by default running out of script still reaches the caller
    // as ScriptExhausted.
    explicit WindowLikeHost(Host& h, bool closeAtEnd = false) : h_(h), closeAtEnd_(closeAtEnd) {}
    void Present(Screen& s) override { h_.Present(s); }
    // A ScriptExhausted raised by the wrapped Idle becomes WindowClosed when closeAtEnd is set and
    // is rethrown as it is otherwise.
    void Idle(Screen& s) override {
        try {
            h_.Idle(s);
        } catch (const ScriptExhausted&) {
            if (closeAtEnd_) throw WindowClosed();
            throw;
        }
    }
    bool KeyAvailable(Screen& s) override { return h_.KeyAvailable(s); }
    // Waits through this class's own Idle rather than the wrapped host's, so a script running out
    // while a key is awaited also gets the closeAtEnd translation.
    KeyPress ReadKey(Screen& s) override {
        while (!KeyAvailable(s)) Idle(s);
        return h_.ReadKey(s);
    }
    bool ShiftDown() override { return h_.ShiftDown(); }
    bool ScrollLock() override { return h_.ScrollLock(); }
    void FlushKeys() override { h_.FlushKeys(); }
    bool MouseReset() override { return h_.MouseReset(); }
    void ShowPointer(bool shown) override { h_.ShowPointer(shown); }
    void MousePosition(int& x, int& y) override { h_.MousePosition(x, y); }
    void SetMousePosition(int x, int y) override { h_.SetMousePosition(x, y); }
    int MouseButtons() override { return h_.MouseButtons(); }
    int MousePresses() override { return h_.MousePresses(); }
    void MouseMotion(int& dx, int& dy) override { h_.MouseMotion(dx, dy); }
    double Clock() override { return h_.Clock(); }
    void Pause(Screen& s, double seconds) override { h_.Pause(s, seconds); }
    bool Headless() const override { return false; }

private:
    // Held by reference: the wrapped host must outlive this one.
    Host& h_;
    bool closeAtEnd_;
};

}  // namespace tess::test
