#include "construction/stretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "input/ucs.h"
#include "input/zoom_menu.h"
#include "ui/prompt.h"

namespace tess {

namespace {

bool StrictlyInside(const PlaneRect& box, float a, float b) {
    return box.PlaneX1 < a && a < box.PlaneX2 && box.PlaneY1 < b && b < box.PlaneY2;
}

// Bytes from a body record's code to its first point.
int64_t FirstPointOffset(int16_t code) {
    if (code == reccode::Curve) return 6;
    if (code == reccode::Arc) return 20;
    return 4;
}

// True when the header at `pos` is one of a live object.
bool LiveHeader(BinFile& f, int64_t pos) {
    f.Seek(pos);
    const int16_t code = f.ReadI16();
    return f.error == 0 && code >= reccode::HeaderClosed && code <= reccode::HeaderBuilding;
}

// The closed object's centre moves; the entry shows it where it went.
int MoveCentre(EditContext& p, const ViewTransform& t, int64_t header, DisplayEntry& e,
               const Point3& offset) {
    BinFile& f = p.db.file;
    f.ClearError();
    if (!LiveHeader(f, header)) return f.error == fileerr::InputPastEnd ? 0 : f.error;
    f.Seek(header + 8);
    Point3 c;
    c.x = f.ReadF32();
    c.y = f.ReadF32();
    c.z = f.ReadF32();
    if (f.error) return f.error;
    c = c + offset;
    if (int err = RewritePoint(f, header + 8, c)) return err;
    const ProjectedPoint q = ProjectPoint(t, c);
    e.A = q.x;
    e.B = q.y;
    return 0;
}

// A stored point of an object and where it lies in the file.
struct StoredPoint {
    int64_t pos;
    Point3 q;
};

// Where a moved vertex was shown and where it is shown now.
struct ShownMove {
    float fromA, fromB, toA, toB;
};

// The stored point behind the object's vertex number `vertex` moves. The
// points from that number on are searched first, as the list of a
// regeneration shows each stored point once and in order; the points
// before it next, since a list built as the drawing went may show a point
// twice (a series lists each segment as a move and a draw). An entry that
// shows a point already moved by this stretch takes its new place.
int MoveVertex(EditContext& p, const ViewTransform& t, int64_t header, int vertex, DisplayEntry& e,
               const Point3& offset, std::vector<ShownMove>& moves) {
    BinFile& f = p.db.file;
    f.ClearError();
    if (!LiveHeader(f, header)) return f.error == fileerr::InputPastEnd ? 0 : f.error;
    RecordReader r = StartReading(f, header + kElementHeaderBytes);
    DbRecord rec;
    std::vector<StoredPoint> points;
    // The object's body records, up to its end (or the end of the data):
    // damage behind the object only ends the search.
    while (NextRecord(r, rec) && rec.kind == RecordKind::Body) {
        for (size_t k = 0; k < rec.points.size(); ++k)
            points.push_back({rec.pos + FirstPointOffset(rec.code) + int64_t{kPointBytes} * int64_t(k), rec.points[k]});
    }
    const size_t from = std::min(points.size(), static_cast<size_t>(std::max(vertex - 1, 0)));
    for (size_t n = 0; n < points.size(); ++n) {
        const StoredPoint& s = points[(from + n) % points.size()];
        const ProjectedPoint q = ProjectPoint(t, s.q);
        if (q.x != e.A || q.y != e.B) continue;
        const Point3 moved = s.q + offset;
        f.ClearError();
        if (int err = RewritePoint(f, s.pos, moved)) return err;
        const ProjectedPoint m = ProjectPoint(t, moved);
        moves.push_back({e.A, e.B, m.x, m.y});
        e.A = m.x;
        e.B = m.y;
        return 0;
    }
    for (const ShownMove& m : moves) {
        if (m.fromA == e.A && m.fromB == e.B) {
            e.A = m.toA;
            e.B = m.toB;
            return 0;
        }
    }
    return 0;
}

// Makes `page` the display-list page in memory.
int LoadPage(EditContext& p, int page) {
    DisplayList& list = p.tables.DisplayList;
    if (list.LoadedPage == page) return 0;
    if (!p.db.SwitchPage) return dberr::DisplayListFull;
    return p.db.SwitchPage(list, page);
}

}  // namespace

int StretchPoints(EditContext& p, const PlaneRect& box, const Point3& offset) {
    BinFile& f = p.db.file;
    const int64_t kept = f.Pos();
    const ViewTransform t = MakeViewTransform(ViewParamsOf(CurrentWindowRecord(p)));
    DisplayList& list = p.tables.DisplayList;
    int64_t header = 0;
    bool closed = false;
    int vertex = 0;
    std::vector<ShownMove> moves;
    int err = LoadPage(p, 0);
    for (int index = 0, page = 0; err == 0; ++index) {
        if (index > kDisplayPageLast) {
            index = 0;
            if ((err = LoadPage(p, ++page)) != 0) break;
        }
        DisplayEntry& e = list.Entries[static_cast<size_t>(index)];
        if (e.Code == dispcode::EndOfList || e.Code == 0) break;
        switch (e.Code) {
        case dispcode::Start:
            header = static_cast<int64_t>(e.B);
            // Only a closed object shows its centre; the others list (0, 0).
            closed = e.A == 33 - reccode::HeaderClosed;
            vertex = 0;
            moves.clear();
            break;
        case dispcode::MoveTo:
        case dispcode::DrawTo:
            ++vertex;
            if (header > 0 && StrictlyInside(box, e.A, e.B))
                err = MoveVertex(p, t, header, vertex, e, offset, moves);
            break;
        case dispcode::RefPoint:
            if (header > 0 && closed && StrictlyInside(box, e.A, e.B))
                err = MoveCentre(p, t, header, e, offset);
            break;
        default:
            break;
        }
    }
    f.Seek(kept);
    const int synced = f.Sync();
    return err != 0 ? err : synced;
}

void StretchCommand(EditContext& p) {
    const int cur = p.windows.CurrentWindow;
    Point3 a, b;
    const bool boxGiven = PickViewBox(p, "Corner @", "Opposite corner @", a, b);
    p.point.ConstructionState = cstate::None;
    if (!boxGiven) return;
    const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, cur)));
    const ProjectedPoint c1 = ProjectPoint(t, a), c2 = ProjectPoint(t, b);
    const PlaneRect box{std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x),
                        std::max(c1.y, c2.y)};

    if (!AskPoint(p, "Stretch origin @", cstate::None)) return;
    const Point3 origin = p.windows.CurrentPoint;
    if (!AskPoint(p, "Stretch offset @", cstate::None)) return;
    const Point3 offset = p.windows.CurrentPoint - origin;

    if (int err = StretchPoints(p, box, offset)) ShowFileError(p, err);
    p.point.ConstructionState = cstate::None;
    if (AskChoice(p, " < Redraw > < RegenAll >") == "RegenAll") {
        AskRegenCenter(p);
        RegenerateAllWindows(p);
    } else {
        Redraw(p, cur);
    }
}

}  // namespace tess
