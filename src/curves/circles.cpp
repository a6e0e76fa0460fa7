#include "curves/circles.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "construction/lines.h"
#include "construction/write_failure.h"
#include "curves/curve_steps.h"
#include "database/geometry.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "input/rubber_band.h"
#include "ui/prompt.h"

namespace tess {

namespace {

// The most sides a figure may have: its points fill the 256-point buffer.
constexpr int kMaxSides = kBufferPoints - 1;

// Chords closer to parallel than this sine of their angle fix no circle.
constexpr float kParallelSine = 0.0000001f;

bool IsThreePoint(CircleKind k) { return k == CircleKind::ThreePtCirc || k == CircleKind::ThreePtArc; }

// The parameters a command's group keeps.
CircleParams& GroupOf(CurveSettings& s, CircleKind k) {
    if (IsThreePoint(k)) return s.ThreePoint;
    if (k == CircleKind::Ellipse) return s.Ellipse;
    return s.CentrePoint;
}

// The centre of the circle through (x1, y1), (x2, y2) and (x3, y3), found
// from the chords to the first point: where their perpendicular bisectors
// meet. Computed relative to the first point, with no slopes, so that a
// chord that is almost parallel to an axis loses no precision. False when
// the chords are parallel (the points lie on one line).
bool CircleCentre(float x1, float y1, float x2, float y2, float x3, float y3, float& cx, float& cy) {
    const float ux = x2 - x1, uy = y2 - y1, vx = x3 - x1, vy = y3 - y1;
    const float uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
    const float d = 2 * (ux * vy - uy * vx);
    // Parallel up to the sine of the angle between the chords.
    if (!(std::fabs(d) >= kParallelSine * 2 * std::sqrt(uu) * std::sqrt(vv))) return false;
    cx = x1 + (vy * uu - uy * vv) / d;
    cy = y1 + (ux * vv - vx * uu) / d;
    return std::isfinite(cx) && std::isfinite(cy);
}

// The parameter dialogue: the group's line until Continue. False when it
// was left (nothing is drawn then).
bool AskParameters(EditContext& p, CircleKind kind, CircleParams& params) {
    for (;;) {
        const std::string answer = AskChoice(p, ParameterLine(kind, params));
        if (answer.empty()) return false;
        if (answer == "Continue") return true;
        std::string typed;
        if (answer == "Sides") {
            if (!AskCount(p, "Sides (3-256) =", params.Sides, typed)) return false;
            params.Sides = SidesFromText(kind, typed);
        } else if (answer == "Start" || answer == "End") {
            const bool start = answer == "Start";
            float& angle = start ? params.Start : params.End;
            // An angle too large for its radians to be a finite single is
            // refused like a value that is no number.
            const auto drawable = [&](float v) {
                CircleParams next = params;
                (start ? next.Start : next.End) = v;
                const CircleFigure f = StartFigure(kind, next);
                return std::isfinite(f.A0) && std::isfinite(f.Step) ? nullptr : kInvalidValue;
            };
            typed = LTrim(StrNum(angle));
            if (!AskNumber(p, start ? "Start angle =" : "End angle =", 15, typed, angle, drawable)) return false;
        }
    }
}

// Writes the figure in points 1..Sides+1 with its centre: a whole figure
// as a closed object of its own (lines pending before it closed first as an
// open object with the same centre), a part figure into the object under
// construction. The figure has been drawn and projected into the
// AuxDisplayList by the commit step; it is listed once it is written.
// Answers 0 or the error (not yet shown).
int StoreFigure(EditContext& p, const CircleFigure& f) {
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    const Point3 centre = f.Centre;
    const bool whole = FigureIsWhole(f);
    const int n = f.Sides + 1;
    if (int err = EnsureOpenObject(p)) return err;
    const bool pending = whole && AnythingWritten(db);
    const int64_t record = kArcFixedBytes + int64_t{kPointBytes} * n;
    if (!CheckFontRoom(p, record + (pending ? kElementEndBytes + kElementHeaderBytes : 0)))
        return kCommitStopped;
    if (pending) {
        if (int err = CloseObject(db, list, false, centre, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    std::vector<Point3> pts(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) pts[static_cast<size_t>(k - 1)] = BufferPoint(p.tables.SeriesPoints, k);
    const int64_t bodyStart = db.DataEnd;
    if (int err = AppendArc(db, centre, pts)) return err;
    if (whole) {
        if (int err = CloseObject(db, list, true, centre, p.attrs)) {
            // Take the figure back out, so that nothing half-made stays.
            EndDataAt(db, bodyStart);
            return err;
        }
    }
    if (int err = AppendAuxToDisplayList(p)) ShowFileError(p, err);
    return whole ? OpenNextObject(p) : 0;
}

// Asks the last point of a figure with its rubber band and writes it.
int DrawFigure(EditContext& p, CircleFigure& f, const char* prompt, int state) {
    const int n = f.Sides + 1;
    p.band.PendingCount = n;
    // Until a first figure is computed the band is a point at the cursor.
    for (int k = 1; k <= n; ++k) SetBufferPoint(p.tables.SeriesPoints, k, p.windows.CurrentPoint);
    // The band computes the figure at the cursor; three points on one line
    // leave the last figure standing, and are refused as the last point.
    BandFigureScope band(p, [&f](InputContext& q) {
        ComputeFigure(f, CurrentPlane(q), q.windows.CurrentPoint, q.tables.SeriesPoints);
    });
    auto fault = [&]() -> const char* {
        if (ComputeFigure(f, CurrentPlane(p), p.windows.CurrentPoint, p.tables.SeriesPoints))
            return nullptr;
        return "Points must not lie on one line !";
    };
    if (!AskCheckedPoint(p, prompt, state, fault)) return 0;
    Point3& current = p.windows.CurrentPoint;
    const Point3 accepted = current;
    current = f.Centre;
    const int err = StoreFigure(p, f);
    current = accepted;
    if (err != 0) ShowAsWritten(p);
    return err;
}

void CircleCommand(EditContext& p, CurveSettings& s, CircleKind kind) {
    CircleParams& params = GroupOf(s, kind);
    p.point.ConstructionState = cstate::None;
    int err = EnsureOpenObject(p);
    if (err != 0 || !AskParameters(p, kind, params)) {
        p.point.PointStatus = PointOutcome::Cancelled;
        return EndCurveCommand(p, err);
    }
    CircleFigure f = StartFigure(kind, params);
    switch (kind) {
    case CircleKind::PtRad:
    case CircleKind::TwoPt:
        if (!AskPoint(p, kind == CircleKind::PtRad ? "Center @" : "Edge @", cstate::None)) break;
        f.First = p.windows.CurrentPoint;
        err = DrawFigure(p, f, "Edge @", cstate::CircleEdge);
        break;
    case CircleKind::Ellipse:
        if (!AskPoint(p, "Center @", cstate::None)) break;
        f.First = p.windows.CurrentPoint;
        f.FirstInPlane = PlaneCoordinates(CurrentPlane(p), f.First);
        err = DrawFigure(p, f, "Edge @", cstate::EllipseEdge);
        break;
    case CircleKind::ThreePtCirc:
    case CircleKind::ThreePtArc: {
        if (!AskPoint(p, "First point @", cstate::None)) break;
        const Point3 a = PlaneCoordinates(CurrentPlane(p), p.windows.CurrentPoint);
        auto differentSecond = [&]() -> const char* {
            const Point3 b = PlaneCoordinates(CurrentPlane(p), p.windows.CurrentPoint);
            if (!SetChord(f, a.x, a.y, b.x, b.y)) return "Second point must be different than first !";
            return nullptr;
        };
        if (!AskCheckedPoint(p, "Second point @", cstate::None, differentSecond)) break;
        err = DrawFigure(p, f, "Third point @", cstate::ThreePointCurve);
        break;
    }
    }
    EndCurveCommand(p, err);
}

}  // namespace

FigurePlane CurrentPlane(const InputContext& p) {
    const WindowRecord& w = CurrentWindowRecord(p);
    const WindowRecord& axes = p.cursor.LockActive ? p.cursor.LockBackup : w;
    return {w.UcsOrigin, axes.UcsAxisX, axes.UcsAxisY, axes.UcsAxisZ};
}

Point3 PlaneCoordinates(const FigurePlane& plane, const Point3& pt) {
    const Point3 d = pt - plane.Origin;
    return {Dot(d, plane.X), Dot(d, plane.Y), Dot(d, plane.Z)};
}

float CentreGroupRadians(float degrees) { return degrees * 3.141593f / 180; }
float ThreePointRadians(float degrees) { return degrees / 57.29578f; }

CircleFigure StartFigure(CircleKind kind, const CircleParams& params) {
    CircleFigure f;
    f.Kind = kind;
    f.Sides = params.Sides;
    if (kind == CircleKind::ThreePtCirc) {
        f.A0 = ThreePointRadians(params.Start);
        f.Sweep = ThreePointRadians(params.End) - f.A0;
    } else if (kind != CircleKind::ThreePtArc) {
        f.A0 = CentreGroupRadians(params.Start);
        f.Sweep = std::fabs(CentreGroupRadians(params.End) - f.A0);
    }
    f.Step = f.Sweep / static_cast<float>(f.Sides);
    return f;
}

bool SetChord(CircleFigure& f, float x1, float y1, float x2, float y2) {
    if (x1 == x2 && y1 == y2) return false;
    f.X1 = x1;
    f.Y1 = y1;
    f.X2 = x2;
    f.Y2 = y2;
    return true;
}

bool ComputeFigure(CircleFigure& f, const FigurePlane& plane, const Point3& cursor, PointBuffer& pts) {
    Point3 centre;
    float rx = 0, ry = 0;  // semi-axes along X and Y (equal for a circle)
    switch (f.Kind) {
    case CircleKind::PtRad:
    case CircleKind::TwoPt: {
        centre = f.Kind == CircleKind::PtRad ? f.First : f.First + 0.5f * (cursor - f.First);
        rx = ry = PointDistance(cursor, centre);
        break;
    }
    case CircleKind::Ellipse: {
        const Point3 e = PlaneCoordinates(plane, cursor);
        centre = f.First;
        rx = std::fabs(f.FirstInPlane.x - e.x);
        ry = std::fabs(f.FirstInPlane.y - e.y);
        break;
    }
    case CircleKind::ThreePtCirc:
    case CircleKind::ThreePtArc: {
        const Point3 c3 = PlaneCoordinates(plane, cursor);
        const float x3 = c3.x, y3 = c3.y;
        // A third point on the first fixes no circle: any circle through the
        // first two would do.
        if (x3 == f.X1 && y3 == f.Y1) return false;
        float cx = 0, cy = 0;
        if (!CircleCentre(f.X1, f.Y1, f.X2, f.Y2, x3, y3, cx, cy)) return false;
        rx = ry = std::sqrt((x3 - cx) * (x3 - cx) + (y3 - cy) * (y3 - cy));
        if (f.Kind == CircleKind::ThreePtArc) {
            // The arc runs from the first point to the third through the
            // second, counter-clockwise from whichever end that needs.
            const float t1 = DirectionAngle(f.X1 - cx, f.Y1 - cy);
            const float t2 = DirectionAngle(f.X2 - cx, f.Y2 - cy);
            const float t3 = DirectionAngle(x3 - cx, y3 - cy);
            float m = t3 - t1, n = t2 - t1;
            if (m < 0) m += kGeomTwoPi;
            if (n < 0) n += kGeomTwoPi;
            if (m > n) {
                f.A0 = t1;
                f.Sweep = m;
            } else {
                f.A0 = t3;
                f.Sweep = kGeomTwoPi - m;
            }
            f.Step = f.Sweep / static_cast<float>(f.Sides);
        }
        centre = plane.Origin + cx * plane.X + cy * plane.Y + c3.z * plane.Z;
        break;
    }
    }
    f.Centre = centre;
    const int n = f.Sides + 1;
    for (int k = 1; k <= n; ++k) {
        const float a = f.A0 + static_cast<float>(k - 1) * f.Step;
        SetBufferPoint(pts, k, centre + (rx * std::cos(a)) * plane.X + (ry * std::sin(a)) * plane.Y);
    }
    return true;
}

bool FigureIsWhole(const CircleFigure& f) {
    // A full turn converted the way the group converts its angles, so that
    // 0 to 360 degrees comes out whole.
    const float full = IsThreePoint(f.Kind) ? ThreePointRadians(360) : CentreGroupRadians(360);
    return f.Sweep >= full;
}

int SidesFromText(CircleKind kind, std::string_view text) {
    const double v = Val(text);
    int sides = 0;
    if (IsThreePoint(kind))
        sides = Mod(Clng(std::fabs(v)), 256);
    else
        sides = Cint(v);
    return sides > kMaxSides ? kMaxSides : sides;
}

std::string ParameterLine(CircleKind kind, CircleParams& params) {
    if (params.Sides < 3) params.Sides = 16;
    if (IsThreePoint(kind)) {
        if (params.Start == 0 && params.End == 0) params.End = 360;
    } else if (params.End == 0) {
        params.End = 360;
    }
    std::string line = " < Continue > < Sides > =" + StrInt(params.Sides);
    if (kind == CircleKind::ThreePtArc) return line;
    return line + " < Start > =" + StrNum(params.Start) + " < End > =" + StrNum(params.End);
}

void PtRadCircCommand(EditContext& p, CurveSettings& s) { CircleCommand(p, s, CircleKind::PtRad); }
void TwoPtCircCommand(EditContext& p, CurveSettings& s) { CircleCommand(p, s, CircleKind::TwoPt); }
void ThreePtCircCommand(EditContext& p, CurveSettings& s) { CircleCommand(p, s, CircleKind::ThreePtCirc); }
void ThreePtArcCommand(EditContext& p, CurveSettings& s) { CircleCommand(p, s, CircleKind::ThreePtArc); }
void TwoPtEllipseCommand(EditContext& p, CurveSettings& s) { CircleCommand(p, s, CircleKind::Ellipse); }

}  // namespace tess
