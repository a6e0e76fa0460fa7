#include "view/window_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/numerics.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "display/zoom.h"
#include "input/input_context.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "input/zoom_menu.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Clears a window's whole frame area, title included.
void ClearFrameArea(InputContext& p, const WindowRecord& w) {
    Screen& s = p.m.screen;
    ViewportScope whole(s, kWholeScreen);
    ClearArea(s, w.FrameX1, w.FrameY1, w.FrameX2, w.FrameY2);
}

// A window's frame in pixels as left, top, right, bottom, whichever way
// round its corners were picked.
std::array<int, 4> FrameBounds(const WindowRecord& w) {
    return {std::min<int>(w.FrameX1, w.FrameX2), std::min<int>(w.FrameY1, w.FrameY2),
            std::max<int>(w.FrameX1, w.FrameX2), std::max<int>(w.FrameY1, w.FrameY2)};
}

bool Overlap(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Window n drawn again as it stands: regenerated about the point shown at
// its centre, its cursor and the current point left as they were.
void RegenerateInPlace(InputContext& p, int n) {
    WindowRecord& w = WindowAt(p, n);
    const Point3 point = p.windows.CurrentPoint;
    const Point3 offset = w.CursorOffset, ucs = w.CursorUcs;
    AutoCenter(p, n);
    Regenerate(p, n);
    w.CursorOffset = offset;
    w.CursorUcs = ucs;
    p.windows.CurrentPoint = point;
}

// Every open window other than `except` whose frame overlaps `cleared` is
// drawn again as it stood. The one display list holds the geometry of a
// single window, so each of them is regenerated; the caller regenerates
// window `except` afterwards, which puts it on top and leaves the list
// holding its geometry. Answers whether any window was drawn.
bool DrawAgainUnder(InputContext& p, const std::array<int, 4>& cleared, int except) {
    bool drawn = false;
    for (int n = 1; n <= kWindowCount; ++n) {
        WindowRecord& w = WindowAt(p, n);
        if (n == except || !w.IsOpen || !Overlap(FrameBounds(w), cleared)) continue;
        RegenerateInPlace(p, n);
        drawn = true;
    }
    return drawn;
}

// Window w stops being the current window: its title is drawn again
// without the highlight.
void DropHighlight(InputContext& p, int w) {
    WindowRecord& rec = WindowAt(p, w);
    rec.IsCurrent = 0;
    if (!rec.IsOpen) return;
    {
        Screen& s = p.m.screen;
        ViewportScope whole(s, kWholeScreen);
        ClearArea(s, rec.FrameX1, rec.FrameY1, rec.FrameX2, rec.FrameY1 + 7);
    }
    DrawTitleBar(p, w);
}

// The rectangle of the limits centred on CurrentPoint at the zoom the
// display list is built for.
void CentreAtRegenZoom(InputContext& p, WindowRecord& w) {
    SetPlane(w, ZoomedRectangle(w, p.windows.Limits, p.windows.CurrentPoint, w.RegenZoom));
}

// "Window n" of a choice answer, or 0.
int WindowNumber(const std::string& answer) {
    if (answer.size() != 8 || answer.compare(0, 7, "Window ") != 0) return 0;
    const int n = answer[7] - '0';
    return n >= 1 && n <= kWindowCount ? n : 0;
}

}  // namespace

void SetWindowFrame(WindowRecord& w, const std::array<int, 4>& f) {
    w.FrameX1 = static_cast<int16_t>(f[0]);
    w.FrameY1 = static_cast<int16_t>(f[1]);
    w.FrameX2 = static_cast<int16_t>(f[2]);
    w.FrameY2 = static_cast<int16_t>(f[3]);
    w.TextLeft = static_cast<int16_t>(f[0] / 8);
    w.TextTop = static_cast<int16_t>(f[1] / 8);
    w.TextRight = static_cast<int16_t>(Cint(f[2] / 8.0));
    w.TextBottom = static_cast<int16_t>(Cint(f[3] / 8.0));
    w.PortX1 = static_cast<int16_t>(w.FrameX1 + 1);
    w.PortY1 = static_cast<int16_t>(w.FrameY1 + 9);
    w.PortX2 = static_cast<int16_t>(w.FrameX2 - 1);
    w.PortY2 = static_cast<int16_t>(w.FrameY2 - 1);
}

void ResetNewWindowView(WindowRecord& w) {
    w.IsOpen = 1;
    w.Zoom = 1;
    w.RegenZoom = 1;
    w.Projection = 1;
    w.VanishX = w.VanishY = w.ViewDistance = 0;
    w.NearZ = w.ClipDistance = 0;
    w.UcsOrigin = {};
    w.UcsAxisX = {1, 0, 0};
    w.UcsAxisY = {0, 1, 0};
    w.UcsAxisZ = {0, 0, 1};
    w.AngleX = w.AngleY = w.AngleZ = 0;
    w.SinX = w.SinY = w.SinZ = 0;
    w.CosX = w.CosY = w.CosZ = 1;
    w.CursorOffset = {};
    w.CursorUcs = {};
}

void OpenWindow(InputContext& p) {
    AskRegenCenter(p);  // any answer goes on
    int n = 0;
    for (int w = 1; w <= kWindowCount && n == 0; ++w)
        if (!WindowAt(p, w).IsOpen) n = w;
    if (n == 0) {
        ShowMessage(p, "Maximum of 4 windows !");
        return;
    }
    std::array<int, 4> frame{};
    if (!PickWindowFrame(p, frame)) return;

    WindowRecord& w = WindowAt(p, n);
    SetWindowFrame(w, frame);
    w.IsCurrent = 1;
    ResetNewWindowView(w);
    const DrawingLimits& l = p.windows.Limits;
    p.windows.CurrentPoint = {(l.XMin + l.XMax) / 2, (l.YMin + l.YMax) / 2, 0};
    CentreAtRegenZoom(p, w);
    ClearFrameArea(p, w);

    const int old = p.windows.CurrentWindow;
    if (old != n) DropHighlight(p, old);
    p.windows.CurrentWindow = n;
    Regenerate(p, n);
}

void SelectWindowItem(InputContext& p) {
    const int n = WindowNumber(AskChoice(p, " < Window 1 > < Window 2 > < Window 3 > < Window 4 >"));
    const int old = p.windows.CurrentWindow;
    if (n == 0 || n == old || !WindowAt(p, n).IsOpen) return;
    if (WindowAt(p, old).Projection == kPerspective) {
        AskRegenCenter(p);
        if (p.point.PointStatus != PointOutcome::Given) return;
    } else {
        AutoCenter(p, old);
    }
    DropHighlight(p, old);
    p.windows.CurrentWindow = n;
    WindowAt(p, n).IsCurrent = 1;
    RegenerateAroundCursor(p);
}

void CreateWindowItem(InputContext& p) { OpenWindow(p); }

void CloseWindowItem(InputContext& p) {
    std::string choice = "Window to Close ?";
    bool any = false;
    for (int w = 1; w <= kWindowCount; ++w) {
        if (!WindowAt(p, w).IsOpen || w == p.windows.CurrentWindow) continue;
        choice += " < Window " + std::to_string(w) + " >";
        any = true;
    }
    if (!any) {
        ShowMessage(p, "At least one window must be open !");
        return;
    }
    const int n = WindowNumber(AskChoice(p, choice));
    if (n == 0 || n == p.windows.CurrentWindow || !WindowAt(p, n).IsOpen) return;
    WindowRecord& w = WindowAt(p, n);
    const std::array<int, 4> closed = FrameBounds(w);
    ClearFrameArea(p, w);
    w.IsOpen = 0;
    w.IsCurrent = 0;
    // The windows it covered are drawn again, the current one last so that
    // the display list holds its geometry again.
    const int current = p.windows.CurrentWindow;
    if (DrawAgainUnder(p, closed, current) || Overlap(FrameBounds(WindowAt(p, current)), closed))
        RegenerateInPlace(p, current);
}

void ResizeWindowItem(InputContext& p) {
    AskRegenCenter(p);
    if (p.point.PointStatus != PointOutcome::Given) return;
    const int n = p.windows.CurrentWindow;
    const std::array<int, 4> oldFrame = FrameBounds(WindowAt(p, n));
    ClearFrameArea(p, WindowAt(p, n));
    std::array<int, 4> frame{};
    const Point3 centre = p.windows.CurrentPoint;
    if (PickWindowFrame(p, frame)) {
        WindowRecord& w = WindowAt(p, n);
        SetWindowFrame(w, frame);
        p.windows.CurrentPoint = centre;
        CentreAtRegenZoom(p, w);
    }
    // The old frame area was cleared over the windows it overlapped: they
    // are drawn again, then the frame area is cleared over them and the
    // window regenerated on top. A cancelled pick leaves the frame as it
    // was; the window is drawn again either way.
    DrawAgainUnder(p, oldFrame, n);
    p.windows.CurrentPoint = centre;
    ClearFrameArea(p, WindowAt(p, n));
    Regenerate(p, n);
}

void AspectItem(InputContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    float value = 0;
    std::string text = Trim(StrNum(w.Aspect));
    const auto inRange = [](float v) { return v >= 0.1f && v <= 10 ? nullptr : kInvalidValue; };
    if (!AskNumber(p, "Aspect (.1-10) =", 15, text, value, inRange, NumberForm::Plain, 17)) return;
    w.Aspect = value;
    AskRegenCenter(p);  // any answer goes on
    Regenerate(p, p.windows.CurrentWindow);
}

}  // namespace tess
