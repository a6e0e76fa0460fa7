/*
 * Draws the rubber band that follows the cursor during a point request. ConstructionState sets how
 * many buffered points the band uses and how the cursor moves them. SeriesPoints is then projected
 * and clipped into the auxiliary list as move and draw entries. Those entries are drawn in the
 * open windows (or only BoxWindow for the box) by exclusive-or or set mode, or projected unclipped
 * for AppendAuxToDisplayList to copy into the paged display list. Buffer points are numbered from
 * 1, and point 1 is the band's fixed start.
 */
#include "input/rubber_band.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <span>

#include "input/input_context.h"
#include "platform/screen.h"

namespace tess {

namespace {

// Moves the points of the band that follow the cursor.
void DeriveBandPoints(InputContext& p, int state) {
    PointBuffer& pts = p.tables.SeriesPoints;
    const Point3 c = p.windows.CurrentPoint;
    switch (state) {
    case cstate::FirstSegment:
    case cstate::NextSegment:
    case cstate::Segment:
        SetBufferPoint(pts, 2, c);
        break;
    case cstate::Parallelogram:
    case cstate::ParallelBand:
        SetBufferPoint(pts, 3, c);
        // Point 4 completes the parallelogram from points 1, 2 and the cursor; for example,
        // p1=(0,0,0), p2=(4,0,0), cursor (5,2,0) gives p4=(1,2,0).
        SetBufferPoint(pts, 4, BufferPoint(pts, 1) + c - BufferPoint(pts, 2));
        break;
    case cstate::Triangle:
        SetBufferPoint(pts, 3, c);
        break;
    case cstate::Rectangle:
        ApplyRectangleRule(pts, c, RectangleYAxis(p));
        break;
    case cstate::BoxCorner: {
        const WindowRecord& w = p.band.BoxWindow;
        ApplyBoxRule(pts, c, w.UcsAxisX, w.UcsAxisY, w.UcsAxisZ);
        break;
    }
    default:
        // The curve states: their command computes the figure.
        if (p.band.BandFigure) p.band.BandFigure(p);
        break;
    }
}

// Plays the move and draw entries of the auxiliary list in the selected
// viewport and mapping.
void DrawAuxList(Screen& s, const AuxDisplayList& aux, int colour, uint16_t mask, DrawMode mode) {
    std::array<int, 2> from{};
    // The first entry only sets the pen, because no line is drawn until a start point exists.
    bool haveFrom = false;
    for (int i = 0; i <= kAuxDisplayLast; ++i) {
        const DisplayEntry& e = aux.Entries[static_cast<size_t>(i)];
        // Stops at the end mark or at an entry never written.
        if (e.Code == dispcode::EndOfList || e.Code == 0) break;
        const auto px = MapToPixel(s, e.A, e.B);
        if (e.Code == dispcode::DrawTo && haveFrom && px)
            DrawLine(s, from[0], from[1], (*px)[0], (*px)[1], colour, mask, mode);
        // A point that does not fit the pixel range breaks the line there.
        haveFrom = px.has_value();
        if (px) from = *px;
    }
}

// Projects the band through one window record and draws it there.
void DrawBandIn(InputContext& p, const WindowRecord& w, bool yDown, int n, int colour, uint16_t mask,
                DrawMode mode) {
    AuxDisplayList& aux = p.tables.AuxDisplayList;
    const PlaneRect plane = PlaneOf(w);
    // When nothing is visible, nothing is drawn and the viewport is left untouched.
    if (ProjectBand(aux, MakeViewTransform(ViewParamsOf(w)), plane, p.tables.SeriesPoints, n) == 0)
        return;
    Screen& s = p.m.screen;
    SetViewport(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
    // A Y-down window flips the mapping by swapping the plane's Y limits.
    if (yDown)
        SetWorldMapping(s, plane.PlaneX1, plane.PlaneY2, plane.PlaneX2, plane.PlaneY1);
    else
        SetWorldMapping(s, plane.PlaneX1, plane.PlaneY1, plane.PlaneX2, plane.PlaneY2);
    DrawAuxList(s, aux, colour, mask, mode);
}

}  // namespace

int BandPointCount(const InputContext& p, int state) {
    switch (state) {
    case cstate::FirstSegment:
    case cstate::NextSegment:
    case cstate::Segment:
        return 2;
    case cstate::Triangle:
        return 4;
    case cstate::Parallelogram:
    case cstate::ParallelBand:
    case cstate::Rectangle:
    case cstate::BoxCorner:
        return 5;
    case cstate::ThreePointCurve:
    case cstate::SplinePoint:
    case cstate::CircleEdge:
    case cstate::SplineFinal:
    case cstate::EllipseEdge:
        // The pending count is clamped to the buffer, so a negative count gives no band and an
        // oversized one draws at most kBufferPoints.
        return std::clamp(p.band.PendingCount, 0, kBufferPoints);
    default:
        return 0;
    }
}

void ApplyRectangleRule(PointBuffer& pts, const Point3& cursor, const Point3& yAxis) {
    const Point3 p1 = BufferPoint(pts, 1);
    // v * yAxis is the projection onto yAxis only when yAxis has unit length. For example, p1=0,
    // cursor (3,2,0) and yAxis (0,1,0) give corners (3,0,0), (3,2,0), (0,2,0), then back to p1.
    const float v = Dot(cursor - p1, yAxis);
    const Point3 up = v * yAxis;
    SetBufferPoint(pts, 2, cursor - up);
    SetBufferPoint(pts, 3, cursor);
    SetBufferPoint(pts, 4, p1 + up);
    SetBufferPoint(pts, 5, p1);
}

Point3 RectangleYAxis(const InputContext& p) {
    // Under a lock all three axes equal the lock direction, so the saved unlocked Y axis keeps the
    // rectangle's shape.
    if (p.cursor.LockActive) return p.cursor.LockBackup.UcsAxisY;
    return CurrentWindowRecord(p).UcsAxisY;
}

void ApplyBoxRule(PointBuffer& pts, const Point3& cursor, const Point3& x, const Point3& y,
                  const Point3& z) {
    const Point3 p1 = BufferPoint(pts, 1);
    const Point3 d = cursor - p1;
    const float u = Dot(d, x), v = Dot(d, y), w = Dot(d, z);
    Point3 p2 = p1 + u * x;
    // Only the Z coordinate of corner 2 takes the Z component; for example, p1=0, unit axes and
    // cursor (3,2,1) give p2=(3,0,1), p3=(3,2,1), p4=(0,2,0).
    p2.z = p2.z + w * z.z;
    SetBufferPoint(pts, 2, p2);
    SetBufferPoint(pts, 3, cursor);
    SetBufferPoint(pts, 4, p1 + v * y);
    SetBufferPoint(pts, 5, p1);
}

// With fewer than two points only the end mark is written and 0 is returned. For example, n=3 with
// both pieces visible gives MoveTo p1, DrawTo p2, DrawTo p3, end mark, and returns 3. A rejected
// piece writes nothing.
int ProjectBand(AuxDisplayList& aux, const ViewTransform& view, const PlaneRect& plane,
                const PointBuffer& pts, int n) {
    auto& e = aux.Entries;
    // The entry at `at` has its code set ahead of its coordinates; a visible
    // piece fills it in and sets the code of the next one.
    int at = 0;
    e[0].Code = dispcode::MoveTo;
    if (n >= 2) {
        Point3 from = RotatePoint(view, BufferPoint(pts, 1));
        ClippedSegment last;
        // Room for the two entries of a piece and the end mark.
        for (int k = 2; k <= n && at <= kAuxDisplayLast - 3; ++k) {
            const Point3 to = RotatePoint(view, BufferPoint(pts, k));
            const ClippedSegment s = ClipViewSegment(view, plane, from, to);
            if (s.Result != kClipRejected) {
                e[at].A = s.X1;
                e[at].B = s.Y1;
                ++at;
                // When clipping moved the far end, that end is drawn at once and a new MoveTo
                // follows, so the next visible piece starts a fresh line.
                if (s.Result & kClipMovedP2) {
                    e[at] = {dispcode::DrawTo, s.X2, s.Y2};
                    ++at;
                    e[at].Code = dispcode::MoveTo;
                } else {
                    e[at].Code = dispcode::DrawTo;
                }
            }
            last = s;
            from = to;
        }
        // The last piece's end is written only when it was not already written by the clipped-end
        // branch.
        if (last.Result == kClipVisible || last.Result == kClipMovedP1) {
            e[at].A = last.X2;
            e[at].B = last.Y2;
            ++at;
        }
    }
    e[at] = {dispcode::EndOfList, 0, 0};
    return at;
}

int AppendAuxToDisplayList(InputContext& p) {
    DisplayList& list = p.tables.DisplayList;
    DrawingDb& db = p.db;
    // The copy starts at the old end mark, which it overwrites.
    const int startIndex = list.ElemCount, startPage = list.ElemPages;
    int index = startIndex, page = startPage;
    auto put = [&](const DisplayEntry& entry) -> int {
        // Past the last entry of a page, writing moves to index 0 of the next page.
        if (index > kDisplayPageLast) {
            index = 0;
            ++page;
        }
        if (page != list.LoadedPage) {
            // Without a page switcher, any page other than the loaded one makes the list full.
            if (!db.SwitchPage) return dberr::DisplayListFull;
            if (int err = db.SwitchPage(list, page)) return err;
        }
        list.Entries[static_cast<size_t>(index)] = entry;
        return 0;
    };
    const auto& aux = p.tables.AuxDisplayList.Entries;
    int err = 0;
    for (int i = 0; i <= kAuxDisplayLast && err == 0; ++i) {
        const DisplayEntry& entry = aux[static_cast<size_t>(i)];
        if (entry.Code == dispcode::EndOfList || entry.Code == 0) break;
        err = put(entry);
        if (err == 0) ++index;
    }
    // The end mark is written without advancing index, so ElemCount points at it and the next
    // append overwrites it.
    if (err == 0) err = put({dispcode::EndOfList, 0, 0});
    if (err) {
        // The list keeps its old end.
        index = startIndex;
        page = startPage;
        // The error from rewriting the old end mark is ignored; the first error is the one
        // returned.
        put({dispcode::EndOfList, 0, 0});
        return err;
    }
    list.ElemCount = index;
    list.ElemPages = page;
    return 0;
}

void DrawRubberBand(InputContext& p, int action) {
    const int state = p.point.ConstructionState;
    const int n = BandPointCount(p, state);
    if (n == 0) return;
    DeriveBandPoints(p, state);

    // Projects only: nothing is drawn.
    if (action == bandaction::ToAux) {
        // The whole figure, for the display list, which holds view-plane
        // coordinates beyond the visible rectangle too; only the near plane
        // of a perspective view cuts it.
        const PlaneRect everywhere{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX};
        const WindowRecord& w = CurrentWindowRecord(p);
        ProjectBand(p.tables.AuxDisplayList, MakeViewTransform(ViewParamsOf(w)), everywhere,
                    p.tables.SeriesPoints, n);
        return;
    }
    // Any other action does nothing once the points are derived.
    if (action != bandaction::Final && action != bandaction::Xor) return;

    const bool xorMode = action == bandaction::Xor;
    uint16_t mask = static_cast<uint16_t>(p.attrs.LineStyle);
    if (xorMode) mask &= 0xFFFE;
    const DrawMode mode = xorMode ? DrawMode::Xor : DrawMode::Set;
    const int colour = p.attrs.LineColor;

    Screen& s = p.m.screen;
    // The caller's viewport and mapping are left as they were.
    ViewportScope keep(s);
    // The box band is drawn only in the window it was started in, with that window's own Y
    // direction.
    if (state == cstate::BoxCorner) {
        DrawBandIn(p, p.band.BoxWindow, p.band.BoxWindowYDown, n, colour, mask, mode);
    } else {
        for (const WindowRecord& w : p.windows.Window)
            if (w.IsOpen == 1) DrawBandIn(p, w, false, n, colour, mask, mode);
    }
}

}  // namespace tess
