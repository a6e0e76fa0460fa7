/*
 * Turns five defining points into a lattice of nodes (SetUpGrid), counts and places those nodes,
 * and draws them in one window, either as single pixels or as dotted segments. The drawing goes
 * through the shared projection and clipping functions. DrawGrid works from the GridState held in
 * the display context.
 */
#include "display/grid.h"

#include <algorithm>
#include <cmath>

#include "database/numerics.h"
#include "display/display_context.h"
#include "display/projection.h"
#include "platform/screen.h"

namespace tess {
namespace {

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

Point3 Divide(const Point3& v, float d) { return {v.x / d, v.y / d, v.z / d}; }

// Grid lines are drawn with the dotted pattern of the cursor's marks.
constexpr uint16_t kGridLineMask = 0x5555;

}  // namespace

// This is the view-plane height divided by the pixel rows, doubled, and fabs keeps it positive
// whichever way the rectangles run. E.g. a plane 80 high over 400 rows gives 0.2 per pixel, so
// 0.4.
float TwoPixels(const WindowRecord& w) {
    return 2 * std::fabs((w.PlaneY2 - w.PlaneY1) / static_cast<float>(w.PortY2 - w.PortY1));
}

std::optional<GridState> SetUpGrid(int type, const GridDefinition& d, float minimum) {
    // With A=(0,0,0), B=(10,0,0) and C=(10,5,0), D is (0,5,0): B and D are A's neighbours and C
    // lies opposite A.
    const Point3 corner4 = d.A + d.C - d.B;  // D, the corner opposite B
    const float f = Length(d.SpacingOrigin - d.SpacingOffset);
    const float sideAB = Length(d.A - d.B);
    const float sideAD = Length(d.A - corner4);
    // Written so that a NaN anywhere refuses the grid.
    if (!(f >= minimum && sideAB > minimum && sideAD >= minimum)) return std::nullopt;
    GridState g;
    g.Type = type;
    g.Nu = sideAB / f;
    g.Nv = sideAD / f;
    // The steps point from B and D towards A, and GridNode subtracts them, so node (0,0) is A and
    // the nodes run towards B and D. E.g. side 10 with spacing 3 gives Nu 3.33, a step of 3 and
    // nodes at 0, 3, 6 and 9.
    g.RowStep = Divide(d.A - d.B, g.Nu);
    g.ColumnStep = Divide(d.A - corner4, g.Nv);
    g.Origin = d.A;
    return g;
}

int GridNodeCount(float spacings) {
    const float n = spacings + 1;
    // The negated test also sends NaN to 0 before Cint sees it.
    if (!(n > 0)) return 0;
    return std::clamp(Cint(n), 0, 32767);
}

Point3 GridNode(const GridState& g, int i, int j) {
    return g.Origin - static_cast<float>(i) * g.RowStep - static_cast<float>(j) * g.ColumnStep;
}

void DrawGrid(DisplayContext& p, int w) {
    const GridState& g = p.grid;
    if (g.Type == gridtype::Off || w < 1 || w > kWindowCount) return;
    const WindowRecord& win = WindowAt(p, w);
    if (win.IsOpen != 1) return;
    const ViewTransform t = MakeViewTransform(ViewParamsOf(win));
    const PlaneRect plane = PlaneOf(win);
    const PortRect port = PortOf(win);
    const int colour = RoleColour(p, ColourRole::Cursor);
    Screen& s = p.m.screen;
    ViewportScope keep(s, win.PortX1, win.PortY1, win.PortX2, win.PortY2);

    if (g.Type == gridtype::Dots) {
        const bool perspective = win.Projection == kPerspective;
        ForEachGridNode(g, [&](int, int, const Point3& node) {
            const ProjectedPoint q = ProjectPoint(t, node);
            if (perspective && q.depth < win.ClipDistance) return true;  // behind the near plane
            if (q.x < plane.PlaneX1 || q.x > plane.PlaneX2 || q.y < plane.PlaneY1 || q.y > plane.PlaneY2)
                return true;
            if (auto px = PlaneToScreen(plane, port, q.x, q.y)) SetPixel(s, (*px)[0], (*px)[1], colour);
            return true;
        });
        return;
    }
    auto segment = [&](const Point3& a, const Point3& b) {
        // ClipViewSegment expects view coordinates, so each end is rotated first, and a line is
        // drawn only when both of its ends map to pixels.
        const ClippedSegment c = ClipViewSegment(t, plane, RotatePoint(t, a), RotatePoint(t, b));
        if (c.Result == kClipRejected) return;
        const auto from = PlaneToScreen(plane, port, c.X1, c.Y1);
        const auto to = PlaneToScreen(plane, port, c.X2, c.Y2);
        if (from && to) DrawLine(s, (*from)[0], (*from)[1], (*to)[0], (*to)[1], colour, kGridLineMask);
    };
    ForEachGridNode(g, [&](int, int, const Point3& node) {
        segment(node, node - g.ColumnStep);
        return true;
    });
    ForEachGridNode(g, [&](int, int, const Point3& node) {
        segment(node, node - g.RowStep);
        return true;
    });
}

// Only the type changes; DrawGrid checks it before it reads the steps.
void GridOff(DisplayContext& p) { p.grid.Type = gridtype::Off; }

}  // namespace tess
