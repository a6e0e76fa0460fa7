/*
 * Tests the user coordinate system (UCS) commands and the point tools built on them: axes from
 * three points, the three-point item, a plane asked into a scratch record, the UCS taken from the
 * view, a reset to the database axes, the UCS and grid-snap point tools, and the visible-grid
 * definition. Each test builds a UcsRig whose keystroke script answers the prompts in the order
 * they are asked, so cases that must ask nothing get an empty script. The checks read the current
 * window record, the point-request state, and text dumps the script saves, which Shown reads back.
 */
#include "input/ucs.h"

#include <gtest/gtest.h>

#include <string>

#include "display/grid.h"
#include "input/point_input.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Window 1 full-screen in mode 12 showing -6..6, the cursor at the origin,
// spacing 1 and plain-number units.
struct UcsRig : test::ProgramRig {
    // UnitsMode 36 gives plain-number units, and ConstructionState 1 is the value that every item
    // below must restore when it returns.
    explicit UcsRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 36;
        p.point.ConstructionState = 1;
    }
    // Reads a screen dump that a "text $D/name" script line saved into the test directory, so a
    // test can check which message was on screen.
    std::string Shown(const std::string& file) { return test::ReadHostFile(dir + "/" + file); }
};

void ExpectNear(const Point3& got, const Point3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

// The database axes: after a refused or reset UCS the window must hold exactly these, compared
// without tolerance.
void ExpectDatabaseAxes(const WindowRecord& w) {
    EXPECT_EQ(w.UcsAxisX, (Point3{1, 0, 0}));
    EXPECT_EQ(w.UcsAxisY, (Point3{0, 1, 0}));
    EXPECT_EQ(w.UcsAxisZ, (Point3{0, 0, 1}));
}

// The expected axes follow one construction: X along P2−P1, Y along the part of P3−P1 square to X,
// and Z = X × Y. For example, (1,1,1), (1,1,3), (1,4,2) give X (0,0,1); P3−P1 = (0,3,1) loses its
// X part to leave Y (0,1,0); so Z = (−1,0,0). When P2 equals P1, or P3 is on the X line, there is
// no plane and no value.
TEST(ThreePointUcs, AxesFromThreePoints) {
    struct Case {
        const char* name;
        Point3 p1, p2, p3;
        bool valid;
        UcsAxes axes;
    };
    const Case cases[] = {
        {"third point need not be square to X", {0, 0, 0}, {2, 0, 0}, {5, 3, 0}, true,
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"third point behind the origin", {0, 0, 0}, {2, 0, 0}, {-4, 1, 0}, true,
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"Y below the X axis turns Z over", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, true,
         {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"standing plane off the origin", {1, 1, 1}, {1, 1, 3}, {1, 4, 2}, true,
         {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
        {"third point on the X axis", {0, 0, 0}, {2, 0, 0}, {5, 0, 0}, false, {}},
        {"first two coincide", {1, 2, 3}, {1, 2, 3}, {5, 3, 0}, false, {}},
        {"third on the origin", {1, 2, 3}, {2, 2, 3}, {1, 2, 3}, false, {}},
        {"third on the X point", {1, 2, 3}, {2, 2, 3}, {2, 2, 3}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UcsAxes> a = ThreePointAxes(c.p1, c.p2, c.p3);
        ASSERT_EQ(a.has_value(), c.valid);
        if (!a) continue;
        ExpectNear(a->X, c.axes.X, "X");
        ExpectNear(a->Y, c.axes.Y, "Y");
        ExpectNear(a->Z, c.axes.Z, "Z");
    }
}

// With P1 = (−1,0,0), three Right keys carry the cursor on to P2 = (2,0,0), and the first case's
// P3 is (5,3,0).
TEST(ThreePointUcs, ItemSetsTheCurrentWindowsUcsOrRefusesWithoutChange) {
    // P1 one step left of the origin, P2 three steps right of it, then P3.
    const std::string points = "key Left\nkey Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n";
    // The message is saved to msg.txt before Enter answers it; the refusal then leaves the item as
    // a cancelled request.
    const std::string showMessage = "text $D/msg.txt\nkey Enter\n";  // the message saved, then answered
    struct Case {
        const char* name;
        std::string script;
        bool set;
        const char* message;  // "" when none is shown
    };
    const Case cases[] = {
        {"P3 at (5, 3, 0)", points + "key Right\nkey Right\nkey Right\nkey Up\nkey Up\nkey Up\nkey Enter\n",
         true, ""},
        {"P3 on the line", points + "key Right\nkey Enter\n" + showMessage, false, "Invalid UCS ! < Continue >"},
        {"P2 on P1", "key Enter\nkey Enter\nkey Up\nkey Enter\n" + showMessage, false,
         "Invalid UCS ! < Continue >"},
        // Esc opens the point tools; their Exit cancels the second point.
        {"cancelled", "key Enter\nkey Esc\nkey E\nkey Enter\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UcsRig r(c.script);
        WindowRecord& w = r.Win();
        ThreePointItem(r.p);
        // Every outcome, whether set, refused or cancelled, must leave the request state and the
        // Defining flag as they were before the item.
        EXPECT_EQ(r.p.point.ConstructionState, 1);
        EXPECT_EQ(r.p.point.NestingLevel, Nesting::Command);
        EXPECT_FALSE(r.p.ucs.Defining);
        if (*c.message) {
            EXPECT_NE(r.Shown("msg.txt").find(c.message), std::string::npos);
        }
        if (c.set) {
            EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Given);
            EXPECT_EQ(w.UcsOrigin, (Point3{-1, 0, 0}));
            ExpectNear(w.UcsAxisX, {1, 0, 0}, "X");
            ExpectNear(w.UcsAxisY, {0, 1, 0}, "Y");
            ExpectNear(w.UcsAxisZ, {0, 0, 1}, "Z");
            // The new origin is P1 in database coordinates, so the cursor sits at zero in the new
            // UCS while the current point stays at (−1,0,0).
            EXPECT_EQ(w.CursorOffset, (Point3{}));
            EXPECT_EQ(w.CursorUcs, (Point3{}));
            EXPECT_EQ(r.p.windows.CurrentPoint, (Point3{-1, 0, 0}));
        } else {
            EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Cancelled);
            EXPECT_EQ(w.UcsOrigin, (Point3{}));
            ExpectDatabaseAxes(w);
        }
    }
}

TEST(ThreePointUcs, PlaneGoesToAScratchRecordAndTheWindowKeepsItsUcs) {
    // KpPlus raises z by the spacing of 1, so the points are (0,0,0), (1,0,0), (1,0,1). The second
    // set repeats P1 at (1,0,1) and then gives a P3 one step up.
    UcsRig r("key Enter\nkey Right\nkey Enter\nkey KpPlus\nkey Enter\n"  // (0,0,0) (1,0,0) (1,0,1)
             "key Enter\nkey Enter\nkey Up\nkey Enter\ntext $D/msg.txt\nkey Enter\n");  // P1 = P2
    WindowRecord plane;
    ASSERT_TRUE(AskPlane(r.p, plane));
    ExpectNear(plane.UcsAxisX, {1, 0, 0}, "X");
    ExpectNear(plane.UcsAxisY, {0, 0, 1}, "Y");
    // Z = (1,0,0) × (0,0,1) = (0,−1,0).
    ExpectNear(plane.UcsAxisZ, {0, -1, 0}, "Z");
    // The plane goes only into the caller's record; the current window's axes stay the database
    // ones.
    ExpectDatabaseAxes(r.Win());
    EXPECT_EQ(r.p.point.ConstructionState, 1);

    // Coincident P1 and P2 make the plane invalid: the call answers false, marks the request
    // Cancelled and shows the message.
    EXPECT_FALSE(AskPlane(r.p, plane));
    EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Cancelled);
    EXPECT_NE(r.Shown("msg.txt").find("Invalid UCS ! < Continue >"), std::string::npos);
}

TEST(UcsToView, AxesOfTheViewAtTheCurrentPointAndTheLockGone) {
    struct Case {
        const char* name;
        float sinX, cosX;  // the X rotation; Y and Z are 0
        UcsAxes axes;
    };
    const Case cases[] = {
        {"top plan", 0, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"front plan (X 270)", -1, 0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UcsRig r("");
        WindowRecord& w = r.Win();
        w.SinX = c.sinX;
        w.CosX = c.cosX;
        w.CursorOffset = {1, 1, 0};
        // A lock active: the window comes back whole from its copy, open.
        r.p.cursor.LockBackup = w;
        r.p.cursor.LockActive = true;
        w.UcsAxisX = w.UcsAxisY = w.UcsAxisZ = {0.6f, 0.8f, 0};
        w.IsOpen = 0;
        r.p.windows.CurrentPoint = {2, 3, 4};
        UcsToViewItem(r.p);
        EXPECT_FALSE(r.p.cursor.LockActive);
        EXPECT_EQ(w.IsOpen, 1);
        // The axes come from the view rotation alone. At X 270 (sin −1, cos 0), Y becomes database
        // Z and Z becomes −Y, which overwrites the scrambled backup axes.
        EXPECT_EQ(w.UcsAxisX, c.axes.X);
        EXPECT_EQ(w.UcsAxisY, c.axes.Y);
        EXPECT_EQ(w.UcsAxisZ, c.axes.Z);
        EXPECT_EQ(w.UcsOrigin, (Point3{2, 3, 4}));
        EXPECT_EQ(w.CursorOffset, (Point3{}));
        EXPECT_EQ(w.CursorUcs, (Point3{}));
    }
}

TEST(OriginItem, DatabaseUcsWithTheCursorTruncatedOntoTheSpacing) {
    struct Case {
        std::array<float, 3> spacing;
        Point3 from, to;
    };
    // Truncation goes toward zero on each axis's spacing. With spacing 0.5: 2.7/0.5 = 5.4 gives 5,
    // so 2.5. With spacing 0.25: −1.6/0.25 = −6.4 gives −6, so −1.5 (not −1.75). With spacing 2:
    // 3.9/2 = 1.95 gives 1, so 2. A spacing of 0 leaves that coordinate unchanged.
    const Case cases[] = {
        {{1, 1, 1}, {2.7f, -1.5f, 0}, {2, -1, 0}},
        {{0.5f, 0.25f, 2}, {2.7f, -1.6f, 3.9f}, {2.5f, -1.5f, 2}},
        {{0, 1, 1}, {2.7f, -1.5f, 0}, {2.7f, -1, 0}},  // no spacing: kept
    };
    for (const Case& c : cases) {
        UcsRig r("");
        WindowRecord& w = r.Win();
        w.UcsOrigin = {5, 5, 5};
        w.UcsAxisX = {0, 1, 0};
        w.UcsAxisY = {0, 0, 1};
        w.UcsAxisZ = {1, 0, 0};
        r.p.drawing.CursorSpacing = c.spacing;
        r.p.windows.CurrentPoint = c.from;
        // The UCS is reset to the database axes, so the truncated point is the same in database
        // coordinates, window offset and UCS cursor.
        OriginItem(r.p);
        EXPECT_EQ(w.UcsOrigin, (Point3{}));
        ExpectDatabaseAxes(w);
        EXPECT_EQ(r.p.windows.CurrentPoint, c.to);
        EXPECT_EQ(w.CursorOffset, c.to);
        EXPECT_EQ(w.CursorUcs, c.to);
    }
}

TEST(UcsPointTool, ThreePointKeepsTheRequestsStateAndIsRefusedInsideADefinition) {
    // " < UCStoView > < 3Point >": 3Point, then (0,0,0), (1,0,0), (1,1,0).
    UcsRig r("key Right\nkey Enter\nkey Enter\nkey Right\nkey Enter\nkey Up\nkey Enter\n");
    r.Win().UcsOrigin = {1, 1, 1};
    r.Win().CursorOffset = {-1, -1, -1};
    // The tool must give back NestingLevel, ConstructionState and LastPoint exactly as the
    // enclosing point request had them, even after running a full three-point definition.
    r.p.point.NestingLevel = Nesting::PointTool;  // as the point-tools menu runs it
    r.p.point.ConstructionState = 5;
    r.p.point.LastPoint = {7, 7, 7};
    EXPECT_EQ(UcsPointTool(r.p), 0);
    EXPECT_EQ(r.Win().UcsOrigin, (Point3{}));
    EXPECT_EQ(r.p.point.NestingLevel, Nesting::PointTool);
    EXPECT_EQ(r.p.point.ConstructionState, 5);
    EXPECT_EQ(r.p.point.LastPoint, (Point3{7, 7, 7}));

    // While a UCS is being defined the tool asks nothing (the script is empty).
    r.p.point.NestingLevel = Nesting::Ucs;
    // Both refusal paths return 0 without reading the script: nesting inside a UCS definition, and
    // the Defining flag set.
    EXPECT_EQ(UcsPointTool(r.p), 0);
    r.p.point.NestingLevel = Nesting::PointTool;
    r.p.ucs.Defining = true;
    EXPECT_EQ(UcsPointTool(r.p), 0);
}

TEST(GridSnapTool, OffersTheNodesNearTheCursor) {
    struct Case {
        const char* answer;  // script for "This Point ? < Snap > < MoveTo > < Next > < Exit >"
        int result;
        bool moved;
    };
    const Case cases[] = {
        {"key Enter\n", 1, true},                                // Snap
        {"key Right\nkey Enter\n", 0, true},                     // MoveTo
        {"key Right\nkey Right\nkey Enter\n", 0, false},         // Next: no other node is near
        {"key Right\nkey Right\nkey Right\nkey Enter\n", 0, false},  // Exit
        {"key Esc\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        UcsRig r(c.answer);
        // Nodes (0..4, 0..2, 0), one drawing unit apart.
        GridState& g = r.p.grid;
        // Per the test comment, these steps and counts put nodes at (0..4, 0..2, 0). The cursor at
        // (1.05, 1.95, 0) is nearest (1,2,0), and no other node is close enough for Next to offer.
        g.Type = gridtype::Dots;
        g.RowStep = {-1, 0, 0};
        g.ColumnStep = {0, -1, 0};
        g.Nu = 4;
        g.Nv = 2;
        const Point3 near{1.05f, 1.95f, 0};
        r.Win().CursorOffset = near;
        r.p.point.ConstructionState = 5;
        // Only Snap returns 1. MoveTo also moves the cursor to the node but returns 0. In every
        // case ConstructionState keeps the caller's 5.
        EXPECT_EQ(GridSnapTool(r.p), c.result);
        EXPECT_EQ(r.p.point.ConstructionState, 5);
        const Point3 want = c.moved ? Point3{1, 2, 0} : near;
        EXPECT_EQ(r.p.windows.CurrentPoint, want);
        EXPECT_EQ(r.Win().CursorOffset, want);
    }
    // With no grid type set, the tool returns 0 at once; the empty script shows that nothing was
    // asked.
    UcsRig none("");
    EXPECT_EQ(GridSnapTool(none.p), 0);  // no grid: nothing asked
}

TEST(VisiGrid, DefinesTheGridRefusesTooSmallAndCancelTurnsItOff) {
    // Dot; corners (0,0,0), (4,0,0), (4,2,0); spacing from (4,2,0) to (3,2,0).
    const std::string corners = "key Enter\nkey Right\nkey Right\nkey Right\nkey Right\nkey Enter\n"
                                "key Up\nkey Up\nkey Enter\n";
    // Esc opens the point tools, and their Exit cancels the pending point.
    const std::string exitTools = "key Esc\nkey E\nkey Enter\n";
    struct Case {
        const char* name;
        std::string script;
        int type;
        bool tooSmall;
    };
    // The corners span 4 by 2 and the spacing from (4,2,0) to (3,2,0) is 1, which gives Nu 4 and
    // Nv 2. A zero spacing shows the too-small message and asks again; cancelling partway through
    // turns the grid Off.
    const Case cases[] = {
        {"dots", "key Right\nkey Right\nkey Enter\n" + corners + "key Enter\nkey Left\nkey Enter\n", gridtype::Dots,
         false},
        {"spacing 0, then cancelled", "key Right\nkey Enter\n" + corners + "key Enter\nkey Enter\n" +
         "text $D/msg.txt\nkey Enter\n" + exitTools, gridtype::Off, true},
        {"offset cancelled", "key Right\nkey Enter\n" + corners + "key Enter\n" + exitTools, gridtype::Off, false},
        {"Off", "key Enter\n", gridtype::Off, false},
        {"no answer", "key Esc\n", gridtype::Lines, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UcsRig r(c.script);
        // Starting from Lines shows two things: a definition cancelled after it began turns the
        // grid Off, while Esc at the very first question keeps the existing grid.
        r.p.grid.Type = gridtype::Lines;  // an existing grid
        VisiGridItem(r.p);
        EXPECT_EQ(r.p.grid.Type, c.type);
        EXPECT_EQ(r.p.point.ConstructionState, 1);
        if (c.tooSmall) {
            EXPECT_NE(r.Shown("msg.txt").find("Grid spacing too small ! < Continue >"), std::string::npos);
        }
        if (c.type == gridtype::Dots) {
            EXPECT_FLOAT_EQ(r.p.grid.Nu, 4);
            EXPECT_FLOAT_EQ(r.p.grid.Nv, 2);
            EXPECT_EQ(r.p.grid.Origin, (Point3{}));
            // The far node (4,2) of a spacing-1 grid at the origin lands on the third corner
            // point.
            EXPECT_EQ(GridNode(r.p.grid, 4, 2), (Point3{4, 2, 0}));
        }
    }
}

}  // namespace
}  // namespace tess
