// The rubber band that follows the cursor while a point is asked for, and
// the commit step that runs when the point is accepted. Both are chosen by
// ConstructionState.
#pragma once

#include "database/drawing_db.h"
#include "view/projection.h"

namespace tess {

struct Program;

// Actions of DrawRubberBand.
namespace bandaction {
inline constexpr int Final = 2;   // normal drawing, the final look
inline constexpr int Xor = 5;     // exclusive-or: drawing twice removes it
inline constexpr int ToAux = 11;  // projected into the AuxDisplayList only
}

// Draws the rubber band of the present ConstructionState (nothing for the
// states without one).
void DrawRubberBand(Program& p, int action);
// Runs the commit step of the present ConstructionState; called by
// RequestPoint after it has erased the rubber band and before it returns
// with PointStatus 1.
void CommitStep(Program& p);

// Points the band of a ConstructionState draws: 2, 4 or 5 for the line and
// surface states, PendingCount for the curve states, 0 for states without
// a band.
int BandPointCount(const Program& p, int state);

// The rectangle rule: points 2 to 5 of a rectangle with the diagonal corners
// point 1 and `cursor`, two sides parallel to the unit vector `yAxis`.
void ApplyRectangleRule(PointBuffer& pts, const Point3& cursor, const Point3& yAxis);
// The Y axis the rectangle rule uses: the current window's UCS Y axis, or
// while a lock has replaced the window's axes, the one kept in LockBackup.
Point3 RectangleYAxis(const Program& p);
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
int AppendAuxToDisplayList(Program& p);

}  // namespace tess
