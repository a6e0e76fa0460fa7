// A click while the settings say "No Mouse" tells, once, how to switch the
// mouse on; only in the window, never in a headless run.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/script.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "support/window_like_host.h"
#include "ui/prompt.h"

namespace tess {
namespace {

TEST(MouseHint, FirstClickWithoutMouseTellsHowOnceAndOnlyInTheWindow) {
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        // The hint waits for a key (Enter) before the key read comes; a
        // second click shows nothing.
        test::ProgramRig r(std::string("click 100 100\ntext $D/hint.txt\n") + (window ? "key Enter\n" : "") +
                           "type A\nclick 100 100\ntype B\n");
        test::WindowLikeHost host(*r.rig.host);
        Host& shownOn = window ? static_cast<Host&>(host) : *r.rig.host;
        Machine m{shownOn, Screen{}, r.p.m.fs, {}};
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

TEST(MouseHint, ARestartDoesNotBringItBack) {
    // First run: a click at the sign-on box brings the hint (Enter takes it
    // away), Enter closes the box, Enter in the screen-mode box restarts;
    // a click at the sign-on box after the restart shows nothing.
    const std::string dir = test::FreshDir();
    test::HeadlessRig rig(dir,
                          "click 100 100\ntext $D/first.txt\nkey Enter\nkey Enter\nkey Enter\n"
                          "click 100 100\ntext $D/second.txt\nkey Enter\n");
    test::WindowLikeHost host(*rig.host);
    EXPECT_EQ(test::RunProgramScript(rig, host), kExitScriptEnded);
    const char* hint = "Mouse is off: System, Mouse, Microsoft";
    EXPECT_EQ(test::ReadHostFile(dir + "/first.txt").rfind(hint, 0), 0u);
    const std::string second = test::ReadHostFile(dir + "/second.txt");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.find(hint), std::string::npos) << second.substr(0, 80);
}

}  // namespace
}  // namespace tess
