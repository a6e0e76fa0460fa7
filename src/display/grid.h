// The visible grid: a lattice of dots or lines laid over a parallelogram of
// the drawing, drawn over every full replay of a window, whose nodes the
// grid snap offers as points.
//
// The lattice starts at the first corner A and steps towards the far sides
// by u (along the first side) and v (along the second side): node(i, j) =
// A - i*u - j*v. The numbers of spacings along the sides are real; the node
// counts are CINT(nu + 1) and CINT(nv + 1), so a side that is not a whole
// multiple of the spacing may get one node beyond it.
//
// The grid is not part of the drawing file: creating or loading a drawing
// switches it off (GridOff).
#pragma once

#include <optional>

#include "database/drawing_db.h"
#include "database/window_record.h"

namespace tess {

struct DisplayContext;

namespace gridtype {
inline constexpr int Off = 0, Dots = 1, Lines = 2;
}

struct GridState {
    int Type = gridtype::Off;
    Point3 Origin;      // A, the first corner
    Point3 RowStep;     // u: from one node to the next along the first side
    Point3 ColumnStep;  // v: from one node to the next along the second side
    float Nu = 0, Nv = 0;  // spacings along the first and second side
};

// The five points that define a grid: three corners of the parallelogram
// and two points whose distance is the spacing.
struct GridDefinition {
    Point3 A, B, C;            // first, second and third corner
    Point3 SpacingOrigin;      // O
    Point3 SpacingOffset;      // P
};

// Two pixels of a window's view-plane height in drawing units: the smallest
// spacing and side a grid may have there.
float TwoPixels(const WindowRecord& w);

// The grid a definition gives, of type Dots or Lines; nothing when the
// spacing or a side is too short for `minimum` (TwoPixels of the window the
// grid is defined in): the spacing and the A-D side must be at least that
// long and the A-B side longer.
std::optional<GridState> SetUpGrid(int type, const GridDefinition& d, float minimum);

// Nodes along a side of `spacings` spacings: CINT(spacings + 1), at least 0
// and at most 32767.
int GridNodeCount(float spacings);
inline int RowNodes(const GridState& g) { return GridNodeCount(g.Nu); }
inline int ColumnNodes(const GridState& g) { return GridNodeCount(g.Nv); }
Point3 GridNode(const GridState& g, int i, int j);

// Visits the nodes row by row (i outer, j inner) until `visit` answers false.
template <class F>
void ForEachGridNode(const GridState& g, F&& visit) {
    const int ni = RowNodes(g), nj = ColumnNodes(g);
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j)
            if (!visit(i, j, GridNode(g, i, j))) return;
}

// Draws the grid (if one is on) in window w, solid in the cursor colour:
// a pixel at each node, or from every node a line to its neighbour along v
// and then along u, so that the lines run one spacing past the last nodes.
// The caller's viewport and mapping are kept.
void DrawGrid(DisplayContext& p, int w);

// Switches the grid off (a drawing created or loaded).
void GridOff(DisplayContext& p);

}  // namespace tess
