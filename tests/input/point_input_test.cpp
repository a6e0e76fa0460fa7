#include <gtest/gtest.h>

#include "input/point_input.h"
#include "input/point_tools.h"
#include "shell/menus.h"
#include "ui/prompt.h"
#include "support/test_support.h"
#include "display/projection.h"

namespace tess {
namespace {

// A program with window 1 full-screen in mode 12 showing -6..6, the cursor
// at the origin, spacing 1 and plain-number units.
struct PointRig : test::ProgramRig {
    explicit PointRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 36;
        p.point.ConstructionState = 1;
    }
    WindowRecord& Window() { return Win(); }
    Point3 Point() { return p.windows.CurrentPoint; }
};

void ExpectPoint(const Point3& got, float x, float y, float z, const char* what) {
    EXPECT_FLOAT_EQ(got.x, x) << what;
    EXPECT_FLOAT_EQ(got.y, y) << what;
    EXPECT_FLOAT_EQ(got.z, z) << what;
}

TEST(RequestPoint, KeysMoveBySpacingAndShiftByTen) {
    PointRig r("key Right\nkey Right\nkey Up\nkey KpPlus\nkey Shift+Left\nkey Enter\n");
    r.p.drawing.CursorSpacing = {0.5f, 0.25f, 2};
    RequestPoint(r.p);
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
    ExpectPoint(r.Point(), 1 - 5, 0.25f, 2, "two right, one up, one z, shift-left");
    ExpectPoint(r.Window().CursorOffset, -4, 0.25f, 2, "the window keeps its cursor");
}

TEST(RequestPoint, MovesOutOfTheWindowAreRefused) {
    PointRig r("key Shift+Right\nkey Right\nkey Enter\n");
    r.p.drawing.CursorSpacing = {1, 1, 1};
    r.Window().CursorOffset = {-4, 0, 0};
    RequestPoint(r.p);
    // -4 + 10 = 6 lies inside; the window's x runs further than 6 in VGA
    // (the limits square fills y), so one more step is still inside.
    EXPECT_GT(r.Window().PlaneX2, 7.0f);
    ExpectPoint(r.Point(), 7, 0, 0, "inside");
    PointRig r2("key Shift+Up\nkey Enter\n");
    RequestPoint(r2.p);
    ExpectPoint(r2.Point(), 0, 0, 0, "ten up would leave the window: refused");
}

TEST(RequestPoint, MouseStepsInStepsOfSixMickeys) {
    PointRig r("move 13 0\nclick 1 1\n");
    r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
    RequestPoint(r.p);
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
    ExpectPoint(r.Point(), 2, 0, 0, "13 mickeys are two steps");
    EXPECT_EQ(r.p.cfg.Mouse.Mode(), MouseMode::Pointer);  // back to the menus
    EXPECT_EQ(r.p.cfg.Mouse.MouseStepMickeys(), 100);
}

TEST(PointTools, ExitCancelsAndEscapeGoesOn) {
    PointRig r("key Esc\nkey Esc\nkey Right\nkey Esc\nkey E\nkey Enter\n");
    RequestPoint(r.p);
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Cancelled);
    ExpectPoint(r.Window().CursorOffset, 1, 0, 0, "the move before Exit stays");
}

TEST(PointTools, MovetoAbsUcsThenEnterAccepts) {
    // Esc, Moveto (M past MidPtSnap), AbsUCS, X 1, Y 2, Z 0, then Enter in the request.
    PointRig r("key Esc\nkey M\nkey M\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype 2\nkey Enter\nkey Enter\n"
               "key Enter\n");
    RequestPoint(r.p);
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
    ExpectPoint(r.Point(), 1, 2, 0, "Moveto AbsUCS");
    ExpectPoint(r.Window().CursorUcs, 1, 2, 0, "UCS cursor");
}

TEST(PointTools, CoordsRelUcsWithDefaultsAcceptsLastPoint) {
    PointRig r("key Esc\nkey C\nkey C\nkey Enter\nkey Right\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n");
    r.p.point.LastPoint = {3, -1, 2};
    RequestPoint(r.p);  // C, C: CenterSnap, then Coords
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
    ExpectPoint(r.Point(), 3, -1, 2, "RelUCS 0, 0, 0");
}

TEST(PointTools, UcsAlineTruncatesTowardsZero) {
    PointRig r("");
    r.Window().CursorOffset = {-2.7f, 3.6f, 0};
    r.Window().CursorUcs = {-2.7f, 3.6f, 0};
    r.p.drawing.CursorSpacing = {1, 1, 1};
    r.p.point.EntryMode = 7;
    EXPECT_EQ(EntryStep(r.p), -1);
    ExpectPoint(r.Window().CursorUcs, -2, 3, 0, "FIX of each coordinate");
    ExpectPoint(r.Point(), -2, 3, 0, "the current point follows");
}

TEST(PointTools, PolarDegreesFromLastPoint) {
    PointRig r("type 90\nkey Enter\ntype 2\nkey Enter\n");
    r.p.point.LastPoint = {1, 1, 0};
    r.p.point.EntryMode = 14;
    EXPECT_EQ(EntryStep(r.p), 1);
    EXPECT_NEAR(r.Point().x, 1, 1e-5);
    EXPECT_NEAR(r.Point().y, 3, 1e-5);
}

TEST(PointTools, CursorSpacingKeepsValuesGivenBeforeACancel) {
    // Esc, CursrSpace (the third C), X 0.5, Y cancelled.
    PointRig r("key Esc\nkey C\nkey C\nkey C\nkey Enter\ntype .5\nkey Enter\nkey Esc\nkey Enter\n");
    RequestPoint(r.p);
    EXPECT_FLOAT_EQ(r.p.drawing.CursorSpacing[0], 0.5f);
    EXPECT_FLOAT_EQ(r.p.drawing.CursorSpacing[1], 1.0f);
}

// The cursor is drawn by exclusive-or: a request leaves the screen as it was.
TEST(RequestPoint, CursorLeavesNoTrace) {
    PointRig r("key Right\nkey Up\nkey Enter\n");
    r.p.cfg.Blipmode = 0;
    std::vector<uint8_t> before = r.p.m.screen.pixels;
    RequestPoint(r.p);
    EXPECT_EQ(r.p.m.screen.pixels, before);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

TEST(PointTools, PerpendicularFootOnTheLineOrItsExtension) {
    struct Case {
        Point3 from, a, b, foot;
    };
    const Case cases[] = {
        {{2, 3, 0}, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}},     // above the middle
        {{7, -1, 0}, {0, 0, 0}, {4, 0, 0}, {7, 0, 0}},    // beyond B: on the extension
        {{-2, 5, 1}, {0, 0, 0}, {0, 0, 4}, {0, 0, 1}},    // a vertical line
        {{1, 1, 0}, {0, 0, 0}, {2, 2, 0}, {1, 1, 0}},     // already on the line
    };
    for (const Case& c : cases) {
        Point3 f;
        ASSERT_TRUE(PerpendicularFoot(c.from, c.a, c.b, f));
        EXPECT_NEAR(f.x, c.foot.x, 1e-5);
        EXPECT_NEAR(f.y, c.foot.y, 1e-5);
        EXPECT_NEAR(f.z, c.foot.z, 1e-5);
    }
    Point3 f;
    EXPECT_FALSE(PerpendicularFoot({1, 1, 1}, {2, 2, 2}, {2, 2, 2}, f));  // no line: no snap
}

}  // namespace
}  // namespace tess
