/*
 * Runs the zoom and pan commands of the side menu and the ZoomPan point tool, and picks boxes on
 * the screen for them and for window framing. Every menu item goes through ZoomOperation, which
 * keeps the construction state and last point of any request it interrupts and redraws the title
 * bar afterwards. Numeric zooms loop until the level is in range before asking a centre. Box zooms
 * and pulls project picked points through the current window's view, then change its zoom or plane
 * rectangle. PickScreenBox is the shared picker: it saves the window set, spacing, request state,
 * band scratch, series points and blip mode, asks two corners in a screen-aligned record, and
 * restores everything.
 */
#include "input/zoom_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/numerics.h"
#include "display/cursor.h"
#include "display/projection.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "display/zoom.h"
#include "input/input_context.h"
#include "input/point_input.h"
#include "input/rubber_band.h"
#include "input/ucs.h"
#include "ui/prompt.h"

namespace tess {
namespace {

inline constexpr int kZoomPanHelpPage = 78;

// The construction state and last point of a request that a zoom may run
// inside (through the point tools) are put back when the zoom ends.
struct RequestStateGuard {
    // Declared in ZoomOperation after the ClearHistory and range checks, so only operations that
    // actually run get their state put back.
    explicit RequestStateGuard(InputContext& p)
        : p(p), state(p.point.ConstructionState), last(p.point.LastPoint) {}
    ~RequestStateGuard() {
        p.point.ConstructionState = state;
        p.point.LastPoint = last;
    }
    InputContext& p;
    int state;
    Point3 last;
};

ProjectedPoint ProjectIn(const WindowRecord& w, const Point3& pt) {
    // A view transform is built on every call from the record as it stands, so a zoom or plane
    // just changed is taken into account.
    return ProjectPoint(MakeViewTransform(ViewParamsOf(w)), pt);
}

// A point asked with `prompt` and no rubber band; false when cancelled.
bool AskPoint(InputContext& p, const char* prompt) {
    PushPrompt(p, prompt);
    // Unlike the UCS questions, the nesting level is left as the caller had it.
    p.point.ConstructionState = cstate::None;
    RequestPoint(p);
    PopPrompt(p);
    return p.point.PointStatus == PointOutcome::Given;
}

// A number typed after a 13-character prompt; false when cancelled.
bool AskNumber(InputContext& p, const char* prompt, bool withUnits, float& value) {
    std::string text;
    // A field width of 15 is passed; withUnits chooses length input over a plain number.
    return tess::AskNumber(p, prompt, 15, text, value, {}, withUnits ? NumberForm::Length : NumberForm::Plain);
}

// Asks `prompt` until the zoom `toZoom` makes of the answer is in range,
// then the zoom centre, and zooms there. A cancelled question changes nothing.
template <class ToZoom>
void ZoomByNumber(InputContext& p, const char* prompt, ToZoom toZoom) {
    // The window number is read once and used for the range check, the zoom and ApplyZoom.
    const int cur = p.windows.CurrentWindow;
    float z = 0;
    for (;;) {
        float typed = 0;
        if (!AskNumber(p, prompt, false, typed)) return;
        z = toZoom(typed);
        // An out-of-range level is reported and the number is asked again; only a cancel leaves
        // the loop without a level.
        if (ZoomInRange(WindowAt(p, cur), z)) break;
        ShowMessage(p, "Invalid level !");
    }
    // Zoom is written only after both answers, so cancelling the centre also changes nothing; the
    // given centre stays in CurrentPoint.
    if (!AskPoint(p, "Zoom center @")) return;
    WindowAt(p, cur).Zoom = z;
    ApplyZoom(p, cur);
}

void ZoomFactor(InputContext& p) {
    const float zoom = CurrentWindowRecord(p).Zoom;
    // The factor multiplies the zoom read before the question: at zoom 2, a factor of 3 asks for
    // level 6.
    ZoomByNumber(p, "Zoom factor =", [zoom](float f) { return zoom * f; });
}

void ZoomLevel(InputContext& p) {
    ZoomByNumber(p, "Zoom level  =", [](float z) { return z; });
}

void ZoomScale(InputContext& p) {
    float page = 0;
    // The page width is asked once, outside the retry loop. ZoomForScale turns each typed scale
    // into a level from the window's plane rectangle, the limits and that width.
    if (!AskNumber(p, "Page width  =", true, page)) return;
    const PlaneRect r = PlaneOf(CurrentWindowRecord(p));
    const DrawingLimits limits = p.windows.Limits;
    ZoomByNumber(p, "Zoom scale  =", [&](float s) { return ZoomForScale(r, limits, page, s); });
}

// WndwZoomIn (`in`) and WndwZmOut: a box picked on the window in its screen
// plane, one pixel a step.
void ZoomBox(InputContext& p, bool in) {
    const int cur = p.windows.CurrentWindow;
    Point3 a, b;
    WindowRecord pick;
    if (!PickViewBox(p, "Zoom box corner @", "Zoom box opposite corner @", a, b, &pick)) return;
    const WindowRecord& w = WindowAt(p, cur);
    // The corners are projected through the current window's own view, which gives plane
    // coordinates comparable with PlaneX1..PlaneY2.
    const ProjectedPoint c1 = ProjectIn(w, a), c2 = ProjectIn(w, b);
    const float x1 = c1.x, y1 = c1.y, x2 = c2.x, y2 = c2.y;
    // A box with no width or no height leaves the zoom as it is.
    if (x1 == x2 || y1 == y2) return;

    WindowRecord& win = WindowAt(p, cur);
    const float ww = win.PlaneX2 - win.PlaneX1;
    const float wh = win.PlaneY2 - win.PlaneY1;
    if (in) {
        // The smaller of the two ratios makes the whole box fit. A 100 by 80 plane and a 25 by 10
        // box give ratios 4 and 8, so the zoom grows fourfold, centred on the midpoint of the
        // corners.
        win.Zoom = win.Zoom * std::min(std::fabs(ww / (x2 - x1)), std::fabs(wh / (y2 - y1)));
        p.windows.CurrentPoint = 0.5f * (a + b);
    } else {
        // The whole window shrinks into the box: the rectangle that shows
        // the present one inside the box, and its centre.
        const float n = std::min(std::fabs((x2 - x1) / ww), std::fabs((y2 - y1) / wh));
        const float bx = std::min(x1, x2), by = std::min(y1, y2);
        // Example: with a plane from 0 to 100, a box starting at 25 and n 0.125, lx is 0 -
        // 25/0.125 = -200. The new width is then 800 and mx is 200, so the old left edge shows 25
        // units in.
        const float lx = win.PlaneX1 - (bx - win.PlaneX1) / n;
        const float ly = win.PlaneY1 - (by - win.PlaneY1) / n;
        const float mx = lx + ww / n / 2, my = ly + wh / n / 2;
        // The centre is reached from corner b by the plane offsets along the pick record's
        // screen-aligned axes, which PickViewBox handed back.
        p.windows.CurrentPoint = b + (mx - x2) * pick.UcsAxisX + (my - y2) * pick.UcsAxisY;
        win.Zoom = win.Zoom * n;
    }
    CurrentPointToCursor(p);
    ApplyZoom(p, cur);
}

void PullPan(InputContext& p) {
    const int cur = p.windows.CurrentWindow;
    WindowRecord& w = WindowAt(p, cur);
    const Point3 savedPoint = p.windows.CurrentPoint;
    const Point3 savedOffset = w.CursorOffset, savedUcs = w.CursorUcs;
    // putBack restores the current point and the cursor offsets on every way out, including both
    // cancels.
    auto putBack = [&] {
        WindowRecord& win = WindowAt(p, cur);
        p.windows.CurrentPoint = savedPoint;
        win.CursorOffset = savedOffset;
        win.CursorUcs = savedUcs;
    };
    // The reference point for the first request is the cursor's own position in the window.
    p.point.LastPoint = w.UcsOrigin + w.CursorOffset;
    if (!AskPoint(p, "Point to pull @")) return putBack();
    const Point3 a = p.windows.CurrentPoint;
    if (!AskPoint(p, "New position @")) return putBack();
    const Point3 b = p.windows.CurrentPoint;
    WindowRecord& win = WindowAt(p, cur);
    const ProjectedPoint pa = ProjectIn(win, a), pb = ProjectIn(win, b);
    // The plane rectangle moves by the projected difference a minus b: with a at x 10 and b at x
    // 30, the pan is (-20, 0).
    PanRectangle(win, pa.x - pb.x, pa.y - pb.y);
    // The saved point and offsets are back before Redraw and AutoCenter run, so both see the
    // cursor where it stood.
    putBack();
    Redraw(p, cur);
    AutoCenter(p, cur);
    // The history entry records the current point after AutoCenter, together with the window's
    // zoom.
    PushZoomHistory(p.zoom, p.windows.CurrentPoint, win.Zoom);
}

}  // namespace

void ZoomOperation(InputContext& p, int operation) {
    // Clearing the history is handled before the range check, so it needs no place between Factor
    // and Recenter, and no title bar is redrawn.
    if (operation == zoomop::ClearHistory) {
        ClearZoomHistory(p.zoom);
        return;
    }
    // Any other number outside Factor..Recenter is ignored without touching the request state.
    if (operation < zoomop::Factor || operation > zoomop::Recenter) return;
    RequestStateGuard guard(p);
    const int cur = p.windows.CurrentWindow;
    switch (operation) {
        case zoomop::Factor: ZoomFactor(p); break;
        case zoomop::Level: ZoomLevel(p); break;
        case zoomop::Scale: ZoomScale(p); break;
        case zoomop::BoxIn: ZoomBox(p, true); break;
        case zoomop::BoxOut: ZoomBox(p, false); break;
        case zoomop::Previous: TakePreviousZoom(p, cur); break;
        case zoomop::Limits: ZoomToLimits(p, cur); break;
        case zoomop::PullPan: PullPan(p); break;
        case zoomop::Recenter: ApplyZoom(p, cur); break;
        default: break;
    }
    // The title bar of the window that was current at the start is redrawn after every operation,
    // even a cancelled one.
    DrawTitleBar(p, cur);
}

void ZoomFactorItem(InputContext& p) { ZoomOperation(p, zoomop::Factor); }
void ZoomLevelItem(InputContext& p) { ZoomOperation(p, zoomop::Level); }
void ZoomScaleItem(InputContext& p) { ZoomOperation(p, zoomop::Scale); }
void WndwZoomInItem(InputContext& p) { ZoomOperation(p, zoomop::BoxIn); }
void WndwZmOutItem(InputContext& p) { ZoomOperation(p, zoomop::BoxOut); }
void ZmPreviousItem(InputContext& p) { ZoomOperation(p, zoomop::Previous); }
void ZoomLimitsItem(InputContext& p) { ZoomOperation(p, zoomop::Limits); }
void PullPanItem(InputContext& p) { ZoomOperation(p, zoomop::PullPan); }
void RecenterItem(InputContext& p) { ZoomOperation(p, zoomop::Recenter); }

void ZoomPanTool(InputContext& p) {
    const int savedTopic = p.ui.HelpTopic;
    p.ui.HelpTopic = kZoomPanHelpPage;
    const std::string a = AskChoice(p, "Zoom < Factor > < Level > < Previous > Pan < PullPan > < ReCenter >");
    const int op = a == "Factor" ? zoomop::Factor : a == "Level" ? zoomop::Level
                 : a == "Previous" ? zoomop::Previous : a == "PullPan" ? zoomop::PullPan
                 : a == "ReCenter" ? zoomop::Recenter : 0;
    if (op != 0) ZoomOperation(p, op);
    p.ui.HelpTopic = savedTopic;
}

bool PickViewBox(InputContext& p, const char* firstPrompt, const char* secondPrompt, Point3& first,
                 Point3& second, WindowRecord* plane) {
    const WindowRecord& w = CurrentWindowRecord(p);
    WindowRecord pick = w;
    // The cursor moves in the screen plane, from where it stands.
    UcsToView(pick, w.UcsOrigin + w.CursorOffset);
    const WindowScale scale = ComputeWindowScale(PlaneOf(w), PortOf(w), 1);
    // The cursor steps one pixel, using the window's absolute units per pixel in x and y, with no
    // z step, because the box lies in the screen plane.
    const std::array<float, 3> spacing{std::fabs(scale.UnitsPerPixelX), std::fabs(scale.UnitsPerPixelY), 0};
    // The pick record goes back to the caller, which needs its screen axes to read the box
    // corners.
    if (plane) *plane = pick;
    return PickScreenBox(p, pick, false, spacing, firstPrompt, secondPrompt, {}, first, second);
}

bool PickScreenBox(InputContext& p, const WindowRecord& pick, bool alone,
                   const std::array<float, 3>& spacing, const char* firstPrompt,
                   const char* secondPrompt,
                   const std::function<Point3(const Point3&)>& secondStart, Point3& first,
                   Point3& second) {
    // Everything the picking changes, put back at the end.
    const WindowSet savedWindows = p.windows;
    const std::array<float, 3> savedSpacing = p.drawing.CursorSpacing;
    const Nesting savedNesting = p.point.NestingLevel;
    const int savedState = p.point.ConstructionState;
    const Point3 savedLast = p.point.LastPoint;
    const WindowRecord savedBox = p.band.BoxWindow;
    const bool savedYDown = p.band.BoxWindowYDown;
    const PointBuffer savedSeries = p.tables.SeriesPoints;
    // Corners on the screen are no drawing points: they leave no blips.
    const int16_t savedBlipmode = p.cfg.Blipmode;
    p.cfg.Blipmode = 0;

    // When `alone` is set, every window is closed so only the pick slot shows; savedWindows brings
    // them all back afterwards.
    if (alone)
        for (WindowRecord& w : p.windows.Window) w.IsOpen = 0;
    WindowRecord& slot = CurrentWindowRecord(p);
    // The current window's record is replaced by the pick record for the whole pick, open and
    // current.
    slot = pick;
    slot.IsOpen = 1;
    slot.IsCurrent = 1;
    p.drawing.CursorSpacing = spacing;
    // Esc cancels the corner at once instead of opening the point tools.
    p.point.NestingLevel = Nesting::PointTool;

    PushPrompt(p, firstPrompt);
    p.point.ConstructionState = cstate::BoxFirstCorner;
    RequestPoint(p);
    PopPrompt(p);
    bool given = p.point.PointStatus == PointOutcome::Given;
    if (given) {
        first = p.windows.CurrentPoint;
        // Point 1 of the series is the box band's fixed corner, and the first corner also becomes
        // the last point for the second request.
        SetBufferPoint(p.tables.SeriesPoints, 1, first);
        p.point.LastPoint = first;
        Point3 start = secondStart ? secondStart(first) : first;
        // A start point from secondStart that the slot cannot show falls back to the first corner.
        if (!VisibleIn(slot, start)) start = first;
        // The offset is taken from the slot's UCS origin, so the second request's cursor starts at
        // `start`.
        slot.CursorOffset = start - slot.UcsOrigin;
        // The band draws through a copy of the slot as it now stands, with y upwards.
        p.band.BoxWindow = slot;
        p.band.BoxWindowYDown = false;
        PushPrompt(p, secondPrompt);
        p.point.ConstructionState = cstate::BoxCorner;
        RequestPoint(p);
        PopPrompt(p);
        given = p.point.PointStatus == PointOutcome::Given;
        // `second` is written even when the second corner was not given; the answer is then false.
        second = p.windows.CurrentPoint;
    }

    // There is no early return above, so restoring happens on both the given and the cancelled
    // paths.
    p.windows = savedWindows;
    p.drawing.CursorSpacing = savedSpacing;
    p.point.NestingLevel = savedNesting;
    p.point.ConstructionState = savedState;
    p.point.LastPoint = savedLast;
    p.band.BoxWindow = savedBox;
    p.band.BoxWindowYDown = savedYDown;
    p.tables.SeriesPoints = savedSeries;
    p.cfg.Blipmode = savedBlipmode;
    return given;
}

WindowRecord PixelPickRecord(const WindowRecord& screenPick) {
    WindowRecord r = screenPick;
    // Half a turn about X maps the pixel (x, y) onto the view-plane point
    // (x, -y), so the rectangle is the screen's rows negated.
    r.AngleX = 180;
    r.AngleY = 0;
    r.AngleZ = 0;
    SetViewSinesCosines(r);
    // Example: screen rows 0 to 199 become plane y from -199 to 0.
    r.PlaneY1 = -screenPick.PlaneY2;
    r.PlaneY2 = -screenPick.PlaneY1;
    // With the origin at zero, the cursor offset is the pixel position itself.
    r.UcsOrigin = {};
    return r;
}

bool PickWindowFrame(InputContext& p, std::array<int, 4>& frame) {
    const WindowRecord& screen = p.status.ScreenPickWindow;
    WindowRecord pick = PixelPickRecord(screen);
    pick.CursorOffset = {320, 104, 0};
    const float right = screen.PlaneX2, bottom = screen.PlaneY2;
    // The second corner's cursor starts 63 pixels right and 47 down, kept on
    // the screen.
    auto secondStart = [right, bottom](const Point3& a) {
        // Example: on a screen whose plane ends at x 639 and y 199, a first corner at (600, 180)
        // starts the second at (639, 199).
        return Point3{std::min(a.x + 63, right), std::min(a.y + 47, bottom), 0};
    };
    Point3 a, b;
    // `alone` is true, so only the pick slot is open while the frame is picked, and the cursor
    // moves 8 pixels a step.
    if (!PickScreenBox(p, pick, true, {8, 8, 0}, "Upper left window corner @",
                       "Lower right window corner @", secondStart, a, b))
        return false;
    // The frame holds the pixel corners in the order they were given, rounded with Cint; nothing
    // swaps them if the second lies above or left of the first.
    frame = {Cint(a.x), Cint(a.y), Cint(b.x), Cint(b.y)};
    return true;
}

}  // namespace tess
