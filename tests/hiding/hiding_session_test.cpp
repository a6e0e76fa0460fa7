// Hidden lines and fills as a user reaches them: two rectangles drawn with
// typed corners at different heights, then the Rdrw items.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Sign-on; File, Create, Drawing NAME; feet and inches; spacing 1, 1, 1;
// Edit, CAD/CAM; a far rectangle at z -1 and a near one at z 0 that covers
// its upper right corner.
std::string TwoRectangles(const std::string& name) {
    return "key Enter\n" + test::PullDownItem("File", "File", "Create") + "key Enter\ntype " + name +
           "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
           test::PullDownItem("File", "Edit", "CAD/CAM") + test::SideMenuItem("Line", "Rectangle") +
           test::TypedPoint("-4", "-3", "-1") + test::TypedPoint("1", "2", "-1") +
           test::SubMenuItem("Line", "Rectangle") + test::TypedPoint("-1", "-1", "0") +
           test::TypedPoint("4", "3", "0");
}

TEST(HidingSession, HiddenLineThenQuickHideThroughTheRdrwMenu) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    const std::string script = TwoRectangles("H1") + "shot $D/wire.png\n" +
                               test::SideMenuItem("Rdrw", "HiddenLine") + "shot $D/hidden_line.png\n" +
                               test::SubMenuItem("Rdrw", "QuickHide");
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_TRUE(test::ScreenMatchesImage(rig.machine->screen, "quick_hide_session"));
}

}  // namespace
}  // namespace tess
