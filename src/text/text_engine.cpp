#include "text/text_engine.h"

#include <cmath>
#include <functional>
#include <vector>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/object_writer.h"
#include "display/regen.h"

namespace tess {
namespace {

float Length(const Point3& a) { return std::sqrt(Dot(a, a)); }

// Copies the glyph that starts at `pos` into the drawing: every stroke
// becomes a polyline of the same points, transformed into the cell centred
// at `c`.
int CopyGlyph(EditContext& p, BinFile& f, int64_t pos, const Point3& c, const Point3& u,
              const Point3& v, float sx, float sy) {
    return ReadGlyph(f, pos, [&](std::vector<Point3>& pts) {
        for (Point3& q : pts) q = c + (q.x * sx) * u + (q.y * sy) * v;
        if (!CheckFontRoom(p, kPolylineFixedBytes + int64_t{kPointBytes} * int64_t(pts.size())))
            return kCommitStopped;
        return AppendPolyline(p.db, pts);
    });
}

}  // namespace

// Every body record of the glyph is a stroke. Headers, ends and bare codes
// are passed over, a deleted object is skipped through its link. The glyph
// ends at a code 0 or -1; a record that cannot be read (past the end of the
// file, a negative count, a link that does not lead forward, an unknown
// code) ends it too, so a damaged font never makes the reading loop.
int ReadGlyph(BinFile& f, int64_t pos, const std::function<int(std::vector<Point3>&)>& stroke) {
    std::vector<Point3> pts;
    for (;;) {
        f.ClearError();
        f.Seek(pos);
        const int16_t code = f.ReadI16();
        if (f.error) return 0;
        int64_t skip = 0;  // bytes between the count and the points
        int64_t tail = 0;  // fixed bytes of the record besides its points
        switch (code) {
        case 0:
        case -1: return 0;
        case reccode::Polyline: tail = 8; break;
        case reccode::Curve: skip = 2; tail = 10; break;
        case reccode::Arc: skip = 16; tail = 24; break;
        case 7: pos += 2; continue;
        case reccode::HeaderClosed:
        case reccode::HeaderOpen:
        case reccode::HeaderBuilding: pos += kElementHeaderBytes; continue;
        case reccode::EndClosed:
        case reccode::EndOpen: pos += kElementEndBytes; continue;
        case reccode::SkipClosed:
        case reccode::SkipOpen: {
            const int32_t link = f.ReadI32();
            if (f.error || link <= pos) return 0;
            pos = link;
            continue;
        }
        default: return 0;
        }
        const int16_t n = f.ReadI16();
        if (f.error || n < 1) return 0;
        f.Seek(f.Pos() + skip);
        if (!f.Fits(int64_t{kPointBytes} * n)) return 0;
        pts.resize(static_cast<size_t>(n));
        for (Point3& q : pts) {
            q.x = f.ReadF32();
            q.y = f.ReadF32();
            q.z = 0;
            f.ReadF32();  // a glyph's z is not used
        }
        if (f.error) return 0;
        pos += tail + int64_t{kPointBytes} * n;
        if (int err = stroke(pts)) return err;
    }
}

float CharCell::Width() const { return std::fabs(x3 - x1); }
float CharCell::Height() const { return std::fabs(y3 - y1); }

std::optional<CharCell> ReadCharCell(BinFile& f, int64_t dataStart) {
    CharCell c;
    f.ClearError();
    f.Seek(dataStart);
    c.storage = f.ReadI16();
    c.count = f.ReadI16();
    // Slot 0: the cell's object header, the polyline's code and count, then
    // its three points.
    f.Seek(dataStart + 4 + kElementHeaderBytes + 4);
    c.x1 = f.ReadF32();
    c.y1 = f.ReadF32();
    f.ReadF32();
    f.Seek(f.Pos() + 12);
    c.x3 = f.ReadF32();
    c.y3 = f.ReadF32();
    const bool usable = f.error == 0 && c.storage > 0 && c.count > 0 && std::isfinite(c.Width()) &&
                        std::isfinite(c.Height()) && c.Width() > 0 && c.Height() > 0;
    f.ClearError();
    if (!usable) return std::nullopt;
    return c;
}

std::optional<CharCell> ReadFont(BinFile& f, int64_t dataStart) {
    std::optional<CharCell> cell = ReadCharCell(f, dataStart);
    if (!cell) return cell;
    const int64_t slotBytes = 2 * int64_t{cell->storage};
    const auto finite = [](std::vector<Point3>& pts) {
        for (const Point3& q : pts)
            if (!IsFinite(q)) return dberr::NotFinite;
        return 0;
    };
    // Slots 1 .. N - 1 hold the glyphs of the codes that can be drawn.
    for (int k = 1; k < cell->count; ++k)
        if (ReadGlyph(f, dataStart + 4 + k * slotBytes, finite) != 0) return std::nullopt;
    f.ClearError();
    return cell;
}

int PlaceText(EditContext& p, const GlyphSource& src, std::string_view text, int kind) {
    if (text.empty() || src.file == nullptr) return 0;
    BinFile& f = *src.file;
    const std::optional<CharCell> cell = ReadCharCell(f, src.dataStart);
    if (!cell) return dberr::Damaged;

    const PointBuffer& sp = p.tables.SeriesPoints;
    const Point3 p1 = BufferPoint(sp, 1), p2 = BufferPoint(sp, 2), p3 = BufferPoint(sp, 3);
    const Point3 a = p2 - p1, b = p3 - p2;
    const float la = Length(a), lb = Length(b);
    // A box without length or height has no directions to draw in.
    if (!(la > 0) || !(lb > 0) || !std::isfinite(la) || !std::isfinite(lb)) return 0;
    const float count = static_cast<float>(text.size());
    Point3 u, v;
    float sx, sy;
    if (kind == textkind::Stacked) {
        u = (1 / lb) * b;
        v = (-1 / la) * a;
        sx = lb / cell->Width();
        sy = (la / count) / cell->Height();
    } else {
        u = (1 / la) * a;
        v = (1 / lb) * b;
        sx = (la / count) / cell->Width();
        sy = lb / cell->Height();
    }

    // The text becomes an object of its own: lines drawn before it are
    // closed first.
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    if (int err = EnsureOpenObject(p)) return err;
    if (AnythingWritten(db)) {
        if (int err = CloseObject(db, list, false, p.windows.CurrentPoint, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    const int64_t header = db.Open.HeaderPos;
    const bool listed = db.Open.StartIndex >= 0;
    const int index = listed ? db.Open.StartIndex : list.ElemCount;
    const int page = listed ? db.Open.StartPage : list.ElemPages;

    const int64_t slotBase = src.dataStart + 4;
    const int64_t slotBytes = 2 * int64_t{cell->storage};
    const Point3 d = (1 / count) * a;
    Point3 c = p1 + 0.5f * d + 0.5f * b;
    int err = 0;
    for (char ch : text) {
        const int k = static_cast<unsigned char>(ch);
        if (k > 32 && k <= cell->count + 31)
            err = CopyGlyph(p, f, slotBase + (k - 32) * slotBytes, c, u, v, sx, sy);
        if (err) break;
        c = c + d;
    }
    if (err != 0 && err != kCommitStopped) {
        // A text is written whole or not at all: the strokes written before
        // a write failed are taken back, leaving the object empty.
        EndDataAt(db, header + kElementHeaderBytes);
    }

    // Closed as an open object centred on the last cell; CurrentPoint is
    // the centre only while the object is closed and the next one opened.
    Point3& current = p.windows.CurrentPoint;
    const Point3 saved = current;
    current = c - d;
    if (err == 0 && AnythingWritten(db)) {
        err = CloseObject(db, list, false, current, p.attrs);
        if (err == 0) err = OpenNextObject(p);
    }
    current = saved;
    UpdateWindows(p, header, index, page);
    return err;
}

}  // namespace tess
