#include "construction/modify.h"

#include <cstdint>
#include <string>
#include <vector>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/journal.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "ui/prompt.h"

namespace tess {

namespace {

constexpr const char* kSurfLastChoice = " < Closed Surface > < Open Surface >";
constexpr const char* kDeleteLastChoice =
    " < Regen > < RegenAll >  Delete Last - < Line > < Series > < Surface >";

// Bytes a deletion overwrites, kept so that a failed step can put them
// back: the file is then as it was before the deletion began.
class PatchLog {
public:
    explicit PatchLog(DrawingDb& db) : db_(db), end_(db.DataEnd), open_(db.Open) {}

    // Keeps n bytes at pos. False when they cannot be read.
    bool Keep(int64_t pos, size_t n) {
        BinFile& f = db_.file;
        f.ClearError();
        std::vector<uint8_t> old(n);
        f.Seek(pos);
        if (!f.ReadInto(old.data(), n) || f.error) return false;
        kept_.push_back({pos, std::move(old)});
        return true;
    }
    // Writes bytes at pos in one piece, keeping what was there.
    int Write(int64_t pos, const std::vector<uint8_t>& bytes) {
        if (!Keep(pos, bytes.size())) return db_.file.error ? db_.file.error : dberr::Truncated;
        BinFile& f = db_.file;
        f.Seek(pos);
        f.WriteRaw(bytes.data(), bytes.size());
        const int flushed = f.Flush();
        return f.error ? f.error : flushed;
    }
    // Puts back everything kept, newest first, and the writer's state.
    void Undo() {
        BinFile& f = db_.file;
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            f.ClearError();
            f.Seek(it->pos);
            f.WriteRaw(it->bytes.data(), it->bytes.size());
        }
        f.Flush();
        db_.DataEnd = end_;
        db_.Open = open_;
        f.Seek(end_);
    }

private:
    struct Kept {
        int64_t pos;
        std::vector<uint8_t> bytes;
    };
    DrawingDb& db_;
    int64_t end_;
    struct OpenObject open_;
    std::vector<Kept> kept_;
};

// A body record located from its end.
struct Body {
    int16_t code = 0;
    int n = 0;
    int64_t start = 0;     // its code
    int64_t leadN = 0;     // its leading count
    int64_t firstPoint = 0;
};

// Bytes between the leading count and the first point.
int ExtraBytes(int16_t code) {
    switch (code) {
    case reccode::Polyline:
        return 0;
    case reccode::Curve:
        return 2;  // the curve parameter
    case reccode::Arc:
        return 16;  // the centre and a 0.0
    default:
        return -1;
    }
}

// The body record whose trailer ends at `end`, lying wholly at or after
// `floor`. False when the bytes there are no such record.
bool BodyEndingAt(BinFile& f, int64_t end, int64_t floor, Body& b) {
    if (end - 4 < floor) return false;
    f.ClearError();
    f.Seek(end - 4);
    const int16_t n = f.ReadI16();
    const int16_t code = f.ReadI16();
    const int extra = ExtraBytes(code);
    if (f.error || extra < 0 || n < 1) return false;
    const int64_t start = end - (int64_t{kPointBytes} * n + 8 + extra);
    if (start < floor) return false;
    f.Seek(start);
    const int16_t leadCode = f.ReadI16();
    const int16_t leadN = f.ReadI16();
    if (f.error || leadCode != code || leadN != n) return false;
    b = {code, n, start, start + 2, start + 4 + extra};
    return true;
}

Point3 ReadPointAt(BinFile& f, int64_t pos) {
    f.Seek(pos);
    Point3 q;
    q.x = f.ReadF32();
    q.y = f.ReadF32();
    q.z = f.ReadF32();
    return q;
}

// Shows where a deleted point was.
void MarkPoint(EditContext& p, const Point3& q) { DrawCursorMark(p, q, 1); }

// Point k (0-based) of a record becomes the current point and is marked.
void TakeAndMark(EditContext& p, const Body& b, int k) {
    const Point3 q = ReadPointAt(p.db.file, b.firstPoint + int64_t{kPointBytes} * k);
    p.windows.CurrentPoint = q;
    MarkPoint(p, q);
}

// Line and Series on the object under construction: the last record, or
// with `onePoint` and more than two points only its last point.
int DeleteLastRecord(EditContext& p, bool onePoint) {
    DrawingDb& db = p.db;
    BinFile& f = db.file;
    const int64_t end = db.DataEnd;
    Body b;
    // A record that cannot be made out is left alone.
    if (!BodyEndingAt(f, end, db.Open.HeaderPos + kElementHeaderBytes, b)) return 0;

    if (!onePoint || b.n <= 2) {
        for (int k = 0; k < b.n; ++k) TakeAndMark(p, b, k);
        return EndDataAt(db, b.start);
    }
    TakeAndMark(p, b, b.n - 1);
    // The leading count changes first, then the new trailer and 0 word go
    // over the old last point in one write. A program stopped in between
    // leaves a record whose trailer does not match its leading count, which
    // loading repairs from that count to the shortened record; writing the
    // trailer first would leave a record that reads cleanly with a wrong
    // last point.
    const int16_t fewer = static_cast<int16_t>(b.n - 1);
    const int64_t newEnd = end - kPointBytes;
    std::vector<uint8_t> count(2), tail(6);
    lebytes::PutI16(count.data(), fewer);
    lebytes::PutI16(tail.data(), fewer);
    lebytes::PutI16(tail.data() + 2, b.code);
    lebytes::PutI16(tail.data() + 4, 0);
    PatchLog log(db);
    int err = log.Write(b.leadN, count);
    if (!err) err = log.Write(newEnd - 4, tail);
    if (err) {
        log.Undo();
        return err;
    }
    db.DataEnd = newEnd;
    db.file.Seek(newEnd);
    return 0;
}

// The ElementEnd that ends just before `pos`: its start and the header
// position it holds (0 when there is none to be read there).
int64_t HeaderBefore(EditContext& p, int64_t pos, int64_t& endStart) {
    BinFile& f = p.db.file;
    endStart = pos - kElementEndBytes;
    // An object before it needs a header and an end.
    if (endStart - kElementHeaderBytes < p.drawing.RecordStart) return 0;
    f.ClearError();
    f.Seek(endStart);
    const int16_t code = f.ReadI16();
    const int32_t header = f.ReadI32();
    const int16_t again = f.ReadI16();
    if (f.error || code != again || (code != reccode::EndClosed && code != reccode::EndOpen))
        return 0;
    // The stored position may be anything up to 2^31 - 1: added to in 64 bits.
    if (header < p.drawing.RecordStart || int64_t{header} + kElementHeaderBytes > endStart) return 0;
    return header;
}

// The live object before the empty object under construction at `empty`,
// passing over deleted objects: its header (0 when there is none) and the
// start of its own ElementEnd.
int64_t PreviousObject(EditContext& p, int64_t empty, int64_t& endStart) {
    BinFile& f = p.db.file;
    int64_t at = empty;
    for (;;) {
        const int64_t h = HeaderBefore(p, at, endStart);
        if (h == 0) return 0;
        f.ClearError();
        f.Seek(h);
        const int16_t code = f.ReadI16();
        if (f.error) return 0;
        if (code == reccode::HeaderClosed || code == reccode::HeaderOpen) return h;
        if (code != reccode::SkipClosed && code != reccode::SkipOpen) return 0;
        at = h;  // strictly backwards: the walk ends
    }
}

// The object at `header` becomes the object under construction again, with
// the current layer and attributes; the data end where its ElementEnd began
// (anything behind it, deleted objects included, is cut away).
//
// The data are cut first: a program stopped before the header is rewritten
// leaves a finished header whose end is missing at the end of the data,
// which loading takes back as the object under construction. Rewriting the
// header first would leave an object under construction that still has its
// ElementEnd, in the middle of the data.
int ReopenPrevious(EditContext& p, int64_t header, int64_t endStart) {
    DrawingDb& db = p.db;
    PatchLog log(db);
    if (!log.Keep(header, kElementHeaderBytes) || !log.Keep(endStart, 2))
        return db.file.error ? db.file.error : dberr::Truncated;
    int err = EndDataAt(db, endStart);
    if (!err) err = ReopenObjectAt(db, header, p.windows.CurrentPoint, p.attrs);
    if (err) log.Undo();
    return err;
}

// Marks every point of the object whose header is at `header`.
void MarkObject(EditContext& p, int64_t header) {
    RecordReader r = StartReading(p.db.file, header + kElementHeaderBytes);
    DbRecord rec;
    while (NextRecord(r, rec) && rec.kind == RecordKind::Body)
        for (const Point3& q : rec.points) MarkPoint(p, q);
}

// Surface: the object at `header` and everything behind it give way to a
// fresh object under construction there.
int DeleteObjectAt(EditContext& p, int64_t header) {
    DrawingDb& db = p.db;
    MarkObject(p, header);
    PatchLog log(db);
    // The new header and its 0 word are written over the old header in one
    // write: ending the data there first would leave, to a program stopped
    // in between, a drawing whose data end without an object under
    // construction in front of the object's intact remains.
    if (!log.Keep(header, kElementHeaderBytes + 2))
        return db.file.error ? db.file.error : dberr::Truncated;
    db.DataEnd = header;
    const int err = OpenObject(db, p.tables.DisplayList, p.windows.CurrentPoint, p.attrs);
    if (err) {
        log.Undo();
        return err;
    }
    RemoveFromGroup(p, header);
    return 0;
}

// The regeneration question and the regeneration of the current window.
void RegenerateCurrent(EditContext& p) {
    AskRegenCenter(p);
    if (p.point.PointStatus == PointOutcome::Given) RegenerateAroundCursor(p);
}

Point3 AskCenter(EditContext& p) {
    // A cancelled request leaves the current point, which becomes the centre.
    AskPoint(p, "Center point @", cstate::None);
    return p.windows.CurrentPoint;
}

// The end of every command: what it wrote is on the disk before anything
// else happens, and a failure is shown.
void EndCommand(EditContext& p, int err) {
    p.point.ConstructionState = cstate::None;
    const int synced = p.db.file.Sync();
    if (err == 0) err = synced;
    if (err) ShowFileError(p, err);
}

}  // namespace

void RemoveFromGroup(EditContext& p, int64_t headerPos) {
    GroupTable& g = p.tables.GroupSet;
    const float pos = static_cast<float>(headerPos);
    // Unused entries hold 0, never a header position.
    for (int i = 1; i <= kGroupSlots; ++i)
        if (g(2, i) == pos) g(2, i) = -1.0f;
}

int DeleteLast(EditContext& p, DeleteWhat what) {
    DrawingDb& db = p.db;
    if (int err = EnsureOpenObject(p)) return err;
    int err = 0;
    if (AnythingWritten(db)) {
        if (what == DeleteWhat::Surface)
            err = DeleteObjectAt(p, db.Open.HeaderPos);
        else
            err = DeleteLastRecord(p, what == DeleteWhat::Line);
    } else {
        // Nothing in the object under construction: reach back.
        const int64_t empty = db.Open.HeaderPos;
        RemoveFromGroup(p, empty);
        int64_t endStart = 0;
        const int64_t header = PreviousObject(p, empty, endStart);
        if (header == 0) {
            err = ReopenObjectAt(db, empty, p.windows.CurrentPoint, p.attrs);
        } else if (what == DeleteWhat::Surface) {
            err = DeleteObjectAt(p, header);
        } else {
            // Reopening the previous object and taking its last record are
            // two writes: a stop between them would leave the object open
            // with nothing taken. The bytes from its header to the end of
            // the data are journalled first, so an opening after such a stop
            // puts the drawing back as it was.
            Journal j;
            const int64_t span = db.DataEnd + 2 - header;
            err = span > 0 && span <= INT32_MAX
                      ? BeginJournal(p.m.fs, db.file, p.drawing.DrawingPath,
                                     {JournalRegion{header, static_cast<int32_t>(span)}}, j)
                      : dberr::Damaged;
            if (!err) {
                err = ReopenPrevious(p, header, endStart);
                if (!err) err = DeleteLastRecord(p, what == DeleteWhat::Line);
                // On a failure the steps have put back what they could, as
                // before; the journal's part ends here either way.
                const int ended = EndJournal(p.m.fs, db.file, j);
                if (!err) err = ended;
            }
        }
    }
    db.file.Seek(db.DataEnd);
    return err;
}

void SurfLastCommand(EditContext& p) {
    p.point.ConstructionState = cstate::None;
    const std::string answer = AskChoice(p, kSurfLastChoice);
    if (answer.empty()) return;
    int err = EnsureOpenObject(p);
    if (err == 0 && AnythingWritten(p.db)) {
        const bool closed = answer == "Closed Surface";
        const Point3 centre = AskCenter(p);
        err = CloseObject(p.db, p.tables.DisplayList, closed, centre, p.attrs);
        if (err == 0) err = OpenNextObject(p);
    }
    EndCommand(p, err);
}

void DeleteLastCommand(EditContext& p) {
    p.point.ConstructionState = cstate::None;
    bool changed = false;
    int err = 0;
    for (;;) {
        const std::string answer = AskChoice(p, kDeleteLastChoice);
        if (answer.empty()) {
            if (changed) RegenerateCurrent(p);
            break;
        }
        if (answer == "Regen") {
            RegenerateCurrent(p);
            break;
        }
        if (answer == "RegenAll") {
            // Every window around its own cursor, the current one last.
            if (changed) AskRegenCenter(p);
            RegenerateAllWindows(p);
            break;
        }
        DeleteWhat what = DeleteWhat::Surface;
        if (answer == "Line")
            what = DeleteWhat::Line;
        else if (answer == "Series")
            what = DeleteWhat::Series;
        changed = true;
        if ((err = DeleteLast(p, what)) != 0) break;
    }
    EndCommand(p, err);
}

}  // namespace tess
