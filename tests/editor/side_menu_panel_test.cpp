// The side-menu panel while a command runs: all of it (frame and shadow
// included) leaves the drawing, and all of it comes back afterwards, whatever
// the command did to the screen under it.
#include <gtest/gtest.h>

#include "editor/editor_context.h"
#include "editor/side_menu.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

constexpr int kX1 = 10, kY1 = 8, kX2 = 103, kY2 = 191;  // the panel with its shadow
constexpr int kFrameX2 = 99, kFrameY2 = 187;              // the panel without it

int Pattern(int x, int y) { return (x + 3 * y) % 5 == 0 ? 6 : 1; }

void DrawPattern(Screen& s) {
    for (int y = 8; y < 240; ++y)
        for (int x = 0; x < 240; ++x) SetPixel(s, x, y, Pattern(x, y));
}

// Commands that find only the drawing where the panel was (the pattern, or
// the cleared screen the first one leaves), then clear the screen there as a
// redraw does.
int CoveredPixels(const Screen& s, bool cleared) {
    int covered = 0;
    for (int y = kY1; y <= kY2; ++y)
        for (int x = kX1; x <= kX2; ++x)
            if (GetPixel(s, x, y) != (cleared ? 0 : Pattern(x, y))) ++covered;
    return covered;
}
void LookThenClear(EditorContext& p) {
    EXPECT_EQ(CoveredPixels(p.m.screen, false), 0) << "pixels of the panel left over the drawing";
    FillBox(p.m.screen, 0, 8, 239, 239, 0);
}
void LookAtTheClearedScreen(EditorContext& p) {
    EXPECT_EQ(CoveredPixels(p.m.screen, true), 0) << "pixels of the panel left over the drawing";
}

TEST(SideMenuPanel, LeavesWholeWhileACommandRunsAndComesBackWhole) {
    test::ProgramRig r;
    r.p.drawing.DrawingOpen = true;
    Screen& s = r.p.m.screen;
    DrawPattern(s);
    OpenSideMenu(r.p);
    const PixelBlock panel = SaveBlock(s, kX1, kY1, kFrameX2, kFrameY2);
    const int shadow = RoleColour(r.p, ColourRole::ShadowLine);

    RunSideCommand(r.p, LookThenClear);
    EXPECT_EQ(SaveBlock(s, kX1, kY1, kFrameX2, kFrameY2).pixels, panel.pixels);
    // The shadow falls on the drawing as it now is.
    EXPECT_EQ(GetPixel(s, kX2, kY2), shadow);
    EXPECT_EQ(GetPixel(s, kX1 + 4, kY2), shadow);
    // Again: the image put back is the same every time.
    RunSideCommand(r.p, LookAtTheClearedScreen);
    EXPECT_EQ(SaveBlock(s, kX1, kY1, kFrameX2, kFrameY2).pixels, panel.pixels);

    // Leaving the editor shows the drawing as it now is (cleared by the command).
    CloseSideMenu(r.p);
    for (int y = kY1; y <= kY2; ++y)
        for (int x = kX1; x <= kX2; ++x) ASSERT_EQ(GetPixel(s, x, y), 0) << x << " " << y;
}

}  // namespace
}  // namespace tess
