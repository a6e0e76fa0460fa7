#include "solids/solids.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "groups/axis_rotation.h"
#include "groups/groups.h"
#include "input/object_pick.h"
#include "input/point_input.h"
#include "input/ucs.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// One body record of a profile, with the fixed fields it carries.
struct BodyRecord {
    int16_t code = reccode::Polyline;
    int16_t curveParam = 0;  // code 10
    Point3 centre;           // code 11
    float fourth = 0;        // code 11: the real behind the centre
    std::vector<Point3> points;
};

// A profile object as read from the drawing.
struct Profile {
    int16_t code = reccode::HeaderOpen;
    Point3 ref;
    std::vector<BodyRecord> bodies;
};

// Where the objects of a command start: the header of the object opened at
// its start and that object's start entry in the display list.
struct AppendMark {
    int64_t header = 0;
    int index = 0;
    int page = 0;
};

// Reads the object whose header is at h: its code, reference point and
// body records up to its end (or the next object, or the end of the data).
int ReadProfile(BinFile& f, int64_t h, Profile& out) {
    out = Profile{};
    RecordReader r = StartReading(f, h);
    DbRecord rec;
    if (!NextRecord(r, rec) || rec.kind != RecordKind::Header) return r.error;
    out.code = rec.code;
    out.ref = rec.ref;
    while (NextRecord(r, rec) && rec.kind == RecordKind::Body) {
        BodyRecord b;
        b.code = rec.code;
        b.curveParam = rec.curveParam;
        b.centre = rec.centre;
        if (rec.code == reccode::Arc) {
            f.Seek(rec.pos + 16);
            b.fourth = f.ReadF32();
        }
        b.points = std::move(rec.points);
        out.bodies.push_back(std::move(b));
    }
    const int err = r.error ? r.error : f.error;
    f.ClearError();
    return err;
}

// Every point of every body record, in file order.
std::vector<Point3> AllPoints(const Profile& pr) {
    std::vector<Point3> out;
    for (const BodyRecord& b : pr.bodies) out.insert(out.end(), b.points.begin(), b.points.end());
    return out;
}

// The profile with every point (reference point included) mapped; the
// fixed fields of curves and arcs are kept as they are.
template <class Map>
Profile Mapped(const Profile& pr, Map map) {
    Profile out = pr;
    out.ref = map(pr.ref);
    for (BodyRecord& b : out.bodies)
        for (Point3& q : b.points) q = map(q);
    return out;
}

// Appends one body record, of the same code, to the open object.
int AppendBody(EditContext& p, const BodyRecord& b) {
    if (b.points.empty()) return 0;
    const int64_t fixed = b.code == reccode::Curve ? kCurveFixedBytes
                          : b.code == reccode::Arc ? kArcFixedBytes
                                                   : kPolylineFixedBytes;
    if (!CheckFontRoom(p, fixed + int64_t{kPointBytes} * static_cast<int64_t>(b.points.size())))
        return kCommitStopped;
    if (b.code == reccode::Curve) return AppendCurve(p.db, b.curveParam, b.points);
    if (b.code == reccode::Arc) return AppendArc(p.db, b.centre, b.points, b.fourth);
    return AppendPolyline(p.db, b.points);
}

// Closes what the object under construction holds as an open object and
// opens the next one.
int ClosePending(EditContext& p) {
    if (int err = EnsureOpenObject(p)) return err;
    if (!AnythingWritten(p.db)) return 0;
    if (int err = CloseObject(p.db, p.tables.DisplayList, false, p.windows.CurrentPoint, p.attrs)) return err;
    return OpenNextObject(p);
}

// The start of every command: the pending object closed and the place of
// the new objects remembered.
int StartSolid(EditContext& p, AppendMark& at) {
    InstallDisplayPaging(p);
    if (int err = ClosePending(p)) return err;
    const DisplayList& list = p.tables.DisplayList;
    at.header = p.db.Open.HeaderPos;
    const bool listed = p.db.Open.StartIndex >= 0;
    at.index = listed ? p.db.Open.StartIndex : list.ElemCount;
    at.page = listed ? p.db.Open.StartPage : list.ElemPages;
    return 0;
}

// Picks an object (" Select surface @") and reads it; false when nothing
// was picked or it could not be read (the error is then in err).
bool PickProfile(EditContext& p, Profile& pr, int& err) {
    const bool picked = PickObject(p, PickKind::Object) == kPickAccepted;
    if (picked) err = ReadProfile(p.db.file, p.pick.HeaderPos, pr);
    p.db.file.Seek(p.db.DataEnd);
    return picked && err == 0;
}

// Appends a copy of the profile's records as one object closed like the
// profile (a closed profile gives a closed copy, centred on its reference
// point).
int WriteCopy(EditContext& p, const Profile& copy) {
    if (int err = EnsureOpenObject(p)) return err;
    for (const BodyRecord& b : copy.bodies)
        if (int err = AppendBody(p, b)) return err;
    p.windows.CurrentPoint = copy.ref;
    const bool closed = copy.code == reccode::HeaderClosed;
    if (int err = CloseObject(p.db, p.tables.DisplayList, closed, copy.ref, p.attrs)) return err;
    return OpenNextObject(p);
}

// The end of every command: the new objects drawn in every window, the
// current point back, the drawing on the disk, a failure shown.
void EndSolid(EditContext& p, const AppendMark* at, const Point3& saved, int err) {
    p.db.file.ClearError();
    p.db.file.Seek(p.db.DataEnd);
    if (at && at->header >= kFirstRecordPos) UpdateWindows(p, at->header, at->index, at->page);
    p.windows.CurrentPoint = saved;
    p.point.ConstructionState = cstate::None;
    const int synced = p.db.file.Sync();
    if (err == 0) err = synced;
    if (err != 0 && err != kCommitStopped) ShowFileError(p, err);
    p.db.file.ClearError();
    p.db.file.Seek(p.db.DataEnd);
}

// A length typed after "Thickness ="; false when the entry was cancelled.
bool AskThickness(EditContext& p, float& t) {
    std::string text;
    return AskNumber(p, "Thickness =", 25, text, t, {}, NumberForm::Length);
}

enum class OffsetKind { Thickness, Extrude, Cut };

void OffsetSolid(EditContext& p, OffsetKind kind) {
    AppendMark at;
    Point3 saved = p.windows.CurrentPoint;
    int err = StartSolid(p, at);
    Profile pr;
    if (err || !PickProfile(p, pr, err)) return EndSolid(p, err ? &at : nullptr, p.windows.CurrentPoint, err);

    Point3 v;
    Point3 planeOrigin, planeNormal;
    const WindowRecord& w = p.windows.Window[static_cast<size_t>(p.windows.CurrentWindow - 1)];
    if (kind == OffsetKind::Extrude) {
        if (!AskPoint(p, "Origin @", cstate::None)) return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
        const Point3 origin = p.windows.CurrentPoint;
        if (!AskPoint(p, "Offset @", cstate::None)) return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
        v = p.windows.CurrentPoint - origin;
    } else {
        float t = 0;
        if (!AskThickness(p, t)) return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
        v = t * w.UcsAxisZ;
        if (kind == OffsetKind::Cut) {
            WindowRecord plane = w;
            if (!AskPlane(p, plane)) return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
            planeOrigin = plane.UcsOrigin;
            planeNormal = plane.UcsAxisZ;
        }
    }

    saved = p.windows.CurrentPoint;
    for (const BodyRecord& b : pr.bodies) {
        std::vector<Point3> top(b.points.size());
        for (size_t i = 0; i < top.size(); ++i) {
            top[i] = b.points[i] + v;
            if (kind == OffsetKind::Cut) top[i] = CutToPlane(b.points[i], top[i], planeOrigin, planeNormal);
        }
        if ((err = WriteSideFaces(p, b.points, top, static_cast<int>(b.points.size()) - 1)) != 0) break;
    }
    // The moved copy of the profile closes the body at the top.
    if (err == 0 && kind != OffsetKind::Cut)
        err = WriteCopy(p, Mapped(pr, [&](const Point3& q) { return q + v; }));
    EndSolid(p, &at, saved, err);
}

// Revolve and RadArray settings: the choice until Continue. False when it
// or an entry was left (PointStatus cancelled). Sides below 1 and an end
// angle of 0 take their defaults whenever the line is shown, so Continue
// never goes on with a sweep that would write nothing or faces of no width;
// more sides than the question's range are refused at the question.
bool AskRevolveSettings(EditContext& p, SolidSettings& s) {
    const auto sidesInRange = [](float v) { return Cint(v) <= kMostRevolveSides ? nullptr : kInvalidValue; };
    for (;;) {
        if (s.RevolveSides < 1) s.RevolveSides = 16;
        if (s.RevolveAngle == 0) s.RevolveAngle = 360;
        const std::string a = AskChoice(p, " < Continue > < Sides > =" + StrInt(s.RevolveSides) +
                                               " < End Angle > =" + StrNum(s.RevolveAngle));
        if (a == "Continue") return true;
        bool entered = false;
        if (a == "Sides") {
            std::string text = Trim(StrInt(s.RevolveSides));
            float v = 0;
            entered = AskNumber(p, "Sides (1-256) =", 5, text, v, sidesInRange);
            if (entered) s.RevolveSides = Cint(v);
        } else if (a == "End Angle") {
            std::string text = Trim(StrNum(s.RevolveAngle));
            entered = AskNumber(p, "End angle =", 15, text, s.RevolveAngle);
        }
        if (!entered) {
            p.point.PointStatus = PointOutcome::Cancelled;
            return false;
        }
    }
}

void TurnSolid(EditContext& p, SolidSettings& s, bool revolve) {
    if (!AskRevolveSettings(p, s)) return;
    const int sides = s.RevolveSides;
    // Always a positive turn, whatever the sign of the end angle.
    const float step = std::fabs(s.RevolveAngle / static_cast<float>(sides));

    AppendMark at;
    Point3 saved = p.windows.CurrentPoint;
    int err = StartSolid(p, at);
    Profile pr;
    if (err || !PickProfile(p, pr, err)) return EndSolid(p, err ? &at : nullptr, p.windows.CurrentPoint, err);
    Point3 a, b;
    if (!AskAxis(p, "First rotation axis point @", "Second rotation axis point @", a, b))
        return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
    saved = p.windows.CurrentPoint;
    const AxisTurn turn = AxisRotation(step, a, b);
    const auto map = [&](const Point3& q) { return Turn(turn, q); };

    const bool closed = pr.code == reccode::HeaderClosed;
    Profile source = pr;
    for (int k = 1; k <= sides && err == 0; ++k) {
        Profile copy = Mapped(source, map);
        if (revolve) {
            for (size_t r = 0; r < source.bodies.size() && err == 0; ++r) {
                const std::vector<Point3>& from = source.bodies[r].points;
                err = WriteSideFaces(p, from, copy.bodies[r].points, static_cast<int>(from.size()) - 1);
            }
            if (err == 0) err = WriteCopy(p, copy);
        } else if (closed) {
            err = WriteCopy(p, copy);
        } else {
            // An open profile's copies go into one open object, closed
            // once after the last of them.
            if ((err = EnsureOpenObject(p)) == 0)
                for (const BodyRecord& body : copy.bodies)
                    if ((err = AppendBody(p, body)) != 0) break;
            p.windows.CurrentPoint = copy.ref;
        }
        source = std::move(copy);
    }
    if (err == 0 && !revolve && !closed && AnythingWritten(p.db)) {
        err = CloseObject(p.db, p.tables.DisplayList, false, p.windows.CurrentPoint, p.attrs);
        if (err == 0) err = OpenNextObject(p);
    }
    EndSolid(p, &at, saved, err);
}

}  // namespace

int WriteSideFaces(EditContext& p, std::span<const Point3> a, std::span<const Point3> b, int m) {
    if (int err = ClosePending(p)) return err;
    m = std::min<int>(m, static_cast<int>(std::min(a.size(), b.size())) - 1);
    for (int i = 0; i < m; ++i) {
        const Point3 face[5] = {a[i], a[i + 1], b[i + 1], b[i], a[i]};
        if (!CheckFontRoom(p, kPolylineFixedBytes + 5 * kPointBytes)) return kCommitStopped;
        if (int err = AppendPolyline(p.db, face)) return err;
        const Point3 ma = a[i] + 0.5f * (a[i + 1] - a[i]);
        const Point3 mb = b[i] + 0.5f * (b[i + 1] - b[i]);
        const Point3 centre = ma + 0.5f * (mb - ma);
        p.windows.CurrentPoint = centre;
        if (int err = CloseObject(p.db, p.tables.DisplayList, true, centre, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    return 0;
}

Point3 CutToPlane(const Point3& s, const Point3& c, const Point3& o, const Point3& n) {
    const Point3 q = o + n;
    const float nn = Dot(n, n);
    const float nl = std::sqrt(nn);
    // The foot of x on the normal line through o, by the law of cosines in
    // the triangle o, q, x.
    const auto foot = [&](const Point3& x) {
        const Point3 qx = q - x, xo = x - o;
        const float along = (Dot(qx, qx) + nn - Dot(xo, xo)) / (2 * nl);
        return q - (along / nl) * n;
    };
    const Point3 f0 = foot(s), f1 = foot(c);
    const Point3 d01 = f1 - f0, d0 = o - f0, d1 = f1 - o;
    const float k = Dot(d01, d01), m = Dot(d0, d0), l = Dot(d1, d1);
    if (m < k && l < k) return s + (std::sqrt(m) / std::sqrt(k)) * (c - s);
    return c;
}

void ThicknessCommand(EditContext& p) { OffsetSolid(p, OffsetKind::Thickness); }
void ExtrudeCommand(EditContext& p) { OffsetSolid(p, OffsetKind::Extrude); }
void CutatPlaneCommand(EditContext& p) { OffsetSolid(p, OffsetKind::Cut); }

void JoinCommand(EditContext& p) {
    AppendMark at;
    int err = StartSolid(p, at);
    Profile first, second;
    if (err || !PickProfile(p, first, err) || !PickProfile(p, second, err))
        return EndSolid(p, err ? &at : nullptr, p.windows.CurrentPoint, err);
    const std::vector<Point3> b = AllPoints(first), a = AllPoints(second);
    if (a.size() > kJoinPointLimit || b.size() > kJoinPointLimit) {
        ShowMessage(p, " Too many extrusion points !");
        return EndSolid(p, nullptr, p.windows.CurrentPoint, 0);
    }
    // Points pair by their order; the longer object's surplus is ignored.
    const Point3 saved = p.windows.CurrentPoint;
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    err = WriteSideFaces(p, a, b, n - 1);
    EndSolid(p, &at, saved, err);
}

void RevolveCommand(EditContext& p, SolidSettings& s) { TurnSolid(p, s, true); }
void RadArrayCommand(EditContext& p, SolidSettings& s) { TurnSolid(p, s, false); }

}  // namespace tess
