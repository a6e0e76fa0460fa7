// What the main screen shows after start-up: the menu bar over window 1,
// whose frame and title are drawn before the sign-on box.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(StartUpScreen, WindowOneHasItsFrameAndTitle) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::HeadlessRig rig(dir, "");  // stopped at the sign-on box
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    const Screen& s = rig.machine->screen;
    EXPECT_EQ(ReadRow(s, 2).substr(2, 8), " Wind=1 ") << ReadRow(s, 2);
    // The frame, in the window-line colour (red by default): its edges and
    // the line under the title.
    const int frame = kDefaultColourRoles[static_cast<int>(ColourRole::WindowLine)];
    EXPECT_EQ(GetPixel(s, 0, 300), frame);
    EXPECT_EQ(GetPixel(s, 639, 300), frame);
    EXPECT_EQ(GetPixel(s, 320, 471), frame);
    EXPECT_EQ(GetPixel(s, 320, 16), frame);
}

}  // namespace
}  // namespace tess
