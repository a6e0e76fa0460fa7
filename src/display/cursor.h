// The 3-D cursor: where it stands in the current window and the marks drawn
// for it, for candidates of a pick and for blips, in every open window.
#pragma once

#include "database/drawing_db.h"
#include "database/window_record.h"

namespace tess {

struct DisplayContext;

// A lock replaces the current window's UCS axes while a point is asked for;
// the cursor is then drawn as a plain cross.
struct CursorState {
    bool LockActive = false;  // a lock has replaced the current window's axes
    WindowRecord LockBackup;  // the window's axes before the lock
};

// True when a point projects into a window's rectangle (and, in
// perspective, in front of the near plane).
bool VisibleIn(const WindowRecord& w, const Point3& pt);
// True when a database point projects inside the current window (and, in
// perspective, in front of the near plane).
bool PointOnScreen(DisplayContext& p, const Point3& pt);
// Draws the cursor shape at a point by exclusive-or in every open window in
// which it is visible; `sizeFactor` 4 marks pick candidates. Drawing it again
// removes it.
void DrawCursorMark(DisplayContext& p, const Point3& pt, int sizeFactor);

// Marker shapes: the four cursor types, a single pixel, a line to a second point.
namespace marker {
inline constexpr int Plus = 1, Cross = 2, Box = 3, ThreeD = 4, Pixel = 5, LineTo = 6;
}
// Draws a marker of a shape at a point in one window by exclusive-or (dotted).
// `size` is the half-size in view-plane units; `to` is the second point of
// LineTo. Nothing is drawn when the point is not visible in the window.
void DrawMarker(DisplayContext& p, int window, int shape, const Point3& at, float size,
                const Point3& to = {});
// The pick aperture of a window in view-plane units.
float ApertureWorld(const DisplayContext& p, const WindowRecord& w);

// CurrentPoint := UcsOrigin + CursorOffset of the current window, and the
// cursor's UCS coordinates (CursorUcs) from CursorOffset.
void CursorToCurrentPoint(DisplayContext& p);
// CursorOffset := CurrentPoint - UcsOrigin and CursorUcs recomputed.
void CurrentPointToCursor(DisplayContext& p);

}  // namespace tess
