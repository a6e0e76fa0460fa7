/*
 * Reads drawing records one at a time, checking each against the file's length and its own
 * trailing fields. NextRecordLongWay first tries the in-place take from the read cache. When that
 * declines, it reads the code and dispatches on it: body records go through ReadBody, and headers,
 * ElementEnds and skip records through Fixed. The reader's pos, lastHeader, adoptable and
 * hidden-object pair carry state from one call to the next. Once Stop has set an error, every
 * later call answers false. OutcomeOf and FirstNonFiniteRecord are built on this loop.
 */
#include "database/record_reader.h"

namespace tess {

namespace {

// Records are read in place from the file's read cache when they lie in it
// whole (one view per record, no call per value); otherwise, or when the
// view cannot be had, value by value through the checked reads.

bool Stop(RecordReader& r, int err, int64_t at) {
    // Keeps the error and the record's position for OutcomeOf, and answers false so that callers
    // can return it directly.
    r.error = err;
    r.errorPos = at;
    return false;
}

// A link may be followed when it leads past the record it stands in and
// leaves room for at least a code word.
bool LinkUsable(const BinFile& f, int64_t recordPos, int32_t link) {
    // Requiring the link to lie at least a header's length past the record makes every jump move
    // strictly forward, which is what lets the loop end on any input; the second test keeps the
    // link inside the file.
    return link >= recordPos + kElementHeaderBytes && int64_t{link} + 1 <= f.Length();
}

// Body records: code, n, fixed fields, n points, n, code. The file is
// positioned after the code.
bool ReadBody(RecordReader& r, DbRecord& rec) {
    BinFile& f = *r.file;
    const int64_t at = rec.pos;
    if (!f.Fits(2)) return Stop(r, dberr::Truncated, at);
    const uint8_t* head = f.View(at, 4);
    const int n = head ? lebytes::GetI16(head + 2) : f.ReadI16();
    if (n < 0) return Stop(r, dberr::Damaged, at);
    // A curve's fixed field is its parameter word; an arc's 16 bytes hold the centre's 12 and a
    // fourth value that is not kept.
    const int extra = rec.code == reccode::Curve ? 2 : rec.code == reccode::Arc ? 16 : 0;
    const int64_t pointBytes = int64_t{kPointBytes} * n;
    // Code and count, fixed fields, 12 bytes per point, then the trailing count and code: an arc
    // with n = 3 takes 4 + 16 + 36 + 4 = 60 bytes.
    const int64_t total = 4 + extra + pointBytes + 4;
    f.Seek(at + 4);
    if (!f.Fits(extra + pointBytes + 4)) return Stop(r, dberr::Truncated, at);

    rec.kind = RecordKind::Body;
    rec.n = n;
    // The whole record lies in the cache, so the tail check and the points come from one view, and
    // the file is moved past the record by hand.
    if (const uint8_t* v = f.View(at, static_cast<size_t>(total))) {
        if (rec.code == reccode::Curve)
            rec.curveParam = lebytes::GetI16(v + 4);
        else if (rec.code == reccode::Arc)
            rec.centre = recordread::PointAt(v + 4);
        const uint8_t* tail = v + 4 + extra + pointBytes;
        if (lebytes::GetI16(tail) != n || lebytes::GetI16(tail + 2) != rec.code)
            return Stop(r, dberr::Damaged, at);
        recordread::TakePoints(r, rec, v + 4 + extra);
        f.Seek(at + total);
        return true;
    }

    if (rec.code == reccode::Curve) {
        rec.curveParam = f.ReadI16();
    } else if (rec.code == reccode::Arc) {
        uint8_t fixed[16];
        f.ReadInto(fixed, sizeof fixed);
        rec.centre = recordread::PointAt(fixed);
    }
    rec.points.clear();
    rec.pointBytes = nullptr;
    // The points go into the reader's reused buffer; with rawPoints, rec.pointBytes then points
    // into that buffer, which is why raw points last only until the next read. A count of 0 reads
    // nothing.
    if (r.readPoints) {
        r.buf.resize(static_cast<size_t>(pointBytes));
        if (n > 0) f.ReadInto(r.buf.data(), r.buf.size());
    } else {
        f.Seek(f.Pos() + pointBytes);
    }
    const int16_t tailN = f.ReadI16();
    const int16_t tailCode = f.ReadI16();
    // The file's error is tested before the tail comparison so that a short read is reported as
    // the file's error, not as damage.
    if (f.error) return Stop(r, f.error, at);
    if (tailN != n || tailCode != rec.code) return Stop(r, dberr::Damaged, at);
    recordread::TakePoints(r, rec, r.buf.data());
    return true;
}

// The fixed part of a record of `bytes` at `at`: seen in place, or read into
// `copy`. Null when it cannot be read (the file's error tells why).
const uint8_t* Fixed(BinFile& f, int64_t at, uint8_t* copy, size_t bytes) {
    if (const uint8_t* v = f.View(at, bytes)) {
        f.Seek(at + static_cast<int64_t>(bytes));
        return v;
    }
    f.Seek(at);
    return f.ReadInto(copy, bytes) ? copy : nullptr;
}

}  // namespace

RecordReader StartReading(BinFile& file, int64_t from) {
    RecordReader r;
    r.file = &file;
    r.pos = from;
    return r;
}

bool NextRecordLongWay(RecordReader& r, DbRecord& rec) {
    if (r.error || !r.file) return false;
    BinFile& f = *r.file;
    f.ClearError();
    for (;;) {
        const int64_t at = r.pos;
        // Inside a hidden object that is being read through, the in-place take is passed by,
        // because it does not keep hiddenHeader.
        if (r.hiddenHeader == 0) {
            size_t avail = 0;
            const uint8_t* v = f.ViewFrom(at, 2, avail);
            if (v && recordread::TakeInPlace(r, rec, v, avail, at)) return true;
        }
        f.Seek(at);
        if (!f.Fits(2)) return Stop(r, dberr::Truncated, at);
        const uint8_t* c = f.View(at, 2);
        rec.code = c ? lebytes::GetI16(c) : f.ReadI16();
        f.Seek(at + 2);
        rec.pos = at;
        switch (rec.code) {
        case reccode::EndOfData:
            // The data cannot end inside a hidden object its link passes over.
            if (r.hiddenHeader != 0 && !r.returnHidden) return Stop(r, dberr::Damaged, at);
            // The file and r.pos are left on the 0 word where the data end.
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
            uint8_t copy[kElementHeaderBytes];
            if (!f.Fits(kElementHeaderBytes - 2)) return Stop(r, dberr::Truncated, at);
            const uint8_t* v = Fixed(f, at, copy, sizeof copy);
            if (!v) return Stop(r, f.error, at);
            const uint8_t* h = v + 2;
            rec.kind = RecordKind::Header;
            rec.link = lebytes::GetI32(h);
            rec.layer = lebytes::GetI16(h + 4);
            // A header inside a hidden object being read through is damage; lastHeader and
            // adoptable change only after this check.
            if (r.hiddenHeader != 0) return Stop(r, dberr::Damaged, at);
            r.lastHeader = at;
            // Only a code-32 header followed by nothing but bodies stays adoptable; every
            // ElementEnd or skip record clears this.
            r.adoptable = rec.code == reccode::HeaderBuilding;
            if (r.hideLayers && rec.code != reccode::HeaderBuilding &&
                LayerHidden(*r.hideLayers, rec.layer)) {
                if (!LinkUsable(f, at, rec.link)) return Stop(r, dberr::Damaged, at);
                if (!r.readHidden) {
                    // Passed over whole: reading resumes at the checked link without seeing the
                    // object's records.
                    r.pos = rec.link;
                    continue;
                }
                // Read through: the header and its link are kept so that the object's ElementEnd
                // can be matched against them.
                r.hiddenHeader = at;
                r.hiddenLink = rec.link;
                if (!r.returnHidden) {
                    r.pos = f.Pos();
                    continue;
                }
            }
            recordread::TakeLook(rec, h);
            break;
        }

        case reccode::EndClosed:
        case reccode::EndOpen: {
            uint8_t copy[kElementEndBytes];
            if (!f.Fits(kElementEndBytes - 2)) return Stop(r, dberr::Truncated, at);
            const uint8_t* v = Fixed(f, at, copy, sizeof copy);
            if (!v) return Stop(r, f.error, at);
            rec.kind = RecordKind::ElementEnd;
            rec.headerPos = lebytes::GetI32(v + 2);
            if (lebytes::GetI16(v + 6) != rec.code) return Stop(r, dberr::Damaged, at);
            r.adoptable = false;
            if (r.hiddenHeader != 0) {
                // The end of a hidden object read through: it must be the
                // one its link passes over.
                if (rec.headerPos != r.hiddenHeader || f.Pos() != r.hiddenLink)
                    return Stop(r, dberr::Damaged, at);
                r.hiddenHeader = 0;
                if (!r.returnHidden) {
                    r.pos = f.Pos();
                    continue;
                }
            }
            break;
        }

        case reccode::SkipClosed:
        case reccode::SkipOpen: {
            uint8_t copy[6];
            if (!f.Fits(4)) return Stop(r, dberr::Truncated, at);
            const uint8_t* v = Fixed(f, at, copy, sizeof copy);
            if (!v) return Stop(r, f.error, at);
            rec.kind = RecordKind::Skip;
            rec.link = lebytes::GetI32(v + 2);
            // A deleted object inside a hidden one is damage; otherwise reading jumps to the link,
            // past the deleted object's records.
            if (r.hiddenHeader != 0 || !LinkUsable(f, at, rec.link)) return Stop(r, dberr::Damaged, at);
            r.adoptable = false;
            f.Seek(rec.link);
            break;
        }

        default:
            return Stop(r, dberr::Damaged, at);
        }
        if (f.error) return Stop(r, f.error, at);
        r.pos = f.Pos();
        rec.next = r.pos;
        if (r.hiddenHeader != 0 && !r.returnHidden) continue;  // a body of a hidden object
        return true;
    }
}

DataOutcome OutcomeOf(const RecordReader& r) {
    DataOutcome o;
    o.done = true;
    o.error = r.error;
    // On a clean stop r.pos stands on the 0 word; done is set unconditionally because this follows
    // NextRecord's false answer.
    o.stop = r.error ? r.errorPos : r.pos;
    o.lastHeader = r.lastHeader;
    o.adoptable = r.adoptable;
    return o;
}

int64_t FirstNonFiniteRecord(BinFile& f, int64_t from) {
    RecordReader r = StartReading(f, from);
    DbRecord rec;
    int64_t found = 0;
    // Found is tested before each read, so the first offending record is kept.
    while (found == 0 && NextRecord(r, rec)) {
        // No layers are hidden here, so every header yields its reference point; deleted objects
        // are passed over through their links and never examined.
        if (rec.kind == RecordKind::Header && !IsFinite(rec.ref)) found = rec.pos;
        if (rec.kind != RecordKind::Body) continue;
        if (rec.code == reccode::Arc && !IsFinite(rec.centre)) found = rec.pos;
        for (const Point3& q : rec.points)
            if (!IsFinite(q)) found = rec.pos;
    }
    // A stop on damage may leave the file's error set; it is cleared for the caller.
    f.ClearError();
    return found;
}

}  // namespace tess
