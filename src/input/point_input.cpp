#include "input/point_input.h"

#include <cmath>

#include "construction/rubber_band.h"
#include "help/help.h"
#include "input/point_tools.h"
#include "shell/program_state.h"
#include "shell/prompt.h"
#include "view/projection.h"

namespace tess {
namespace {

WindowSet& Windows(Program& p) { return p.drawing.View; }
WindowRecord& Current(Program& p) { return p.drawing.View.Window[p.drawing.View.CurrentWindow - 1]; }

int CursorColour(const Program& p) { return p.cfg.Colours[ColourRole::Cursor] & 15; }

float ApertureWorld(const Program& p, const WindowRecord& w) {
    int aperture = p.cfg.Aperture >= 1 && p.cfg.Aperture <= 25 ? p.cfg.Aperture : 8;
    return ComputeWindowScale(PlaneOf(w), PortOf(w), aperture).ApertureWorld;
}

// True when a point projects into a window's rectangle (and in front of the eye).
bool VisibleIn(const WindowRecord& w, const Point3& pt) {
    ViewTransform t = MakeViewTransform(ViewParamsOf(w));
    ProjectedPoint q = ProjectPoint(t, pt);
    if (w.Projection == kPerspective && q.depth < w.ClipDistance) return false;
    return q.x >= w.PlaneX1 && q.x <= w.PlaneX2 && q.y >= w.PlaneY1 && q.y <= w.PlaneY2;
}

// Draws a view-plane segment of a window by exclusive-or, dotted, clipped to
// its rectangle.
void XorPlaneSegment(Program& p, const WindowRecord& w, float x1, float y1, float x2, float y2,
                     int colour) {
    if (ClipSegment(PlaneOf(w), x1, y1, x2, y2) == kClipRejected) return;
    auto a = PlaneToScreen(PlaneOf(w), PortOf(w), x1, y1);
    auto b = PlaneToScreen(PlaneOf(w), PortOf(w), x2, y2);
    if (!a || !b) return;
    Screen& s = p.m.screen;
    WholeScreen keep(s);  // the viewport in force comes back afterwards
    SetViewport(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
    DrawLine(s, (*a)[0], (*a)[1], (*b)[0], (*b)[1], colour, 0x5555, DrawMode::Xor);
}

void XorWorldSegment(Program& p, const WindowRecord& w, const ViewTransform& t, const Point3& a,
                     const Point3& b, int colour) {
    ClippedSegment c = ClipViewSegment(t, PlaneOf(w), RotatePoint(t, a), RotatePoint(t, b));
    if (c.Result == kClipRejected) return;
    XorPlaneSegment(p, w, c.X1, c.Y1, c.X2, c.Y2, colour);
}

// The cursor and the rubber band, drawn (or erased) together.
void XorCursorAndBand(Program& p) {
    DrawRubberBand(p, bandaction::Xor);
    DrawCursorMark(p, Windows(p).CurrentPoint, 1);
}

void MouseToStepping(Program& p) {
    if (p.cfg.Mouse.MouseMode() == 0) return;
    SetMouseMode(p, 1);
    p.cfg.Mouse.MouseStepMickeys() = 6;
}

void MouseToMenus(Program& p) {
    if (p.cfg.Mouse.MouseMode() == 0) return;
    SetMouseMode(p, 2);
    p.cfg.Mouse.MouseStepMickeys() = 100;
}

void DrawBlip(Program& p) {
    if (p.cfg.Blipmode != 1) return;
    int shape = p.cfg.BlipShape >= 1 && p.cfg.BlipShape <= 4 ? p.cfg.BlipShape : marker::Cross;
    const WindowSet& ws = Windows(p);
    for (int w = 1; w <= kWindowCount; ++w) {
        const WindowRecord& rec = ws.Window[w - 1];
        if (rec.IsOpen != 1) continue;
        DrawMarker(p, w, shape == marker::ThreeD ? marker::Plus : shape, ws.CurrentPoint,
                   ApertureWorld(p, rec));
    }
}

// Ends a request: the mouse back to the menus, the lock cleared, the read-out idle.
void Finish(Program& p, int status) {
    p.point.PointStatus = status;
    p.point.Requesting = false;
    MouseToMenus(p);
    ClearLock(p);
}

// Accepting the point at CurrentPoint: the commit step, then the blip.
void Accept(Program& p) {
    CommitStep(p);
    Finish(p, 1);
    DrawBlip(p);
}

struct Move {
    int x, y, z;  // steps along the X, Y and Z axes
};

bool MoveForKey(const Program& p, int scan, Move& m) {
    const KeyCodes& k = p.cfg.Keys;
    const int n = p.point.StepCount[0], v = p.point.StepCount[1];
    if (scan == k[KeyRole::Right]) m = {n, 0, 0};
    else if (scan == k[KeyRole::Left]) m = {-n, 0, 0};
    else if (scan == k[KeyRole::Up]) m = {0, v, 0};
    else if (scan == k[KeyRole::Down]) m = {0, -v, 0};
    else if (scan == k[KeyRole::PgUp]) m = {n, v, 0};
    else if (scan == k[KeyRole::PgDn]) m = {n, -v, 0};
    else if (scan == k[KeyRole::Home]) m = {-n, v, 0};
    else if (scan == k[KeyRole::End]) m = {-n, -v, 0};
    else if (scan == k[KeyRole::KpPlus]) m = {0, 0, n};
    else if (scan == k[KeyRole::KpMinus]) m = {0, 0, -n};
    else return false;
    return scan != 0;
}

}  // namespace

void CursorToCurrentPoint(Program& p) {
    const WindowRecord& w = Current(p);
    Windows(p).CurrentPoint = w.UcsOrigin + w.CursorOffset;
}

void CurrentPointToCursor(Program& p) {
    WindowRecord& w = Current(p);
    w.CursorOffset = Windows(p).CurrentPoint - w.UcsOrigin;
    w.CursorUcs = {Dot(w.CursorOffset, w.UcsAxisX), Dot(w.CursorOffset, w.UcsAxisY),
                   Dot(w.CursorOffset, w.UcsAxisZ)};
}

void ClearLock(Program& p) {
    if (!p.point.LockActive) return;
    WindowRecord& w = Current(p);
    w.UcsAxisX = p.point.LockBackup.UcsAxisX;
    w.UcsAxisY = p.point.LockBackup.UcsAxisY;
    w.UcsAxisZ = p.point.LockBackup.UcsAxisZ;
    p.point.LockActive = false;
}

void SetLastPoint(Program& p) { p.point.LastPoint = Windows(p).CurrentPoint; }

bool PointOnScreen(Program& p, const Point3& pt) { return VisibleIn(Current(p), pt); }

void DrawMarker(Program& p, int window, int shape, const Point3& at, float size, const Point3& to) {
    const WindowRecord& w = Windows(p).Window[window - 1];
    if (w.IsOpen != 1 || !VisibleIn(w, at)) return;
    const int colour = CursorColour(p);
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
            WholeScreen keep(s);
            SetViewport(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
            SetPixel(s, (*px)[0], (*px)[1], colour, DrawMode::Xor);
            break;
        }
        case marker::LineTo:
            XorWorldSegment(p, w, t, at, to, colour);
            break;
        default: break;
    }
}

void DrawCursorMark(Program& p, const Point3& pt, int sizeFactor) {
    const WindowSet& ws = Windows(p);
    const int type = p.cfg.CursorType >= 1 && p.cfg.CursorType <= 4 ? p.cfg.CursorType : 1;
    // The current window first, then the others in order.
    for (int i = 0; i < kWindowCount; ++i) {
        const int w = (ws.CurrentWindow - 1 + i) % kWindowCount + 1;
        const WindowRecord& rec = ws.Window[w - 1];
        if (rec.IsOpen != 1) continue;
        int shape = type;
        if (shape == marker::ThreeD && (rec.IsCurrent != 1 || p.point.LockActive)) shape = marker::Plus;
        DrawMarker(p, w, shape, pt, sizeFactor * ApertureWorld(p, rec));
    }
}

void RequestPoint(Program& p) {
    WindowSet& ws = Windows(p);
    if (p.cfg.Mouse.MouseMode() != 0) {
        int dx = 0, dy = 0;
        p.m.host.MouseMotion(dx, dy);
    }
    const std::array<float, 3>& spacing = p.drawing.CursorSpacing;
    Point3 stepX, stepY, stepZ;
    // Steps 2 to 5 of the start; they run again after a tool or help.
    auto start = [&] {
        MouseToStepping(p);
        CursorToCurrentPoint(p);
        const WindowRecord& w = Current(p);
        stepX = spacing[0] * w.UcsAxisX;
        stepY = spacing[1] * w.UcsAxisY;
        stepZ = spacing[2] * w.UcsAxisZ;
        XorCursorAndBand(p);
        p.point.Requesting = true;
    };
    start();
    for (;;) {
        Event e = WaitEvent(p);
        Move m{};
        if (MoveForKey(p, e.scan, m)) {
            WindowRecord& w = Current(p);
            XorCursorAndBand(p);
            const Point3 oldOffset = w.CursorOffset, oldPoint = ws.CurrentPoint;
            w.CursorOffset = w.CursorOffset + static_cast<float>(m.x) * stepX +
                             static_cast<float>(m.y) * stepY + static_cast<float>(m.z) * stepZ;
            CursorToCurrentPoint(p);
            if (!VisibleIn(w, ws.CurrentPoint)) {
                // A move out of the window is refused without a word.
                w.CursorOffset = oldOffset;
                ws.CurrentPoint = oldPoint;
            }
            XorCursorAndBand(p);
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            XorCursorAndBand(p);
            Accept(p);
            return;
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            XorCursorAndBand(p);
            if (p.point.NestingLevel == 1) {
                Finish(p, 0);
                return;
            }
            const Point3 oldOffset = Current(p).CursorOffset, oldPoint = ws.CurrentPoint;
            p.point.Requesting = false;
            const int result = PointToolsMenu(p);
            if (result == -1) {
                Finish(p, 0);
                return;
            }
            if (!PointOnScreen(p, ws.CurrentPoint)) {
                ShowMessage(p, "Point off screen!");
                Current(p).CursorOffset = oldOffset;
                ws.CurrentPoint = oldPoint;
                CurrentPointToCursor(p);
            } else if (result == 1) {
                CurrentPointToCursor(p);
                Accept(p);
                return;
            }
            start();
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            XorCursorAndBand(p);
            p.point.Requesting = false;
            RunHelpKey(p, e.scan);
            start();
        }
    }
}

}  // namespace tess
