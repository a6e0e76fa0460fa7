// The Zoom menu on the current window: zoom by factor, level, scale or box,
// back to the previous zoom, to the drawing limits, pulling the picture with
// two points and recentring. Each item ends by rewriting the window's title
// bar. The point tools reach some of them through ZoomOperation.
//
// Also the picking of a box on the screen with the box rubber band, which
// the zoom box and the window frames share.
#pragma once

#include <array>
#include <functional>

#include "database/drawing_db.h"
#include "database/window_record.h"

namespace tess {

struct InputContext;

// Zoom side-menu items.
void ZoomFactorItem(InputContext& p);
void ZoomLevelItem(InputContext& p);
void ZoomScaleItem(InputContext& p);
void WndwZoomInItem(InputContext& p);
void WndwZmOutItem(InputContext& p);
void ZmPreviousItem(InputContext& p);
void ZoomLimitsItem(InputContext& p);
void PullPanItem(InputContext& p);
void RecenterItem(InputContext& p);

// The zoom operations by number, in menu order: 1 ZoomFactor .. 9 Recenter;
// 12 clears the zoom history (a drawing loaded or created). Other numbers do
// nothing.
namespace zoomop {
inline constexpr int Factor = 1, Level = 2, Scale = 3, BoxIn = 4, BoxOut = 5, Previous = 6,
                     Limits = 7, PullPan = 8, Recenter = 9, ClearHistory = 12;
}
void ZoomOperation(InputContext& p, int operation);

// The Zoom/Pan point tool: "Zoom < Factor > < Level > < Previous > Pan
// < PullPan > < ReCenter >", then that operation on the current window.
void ZoomPanTool(InputContext& p);

// Two corners of a box asked one after the other through `pick`, a record
// that stands in for the current window while they are asked: the first
// with no rubber band, the second with the box rubber band drawn through
// `pick` only. The cursor starts at pick's cursor and moves by `spacing`;
// the second corner's cursor starts where `secondStart` puts it (at the
// first corner when it answers a point outside pick's rectangle, or when it
// is empty). With `alone` no other window shows the cursor. Accepted
// corners leave no blips; Esc cancels a corner. Every window, the current
// point and the request's state are as before afterwards. Answers false
// when a corner was cancelled.
bool PickScreenBox(InputContext& p, const WindowRecord& pick, bool alone,
                   const std::array<float, 3>& spacing, const char* firstPrompt,
                   const char* secondPrompt,
                   const std::function<Point3(const Point3&)>& secondStart, Point3& first,
                   Point3& second);

// Two corners of a box in the current window's screen plane, the cursor
// moving a pixel a step from where it stands (PickScreenBox through the
// current window). `plane`, when given, receives the record the corners
// were picked through (its UCS axes are the screen plane's). Answers false
// when a corner was cancelled.
bool PickViewBox(InputContext& p, const char* firstPrompt, const char* secondPrompt, Point3& first,
                 Point3& second, WindowRecord* plane = nullptr);

// The screen-pick window as a record the cursor can be drawn through: its
// points are screen pixels (x right, y down) as in the screen-pick window,
// seen through a view turned half a turn about X so that the view plane has
// y upwards like every window's.
WindowRecord PixelPickRecord(const WindowRecord& screenPick);

// Picks the frame of a window in screen pixels: "Upper left window corner @"
// with the cursor starting at (320, 104), then "Lower right window corner @"
// with the cursor moved 63 right and 47 down; 8-pixel steps; rounded to
// whole pixels as x1, y1, x2, y2. False when cancelled.
bool PickWindowFrame(InputContext& p, std::array<int, 4>& frame);

}  // namespace tess
