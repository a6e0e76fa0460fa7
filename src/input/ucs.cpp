/*
 * Keeps the user coordinate system in each window record, changes it, and sets up the visible grid
 * and snaps to its nodes. Each UCS change first gives the window back from any cursor lock. It
 * then writes one of three things: axes computed from three asked points (ThreePointAxes, through
 * ThreePointInto), axes taken from the view's rotation (UcsToView), or the identity axes
 * (OriginItem). Point requests for a definition run under UcsOperationScope, which marks a
 * definition as under way so UcsPointTool refuses to nest, and puts back the caller's construction
 * state and nesting level. The grid is asked as five points whose rubber bands read
 * tables.SeriesPoints, then handed to SetUpGrid and drawn.
 */
#include "input/ucs.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "database/numerics.h"
#include "display/cursor.h"
#include "display/grid.h"
#include "display/projection.h"
#include "input/input_context.h"
#include "input/point_input.h"
#include "input/point_tools.h"
#include "input/rubber_band.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

// No zero check here: each caller tests the length for zero before dividing by it.
Point3 Divide(const Point3& v, float d) { return {v.x / d, v.y / d, v.z / d}; }

// Keeps the construction state, the nesting level and the definition flag
// of the caller (a command's point request may be under way), and puts them
// back when it goes.
class UcsOperationScope {
public:
    // Defining stays set for the scope's whole life, so a UCS point tool opened during one of its
    // point requests sees it and refuses. The destructor restores the caller's value rather than
    // false, so nested scopes unwind correctly.
    explicit UcsOperationScope(InputContext& p)
        : p_(p), state_(p.point.ConstructionState), level_(p.point.NestingLevel), defining_(p.ucs.Defining) {
        p.ucs.Defining = true;
    }
    ~UcsOperationScope() {
        p_.point.ConstructionState = state_;
        p_.point.NestingLevel = level_;
        p_.ucs.Defining = defining_;
    }
    UcsOperationScope(const UcsOperationScope&) = delete;
    UcsOperationScope& operator=(const UcsOperationScope&) = delete;

private:
    InputContext& p_;
    int state_;
    Nesting level_;
    bool defining_;
};

// A lock never survives a UCS operation: the window comes back whole from
// the copy the lock kept, open.
void ReleaseLock(InputContext& p) {
    // Without an active lock nothing is touched. Otherwise the whole current record is
    // overwritten, so any change made to it while locked is lost, and IsOpen is forced to 1
    // whatever the backup held.
    if (!p.cursor.LockActive) return;
    WindowRecord& w = CurrentWindowRecord(p);
    w = p.cursor.LockBackup;
    w.IsOpen = 1;
    p.cursor.LockActive = false;
}

// One point of a UCS definition, asked with no rubber band; false when
// cancelled.
bool AskUcsPoint(InputContext& p, const char* prompt, Point3& point) {
    PushPrompt(p, prompt);
    p.point.ConstructionState = cstate::None;
    // Set again for every point: a point tool run on the way puts the
    // command level back when it ends.
    p.point.NestingLevel = Nesting::Ucs;
    RequestPoint(p);
    PopPrompt(p);
    // Any outcome other than Given, not only a cancel, gives false and leaves `point` untouched.
    if (p.point.PointStatus != PointOutcome::Given) return false;
    point = p.windows.CurrentPoint;
    return true;
}

// The three-point construction into `target` under the given prompts.
bool ThreePointInto(InputContext& p, WindowRecord& target, const char* const prompts[3]) {
    // The scope is declared first so its destructor restores state and nesting on every return,
    // including the early ones below.
    UcsOperationScope scope(p);
    ReleaseLock(p);
    Point3 pts[3];
    for (int i = 0; i < 3; ++i) {
        if (!AskUcsPoint(p, prompts[i], pts[i])) return false;
        SetLastPoint(p);
    }
    const std::optional<UcsAxes> axes = ThreePointAxes(pts[0], pts[1], pts[2]);
    if (!axes) {
        ShowMessage(p, "Invalid UCS !");
        // An invalid set is reported as Cancelled, so callers see the same outcome as for a
        // cancelled point, and `target` has not been written.
        p.point.PointStatus = PointOutcome::Cancelled;
        return false;
    }
    target.UcsOrigin = pts[0];
    target.UcsAxisX = axes->X;
    target.UcsAxisY = axes->Y;
    target.UcsAxisZ = axes->Z;
    // Zeroing both cursor offsets puts the cursor on the new origin, and CurrentPoint is moved
    // there to match.
    target.CursorOffset = {};
    target.CursorUcs = {};
    p.windows.CurrentPoint = pts[0];
    return true;
}

// Asks one grid point with a rubber band state; false when cancelled.
bool AskGridPoint(InputContext& p, const char* prompt, int state, Point3& point) {
    PushPrompt(p, prompt);
    // Unlike AskUcsPoint, the nesting level is left as the caller had it, and SetLastPoint runs
    // before the request rather than after it.
    SetLastPoint(p);
    p.point.ConstructionState = state;
    RequestPoint(p);
    PopPrompt(p);
    if (p.point.PointStatus != PointOutcome::Given) return false;
    point = p.windows.CurrentPoint;
    return true;
}

// The five points of a grid; false when one was cancelled.
bool AskGridDefinition(InputContext& p, GridDefinition& d) {
    PointBuffer& pts = p.tables.SeriesPoints;
    if (!AskGridPoint(p, "First corner @", cstate::None, d.A)) return false;
    // Points 1 and 2 both start at the first corner, so the Segment band for the second corner
    // runs from it. After that, points 2 and 3 take the second corner and point 5 the first, for
    // the parallelogram band of the third.
    SetBufferPoint(pts, 1, d.A);
    SetBufferPoint(pts, 2, d.A);
    if (!AskGridPoint(p, "Second corner @", cstate::Segment, d.B)) return false;
    SetBufferPoint(pts, 2, d.B);
    SetBufferPoint(pts, 3, d.B);
    SetBufferPoint(pts, 5, d.A);
    if (!AskGridPoint(p, "Third corner @", cstate::ParallelBand, d.C)) return false;
    // The spacing origin and offset are asked with no band; SetUpGrid, not this function, judges
    // whether they are usable.
    if (!AskGridPoint(p, "Grid spacing origin @", cstate::None, d.SpacingOrigin)) return false;
    return AskGridPoint(p, "Grid spacing offset @", cstate::None, d.SpacingOffset);
}

void DrawGridInOpenWindows(InputContext& p) {
    // Every window index from 1 to kWindowCount is passed to DrawGrid.
    for (int w = 1; w <= kWindowCount; ++w) DrawGrid(p, w);
}

}  // namespace

std::optional<UcsAxes> ThreePointAxes(const Point3& p1, const Point3& p2, const Point3& p3) {
    const float a = Length(p2 - p1);
    // Each of the three lengths must be non-zero: a tests p2 against p1, b tests p3 against p1,
    // and c tests p3 against p2.
    if (a == 0) return std::nullopt;
    const Point3 x = Divide(p2 - p1, a);
    const float b = Length(p3 - p1);
    if (b == 0) return std::nullopt;
    const Point3 u = Divide(p3 - p1, b);
    const float c = Length(p3 - p2);
    if (c == 0) return std::nullopt;
    // The cosine of the angle at p1, by the law of cosines.
    const float cosT = (b * b + (a * a - c * c)) / (a * b * 2);
    // Removing the part of u along x leaves the in-plane direction perpendicular to x on p3's
    // side; d is zero when p3 lies on the line p1 p2. Example: p1 (0,0,0), p2 (2,0,0) and p3
    // (1,1,0) give a 2, b and c √2, cosT 1/√2 and v (0,1/√2,0). So X is (1,0,0), Y is (0,1,0) and
    // Z is (0,0,1).
    const Point3 v = u - cosT * x;
    const float d = Length(v);
    if (d == 0) return std::nullopt;
    const Point3 y = Divide(v, d);
    // Y turned a quarter about X; as Y is perpendicular to X this is X x Y.
    const Point3 z{x.x * x.x * y.x + (x.x * x.y - x.z) * y.y + (x.x * x.z + x.y) * y.z,
                   (x.x * x.y + x.z) * y.x + x.y * x.y * y.y + (x.y * x.z - x.x) * y.z,
                   (x.x * x.z - x.y) * y.x + (x.y * x.z + x.x) * y.y + x.z * x.z * y.z};
    return UcsAxes{x, y, z};
}

void UcsToView(WindowRecord& w, const Point3& origin) {
    // The axes come from the rotation built on the window's stored view sines and cosines. With
    // all three angles zero they come out as (1,0,0), (0,1,0) and (0,0,1).
    const float sX = w.SinX, cX = w.CosX, sY = w.SinY, cY = w.CosY, sZ = w.SinZ, cZ = w.CosZ;
    w.UcsAxisX = {cY * cZ, sX * sY * cZ + cX * sZ, cX * sY * cZ - sX * sZ};
    w.UcsAxisY = {-cY * sZ, cX * cZ - sX * sY * sZ, -sX * cZ - cX * sY * sZ};
    w.UcsAxisZ = {-sY, sX * cY, cX * cY};
    w.UcsOrigin = origin;
    w.CursorOffset = {};
    w.CursorUcs = {};
}

void UcsToViewOf(InputContext& p, int w) {
    // A window number outside 1..kWindowCount is ignored, before any lock is released.
    if (w < 1 || w > kWindowCount) return;
    // The lock is released first so that, when w is the current window, the rotation written next
    // is not overwritten afterwards by the backup.
    ReleaseLock(p);
    UcsToView(WindowAt(p, w), p.windows.CurrentPoint);
}

bool ThreePointUcsOfCurrentWindow(InputContext& p) {
    static constexpr const char* kPrompts[3] = {"User coordinate origin @", "Positive X axis @",
                                                "Positive Y direction @"};
    // ThreePointInto releases the lock again; that second call finds LockActive false and does
    // nothing.
    ReleaseLock(p);
    return ThreePointInto(p, CurrentWindowRecord(p), kPrompts);
}

bool AskPlane(InputContext& p, WindowRecord& plane) {
    static constexpr const char* kPrompts[3] = {"First plane point @", "Second plane point @",
                                                "Third plane point @"};
    ReleaseLock(p);
    // The copy is taken after the lock is released, so `plane` starts from the window's own
    // record. A cancelled or invalid definition leaves that copy as it is, and the window itself
    // is never written.
    plane = CurrentWindowRecord(p);
    return ThreePointInto(p, plane, kPrompts);
}

void ThreePointItem(InputContext& p) { ThreePointUcsOfCurrentWindow(p); }

void UcsToViewItem(InputContext& p) { UcsToViewOf(p, p.windows.CurrentWindow); }

void OriginItem(InputContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    w.UcsOrigin = {};
    w.UcsAxisX = {1, 0, 0};
    w.UcsAxisY = {0, 1, 0};
    w.UcsAxisZ = {0, 0, 1};
    // The cursor drops onto the spacing lattice, truncating towards zero.
    Point3& cp = p.windows.CurrentPoint;
    const std::array<float, 3>& s = p.drawing.CursorSpacing;
    float c[3] = {cp.x, cp.y, cp.z};
    for (int i = 0; i < 3; ++i)
        if (s[i] != 0) c[i] = static_cast<float>(Fix(c[i] / s[i])) * s[i];
    cp = {c[0], c[1], c[2]};
    // With the origin at zero, the offset from the origin and the UCS position are both the cursor
    // point itself.
    w.CursorOffset = cp;
    w.CursorUcs = cp;
}

void CursrSpaceItem(InputContext& p) { CursorSpacingDialogue(p); }

void UnitsItem(InputContext& p) { SelectMeasurement(p); }

void VisiGridItem(InputContext& p) {
    // Any answer other than the three offered, a cancel included, returns with the grid unchanged.
    const std::string type = AskChoice(p, "Grid Type < Off > < Line > < Dot >");
    if (type == "Off") {
        GridOff(p);
        return;
    }
    if (type != "Line" && type != "Dot") return;
    // AskGridPoint overwrites ConstructionState, so the caller's state is kept here and put back
    // after the loop.
    const int state = p.point.ConstructionState;
    for (;;) {
        GridDefinition d;
        // A cancel at any of the five questions switches the grid off rather than keeping the old
        // one.
        if (!AskGridDefinition(p, d)) {
            GridOff(p);
            break;
        }
        const std::optional<GridState> g =
            SetUpGrid(type == "Line" ? gridtype::Lines : gridtype::Dots, d, TwoPixels(CurrentWindowRecord(p)));
        // When SetUpGrid gives nothing, the message is shown and the whole five-point definition
        // is asked again from the first corner.
        if (!g) {
            ShowMessage(p, "Grid spacing too small !");
            continue;
        }
        p.grid = *g;
        DrawGridInOpenWindows(p);
        break;
    }
    p.point.ConstructionState = state;
}

int UcsPointTool(InputContext& p) {
    // Refused both while a definition is marked under way and when the request it was opened from
    // is itself a UCS point, so UCS definitions never nest.
    if (p.ucs.Defining || p.point.NestingLevel == Nesting::Ucs) return 0;
    const int savedTopic = p.ui.HelpTopic;
    const Point3 last = p.point.LastPoint;
    p.ui.HelpTopic = helptopic::CursorSpacing;
    // An answer other than the two offered changes nothing; only the help topic is set and put
    // back.
    const std::string a = AskChoice(p, " < UCStoView > < 3Point >");
    if (a == "UCStoView") {
        UcsToViewOf(p, p.windows.CurrentWindow);
    } else if (a == "3Point") {
        ThreePointUcsOfCurrentWindow(p);
        // The request the tool was opened from keeps its reference point.
        p.point.LastPoint = last;
    }
    p.ui.HelpTopic = savedTopic;
    return 0;
}

int GridSnapTool(InputContext& p) {
    const GridState& g = p.grid;
    // With the grid off, nothing is asked and the answer is 0.
    if (g.Type == gridtype::Off) return 0;
    const int savedState = p.point.ConstructionState;
    p.point.ConstructionState = cstate::GridSnapOp;
    CursorToCurrentPoint(p);
    const WindowRecord& w = CurrentWindowRecord(p);
    const ViewTransform t = MakeViewTransform(ViewParamsOf(w));
    const ProjectedPoint cursor = ProjectPoint(t, p.windows.CurrentPoint);
    // Distances are compared between the projected images in the current window's view, so a node
    // counts as near when its image lies within the aperture reach of the cursor's image, whatever
    // its depth.
    const float reach = ApertureWorld(p, w);
    int result = 0;
    ForEachGridNode(g, [&](int, int, const Point3& node) {
        const ProjectedPoint q = ProjectPoint(t, node);
        const float dx = q.x - cursor.x, dy = q.y - cursor.y;
        // The negated test also skips a node when the distance is not a number.
        if (!(std::sqrt(dx * dx + dy * dy) < reach)) return true;
        // The node is marked with the same call before and after its question.
        DrawCursorMark(p, node, 4);
        const std::string a = AskChoice(p, "This Point ? < Snap > < MoveTo > < Next > < Exit >");
        DrawCursorMark(p, node, 4);
        if (a == "Snap" || a == "MoveTo") {
            p.windows.CurrentPoint = node;
            CurrentPointToCursor(p);
            // MoveTo places the point and the cursor like Snap but answers 0.
            result = a == "Snap" ? 1 : 0;
            return false;
        }
        // Next, or any unlisted answer, returns true and moves on to the next node; Exit returns
        // false with the result still 0.
        return a != "Exit";
    });
    // The saved state is put back whichever way the walk ended.
    p.point.ConstructionState = savedState;
    return result;
}

}  // namespace tess
