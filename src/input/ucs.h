// User coordinate systems and the grid: the UCS side-menu items, the UCS
// and GridSnap point tools, and the three-point plane the solids commands
// ask for.
//
// Every window keeps its own UCS (origin and three unit axes, right-handed)
// in its window record. The cursor keys move along those axes, and flat
// figures are built in its XY plane.
#pragma once

#include <optional>

#include "database/drawing_db.h"
#include "database/window_record.h"

namespace tess {

struct InputContext;

namespace cstate {
inline constexpr int GridSnapOp = 109;  // the grid snap walks the nodes (no rubber band)
}

// Set while a UCS is being defined: the UCS point tool is refused then.
struct UcsState {
    bool Defining = false;
};

struct UcsAxes {
    Point3 X, Y, Z;
};

// The axes of the UCS with origin p1, X axis towards p2 and Y axis in the
// plane of the three points, on p3's side. Nothing when two points coincide
// or p3 lies on the line p1 p2.
std::optional<UcsAxes> ThreePointAxes(const Point3& p1, const Point3& p2, const Point3& p3);

// Makes a window's UCS the view's screen axes (x right, y up, z towards the
// viewer) with its origin at `origin`; the cursor goes to the origin.
void UcsToView(WindowRecord& w, const Point3& origin);

// UCS to view of window w (1..4) at CurrentPoint, after giving the window
// back from a lock.
void UcsToViewOf(InputContext& p, int w);

// Asks "User coordinate origin @", "Positive X axis @", "Positive Y
// direction @" and makes the three-point UCS of the current window. A
// cancelled point changes nothing; an invalid set of points shows "Invalid
// UCS !". Answers true when the UCS was set (PointStatus is then Given).
bool ThreePointUcsOfCurrentWindow(InputContext& p);

// The plane a solids command cuts at: "First plane point @", "Second plane
// point @", "Third plane point @", made into the UCS of `plane`, a copy of
// the current window's record. The window keeps its own UCS. Answers false
// (PointStatus Cancelled) when a point was cancelled or the plane invalid.
bool AskPlane(InputContext& p, WindowRecord& plane);

// UCS side-menu items, on the current window.
void ThreePointItem(InputContext& p);   // 3Point
void UcsToViewItem(InputContext& p);    // UCStoView
void OriginItem(InputContext& p);       // Origin: back to the database UCS
void CursrSpaceItem(InputContext& p);   // CursrSpace
void UnitsItem(InputContext& p);        // Units
void VisiGridItem(InputContext& p);     // VisiGrid

// Point tools. Each answers the tool's result for the point-tools menu.
// UCS: " < UCStoView > < 3Point >" on the current window; refused (0, nothing
// asked) while a UCS is already being defined. Always 0.
int UcsPointTool(InputContext& p);
// GridSnap: offers the grid nodes near the cursor one by one; 1 when one was
// taken with Snap (CurrentPoint and the cursor on it), else 0.
int GridSnapTool(InputContext& p);

}  // namespace tess
