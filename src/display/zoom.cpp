/*
 * Computes zoom bounds and zoomed view-plane rectangles, applies them to a window, and keeps a
 * two-entry history of zoom states in p.zoom. Zoom commands set the window's Zoom and move
 * CurrentPoint and the cursor through MoveCursorTo. ApplyZoom then pushes that state, rebuilds the
 * rectangle around CurrentPoint from the drawing limits, and redraws. SettleCurrentView works the
 * other way round: it moves the cursor to match the rectangle already shown.
 */
#include "display/zoom.h"

#include <algorithm>
#include <cmath>

#include "display/cursor.h"
#include "display/display_context.h"
#include "display/regen.h"

namespace tess {

float MaxZoom(const WindowRecord& w) {
    // 1.6E7 over the viewport's pixel size, with fabs making a reversed port positive. A 640-wide,
    // 350-high port gives 25000 across and about 45714 down, so the maximum is 25000.
    const float across = std::fabs(1.6E7f / static_cast<float>(w.PortX2 - w.PortX1));
    const float down = std::fabs(1.6E7f / static_cast<float>(w.PortY2 - w.PortY1));
    return std::min(across, down);
}

bool ZoomInRange(const WindowRecord& w, float z) {
    // Written so that NaN is out of range too.
    return z >= kMinZoom && z <= MaxZoom(w);
}

void PushZoomHistory(ZoomHistory& h, const Point3& point, float zoom) {
    h.Previous = h.Current;
    h.Current = {point, zoom};
}

void ClearZoomHistory(ZoomHistory& h) { h = {}; }

PlaneRect ZoomedRectangle(const WindowRecord& w, const DrawingLimits& limits, const Point3& centre,
                          float zoom) {
    // The negated test also turns NaN into 1.
    if (!(zoom > 0)) zoom = 1;
    const ProjectedPoint c = ProjectPoint(MakeViewTransform(ViewParamsOf(w)), centre);
    // Only a copy is fitted, so w's own rectangle is unchanged; just its half-sizes are used.
    WindowRecord fitted = w;
    FitLimits(fitted, limits);
    const float hx = (fitted.PlaneX2 - fitted.PlaneX1) / 2;
    const float hy = (fitted.PlaneY2 - fitted.PlaneY1) / 2;
    // Zoom 2 on a fitted 100 x 60 rectangle gives a 50 x 30 rectangle centred on c.
    return {c.x - hx / zoom, c.y - hy / zoom, c.x + hx / zoom, c.y + hy / zoom};
}

float ZoomForScale(const PlaneRect& r, const DrawingLimits& l, float pageWidth, float scale) {
    const float range = l.XMax - l.XMin;
    const float ww = r.PlaneX2 - r.PlaneX1;
    const float wh = r.PlaneY2 - r.PlaneY1;
    // A window wider than it is tall gets the extra factor ww / wh. With range 100, pageWidth 10
    // and scale 2 the base is 5, and a 200 x 100 window gives 10.
    if (ww > wh) return range * ww / (wh * pageWidth * scale);
    return range / (pageWidth * scale);
}

void ApplyZoom(DisplayContext& p, int w) {
    if (w < 1 || w > kWindowCount) return;
    WindowRecord& win = WindowAt(p, w);
    // Records the state about to be shown as Current and moves the old Current to Previous.
    // TakePreviousZoom relies on this.
    PushZoomHistory(p.zoom, p.windows.CurrentPoint, win.Zoom);
    SetPlane(win, ZoomedRectangle(win, p.windows.Limits, p.windows.CurrentPoint, win.Zoom));
    // The window scale (units per pixel, pick aperture) is derived from the
    // rectangle whenever it is needed, so the redraw is all that is left.
    Redraw(p, w);
}

namespace {

// CurrentPoint := `point`; window w's cursor follows it.
void MoveCursorTo(DisplayContext& p, int w, const Point3& point) {
    WindowRecord& win = WindowAt(p, w);
    p.windows.CurrentPoint = point;
    // Cursor UCS coordinates are the offset from the UCS origin, projected on each UCS axis by dot
    // products.
    win.CursorOffset = point - win.UcsOrigin;
    win.CursorUcs = {Dot(win.CursorOffset, win.UcsAxisX), Dot(win.CursorOffset, win.UcsAxisY),
                     Dot(win.CursorOffset, win.UcsAxisZ)};
}

}  // namespace

void TakePreviousZoom(DisplayContext& p, int w) {
    if (w < 1 || w > kWindowCount) return;
    WindowRecord& win = WindowAt(p, w);
    ZoomHistory& h = p.zoom;
    // Empty states are filled first: an empty Current becomes the present view, and an empty
    // Previous becomes the origin at zoom 1.
    if (h.Current.Zoom == 0) h.Current = {p.windows.CurrentPoint, win.Zoom};
    if (h.Previous.Zoom == 0) h.Previous = {Point3{}, 1};
    win.Zoom = h.Previous.Zoom;
    MoveCursorTo(p, w, h.Previous.Point);
    // ApplyZoom pushes the state just taken, so the former Current becomes Previous and a second
    // call returns to it.
    ApplyZoom(p, w);
}

void ZoomToLimits(DisplayContext& p, int w) {
    if (w < 1 || w > kWindowCount) return;
    WindowAt(p, w).Zoom = 1;
    MoveCursorTo(p, w, Point3{});
    ApplyZoom(p, w);
}

void PanRectangle(WindowRecord& w, float dx, float dy) {
    w.PlaneX1 += dx;
    w.PlaneX2 += dx;
    w.PlaneY1 += dy;
    w.PlaneY2 += dy;
}

void SettleCurrentView(DisplayContext& p) {
    const int w = p.windows.CurrentWindow;
    if (w < 1 || w > kWindowCount) return;
    const WindowRecord& win = WindowAt(p, w);
    const Point3 cursor = win.UcsOrigin + win.CursorOffset;
    // Finds the point that projects to the rectangle's centre, starting from the cursor's database
    // position.
    MoveCursorTo(p, w,
                 PointProjectingTo(MakeViewTransform(ViewParamsOf(win)), cursor, (win.PlaneX1 + win.PlaneX2) / 2,
                                   (win.PlaneY1 + win.PlaneY2) / 2));
}

}  // namespace tess
