/*
 * Draws the rubber band that follows the cursor while a point is asked for, and commits the figure
 * when the point is accepted. DrawRubberBand first sets the cursor-driven points of SeriesPoints
 * for the present ConstructionState. It then either projects them into the AuxDisplayList (ToAux)
 * or projects and draws them in every open window, putting the screen's viewport and mapping back
 * afterwards. CommitStep picks what each state keeps: surfaces become a closed object in the
 * drawing file through WriteSurface, and lines and curves are drawn in their final look and copied
 * from the AuxDisplayList to the end of the DisplayList.
 */
#include "construction/rubber_band.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <span>

#include "construction/lines.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "platform/screen.h"
#include "shell/program_state.h"
#include "shell/prompt.h"

namespace tess {

namespace {

Point3 Midpoint(const Point3& a, const Point3& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

const WindowRecord& CurrentWindowRecord(const Program& p) {
    const WindowSet& ws = p.drawing.View;
    // CurrentWindow counts from 1, so window 1 sits at index 0; a CurrentWindow of 0 would index
    // before the array.
    return ws.Window[static_cast<size_t>(ws.CurrentWindow - 1)];
}

// Moves the points of the band that follow the cursor.
void DeriveBandPoints(Program& p, int state) {
    PointBuffer& pts = p.tables.SeriesPoints;
    const Point3 c = p.drawing.View.CurrentPoint;
    switch (state) {
    case cstate::FirstSegment:
    case cstate::NextSegment:
    case cstate::Segment:
        // Point 1 stays where it was accepted; only point 2 follows the cursor.
        SetBufferPoint(pts, 2, c);
        break;
    case cstate::Parallelogram:
    case cstate::ParallelBand:
        SetBufferPoint(pts, 3, c);
        // Point 4 closes the parallelogram as p1 + p3 - p2; for example p1=(0,0), p2=(2,0) and
        // cursor (3,1) give p4=(1,1).
        SetBufferPoint(pts, 4, BufferPoint(pts, 1) + c - BufferPoint(pts, 2));
        break;
    case cstate::Triangle:
        SetBufferPoint(pts, 3, c);
        break;
    case cstate::Rectangle:
        ApplyRectangleRule(pts, c, RectangleYAxis(p));
        break;
    case cstate::BoxCorner: {
        const WindowRecord& w = p.construction.BoxWindow;
        ApplyBoxRule(pts, c, w.UcsAxisX, w.UcsAxisY, w.UcsAxisZ);
        break;
    }
    default:
        // The curve states: their command computes the figure.
        if (p.construction.BandFigure) p.construction.BandFigure(p);
        break;
    }
}

// Plays the move and draw entries of the auxiliary list in the selected
// viewport and mapping.
void DrawAuxList(Screen& s, const AuxDisplayList& aux, int colour, uint16_t mask, DrawMode mode) {
    std::array<int, 2> from{};
    bool haveFrom = false;
    for (int i = 0; i <= kAuxDisplayLast; ++i) {
        const DisplayEntry& e = aux.Entries[static_cast<size_t>(i)];
        // A zero code counts as an end too, so an entry never filled stops the walk.
        if (e.Code == dispcode::EndOfList || e.Code == 0) break;
        const auto px = MapToPixel(s, e.A, e.B);
        // A line is drawn only when both this entry and the one before it mapped to a pixel.
        if (e.Code == dispcode::DrawTo && haveFrom && px)
            DrawLine(s, from[0], from[1], (*px)[0], (*px)[1], colour, mask, mode);
        // A point that does not fit the pixel range breaks the line there.
        haveFrom = px.has_value();
        if (px) from = *px;
    }
}

// Projects the band through one window record and draws it there.
void DrawBandIn(Program& p, const WindowRecord& w, bool yDown, int n, int colour, uint16_t mask,
                DrawMode mode) {
    AuxDisplayList& aux = p.tables.AuxDisplayList;
    const PlaneRect plane = PlaneOf(w);
    // When no piece is visible in this window's plane, the viewport and mapping are left
    // untouched.
    if (ProjectBand(aux, MakeViewTransform(ViewParamsOf(w)), plane, p.tables.SeriesPoints, n) == 0)
        return;
    Screen& s = p.m.screen;
    SetViewport(s, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
    // With yDown the plane's Y2 is handed over as the first Y, which flips the vertical mapping.
    if (yDown)
        SetWorldMapping(s, plane.PlaneX1, plane.PlaneY2, plane.PlaneX2, plane.PlaneY1);
    else
        SetWorldMapping(s, plane.PlaneX1, plane.PlaneY1, plane.PlaneX2, plane.PlaneY2);
    DrawAuxList(s, aux, colour, mask, mode);
}

// Surface-making commit: the figure of points 1..n becomes a closed object
// of its own with `centre`; lines drawn before it are first closed as an
// open object with the same centre.
int WriteSurface(Program& p, int n, const Point3& centre) {
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    if (int err = EnsureOpenObject(p)) return err;
    const bool pending = AnythingWritten(db);
    // Room needed is the polyline record, plus the end and header bytes when an open object must
    // be closed first; n=5 needs kPolylineFixedBytes + 5 * kPointBytes.
    const int64_t record = kPolylineFixedBytes + int64_t{kPointBytes} * n;
    if (!CheckFontRoom(p, record + (pending ? kElementEndBytes + kElementHeaderBytes : 0)))
        return kCommitStopped;
    if (pending) {
        if (int err = CloseObject(db, list, false, centre, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    // Five slots hold every count this file passes: 4 for a triangle, 5 for the four-cornered
    // figures.
    std::array<Point3, 5> pts{};
    for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = BufferPoint(p.tables.SeriesPoints, i + 1);
    // The data end before the polyline is kept so a failed close can cut the figure off again.
    const int64_t bodyStart = db.DataEnd;
    if (int err = AppendPolyline(db, std::span<const Point3>(pts.data(), static_cast<size_t>(n))))
        return err;
    if (int err = CloseObject(db, list, true, centre, p.attrs)) {
        // Take the figure back out, so that nothing half-made stays.
        EndDataAt(db, bodyStart);
        return err;
    }
    // A failed display-list append is only shown, because the file already holds the object.
    if (int err = AppendAuxToDisplayList(p)) ShowFileError(p, err);
    return OpenNextObject(p);
}

void CommitSurface(Program& p, int n) {
    DrawRubberBand(p, bandaction::Final);
    // ToAux fills the AuxDisplayList that WriteSurface later appends to the DisplayList.
    DrawRubberBand(p, bandaction::ToAux);
    Point3& current = p.drawing.View.CurrentPoint;
    const Point3 saved = current;
    // A triangle's centre lies halfway between point 1 and the midpoint of
    // the opposite side; the four-cornered figures' halfway along the
    // diagonal from point 1 to the accepted point.
    const PointBuffer& pts = p.tables.SeriesPoints;
    const Point3 p1 = BufferPoint(pts, 1);
    // Triangle example: p1=(0,0), p2=(4,0), p3=(0,4); the midpoint of p2 and p3 is (2,2), so the
    // centre is (1,1).
    const Point3 centre = p.point.ConstructionState == cstate::Triangle
                              ? Midpoint(p1, Midpoint(BufferPoint(pts, 2), BufferPoint(pts, 3)))
                              : Midpoint(p1, current);
    // CurrentPoint holds the centre only while the surface is written, and the accepted point
    // comes back whatever the result.
    current = centre;
    const int err = WriteSurface(p, n, centre);
    current = saved;
    if (err == 0) return;
    // CommitError tells the caller that this step failed, even when no message was shown.
    p.construction.CommitError = err;
    if (err != kCommitStopped) ShowFileError(p, err);
}

void CommitToDisplayList(Program& p) {
    DrawRubberBand(p, bandaction::Final);
    DrawRubberBand(p, bandaction::ToAux);
    if (int err = AppendAuxToDisplayList(p)) ShowFileError(p, err);
}

}  // namespace

int BandPointCount(const Program& p, int state) {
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
        // The pending count is kept within 0..kBufferPoints so that the band never reads past the
        // buffer.
        return std::clamp(p.construction.PendingCount, 0, kBufferPoints);
    default:
        return 0;
    }
}

void ApplyRectangleRule(PointBuffer& pts, const Point3& cursor, const Point3& yAxis) {
    const Point3 p1 = BufferPoint(pts, 1);
    // v is the cursor's offset from point 1 along yAxis; for p1=(0,0,0), yAxis=(0,1,0) and cursor
    // (3,2,0), v=2, so p2=(3,0,0), p4=(0,2,0), and p5 repeats p1 to close the outline.
    const float v = Dot(cursor - p1, yAxis);
    const Point3 up = v * yAxis;
    SetBufferPoint(pts, 2, cursor - up);
    SetBufferPoint(pts, 3, cursor);
    SetBufferPoint(pts, 4, p1 + up);
    SetBufferPoint(pts, 5, p1);
}

Point3 RectangleYAxis(const Program& p) {
    // While a lock is active the window's axes are replaced, so the saved axis is used.
    if (p.point.LockActive) return p.point.LockBackup.UcsAxisY;
    return CurrentWindowRecord(p).UcsAxisY;
}

void ApplyBoxRule(PointBuffer& pts, const Point3& cursor, const Point3& x, const Point3& y,
                  const Point3& z) {
    const Point3 p1 = BufferPoint(pts, 1);
    const Point3 d = cursor - p1;
    const float u = Dot(d, x), v = Dot(d, y), w = Dot(d, z);
    // Point 2 takes the x component and only the z part of the z component; with world axes, p1 at
    // the origin and cursor (3,2,1), p2=(3,0,1) and p4=(0,2,0).
    Point3 p2 = p1 + u * x;
    p2.z = p2.z + w * z.z;
    SetBufferPoint(pts, 2, p2);
    SetBufferPoint(pts, 3, cursor);
    SetBufferPoint(pts, 4, p1 + v * y);
    SetBufferPoint(pts, 5, p1);
}

int ProjectBand(AuxDisplayList& aux, const ViewTransform& view, const PlaneRect& plane,
                const PointBuffer& pts, int n) {
    auto& e = aux.Entries;
    // The entry at `at` has its code set ahead of its coordinates; a visible
    // piece fills it in and sets the code of the next one.
    int at = 0;
    // The first piece always starts with a move.
    e[0].Code = dispcode::MoveTo;
    if (n >= 2) {
        Point3 from = RotatePoint(view, BufferPoint(pts, 1));
        ClippedSegment last;
        // Room for the two entries of a piece and the end mark.
        for (int k = 2; k <= n && at <= kAuxDisplayLast - 3; ++k) {
            const Point3 to = RotatePoint(view, BufferPoint(pts, k));
            const ClippedSegment s = ClipViewSegment(view, plane, from, to);
            if (s.Result != kClipRejected) {
                // The start of a visible piece fills the entry waiting at `at`, so an unclipped
                // chain shares one entry between one segment's end and the next one's start.
                e[at].A = s.X1;
                e[at].B = s.Y1;
                ++at;
                // When clipping cut the piece short, its end is written at once and the next
                // visible piece starts with a new move.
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
        // The final end point is still owed only when the last segment was visible and its end was
        // not cut; a cut end was already written above. For three fully visible points the result
        // is move p1, draw p2, draw p3 and the count 3.
        if (last.Result == kClipVisible || last.Result == kClipMovedP1) {
            e[at].A = last.X2;
            e[at].B = last.Y2;
            ++at;
        }
    }
    e[at] = {dispcode::EndOfList, 0, 0};
    return at;
}

int AppendAuxToDisplayList(Program& p) {
    DisplayList& list = p.tables.DisplayList;
    DrawingDb& db = p.db;
    // The old end is kept so that a failed append can restore it.
    const int startIndex = list.ElemCount, startPage = list.ElemPages;
    int index = startIndex, page = startPage;
    auto put = [&](const DisplayEntry& entry) -> int {
        // An index past the page's last entry continues at entry 0 of the next page.
        if (index > kDisplayPageLast) {
            index = 0;
            ++page;
        }
        if (page != list.LoadedPage) {
            // Without a SwitchPage hook no other page can be loaded, so the list counts as full.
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
        // The index advances only after an entry is stored, so on failure it points at the
        // unwritten slot.
        if (err == 0) ++index;
    }
    if (err == 0) err = put({dispcode::EndOfList, 0, 0});
    if (err) {
        // The list keeps its old end.
        index = startIndex;
        page = startPage;
        // The end mark goes back at the old end; any error from this put is not reported.
        put({dispcode::EndOfList, 0, 0});
        return err;
    }
    // The new end points at the end mark, which the next append overwrites.
    list.ElemCount = index;
    list.ElemPages = page;
    return 0;
}

void DrawRubberBand(Program& p, int action) {
    const int state = p.point.ConstructionState;
    const int n = BandPointCount(p, state);
    // States without a band derive nothing and draw nothing.
    if (n == 0) return;
    DeriveBandPoints(p, state);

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
    // Any other action value has already derived the points, and it ends here without drawing.
    if (action != bandaction::Final && action != bandaction::Xor) return;

    const bool xorMode = action == bandaction::Xor;
    uint16_t mask = static_cast<uint16_t>(p.attrs.LineStyle);
    if (xorMode) mask &= 0xFFFE;
    const DrawMode mode = xorMode ? DrawMode::Xor : DrawMode::Set;
    const int colour = p.attrs.LineColor;

    Screen& s = p.m.screen;
    const int vx1 = s.viewX1, vy1 = s.viewY1, vx2 = s.viewX2, vy2 = s.viewY2;
    const WorldMapping world = s.world;
    // A box corner is drawn only in the record kept for the box, with its own Y direction; every
    // other state is drawn in each open window with Y up.
    if (state == cstate::BoxCorner) {
        DrawBandIn(p, p.construction.BoxWindow, p.construction.BoxWindowYDown, n, colour, mask, mode);
    } else {
        for (const WindowRecord& w : p.drawing.View.Window)
            if (w.IsOpen == 1) DrawBandIn(p, w, false, n, colour, mask, mode);
    }
    // The caller's viewport and mapping are left as they were.
    s.viewX1 = vx1;
    s.viewY1 = vy1;
    s.viewX2 = vx2;
    s.viewY2 = vy2;
    s.world = world;
}

void CommitStep(Program& p) {
    // Cleared first, so that only an error of this step is left for the caller.
    p.construction.CommitError = 0;
    switch (p.point.ConstructionState) {
    case cstate::FirstSegment:
    case cstate::NextSegment:
        // The segment in its final look; the command writes the file.
        CommitToDisplayList(p);
        break;
    case cstate::Segment:
    case cstate::ParallelBand:
        DrawRubberBand(p, bandaction::Xor);
        // Drawing twice in exclusive-or mode leaves the screen as it was before; nothing is listed
        // or written.
        DrawRubberBand(p, bandaction::Xor);
        break;
    case cstate::Parallelogram:
    case cstate::Rectangle:
        CommitSurface(p, 5);
        break;
    case cstate::Triangle:
        CommitSurface(p, 4);
        break;
    case cstate::ThreePointCurve:
    case cstate::CircleEdge:
    case cstate::EllipseEdge:
    case cstate::BoxCorner:
        DrawRubberBand(p, bandaction::Final);
        DrawRubberBand(p, bandaction::ToAux);
        break;
    case cstate::SplinePoint:
        CommitToDisplayList(p);
        // The state goes back to None before SplineStep runs, so that no band is drawn for a state
        // that is over.
        p.point.ConstructionState = cstate::None;
        if (p.construction.SplineStep) p.construction.SplineStep(p);
        break;
    default:
        break;
    }
}

}  // namespace tess
