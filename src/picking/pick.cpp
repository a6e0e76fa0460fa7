#include "picking/pick.h"

#include <string>
#include <vector>

#include "database/record_reader.h"
#include "display/cursor.h"
#include "display/projection.h"
#include "display/regen.h"
#include "picking/highlight.h"
#include "picking/pick_context.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr int kCandidateCursorSize = 4;  // candidates are marked with a cursor 4 times the aperture
constexpr int kDefaultAperture = 8;

constexpr const char* kSurfaceQuestion = "This Surface ? < Snap > < MoveTo > < Next > < Exit >";
constexpr const char* kCentreQuestion =
    "Center of This Surface ? < Snap > < MoveTo > < Next > < Exit >";
constexpr const char* kPointQuestion = "This Point ? < Snap > < MoveTo > < Next > < Exit >";
constexpr const char* kLineBackQuestion = "This Line ? < Snap > < MoveTo > < Next > < Exit >";
constexpr const char* kLineOnQuestion = "This Line ? < Snap > < MoveTo > < Next > < Exit>";

enum class Answer { Snap, MoveTo, Next, Exit };

// The object a touched segment belongs to.
struct Candidate {
    int startIndex = 0;
    int startPage = 0;
    int64_t headerPos = 0;
    int segment = 0;          // number of the touched segment within the object, from 1
    float endX = 0, endY = 0; // end point of the touched segment on the view plane
};

// What a candidate dialogue decided.
struct Outcome {
    Answer answer = Answer::Next;
    Point3 result;
    Point3 otherEnd;
};

// Shows a question about a candidate while the object is highlighted in every
// open window, with a large cursor at `mark` when one is given; both are
// removed after the answer. An empty answer counts as "Next".
Answer Offer(PickContext& p, int64_t headerPos, const Point3* mark, const char* question) {
    if (mark) DrawCursorMark(p, *mark, kCandidateCursorSize);
    ToggleHighlight(p, headerPos);
    const std::string a = AskChoice(p, question);
    ToggleHighlight(p, headerPos);
    if (mark) DrawCursorMark(p, *mark, kCandidateCursorSize);
    if (a == "Snap") return Answer::Snap;
    if (a == "MoveTo") return Answer::MoveTo;
    if (a == "Exit") return Answer::Exit;
    return Answer::Next;
}

// The vertices of an object, numbered from 1 across all its body records,
// with the record each belongs to.
struct ObjectVertices {
    std::vector<Point3> points;
    std::vector<int> record;
    bool SameRecord(size_t a, size_t b) const { return record[a] == record[b]; }
};

ObjectVertices ReadVertices(BinFile& f, int64_t headerPos) {
    ObjectVertices v;
    RecordReader r = StartReading(f, headerPos);
    DbRecord rec;
    bool started = false;
    int body = 0;
    while (NextRecord(r, rec)) {
        if (rec.kind == RecordKind::Header) {
            if (started) break;
            started = true;
            continue;
        }
        if (!started || rec.kind == RecordKind::ElementEnd) break;
        if (rec.kind != RecordKind::Body) continue;
        ++body;
        for (const Point3& q : rec.points) {
            v.points.push_back(q);
            v.record.push_back(body);
        }
    }
    return v;
}

// Index (0-based) of the vertex at the end of the touched segment: from the
// vertex numbered like the segment on, the first whose projection is that
// end point exactly. -1 when none is (the end was moved by clipping).
int FindSegmentEnd(const ObjectVertices& v, const ViewTransform& t, const Candidate& c) {
    for (size_t i = static_cast<size_t>(c.segment - 1); i < v.points.size(); ++i) {
        const ProjectedPoint q = ProjectPoint(t, v.points[i]);
        if (q.x == c.endX && q.y == c.endY) return static_cast<int>(i);
    }
    return -1;
}

Outcome OfferObject(PickContext& p, const Candidate& c, const Point3& given) {
    Outcome o;
    o.answer = Offer(p, c.headerPos, nullptr, kSurfaceQuestion);
    o.result = given;
    return o;
}

Outcome OfferCentre(PickContext& p, const Candidate& c) {
    Outcome o;
    RecordReader r = StartReading(p.db.file, c.headerPos);
    DbRecord rec;
    if (!NextRecord(r, rec) || rec.kind != RecordKind::Header) return o;
    p.db.file.Seek(c.headerPos);
    p.windows.CurrentPoint = rec.ref;
    if (!PointOnScreen(p, rec.ref)) return o;
    o.answer = Offer(p, c.headerPos, &rec.ref, kCentreQuestion);
    o.result = rec.ref;
    return o;
}

Outcome OfferVertex(PickContext& p, const Candidate& c, const ViewTransform& t) {
    Outcome o;
    const ObjectVertices v = ReadVertices(p.db.file, c.headerPos);
    const int e = FindSegmentEnd(v, t, c);
    if (e < 0) return o;
    const Point3 vertex = v.points[e];
    if (!PointOnScreen(p, vertex)) return o;
    o.answer = Offer(p, c.headerPos, &vertex, kPointQuestion);
    o.result = vertex;
    return o;
}

// The edge back to the vertex before E in its record, then the edge on to
// the vertex after it.
Outcome OfferEdge(PickContext& p, const Candidate& c, const ViewTransform& t) {
    Outcome o;
    const ObjectVertices v = ReadVertices(p.db.file, c.headerPos);
    const int e = FindSegmentEnd(v, t, c);
    if (e < 0) return o;
    o.result = v.points[e];
    if (e > 0 && v.SameRecord(e - 1, e)) {
        const Point3 s = v.points[e - 1];
        if (PointOnScreen(p, s)) {
            o.answer = Offer(p, c.headerPos, &s, kLineBackQuestion);
            o.otherEnd = s;
            if (o.answer != Answer::Next) return o;
        }
    }
    const size_t n = static_cast<size_t>(e) + 1;
    if (n < v.points.size() && v.SameRecord(e, n)) {
        const Point3 next = v.points[n];
        if (PointOnScreen(p, next)) {
            o.answer = Offer(p, c.headerPos, &next, kLineOnQuestion);
            o.otherEnd = next;
            return o;
        }
    }
    o.answer = Answer::Next;
    return o;
}

// Makes `page` the display-list page in memory; false when it cannot be had.
bool LoadPage(PickContext& p, int page) {
    DisplayList& list = p.tables.DisplayList;
    if (list.LoadedPage == page) return true;
    if (!p.db.SwitchPage) return false;
    const int err = p.db.SwitchPage(list, page);
    if (err != 0) {
        ShowFileError(p, err);
        return false;
    }
    return true;
}

int ApertureOf(const PickContext& p) {
    const int a = p.cfg.Aperture;
    return a >= 1 && a <= 25 ? a : kDefaultAperture;
}

}  // namespace

const char* PickPrompt(PickKind kind) {
    if (kind == PickKind::ObjectNoZoom) return "Select surface -  Do not zoom or pan !@";
    if (kind == PickKind::Vertex) return " Select point @";
    if (kind == PickKind::Edge) return " Select line @";
    return " Select surface @";
}

int PickAt(PickContext& p, PickKind kind) {
    PickState& ps = p.pick;
    WindowSet& ws = p.windows;
    auto finish = [&](int st) {
        ps.Status = st;
        return st;
    };
    if (kind == PickKind::ObjectNoZoom) kind = PickKind::Object;
    // A point tool may have run a pick of its own during the request.
    ps.MoveOnly = 0;

    const Point3 given = ws.CurrentPoint;
    if (ws.CurrentWindow < 1 || ws.CurrentWindow > kWindowCount) return finish(kPickNone);
    const WindowRecord& win = CurrentWindowRecord(p);
    const ViewTransform t = MakeViewTransform(ViewParamsOf(win));
    const ProjectedPoint c = ProjectPoint(t, given);
    const float a = ComputeWindowScale(PlaneOf(win), PortOf(win), ApertureOf(p)).ApertureWorld;
    const PlaneRect box{c.x - a, c.y - a, c.x + a, c.y + a};

    DisplayList& list = p.tables.DisplayList;
    int index = 0, page = 0;
    bool inObject = false, skipping = false;
    Candidate obj;
    float prevX = 0, prevY = 0;
    if (!LoadPage(p, 0)) return finish(kPickNone);
    for (;; ++index) {
        if (index > kDisplayPageLast) {
            index = 0;
            ++page;
            if (!LoadPage(p, page)) break;
        }
        const DisplayEntry& e = list.Entries[index];
        if (e.Code == dispcode::EndOfList || e.Code == 0) break;
        if (e.Code == dispcode::Start) {
            inObject = true;
            skipping = false;
            obj = Candidate{index, page, static_cast<int64_t>(e.B), 0, 0, 0};
            continue;
        }
        if (skipping) continue;
        if (e.Code == dispcode::SkipObject) {
            skipping = true;
            continue;
        }
        if (e.Code == dispcode::MoveTo) {
            prevX = e.A;
            prevY = e.B;
            continue;
        }
        if (e.Code != dispcode::DrawTo) continue;
        float x1 = prevX, y1 = prevY, x2 = e.A, y2 = e.B;
        prevX = e.A;
        prevY = e.B;
        if (!inObject) continue;
        ++obj.segment;
        if (ClipSegment(box, x1, y1, x2, y2) == kClipRejected) continue;

        // A candidate: the dialogue may move the file and the cursor.
        obj.endX = e.A;
        obj.endY = e.B;
        const int64_t filePos = p.db.file.Pos();
        Outcome o;
        if (kind == PickKind::Centre)
            o = OfferCentre(p, obj);
        else if (kind == PickKind::Vertex)
            o = OfferVertex(p, obj, t);
        else if (kind == PickKind::Edge)
            o = OfferEdge(p, obj, t);
        else
            o = OfferObject(p, obj, given);
        ws.CurrentPoint = given;
        p.db.file.ClearError();
        p.db.file.Seek(filePos);

        if (o.answer == Answer::Exit) return finish(kPickNone);
        if (o.answer == Answer::Next) {
            if (!LoadPage(p, page)) break;
            continue;
        }
        ps.Result = o.result;
        if (kind == PickKind::Edge) ps.OtherEnd = o.otherEnd;
        ps.StartIndex = obj.startIndex;
        ps.StartPage = obj.startPage;
        ps.HeaderPos = obj.headerPos;
        if (o.answer == Answer::MoveTo) ps.MoveOnly = 1;
        if (kind == PickKind::ObjectMarked) ToggleHighlight(p, obj.headerPos);
        // Callers draw or edit the picked object from here.
        p.regen.ReplayIndex = obj.startIndex;
        p.regen.ListPage = obj.startPage;
        p.db.file.Seek(obj.headerPos);
        return finish(kPickAccepted);
    }
    ws.CurrentPoint = given;
    return finish(kPickNone);
}

}  // namespace tess
