// The reading loop over the records of a drawing file, shared by
// regeneration, plot output, purge and the editing commands.
//
//   RecordReader r = StartReading(db.file);
//   r.hideLayers = &tables.LayerStates;   // regeneration: skip hidden objects
//   DbRecord rec;
//   while (NextRecord(r, rec)) { ... }
//   if (r.error) show "File error ! #" r.error (damage at r.errorPos)
//   else r.pos is the position of the 0 word that ends the data
//
// The loop ends on any input: every record read moves strictly forward and
// nothing is read past the end of the file. Reading stops with
//   dberr::Truncated (62) when a record runs past the end of the file (a cut
//     file, a count too large for what is left, a missing 0 word), and
//   dberr::Damaged (63) for an unknown code, a negative count, trailing
//     fields that disagree with the leading ones, or a followed link that
//     does not lead forward past its record or leads out of the file.
// Links are checked where they are followed: skip records always, headers of
// hidden objects when hidden layers are skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "database/drawing_db.h"

namespace tess {

enum class RecordKind {
    Header,      // ElementHeader 30, 31, 32
    Body,        // polyline 4, curve 10, arc 11
    ElementEnd,  // 33, 34
    Skip,        // 60, 61: a deleted object; reading goes on at its link
};

struct DbRecord {
    RecordKind kind = RecordKind::Header;
    int16_t code = 0;
    int64_t pos = 0;   // position of the record's code
    int64_t next = 0;  // where reading goes on

    // Header and Skip.
    int32_t link = 0;
    // Header.
    int16_t layer = 0;
    Point3 ref;  // reference point; the centre once the object is closed
    int16_t LineColor = 0, LineStyle = 0, FillColor = 0, FillColor2 = 0, FillPattern = 0;

    // Body.
    int n = 0;
    int16_t curveParam = 0;   // code 10
    Point3 centre;            // code 11
    std::vector<Point3> points;  // filled when the reader wants points
    // The n points as they stand in the file (12 bytes each: x, y, z), when
    // the reader wants them raw; valid until the next read of the file.
    const uint8_t* pointBytes = nullptr;

    // ElementEnd.
    int32_t headerPos = 0;
};

struct RecordReader {
    BinFile* file = nullptr;
    int64_t pos = kFirstRecordPos;  // next record; at a clean end, the 0 word
    // When set, headers of objects on hidden layers (kLayerHidden) are passed
    // over through their link, except the object under construction.
    const LayerStates* hideLayers = nullptr;
    // False: body points are passed over unread (rec.points stays empty).
    bool readPoints = true;
    // With readPoints: the points are left as bytes in rec.pointBytes
    // instead of being copied into rec.points (which stays empty).
    bool rawPoints = false;
    // With hideLayers: hidden objects are read record by record instead of
    // being passed over through their link, so that every record of the
    // data is seen; they are still not returned. Their ElementEnd must end
    // just where their link leads, else reading stops as damaged.
    bool readHidden = false;
    // With readHidden: the records of hidden objects are returned as well,
    // checked as above, so that a reader that judges the data sees every
    // record just as a regeneration reads it. Data that end inside a hidden
    // object then end on their 0 word like any others (their last object has
    // no ElementEnd: it is not adoptable).
    bool returnHidden = false;
    int error = 0;          // 0, or why the reading stopped
    int64_t errorPos = 0;   // position of the damaged record
    // Kept over every record read, returned or not: the last header, and
    // whether only body records followed it (an object under construction
    // that a load can adopt).
    int64_t lastHeader = 0;
    bool adoptable = false;
    // readHidden: the header of the hidden object being read (0: none) and
    // where its link leads.
    int64_t hiddenHeader = 0;
    int64_t hiddenLink = 0;
    std::vector<uint8_t> buf;
};

// What a reading of the data up to their end found: where it stopped and
// whether the data end with an object under construction. A load takes a
// drawing whose data read so as they stand, without reading them again.
struct DataOutcome {
    bool done = false;       // the reading went on until NextRecord said false
    int error = 0;           // why it stopped; 0: on the 0 word
    int64_t stop = 0;        // the 0 word, or the damaged record
    int64_t lastHeader = 0;  // the header of the object under construction
    bool adoptable = false;
    // Read cleanly to the 0 word, the last object still under construction.
    bool Sound() const { return done && error == 0 && adoptable; }
};

// The outcome of a reading that NextRecord has ended.
DataOutcome OutcomeOf(const RecordReader& r);

RecordReader StartReading(BinFile& file, int64_t from = kFirstRecordPos);

// The k-th point of a raw point block.
inline Point3 RawPoint(const uint8_t* bytes, int k) {
    const uint8_t* p = bytes + int64_t{kPointBytes} * k;
    return {lebytes::GetF32(p), lebytes::GetF32(p + 4), lebytes::GetF32(p + 8)};
}

// The position of the first record from `from` on that holds a point that
// is not a finite number (a header's reference point, an arc's centre, a
// body point); 0 when every one is, or when reading stops on damage first.
// The program never writes such a point; a file made elsewhere may hold one.
int64_t FirstNonFiniteRecord(BinFile& f, int64_t from = kFirstRecordPos);

// The record reading's parts that a reading loop inlines.
namespace recordread {

inline Point3 PointAt(const uint8_t* p) {
    return {lebytes::GetF32(p), lebytes::GetF32(p + 4), lebytes::GetF32(p + 8)};
}

// A header's reference point and look, from its bytes after the code.
inline void TakeLook(DbRecord& rec, const uint8_t* h) {
    rec.ref = PointAt(h + 6);
    rec.LineColor = lebytes::GetI16(h + 18);
    rec.LineStyle = lebytes::GetI16(h + 20);
    rec.FillColor = lebytes::GetI16(h + 22);
    rec.FillColor2 = lebytes::GetI16(h + 24);
    rec.FillPattern = lebytes::GetI16(h + 26);
}

inline void TakePoints(RecordReader& r, DbRecord& rec, const uint8_t* bytes) {
    rec.points.clear();
    rec.pointBytes = nullptr;
    if (!r.readPoints) return;
    if (r.rawPoints) {
        rec.pointBytes = bytes;
        return;
    }
    rec.points.resize(static_cast<size_t>(rec.n));
    for (int i = 0; i < rec.n; ++i) rec.points[static_cast<size_t>(i)] = RawPoint(bytes, i);
}

// The records a drawing is mostly made of, taken straight from the file's
// read cache when they lie in it whole and are sound: true when the record
// was taken (rec and the reader stand as the long way leaves them), false
// to read it the long way, which also finds and reports any fault. Objects
// on hidden layers and deleted objects always go the long way.
inline bool TakeInPlace(RecordReader& r, DbRecord& rec, const uint8_t* v, size_t avail, int64_t at) {
    const int16_t code = lebytes::GetI16(v);
    size_t size = 0;
    switch (code) {
    case reccode::Polyline:
    case reccode::Curve:
    case reccode::Arc: {
        if (avail < 4) return false;
        const int n = lebytes::GetI16(v + 2);
        if (n < 0) return false;
        const size_t extra = code == reccode::Curve ? 2 : code == reccode::Arc ? 16 : 0;
        size = 4 + extra + static_cast<size_t>(kPointBytes) * static_cast<size_t>(n) + 4;
        if (avail < size) return false;
        const uint8_t* tail = v + size - 4;
        if (lebytes::GetI16(tail) != n || lebytes::GetI16(tail + 2) != code) return false;
        rec.kind = RecordKind::Body;
        rec.n = n;
        if (code == reccode::Curve)
            rec.curveParam = lebytes::GetI16(v + 4);
        else if (code == reccode::Arc)
            rec.centre = PointAt(v + 4);
        TakePoints(r, rec, v + 4 + extra);
        break;
    }
    case reccode::HeaderClosed:
    case reccode::HeaderOpen:
    case reccode::HeaderBuilding: {
        size = kElementHeaderBytes;
        if (avail < size) return false;
        const uint8_t* h = v + 2;
        const int16_t layer = lebytes::GetI16(h + 4);
        if (r.hideLayers && code != reccode::HeaderBuilding && LayerHidden(*r.hideLayers, layer)) return false;
        rec.kind = RecordKind::Header;
        rec.link = lebytes::GetI32(h);
        rec.layer = layer;
        TakeLook(rec, h);
        r.lastHeader = at;
        r.adoptable = code == reccode::HeaderBuilding;
        break;
    }
    case reccode::EndClosed:
    case reccode::EndOpen:
        size = kElementEndBytes;
        if (avail < size || lebytes::GetI16(v + 6) != code) return false;
        rec.kind = RecordKind::ElementEnd;
        rec.headerPos = lebytes::GetI32(v + 2);
        r.adoptable = false;
        break;
    default:
        return false;
    }
    rec.code = code;
    rec.pos = at;
    r.pos = at + static_cast<int64_t>(size);
    rec.next = r.pos;
    r.file->Seek(r.pos);
    return true;
}

}  // namespace recordread

// The long way of NextRecord: every record, every check, every fault found.
bool NextRecordLongWay(RecordReader& r, DbRecord& rec);

// Reads the next record. False at the 0 word (error 0, the file positioned on
// it) or when reading stopped on damage (error set). After a true answer the
// file is positioned at rec.next. Inline, so that a reading loop takes the
// usual records without a call.
inline bool NextRecord(RecordReader& r, DbRecord& rec) {
    if (r.error || !r.file || r.hiddenHeader != 0) return NextRecordLongWay(r, rec);
    r.file->ClearError();
    size_t avail = 0;
    const uint8_t* v = r.file->ViewFrom(r.pos, 2, avail);
    if (v && recordread::TakeInPlace(r, rec, v, avail, r.pos)) return true;
    return NextRecordLongWay(r, rec);
}

}  // namespace tess
