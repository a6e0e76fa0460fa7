#include "construction/commit.h"

#include <array>
#include <span>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "construction/write_failure.h"
#include "database/object_writer.h"
#include "input/rubber_band.h"
#include "ui/prompt.h"

namespace tess {
namespace {

Point3 Midpoint(const Point3& a, const Point3& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// Surface-making commit: the figure of points 1..n becomes a closed object
// of its own with `centre`; lines drawn before it are first closed as an
// open object with the same centre.
int WriteSurface(EditContext& p, int n, const Point3& centre) {
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    if (int err = EnsureOpenObject(p)) return err;
    const bool pending = AnythingWritten(db);
    const int64_t record = kPolylineFixedBytes + int64_t{kPointBytes} * n;
    if (!CheckFontRoom(p, record + (pending ? kElementEndBytes + kElementHeaderBytes : 0)))
        return kCommitStopped;
    if (pending) {
        if (int err = CloseObject(db, list, false, centre, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    std::array<Point3, 5> pts{};
    for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = BufferPoint(p.tables.SeriesPoints, i + 1);
    const int64_t bodyStart = db.DataEnd;
    if (int err = AppendPolyline(db, std::span<const Point3>(pts.data(), static_cast<size_t>(n))))
        return err;
    if (int err = CloseObject(db, list, true, centre, p.attrs)) {
        // Take the figure back out, so that nothing half-made stays.
        EndDataAt(db, bodyStart);
        return err;
    }
    if (int err = AppendAuxToDisplayList(p)) ShowFileError(p, err);
    return OpenNextObject(p);
}

void CommitSurface(EditContext& p, int n) {
    DrawRubberBand(p, bandaction::Final);
    DrawRubberBand(p, bandaction::ToAux);
    Point3& current = p.windows.CurrentPoint;
    const Point3 saved = current;
    // A triangle's centre lies halfway between point 1 and the midpoint of
    // the opposite side; the four-cornered figures' halfway along the
    // diagonal from point 1 to the accepted point.
    const PointBuffer& pts = p.tables.SeriesPoints;
    const Point3 p1 = BufferPoint(pts, 1);
    const Point3 centre = p.point.ConstructionState == cstate::Triangle
                              ? Midpoint(p1, Midpoint(BufferPoint(pts, 2), BufferPoint(pts, 3)))
                              : Midpoint(p1, current);
    current = centre;
    const int err = WriteSurface(p, n, centre);
    current = saved;
    if (err == 0) return;
    // The figure drawn above was not written: the windows show the file.
    ShowAsWritten(p);
    p.construction.CommitError = err;
    if (err != kCommitStopped) ShowFileError(p, err);
}

void CommitToDisplayList(EditContext& p) {
    DrawRubberBand(p, bandaction::Final);
    DrawRubberBand(p, bandaction::ToAux);
    if (int err = AppendAuxToDisplayList(p)) ShowFileError(p, err);
}

}  // namespace

void CommitStep(EditContext& p) {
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
        p.point.ConstructionState = cstate::None;
        if (p.construction.SplineStep) p.construction.SplineStep(p);
        break;
    default:
        break;
    }
}

}  // namespace tess
