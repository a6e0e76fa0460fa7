#include "curves/splines.h"

#include <array>
#include <string>
#include <vector>

#include "construction/lines.h"
#include "construction/write_failure.h"
#include "curves/curve_steps.h"
#include "database/geometry.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "display/cursor.h"
#include "input/rubber_band.h"
#include "ui/prompt.h"

namespace tess {

namespace {

constexpr int kMinPoints = 3, kMaxPoints = kSplinePoints;
constexpr int kMinChords = 2, kDefaultChords = 8, kMaxChords = 64;

// The settings line until Continue with a curve that fits the buffer:
// PtSpline's chords and points, or AnchrSplin's chords and its AltSpline
// switch (`anchored`, always 3 points). False when it was left.
bool AskSplineSettings(EditContext& p, CurveSettings& s, bool anchored) {
    for (;;) {
        SettleSplineSettings(s);
        const int count = anchored ? 3 : s.SplinePoints;
        std::string line = " < Continue > < Chords > =" + StrInt(s.SplineChords);
        if (anchored)
            line += std::string(" < AltSpline > =") + (s.AltSpline ? " Yes" : " No");
        else
            line += " < Points > =" + StrInt(s.SplinePoints);
        const std::string answer = AskChoice(p, line);
        if (answer.empty()) return false;
        std::string typed;
        if (answer == "Continue") {
            if (s.SplineChords * count <= kBufferPoints) return true;
            ShowMessage(p, "Chords multiplied by points must be less than 256 !");
        } else if (answer == "Chords") {
            if (!AskCount(p, "Number of chords (2-64) =", s.SplineChords, typed)) return false;
            s.SplineChords = Cint(Val(typed));
        } else if (answer == "Points") {
            if (!AskCount(p, "Number of points (3-32) =", s.SplinePoints, typed)) return false;
            s.SplinePoints = Cint(Val(typed));
        } else if (answer == "AltSpline") {
            s.AltSpline = !s.AltSpline;
        }
    }
}

// Asks control points 1..given of `count` into CurvePoints; a point equal
// to the one before it is refused. False when one was cancelled.
bool AskControlPoints(EditContext& p, int given, int count) {
    PointBuffer& cp = p.tables.CurvePoints;
    for (int i = 1; i <= given; ++i) {
        const std::string prompt = "Point #" + StrInt(i) + " of" + StrInt(count) + " @";
        auto repeated = [&]() -> const char* {
            if (i > 1 && p.windows.CurrentPoint == BufferPoint(cp, i - 1)) return "Invalid Point !";
            return nullptr;
        };
        if (!AskCheckedPoint(p, prompt.c_str(), cstate::None, repeated)) return false;
        SetBufferPoint(cp, i, p.windows.CurrentPoint);
    }
    return true;
}

// Writes the curve of SeriesPoints 1..PendingCount with `controlCount`
// control points into the object under construction. Answers 0 or the
// error (not yet shown).
int WriteCurve(EditContext& p, int controlCount) {
    const int n = p.band.PendingCount;
    if (int err = EnsureOpenObject(p)) return err;
    if (!CheckFontRoom(p, kCurveFixedBytes + int64_t{kPointBytes} * n)) return kCommitStopped;
    std::vector<Point3> pts(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) pts[static_cast<size_t>(k - 1)] = BufferPoint(p.tables.SeriesPoints, k);
    return AppendCurve(p.db, static_cast<int16_t>(controlCount), pts);
}

}  // namespace

int FitSpline(const PointBuffer& control, int n, int chords, bool altOrder, PointBuffer& curve) {
    if (n < 2 || n > kMaxPoints || chords < 1) return 0;
    std::array<Point3, kMaxPoints + 1> P{};
    for (int k = 1; k <= n; ++k) P[k] = BufferPoint(control, k);
    if (altOrder && n >= 3) std::swap(P[2], P[3]);

    std::array<float, kMaxPoints + 1> L{};
    for (int k = 1; k < n; ++k) L[k] = PointDistance(P[k + 1], P[k]);

    // The tangents solve one tridiagonal system for x, y and z: row k is
    // sub[k] T(k-1) + diag[k] T(k) + sup[k] T(k+1) = rhs[k].
    std::array<float, kMaxPoints + 1> sub{}, diag{}, sup{};
    std::array<Point3, kMaxPoints + 1> rhs{}, T{};
    diag[1] = 1;
    sup[1] = 0.5f;
    rhs[1] = (1.5f / L[1]) * (P[2] - P[1]);
    for (int k = 2; k < n; ++k) {
        const float a = L[k - 1], b = L[k];
        sub[k] = b;
        diag[k] = 2 * (a + b);
        sup[k] = a;
        rhs[k] = (3.0f / (a * b)) * ((a * a) * (P[k + 1] - P[k]) + (b * b) * (P[k] - P[k - 1]));
    }
    sub[n] = 2;
    diag[n] = 4;
    rhs[n] = (6.0f / L[n - 1]) * (P[n] - P[n - 1]);
    for (int k = 2; k <= n; ++k) {
        if (sub[k] == 0) continue;
        const float m = sub[k] / diag[k - 1];
        diag[k] = diag[k] - m * sup[k - 1];
        rhs[k] = rhs[k] - m * rhs[k - 1];
    }
    T[n] = (1.0f / diag[n]) * rhs[n];
    for (int k = n - 1; k >= 1; --k) T[k] = (1.0f / diag[k]) * (rhs[k] - sup[k] * T[k + 1]);

    int out = 0;
    for (int k = 1; k < n; ++k) {
        const float t = L[k];
        const Point3 d = P[k + 1] - P[k];
        const Point3 b1 = P[k], b2 = T[k];
        const Point3 b3 = (3 / (t * t)) * d - (1 / t) * (2 * T[k] + T[k + 1]);
        const Point3 b4 = (-2 / (t * t * t)) * d + (1 / (t * t)) * (T[k] + T[k + 1]);
        const float step = t / static_cast<float>(chords);
        float s = 0;
        for (int i = 0; i <= chords; ++i) {
            // Consecutive segments share their joint once.
            if (i > 0 || k == 1) {
                if (out >= kBufferPoints) return out;
                SetBufferPoint(curve, ++out, b1 + s * b2 + (s * s) * b3 + (s * s * s) * b4);
            }
            s += step;
        }
    }
    return out;
}

void SettleSplineSettings(CurveSettings& s) {
    if (s.SplinePoints < kMinPoints) s.SplinePoints = kMinPoints;
    if (s.SplinePoints > kMaxPoints) s.SplinePoints = kMaxPoints;
    if (s.SplineChords < kMinChords) s.SplineChords = kDefaultChords;
    if (s.SplineChords > kMaxChords) s.SplineChords = kMaxChords;
}

void PtSplineCommand(EditContext& p, CurveSettings& s) {
    s.AltSpline = false;
    p.point.ConstructionState = cstate::None;
    int err = 0;
    if (AskSplineSettings(p, s, false)) {
        const int count = s.SplinePoints;
        p.band.PendingCount = (count - 1) * s.SplineChords + 1;
        if (AskControlPoints(p, count, count)) {
            FitSpline(p.tables.CurvePoints, count, s.SplineChords, false, p.tables.SeriesPoints);
            // The curve in its final look in every window, then listed and
            // written.
            const ListEnd listed = DisplayListEnd(p);
            p.point.ConstructionState = cstate::SplineFinal;
            DrawRubberBand(p, bandaction::Final);
            DrawRubberBand(p, bandaction::ToAux);
            if (int e = AppendAuxToDisplayList(p)) ShowFileError(p, e);
            p.point.ConstructionState = cstate::None;
            if ((err = WriteCurve(p, count)) != 0) TakeBackUnwritten(p, listed);
        }
    }
    EndCurveCommand(p, err);
}

void AnchrSplinCommand(EditContext& p, CurveSettings& s) {
    p.point.ConstructionState = cstate::None;
    int err = 0;
    if (AskSplineSettings(p, s, true) && AskControlPoints(p, 2, 3)) {
        PointBuffer& cp = p.tables.CurvePoints;
        const Point3 start = BufferPoint(cp, 1), end = BufferPoint(cp, 2);
        const Point3 middle = start + 0.5f * (end - start);
        SetBufferPoint(cp, 3, end);
        SetBufferPoint(cp, 2, middle);
        p.windows.CurrentPoint = middle;
        CurrentPointToCursor(p);
        const int chords = s.SplineChords;
        const bool alt = s.AltSpline;
        p.band.PendingCount = 2 * chords + 1;
        FitSpline(cp, 3, chords, alt, p.tables.SeriesPoints);
        // The cursor drags the middle control point, except onto the two
        // ends, where the curve would have no length to a neighbour.
        BandFigureScope band(p, [chords, alt](InputContext& q) {
            PointBuffer& c = q.tables.CurvePoints;
            const Point3 at = q.windows.CurrentPoint;
            if (!(at == BufferPoint(c, 1)) && !(at == BufferPoint(c, 3))) SetBufferPoint(c, 2, at);
            FitSpline(c, 3, chords, alt, q.tables.SeriesPoints);
        });
        const ListEnd listed = DisplayListEnd(p);
        // Accepting the point draws the curve in its final look and lists it.
        if (AskPoint(p, "Third point @", cstate::SplinePoint)) {
            if ((err = WriteCurve(p, 3)) != 0) TakeBackUnwritten(p, listed);
        }
    }
    EndCurveCommand(p, err);
}

}  // namespace tess
