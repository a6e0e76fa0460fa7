// Random keys and clicks over the whole program: whatever the user presses,
// the program neither crashes nor stops with an error; it either quits or
// is still waiting for input when the events run out.
#include <gtest/gtest.h>

#include <random>

#include "database/config.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

std::string RandomScript(unsigned seed, int events) {
    static const char* const kKeys[] = {"Enter", "Enter", "Enter", "Esc", "Esc", "Up", "Down", "Left",
                                        "Right", "PgUp", "PgDn", "Home", "End", "KpPlus", "KpMinus",
                                        "Backspace", "Tab", "F1", "F2", "F5", "Shift+Right", "Space"};
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string s;
    for (int i = 0; i < events; ++i) {
        switch (pick(10)) {
            case 0: s += "click " + std::to_string(pick(640)) + " " + std::to_string(pick(480)) + "\n"; break;
            case 1: s += "move " + std::to_string(pick(61) - 30) + " " + std::to_string(pick(61) - 30) + "\n"; break;
            case 2: {
                std::string t;
                for (int k = pick(6) + 1; k > 0; --k) t += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./-'\" "[pick(42)];
                s += "type " + t + "\n";
                break;
            }
            case 3: s += std::string("key ") + static_cast<char>('a' + pick(26)) + "\n"; break;
            default: s += std::string("key ") + kKeys[pick(sizeof(kKeys) / sizeof(kKeys[0]))] + "\n"; break;
        }
    }
    return s;
}

TEST(Robustness, RandomInputNeverBreaksTheProgram) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
        test::ProgramRig r;
        // Settings of an earlier run: VGA and a mouse.
        r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
        r.p.cfg.MouseSelected = 2;
        ASSERT_EQ(WriteConfigFile(r.p.m.fs, kConfigFileName, r.p.cfg), 0);
        // Half the runs start in the drawing editor of a new drawing: sign-on;
        // File, Create, Drawing, the name and the defaults; Edit, CAD/CAM.
        const std::string start = seed % 2 == 0 ? "" :
            "key Enter\n" + test::PullDownItem("File", "File", "Create") + "key Enter\ntype R" +
            std::to_string(seed) + "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
            test::PullDownItem("File", "Edit", "CAD/CAM");
        test::HeadlessRig run(r.dir, start + RandomScript(seed, 1500));
        int code = test::RunProgramScript(run);
        EXPECT_TRUE(code == kExitQuit || code == kExitScriptEnded) << "seed " << seed << " exit " << code;
    }
}

}  // namespace
}  // namespace tess
