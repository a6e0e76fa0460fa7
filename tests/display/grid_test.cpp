/*
 * Tests how grids are set up, walked and drawn. SetUpGrid turns three corners and a spacing into a
 * GridState. Its node counts and step vectors are checked against worked cases, and
 * ForEachGridNode is walked to check the visiting order and the last node. A second test checks
 * the two-pixel lower bound on the spacing and on each side, and what TwoPixels gives for a
 * window. GridRig builds a drawing and regenerates window 1 so that the drawing tests can read the
 * screen pixel under any projected node after Redraw, or compare a line grid with a stored image.
 */
#include "display/grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/projection.h"
#include "display/regen.h"
#include "shell/program.h"
#include "support/screen_image.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Builds a definition from three corners, with the fourth field at the origin and the spacing as
// the x of the last field.
GridDefinition Definition(Point3 a, Point3 b, Point3 c, float spacing) {
    return {a, b, c, {0, 0, 0}, {spacing, 0, 0}};
}

TEST(GridSetUp, NodesStartAtTheFirstCornerAndRoundingMayAddOneBeyondTheSide) {
    struct Case {
        const char* name;
        GridDefinition d;
        int rows, columns;           // node counts along A-B and A-D
        Point3 rowStep, columnStep;  // u and v
        Point3 last;                 // the last node visited
    };
    // Worked counts: spacing 3 on a 10-long A-B side gives nodes at 0, 3, 6 and 9, so 4 rows, and
    // on the 3-long A-D side 2 columns, ending at (9, 3). 10.8 / 4 = 2.7 rounds up to 3 steps, so
    // the fourth row lies at 12, beyond B. In the standing case A-B runs down z by 4, giving 3
    // rows with a row step of (0, 0, 2).
    const Case cases[] = {
        {"10 by 5, spacing 1", Definition({0, 0, 0}, {10, 0, 0}, {10, 5, 0}, 1), 11, 6, {-1, 0, 0}, {0, -1, 0},
         {10, 5, 0}},
        {"spacing 3 on 10: 0, 3, 6, 9", Definition({0, 0, 0}, {10, 0, 0}, {10, 3, 0}, 3), 4, 2, {-3, 0, 0},
         {0, -3, 0}, {9, 3, 0}},
        {"spacing 4 on 10.8: 0, 4, 8, 12", Definition({0, 0, 0}, {10.8f, 0, 0}, {10.8f, 4, 0}, 4), 4, 2,
         {-4, 0, 0}, {0, -4, 0}, {12, 4, 0}},
        {"standing, from the far corner", Definition({2, 0, 4}, {2, 0, 0}, {2, 2, 0}, 2), 3, 2, {0, 0, 2},
         {0, -2, 0}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound 0.05 is far below every spacing here, so all four cases are accepted.
        const std::optional<GridState> g = SetUpGrid(gridtype::Lines, c.d, 0.05f);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->Type, gridtype::Lines);
        EXPECT_EQ(RowNodes(*g), c.rows);
        EXPECT_EQ(ColumnNodes(*g), c.columns);
        EXPECT_EQ(g->RowStep, c.rowStep);
        EXPECT_EQ(g->ColumnStep, c.columnStep);
        std::vector<Point3> visited;
        ForEachGridNode(*g, [&](int, int, const Point3& n) {
            visited.push_back(n);
            return true;
        });
        // The lambda returns true on each node, and the walk still reaches rows times columns
        // nodes.
        ASSERT_EQ(visited.size(), static_cast<size_t>(c.rows * c.columns));
        EXPECT_EQ(visited.front(), c.d.A);
        // The second node visited is one column step from A, so the column index changes fastest
        // within a row.
        EXPECT_EQ(visited[1], c.d.A - c.columnStep);  // row by row: j runs inner
        // The last node is reached through scaled steps and may carry float rounding, hence the
        // tolerance.
        EXPECT_NEAR(visited.back().x, c.last.x, 1e-5);
        EXPECT_NEAR(visited.back().y, c.last.y, 1e-5);
        EXPECT_NEAR(visited.back().z, c.last.z, 1e-5);
    }
}

TEST(GridSetUp, GridSpacingTooSmallBelowTwoPixels) {
    struct Case {
        const char* name;
        GridDefinition d;
        bool accepted;
    };
    const float b = 0.5f;  // two pixels
    // An A-B side equal to the bound is refused, while an A-D side equal to it is accepted. A
    // spacing of 0 is refused like any spacing below the bound.
    const Case cases[] = {
        {"spacing of two pixels", Definition({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, 0.5f), true},
        {"spacing below", Definition({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, 0.49f), false},
        {"spacing 0", Definition({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, 0), false},
        {"A-B side of two pixels", Definition({0, 0, 0}, {0.5f, 0, 0}, {0.5f, 4, 0}, 0.5f), false},
        {"A-D side of two pixels", Definition({0, 0, 0}, {4, 0, 0}, {4, 0.5f, 0}, 0.5f), true},
        {"A-D side below", Definition({0, 0, 0}, {4, 0, 0}, {4, 0.25f, 0}, 0.5f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SetUpGrid(gridtype::Dots, c.d, b).has_value(), c.accepted) << c.name;

    WindowRecord w;
    w.PlaneY1 = -6;
    w.PlaneY2 = 6;
    w.PortY1 = 479;
    w.PortY2 = 15;  // y downwards
    // The plane height is 12 units over |479 − 15| = 464 pixels, and two pixels of it come to 24 /
    // 464. PortY1 above PortY2 checks that the downward y order still gives a positive size.
    EXPECT_FLOAT_EQ(TwoPixels(w), 2 * 12.0f / 464);
}

// A new drawing on a mode-12 screen with window 1 regenerated around the
// origin: y runs exactly -6..6.
struct GridRig : test::ProgramRig {
    GridRig() {
        SetUnits(0, p.cfg.Units);
        NewDrawing("GRID");
        p.windows.CurrentPoint = {};
        Regenerate(p, 1);
    }
    // Projects the point through the window's view and its plane-to-port mapping, and answers the
    // screen colour there, or -1 when PlaneToScreen gives no pixel.
    int Pixel(const Point3& at) {
        const WindowRecord& w = Win();
        const ProjectedPoint q = ProjectPoint(MakeViewTransform(ViewParamsOf(w)), at);
        const auto px = PlaneToScreen(PlaneOf(w), PortOf(w), q.x, q.y);
        return px ? p.m.screen.pixels[static_cast<size_t>((*px)[1]) * Screen::kWidth + (*px)[0]] : -1;
    }
};

TEST(DrawGrid, DotsOnEveryVisibleNodeAfterARedrawAndNoneWhenOff) {
    GridRig r;
    const int cursor = RoleColour(r.p, ColourRole::Cursor);
    // Nodes at x = -8..8 step 2, y = -4..4 step 2; the columns at |x| = 8 lie
    // inside the window (x reaches about 8.4).
    r.p.grid = *SetUpGrid(gridtype::Dots, Definition({-8, -4, 0}, {8, -4, 0}, {8, 4, 0}, 2), 0.05f);
    // The origin is not yet in the cursor colour, so the checks after Redraw show that the redraw
    // put the dots there.
    ASSERT_NE(r.Pixel({0, 0, 0}), cursor);
    Redraw(r.p, 1);
    // Worked count: A-B is 16 long at spacing 2, giving 9 rows, and A-D is 8 long, giving 5
    // columns. All 45 nodes must show the cursor colour.
    ForEachGridNode(r.p.grid, [&](int i, int j, const Point3& n) {
        EXPECT_EQ(r.Pixel(n), cursor) << i << "," << j;
        return true;
    });
    // (1, 1) lies halfway between nodes, so dots must not fill the space between them.
    EXPECT_NE(r.Pixel({1, 1, 0}), cursor);  // between the nodes

    GridOff(r.p);
    Redraw(r.p, 1);
    EXPECT_NE(r.Pixel({0, 0, 0}), cursor);
}

TEST(DrawGrid, LineGridPicture) {
    GridRig r;
    // A tilted parallelogram whose last row and column of lines run one
    // spacing past the nodes (spacing 1.5 on sides of 6 and about 4.5).
    r.p.grid = *SetUpGrid(gridtype::Lines, Definition({-5, -4, 0}, {1, -4, 0}, {3, 0, 0}, 1.5f), 0.05f);
    Redraw(r.p, 1);
    // The whole screen is compared with the stored picture, so any change to how grid lines are
    // drawn changes this result.
    EXPECT_TRUE(test::ScreenMatchesImage(r.p.m.screen, "line_grid"));
}

}  // namespace
}  // namespace tess
