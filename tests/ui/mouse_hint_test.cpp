// A click while the settings say "No Mouse" tells, once, how to switch the
// mouse on; only in the window, never in a headless run.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/script.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The script host as a window would be seen: everything is forwarded, only
// Headless() says no.
class WindowLike final : public Host {
public:
    explicit WindowLike(Host& h) : h_(h) {}
    void Present(Screen& s) override { h_.Present(s); }
    void Idle(Screen& s) override { h_.Idle(s); }
    bool KeyAvailable(Screen& s) override { return h_.KeyAvailable(s); }
    KeyPress ReadKey(Screen& s) override { return h_.ReadKey(s); }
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
    Host& h_;
};

TEST(MouseHint, FirstClickWithoutMouseTellsHowOnceAndOnlyInTheWindow) {
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        // The hint waits for a key (Enter) before the key read comes; a
        // second click shows nothing.
        test::ProgramRig r(std::string("click 100 100\ntext $D/hint.txt\n") + (window ? "key Enter\n" : "") +
                           "type A\nclick 100 100\ntype B\n");
        WindowLike host(*r.rig.host);
        Machine m{window ? static_cast<Host&>(host) : *r.rig.host, {}, r.p.m.fs, {}};
        UiContext p(m);
        p.cfg = r.p.cfg;
        WriteText(m.screen, 1, 1, "Before", 7);
        EXPECT_EQ(WaitEvent(p).ch, 'A');
        EXPECT_EQ(ReadRow(m.screen, 1).substr(0, 6), "Before") << "the prompt line comes back";
        EXPECT_EQ(WaitEvent(p).ch, 'B');
        const std::string shown = test::ReadHostFile(r.dir + "/hint.txt");
        EXPECT_EQ(shown.rfind("Mouse is off: System, Mouse, Microsoft < Continue >", 0) == 0, window) << shown;
    }
}

}  // namespace
}  // namespace tess
