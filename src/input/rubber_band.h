// The rubber band that follows the cursor while a point is asked for,
// chosen by ConstructionState, and the geometry rules of the figures it
// shows.
#pragma once

#include <functional>

#include "database/drawing_db.h"
#include "database/window_record.h"
#include "display/projection.h"

namespace tess {

struct InputContext;

// Construction states of the line and surface commands (others belong to the
// commands that use them).
namespace cstate {
inline constexpr int None = 1;             // a first point: no rubber band
inline constexpr int ThreePointCurve = 3;  // third point of a circle or arc
inline constexpr int FirstSegment = 4;     // "End point @" of a new series
inline constexpr int NextSegment = 5;      // "End point @" of a growing series
inline constexpr int Segment = 7;          // a segment from point 1, nothing written
inline constexpr int Parallelogram = 8;    // "Third corner @": writes the parallelogram
inline constexpr int ParallelBand = 9;     // the parallelogram band, nothing written
inline constexpr int SplinePoint = 10;     // a spline point: band, then the spline step
inline constexpr int Triangle = 11;        // "Last point @": writes the triangle
inline constexpr int Rectangle = 14;       // "Opposite corner @": writes the rectangle
inline constexpr int CircleEdge = 15;      // edge of a circle
inline constexpr int SplineFinal = 16;     // the finished spline in its final look
inline constexpr int EllipseEdge = 17;     // edge of an ellipse
inline constexpr int BoxCorner = 21;       // opposite corner of a box on the screen
inline constexpr int BoxFirstCorner = 22;  // first corner of such a box: no band
}  // namespace cstate

// What the band of a ConstructionState draws besides its fixed points.
// Scratch of the command that asks; its points live in tables.SeriesPoints.
struct BandState {
    // Points of the polyline being drawn, and of the curve rubber bands.
    int PendingCount = 0;
    // The scratch window record through which the box rubber band (cstate::BoxCorner)
    // is drawn: the box commands put a copy of the window they pick in here,
    // or the pixel-space pick window, whose drawing window has y downwards.
    WindowRecord BoxWindow;
    bool BoxWindowYDown = false;
    // Computes SeriesPoints 1..PendingCount from CurrentPoint for the curve
    // states (ThreePointCurve, SplinePoint, CircleEdge, SplineFinal,
    // EllipseEdge) before their band is drawn; none: the
    // points stand as they are. The command that asks sets it to its own
    // figure computation (bound to its state) and clears it when it ends.
    std::function<void(InputContext&)> BandFigure;
};

// Actions of DrawRubberBand.
namespace bandaction {
inline constexpr int Final = 2;   // normal drawing, the final look
inline constexpr int Xor = 5;     // exclusive-or: drawing twice removes it
inline constexpr int ToAux = 11;  // projected into the AuxDisplayList only
}

// Draws the rubber band of the present ConstructionState (nothing for the
// states without one).
void DrawRubberBand(InputContext& p, int action);

// Points the band of a ConstructionState draws: 2, 4 or 5 for the line and
// surface states, PendingCount for the curve states, 0 for states without
// a band.
int BandPointCount(const InputContext& p, int state);

// The rectangle rule: points 2 to 5 of a rectangle with the diagonal corners
// point 1 and `cursor`, two sides parallel to the unit vector `yAxis`.
void ApplyRectangleRule(PointBuffer& pts, const Point3& cursor, const Point3& yAxis);
// The Y axis the rectangle rule uses: the current window's UCS Y axis, or
// while a lock has replaced the window's axes, the one kept in LockBackup.
Point3 RectangleYAxis(const InputContext& p);
// The box rule: points 2 to 5 of the box from point 1 to `cursor` along the
// UCS axes x, y, z of the record the box is picked in.
void ApplyBoxRule(PointBuffer& pts, const Point3& cursor, const Point3& x, const Point3& y,
                  const Point3& z);

// Projects points 1..n through a view into `aux` as move (7) and draw (8)
// entries of their pieces visible in `plane`, and ends them with -1. Answers
// the number of move and draw entries.
int ProjectBand(AuxDisplayList& aux, const ViewTransform& view, const PlaneRect& plane,
                const PointBuffer& pts, int n);
// Copies the AuxDisplayList (up to its -1) to the end of the DisplayList and
// ends the list there. Answers 0 or the paging error (the list then ends
// where it ended before).
int AppendAuxToDisplayList(InputContext& p);

}  // namespace tess
