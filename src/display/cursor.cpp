/*
 * Keeps the 3-D cursor as an offset from the current window's UCS origin, converts between that
 * offset and the shared current point, and draws marks for it by exclusive-or. A mark is projected
 * into a window's view plane, clipped to the plane rectangle, mapped to pixels and drawn dotted,
 * so drawing the same mark twice erases it. DrawCursorMark visits the open windows starting at the
 * current one and picks the shape and size for each window.
 */
#include "display/cursor.h"

#include "display/display_context.h"
#include "display/projection.h"

namespace tess {
namespace {

// Draws a view-plane segment of a window by exclusive-or, dotted, clipped to
// its rectangle.
void XorPlaneSegment(DisplayContext& p, const WindowRecord& w, float x1, float y1, float x2, float y2,
                     int colour) {
    // A segment the clip rejects against the window's plane rectangle draws nothing.
    if (ClipSegment(PlaneOf(w), x1, y1, x2, y2) == kClipRejected) return;
    auto a = PlaneToScreen(PlaneOf(w), PortOf(w), x1, y1);
    auto b = PlaneToScreen(PlaneOf(w), PortOf(w), x2, y2);
    // If PlaneToScreen cannot map either end, the segment is left undrawn.
    if (!a || !b) return;
    Screen& s = p.m.screen;
    ViewportScope keep(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
    DrawLine(s, (*a)[0], (*a)[1], (*b)[0], (*b)[1], colour, 0x5555, DrawMode::Xor);
}

void XorWorldSegment(DisplayContext& p, const WindowRecord& w, const ViewTransform& t, const Point3& a,
                     const Point3& b, int colour) {
    // Both world points are rotated into view space and clipped there before the view-plane clip
    // in XorPlaneSegment.
    ClippedSegment c = ClipViewSegment(t, PlaneOf(w), RotatePoint(t, a), RotatePoint(t, b));
    if (c.Result == kClipRejected) return;
    XorPlaneSegment(p, w, c.X1, c.Y1, c.X2, c.Y2, colour);
}

}  // namespace

bool VisibleIn(const WindowRecord& w, const Point3& pt) {
    ViewTransform t = MakeViewTransform(ViewParamsOf(w));
    ProjectedPoint q = ProjectPoint(t, pt);
    // In perspective, a point nearer than ClipDistance counts as hidden before the rectangle test.
    // Other projections ignore depth.
    if (w.Projection == kPerspective && q.depth < w.ClipDistance) return false;
    return q.x >= w.PlaneX1 && q.x <= w.PlaneX2 && q.y >= w.PlaneY1 && q.y <= w.PlaneY2;
}

float ApertureWorld(const DisplayContext& p, const WindowRecord& w) {
    // An Aperture setting outside 1..25 falls back to 8, so 0 and 30 both give 8.
    int aperture = p.cfg.Aperture >= 1 && p.cfg.Aperture <= 25 ? p.cfg.Aperture : 8;
    return ComputeWindowScale(PlaneOf(w), PortOf(w), aperture).ApertureWorld;
}

void CursorToCurrentPoint(DisplayContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    p.windows.CurrentPoint = w.UcsOrigin + w.CursorOffset;
    // The cursor's UCS coordinates follow, along the window's own axes even
    // while a lock has replaced them.
    const WindowRecord& axes = p.cursor.LockActive ? p.cursor.LockBackup : w;
    w.CursorUcs = {Dot(w.CursorOffset, axes.UcsAxisX), Dot(w.CursorOffset, axes.UcsAxisY),
                   Dot(w.CursorOffset, axes.UcsAxisZ)};
}

void CurrentPointToCursor(DisplayContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    w.CursorOffset = p.windows.CurrentPoint - w.UcsOrigin;
    w.CursorUcs = {Dot(w.CursorOffset, w.UcsAxisX), Dot(w.CursorOffset, w.UcsAxisY),
                   Dot(w.CursorOffset, w.UcsAxisZ)};
}

bool PointOnScreen(DisplayContext& p, const Point3& pt) { return VisibleIn(CurrentWindowRecord(p), pt); }

void DrawMarker(DisplayContext& p, int window, int shape, const Point3& at, float size, const Point3& to) {
    const WindowRecord& w = WindowAt(p, window);
    // Only the point is tested for visibility, not the mark's extent. Parts of a mark near the
    // window's edge are cut by the segment clip instead.
    if (w.IsOpen != 1 || !VisibleIn(w, at)) return;
    const int colour = RoleColour(p, ColourRole::Cursor);
    ViewTransform t = MakeViewTransform(ViewParamsOf(w));
    ProjectedPoint c = ProjectPoint(t, at);
    switch (shape) {
        case marker::Plus:
            XorPlaneSegment(p, w, c.x - size, c.y, c.x + size, c.y, colour);
            XorPlaneSegment(p, w, c.x, c.y - size, c.x, c.y + size, colour);
            break;
        case marker::Cross:
            XorPlaneSegment(p, w, c.x - size, c.y - size, c.x + size, c.y + size, colour);
            XorPlaneSegment(p, w, c.x - size, c.y + size, c.x + size, c.y - size, colour);
            break;
        case marker::Box:
            XorPlaneSegment(p, w, c.x - size, c.y - size, c.x + size, c.y - size, colour);
            XorPlaneSegment(p, w, c.x + size, c.y - size, c.x + size, c.y + size, colour);
            XorPlaneSegment(p, w, c.x + size, c.y + size, c.x - size, c.y + size, colour);
            XorPlaneSegment(p, w, c.x - size, c.y + size, c.x - size, c.y - size, colour);
            break;
        case marker::ThreeD: {
            // The arms reach three times the half-size along each UCS axis and are drawn in world
            // space. Each arm takes the next colour wrapped to 0..15, so cursor colour 14 gives
            // arms in 14, 15 and 0.
            const float arm = 3 * size;
            const Point3 axes[3] = {w.UcsAxisX, w.UcsAxisY, w.UcsAxisZ};
            for (int i = 0; i < 3; ++i)
                XorWorldSegment(p, w, t, at - arm * axes[i], at + arm * axes[i], (colour + i) & 15);
            break;
        }
        case marker::Pixel: {
            auto px = PlaneToScreen(PlaneOf(w), PortOf(w), c.x, c.y);
            if (!px) break;
            Screen& s = p.m.screen;
            ViewportScope keep(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
            SetPixel(s, (*px)[0], (*px)[1], colour, DrawMode::Xor);
            break;
        }
        case marker::LineTo:
            XorWorldSegment(p, w, t, at, to, colour);
            break;
        // Any other shape number draws nothing.
        default: break;
    }
}

void DrawCursorMark(DisplayContext& p, const Point3& pt, int sizeFactor) {
    const WindowSet& ws = p.windows;
    // A CursorType outside 1..4 is drawn as type 1, Plus.
    const int type = p.cfg.CursorType >= 1 && p.cfg.CursorType <= 4 ? p.cfg.CursorType : 1;
    // The current window first, then the others in order.
    for (int i = 0; i < kWindowCount; ++i) {
        // Window numbers are 1-based and the count wraps, so the current window comes first. For
        // example, with four windows and CurrentWindow 3 the order is 3, 4, 1, 2.
        const int w = (ws.CurrentWindow - 1 + i) % kWindowCount + 1;
        const WindowRecord& rec = ws.Window[w - 1];
        if (rec.IsOpen != 1) continue;
        int shape = type;
        // The 3-D mark appears only in the current window and only while no lock is active. In
        // every other case it is drawn as Plus.
        if (shape == marker::ThreeD && (rec.IsCurrent != 1 || p.cursor.LockActive)) shape = marker::Plus;
        // The half-size is sizeFactor times each window's own aperture, so each window's mark
        // follows that window's scale.
        DrawMarker(p, w, shape, pt, sizeFactor * ApertureWorld(p, rec));
    }
}

}  // namespace tess
