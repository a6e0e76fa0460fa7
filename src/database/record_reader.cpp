#include "database/record_reader.h"

namespace tess {

namespace {

bool Stop(RecordReader& r, int err, int64_t at) {
    r.error = err;
    r.errorPos = at;
    return false;
}

// A link may be followed when it leads past the record it stands in and
// leaves room for at least a code word.
bool LinkUsable(const BinFile& f, int64_t recordPos, int32_t link) {
    return link >= recordPos + kElementHeaderBytes && int64_t{link} + 1 <= f.Length();
}

Point3 PointAt(const uint8_t* p) {
    return {lebytes::GetF32(p), lebytes::GetF32(p + 4), lebytes::GetF32(p + 8)};
}

// Body records: code, n, fixed fields, n points, n, code.
bool ReadBody(RecordReader& r, DbRecord& rec) {
    BinFile& f = *r.file;
    const int64_t at = rec.pos;
    if (!f.Fits(2)) return Stop(r, dberr::Truncated, at);
    const int n = f.ReadI16();
    if (n < 0) return Stop(r, dberr::Damaged, at);
    const int extra = rec.code == reccode::Curve ? 2 : rec.code == reccode::Arc ? 16 : 0;
    const int64_t pointBytes = int64_t{kPointBytes} * n;
    if (!f.Fits(extra + pointBytes + 4)) return Stop(r, dberr::Truncated, at);

    rec.kind = RecordKind::Body;
    rec.n = n;
    if (rec.code == reccode::Curve) {
        rec.curveParam = f.ReadI16();
    } else if (rec.code == reccode::Arc) {
        uint8_t fixed[16];
        f.ReadInto(fixed, sizeof fixed);
        rec.centre = PointAt(fixed);
    }
    rec.points.clear();
    if (r.readPoints) {
        r.buf.resize(static_cast<size_t>(pointBytes));
        if (n > 0) f.ReadInto(r.buf.data(), r.buf.size());
        rec.points.resize(n);
        for (int i = 0; i < n; ++i) rec.points[i] = PointAt(r.buf.data() + int64_t{kPointBytes} * i);
    } else {
        f.Seek(f.Pos() + pointBytes);
    }
    const int16_t tailN = f.ReadI16();
    const int16_t tailCode = f.ReadI16();
    if (f.error) return Stop(r, f.error, at);
    if (tailN != n || tailCode != rec.code) return Stop(r, dberr::Damaged, at);
    return true;
}

}  // namespace

RecordReader StartReading(BinFile& file, int64_t from) {
    RecordReader r;
    r.file = &file;
    r.pos = from;
    return r;
}

bool NextRecord(RecordReader& r, DbRecord& rec) {
    if (r.error || !r.file) return false;
    BinFile& f = *r.file;
    f.ClearError();
    for (;;) {
        const int64_t at = r.pos;
        f.Seek(at);
        if (!f.Fits(2)) return Stop(r, dberr::Truncated, at);
        rec.code = f.ReadI16();
        rec.pos = at;
        switch (rec.code) {
        case reccode::EndOfData:
            f.Seek(at);
            return false;

        case reccode::Polyline:
        case reccode::Curve:
        case reccode::Arc:
            if (!ReadBody(r, rec)) return false;
            break;

        case reccode::HeaderClosed:
        case reccode::HeaderOpen:
        case reccode::HeaderBuilding: {
            uint8_t h[kElementHeaderBytes - 2];
            if (!f.Fits(sizeof h)) return Stop(r, dberr::Truncated, at);
            f.ReadInto(h, sizeof h);
            rec.kind = RecordKind::Header;
            rec.link = lebytes::GetI32(h);
            rec.layer = lebytes::GetI16(h + 4);
            if (r.hideLayers && rec.code != reccode::HeaderBuilding &&
                LayerHidden(*r.hideLayers, rec.layer)) {
                if (!LinkUsable(f, at, rec.link)) return Stop(r, dberr::Damaged, at);
                r.pos = rec.link;
                continue;
            }
            rec.ref = PointAt(h + 6);
            rec.LineColor = lebytes::GetI16(h + 18);
            rec.LineStyle = lebytes::GetI16(h + 20);
            rec.FillColor = lebytes::GetI16(h + 22);
            rec.FillColor2 = lebytes::GetI16(h + 24);
            rec.FillPattern = lebytes::GetI16(h + 26);
            break;
        }

        case reccode::EndClosed:
        case reccode::EndOpen: {
            uint8_t e[kElementEndBytes - 2];
            if (!f.Fits(sizeof e)) return Stop(r, dberr::Truncated, at);
            f.ReadInto(e, sizeof e);
            rec.kind = RecordKind::ElementEnd;
            rec.headerPos = lebytes::GetI32(e);
            if (lebytes::GetI16(e + 4) != rec.code) return Stop(r, dberr::Damaged, at);
            break;
        }

        case reccode::SkipClosed:
        case reccode::SkipOpen:
            if (!f.Fits(4)) return Stop(r, dberr::Truncated, at);
            rec.kind = RecordKind::Skip;
            rec.link = f.ReadI32();
            if (!LinkUsable(f, at, rec.link)) return Stop(r, dberr::Damaged, at);
            f.Seek(rec.link);
            break;

        default:
            return Stop(r, dberr::Damaged, at);
        }
        if (f.error) return Stop(r, f.error, at);
        r.pos = f.Pos();
        rec.next = r.pos;
        return true;
    }
}

}  // namespace tess
