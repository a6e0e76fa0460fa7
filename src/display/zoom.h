// Zoom and pan arithmetic on a window's view-plane rectangle. None of it
// reads the drawing file: a zoom recomputes the rectangle around a centre
// and plays the display list back, so what lies outside the last
// regeneration's extent is not shown until the user regenerates.
#pragma once

#include "database/drawing_db.h"
#include "database/window_record.h"
#include "display/projection.h"

namespace tess {

struct DisplayContext;

// One zoom state: a centre in database coordinates and a zoom; a zoom of 0
// marks an empty state.
struct ZoomState {
    Point3 Point;
    float Zoom = 0;
};

// The present and the previous zoom of the drawing, so that going back
// toggles between the two. Cleared when a drawing is loaded or created.
struct ZoomHistory {
    ZoomState Current;
    ZoomState Previous;
};

// The smallest zoom, and the largest a window's viewport allows (the smaller
// of 1.6E7 over its width and over its height, in pixels).
inline constexpr float kMinZoom = 0.001f;
float MaxZoom(const WindowRecord& w);
// True when 0.001 <= z <= MaxZoom(w).
bool ZoomInRange(const WindowRecord& w, float z);

// previous := current; current := (point, zoom).
void PushZoomHistory(ZoomHistory& h, const Point3& point, float zoom);
void ClearZoomHistory(ZoomHistory& h);

// The view-plane rectangle of the drawing limits fitted to the window's
// viewport, scaled by 1 / zoom and centred on the projection of `centre`.
// A zoom that is not positive counts as 1.
PlaneRect ZoomedRectangle(const WindowRecord& w, const DrawingLimits& limits, const Point3& centre,
                          float zoom);

// The zoom at which the width of a window with rectangle `r` shows
// pageWidth x scale drawing units of limits `l`.
float ZoomForScale(const PlaneRect& r, const DrawingLimits& l, float pageWidth, float scale);

// The end of every zoom of window w (1..4): pushes (CurrentPoint, Zoom) on
// the history, centres the rectangle on CurrentPoint at the window's zoom
// and redraws the window from its display list.
void ApplyZoom(DisplayContext& p, int w);

// The previous zoom state becomes the present one: CurrentPoint and the
// window's zoom and cursor are taken from it (an empty previous state is the
// origin at zoom 1) and the zoom applied, so that doing it twice comes back.
void TakePreviousZoom(DisplayContext& p, int w);

// The whole limits square centred on the origin: CurrentPoint (0, 0, 0),
// zoom 1, applied.
void ZoomToLimits(DisplayContext& p, int w);

// Moves window w's rectangle by (dx, dy) view-plane units, all four edges.
void PanRectangle(WindowRecord& w, float dx, float dy);

// Before the drawing header is written: a loaded drawing is shown around
// each window's cursor, so the current window's cursor (and CurrentPoint)
// moves within its depth plane to the point shown at the centre of its
// rectangle. The rectangle stays as shown, and a later load shows the same
// view. Nothing is drawn.
void SettleCurrentView(DisplayContext& p);

}  // namespace tess
