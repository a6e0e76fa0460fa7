#include "input/zoom_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "display/regen.h"
#include "display/zoom.h"
#include "input/point_input.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Window 1 full-screen in mode 12 (viewport 637 x 453 pixels, limits 12
// units square, so about 16.9 x 12 units shown at zoom 1) over a drawing
// that holds only its end, regenerated around the origin. Plain numbers as
// units, a cursor step of 1.
struct ZoomRig : test::ProgramRig {
    explicit ZoomRig(const std::string& script) : ProgramRig(script) {
        PrepareRegenProbe();
        Regenerate(p, 1);
    }
    PlaneRect Plane() { return PlaneOf(Win()); }
    float Width() { return Win().PlaneX2 - Win().PlaneX1; }
    float Height() { return Win().PlaneY2 - Win().PlaneY1; }
};

void ExpectSamePlane(const PlaneRect& a, const PlaneRect& b, const std::string& what) {
    EXPECT_FLOAT_EQ(a.PlaneX1, b.PlaneX1) << what;
    EXPECT_FLOAT_EQ(a.PlaneY1, b.PlaneY1) << what;
    EXPECT_FLOAT_EQ(a.PlaneX2, b.PlaneX2) << what;
    EXPECT_FLOAT_EQ(a.PlaneY2, b.PlaneY2) << what;
}

// Zoom factor 2 centred where the cursor stands.
const std::string kFactorTwo = "type 2\nkey Enter\nkey Enter\n";

TEST(ZoomMenu, FactorTwiceThenPreviousTogglesBetweenTheLastTwo) {
    ZoomRig r(kFactorTwo + kFactorTwo);
    ZoomFactorItem(r.p);
    EXPECT_EQ(r.Win().Zoom, 2);
    const PlaneRect first = r.Plane();
    ZoomFactorItem(r.p);
    EXPECT_EQ(r.Win().Zoom, 4);
    const PlaneRect second = r.Plane();
    EXPECT_FLOAT_EQ(r.Width() * 2, first.PlaneX2 - first.PlaneX1);

    ZmPreviousItem(r.p);
    EXPECT_EQ(r.Win().Zoom, 2);
    ExpectSamePlane(r.Plane(), first, "back to the first zoom");
    ZmPreviousItem(r.p);
    EXPECT_EQ(r.Win().Zoom, 4);
    ExpectSamePlane(r.Plane(), second, "and forth to the second");
}

TEST(ZoomMenu, LevelsOutOfRangeAreAskedAgain) {
    // 0.0005 is below the smallest zoom, 1E9 above the largest a 637-pixel
    // viewport allows; the message is answered and 3 typed instead.
    for (const char* bad : {"0.0005", "1E9"}) {
        ZoomRig r(std::string("type ") + bad + "\nkey Enter\nkey Enter\ntype 3\nkey Enter\nkey Enter\n");
        ZoomLevelItem(r.p);
        EXPECT_EQ(r.Win().Zoom, 3) << bad;
        EXPECT_FLOAT_EQ(r.Width() * 3, 2 * 8.4370861f) << bad;
    }
}

TEST(ZoomMenu, CancelledQuestionsChangeNothing) {
    const std::string cases[] = {
        "key Esc\n",                                        // the level itself
        "type 3\nkey Enter\n" + test::CancelPoint(),        // the zoom centre
    };
    for (const std::string& script : cases) {
        ZoomRig r(script);
        const PlaneRect before = r.Plane();
        ZoomLevelItem(r.p);
        EXPECT_EQ(r.Win().Zoom, 1) << script;
        ExpectSamePlane(r.Plane(), before, script);
        EXPECT_EQ(r.p.zoom.Current.Zoom, 0) << script;
    }
}

TEST(ZoomMenu, ScaleShowsPageWidthTimesScaleAcrossTheWindow) {
    ZoomRig r("type 2\nkey Enter\ntype 3\nkey Enter\nkey Enter\n");
    const float expected = ZoomForScale(r.Plane(), r.p.windows.Limits, 2, 3);
    ZoomScaleItem(r.p);
    EXPECT_FLOAT_EQ(r.Win().Zoom, expected);
}

TEST(ZoomMenu, PullPanMovesThePictureByTheTwoPoints) {
    struct Case {
        const char* script;
        float dx, dy;  // how far the rectangle moves
    } cases[] = {
        {"key Enter\nkey Enter\n", 0, 0},                          // the same point twice
        {"key Enter\nkey Right\nkey Right\nkey Up\nkey Enter\n", -2, -1},
    };
    for (const Case& c : cases) {
        ZoomRig r(c.script);
        const PlaneRect before = r.Plane();
        PullPanItem(r.p);
        ExpectSamePlane(r.Plane(),
                        {before.PlaneX1 + c.dx, before.PlaneY1 + c.dy, before.PlaneX2 + c.dx,
                         before.PlaneY2 + c.dy},
                        c.script);
        // The cursor stands at the new window centre.
        const WindowRecord& w = r.Win();
        EXPECT_FLOAT_EQ(w.CursorOffset.x, (w.PlaneX1 + w.PlaneX2) / 2) << c.script;
        EXPECT_FLOAT_EQ(w.CursorOffset.y, (w.PlaneY1 + w.PlaneY2) / 2) << c.script;
        EXPECT_EQ(r.p.zoom.Current.Point, r.p.windows.CurrentPoint) << c.script;
    }
}

// The zoom box from the cursor at the window centre to 10 pixels right and
// 10 pixels up (Shift moves the cursor 10 steps of one pixel).
const std::string kTenPixelBox = "key Enter\nkey Shift+Right\nkey Shift+Up\nkey Enter\n";

TEST(ZoomBox, InFillsTheWindowWithTheBox) {
    ZoomRig r(kTenPixelBox);
    const float ww = r.Width(), wh = r.Height();
    const WindowRecord before = r.Win();
    WndwZoomInItem(r.p);
    // The box is 10/637 of the width and 10/453 of the height: the height
    // limits the enlargement.
    EXPECT_NEAR(r.Win().Zoom, 45.3f, 1E-3);
    EXPECT_NEAR(r.p.windows.CurrentPoint.x, 5 * ww / 637, 1E-5);
    EXPECT_NEAR(r.p.windows.CurrentPoint.y, 5 * wh / 453, 1E-5);
    // The window's own UCS, cursor spacing and open state are back.
    EXPECT_EQ(r.Win().UcsAxisY, before.UcsAxisY);
    EXPECT_EQ(r.Win().IsOpen, 1);
    EXPECT_EQ(r.p.drawing.CursorSpacing[0], 1);
    EXPECT_EQ(r.p.point.NestingLevel, Nesting::Command);
}

TEST(ZoomBox, OutShrinksTheWholeWindowIntoTheBox) {
    ZoomRig r(kTenPixelBox);
    const PlaneRect old = r.Plane();
    const float ww = r.Width();
    WndwZmOutItem(r.p);
    EXPECT_NEAR(r.Win().Zoom, 10 / 637.0f, 1E-6);
    // The old rectangle's lower left corner now shows where the box's lower
    // left corner was: at the middle of the window (the box started there).
    EXPECT_NEAR((old.PlaneX1 - r.Win().PlaneX1) / r.Width(), 0.5f, 1E-4);
    EXPECT_NEAR((old.PlaneY1 - r.Win().PlaneY1) / r.Height(), 0.5f, 1E-4);
    EXPECT_NEAR(r.Width() * 10 / 637, ww, 1E-3);
}

TEST(ZoomBox, EscOrAFlatBoxChangesNothing) {
    for (const char* script : {"key Esc\n", "key Enter\nkey Shift+Right\nkey Enter\n"}) {
        ZoomRig r(script);
        const WindowRecord before = r.Win();
        WndwZoomInItem(r.p);
        EXPECT_EQ(r.Win().Zoom, 1) << script;
        ExpectSamePlane(r.Plane(), PlaneOf(before), script);
        EXPECT_EQ(r.Win().CursorOffset, before.CursorOffset) << script;
    }
}

TEST(ZoomPanTool, ZoomsWhileAPointIsAskedForAndTheRequestGoesOn) {
    // Esc opens the point tools, Z highlights Zoom/Pan, Enter runs it;
    // Factor 2 at the cursor; then the point is accepted.
    ZoomRig r("key Esc\nkey z\nkey Enter\nkey Enter\n" + kFactorTwo + "key Enter\n");
    r.p.point.ConstructionState = 1;
    RequestPoint(r.p);
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
    EXPECT_EQ(r.Win().Zoom, 2);
    EXPECT_EQ(r.p.zoom.Current.Zoom, 2);
}

}  // namespace
}  // namespace tess
