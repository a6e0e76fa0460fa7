// Point input: the one way a command obtains a 3-D point.
//
// RequestPoint shows the 3-D cursor in the current window, moves it by keys
// and mouse, draws the rubber band of ConstructionState, and returns when
// the user accepts a position (PointStatus 1, the point in CurrentPoint) or
// cancels (PointStatus 0). Esc opens the point-tools menu of snaps, locks
// and typed coordinates.
#pragma once

#include "database/drawing_db.h"

namespace tess {

struct Program;
struct WindowRecord;

void RequestPoint(Program& p);
// LastPoint := CurrentPoint.
void SetLastPoint(Program& p);
// True when a database point projects inside the current window (and, in
// perspective, in front of the near plane).
bool PointOnScreen(Program& p, const Point3& pt);
// Draws the cursor shape at a point by exclusive-or in every open window in
// which it is visible; `sizeFactor` 4 marks pick candidates. Drawing it again
// removes it.
void DrawCursorMark(Program& p, const Point3& pt, int sizeFactor);

// Marker shapes: the four cursor types, a single pixel, a line to a second point.
namespace marker {
inline constexpr int Plus = 1, Cross = 2, Box = 3, ThreeD = 4, Pixel = 5, LineTo = 6;
}
// Draws a marker of a shape at a point in one window by exclusive-or (dotted).
// `size` is the half-size in view-plane units; `to` is the second point of
// LineTo. Nothing is drawn when the point is not visible in the window.
void DrawMarker(Program& p, int window, int shape, const Point3& at, float size, const Point3& to = {});

// CurrentPoint := UcsOrigin + CursorOffset of the current window.
void CursorToCurrentPoint(Program& p);
// CursorOffset := CurrentPoint - UcsOrigin and CursorUcs recomputed.
void CurrentPointToCursor(Program& p);
// Gives the window its axes back from LockBackup when a lock is active.
void ClearLock(Program& p);

}  // namespace tess
