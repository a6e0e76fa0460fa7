#include "database/object_writer.h"

#include <algorithm>
#include <utility>

namespace tess {

namespace {

using Bytes = std::vector<uint8_t>;

void AddI16(Bytes& b, int16_t v) {
    size_t at = b.size();
    b.resize(at + 2);
    lebytes::PutI16(b.data() + at, v);
}
void AddI32(Bytes& b, int32_t v) {
    size_t at = b.size();
    b.resize(at + 4);
    lebytes::PutI32(b.data() + at, v);
}
void AddF32(Bytes& b, float v) {
    size_t at = b.size();
    b.resize(at + 4);
    lebytes::PutF32(b.data() + at, v);
}
void AddPoint(Bytes& b, const Point3& p) {
    AddF32(b, p.x);
    AddF32(b, p.y);
    AddF32(b, p.z);
}

Bytes HeaderBytes(int16_t code, int64_t link, const Point3& ref, const CurrentAttributes& a) {
    Bytes b;
    b.reserve(kElementHeaderBytes + 2);
    AddI16(b, code);
    AddI32(b, static_cast<int32_t>(link));
    AddI16(b, a.CurLayer);
    AddPoint(b, ref);
    AddI16(b, a.LineColor);
    AddI16(b, a.LineStyle);
    AddI16(b, a.FillColor);
    AddI16(b, a.FillColor2);
    AddI16(b, a.FillPattern);
    return b;
}

// Writes bytes at pos and hands them to the system; answers the first error.
int WriteAt(BinFile& f, int64_t pos, const Bytes& b) {
    f.Seek(pos);
    f.WriteRaw(b.data(), b.size());
    int flushed = f.Flush();
    return f.error ? f.error : flushed;
}

// Puts bytes back after a failed write, keeping the first error as the answer.
int Undo(BinFile& f, int64_t pos, const Bytes& b, int err) {
    f.ClearError();
    WriteAt(f, pos, b);
    f.error = err;
    return err;
}

Bytes ZeroWord() {
    Bytes b;
    AddI16(b, 0);
    return b;
}

// Writes a record followed by the new 0 word over the 0 word at the end of
// the data. On failure the 0 word goes back to the old end.
int AppendAtEnd(DrawingDb& db, Bytes record) {
    BinFile& f = db.file;
    f.ClearError();
    int64_t end = db.DataEnd;
    const int64_t length = f.Length();
    AddI16(record, 0);
    if (int err = WriteAt(f, end, record)) {
        Undo(f, end, ZeroWord(), err);
        // What part of the record reached the disk goes again: the file is
        // as long as it was.
        if (f.Length() > length) f.Raw().Truncate(length);
        f.Seek(end);
        return err;
    }
    db.DataEnd = end + static_cast<int64_t>(record.size()) - 2;
    f.Seek(db.DataEnd);
    return 0;
}

// Place of an entry in the paged display list.
struct Spot {
    int index;
    int page;
};

Spot Normalised(int index, int page) {
    while (index > kDisplayPageLast) {
        index -= kDisplayPageEntries;
        ++page;
    }
    return {index, page};
}

Spot Advanced(Spot s, int by) { return Normalised(s.index + by, s.page); }

// True when `count` entries from s can be reached: all on the page in memory,
// or a page handler is installed.
bool Reachable(const DrawingDb& db, const DisplayList& list, Spot s, int count) {
    if (db.SwitchPage) return true;
    Spot last = Advanced(s, count - 1);
    return s.page == list.LoadedPage && last.page == list.LoadedPage;
}

int PutEntry(DrawingDb& db, DisplayList& list, Spot s, DisplayEntry e) {
    if (s.page != list.LoadedPage) {
        if (!db.SwitchPage) return dberr::DisplayListFull;
        if (int err = db.SwitchPage(list, s.page)) return err;
    }
    list.Entries[s.index] = e;
    return 0;
}

// Entries 4, 2 and 3 of an object, from s on.
int PutAttributeEntries(DrawingDb& db, DisplayList& list, Spot s, const CurrentAttributes& a) {
    const DisplayEntry e[3] = {{dispcode::LineLook, float(a.LineColor), float(a.LineStyle)},
                               {dispcode::Fill, float(a.FillColor), float(a.FillColor2)},
                               {dispcode::Layer, float(a.CurLayer), float(a.FillPattern)}};
    for (int i = 0; i < 3; ++i)
        if (int err = PutEntry(db, list, Advanced(s, i), e[i])) return err;
    return 0;
}

int CheckCount(size_t n) { return n >= 1 && n <= 32767 ? 0 : dberr::BadOperation; }

// The header of the object under construction as it stands, and where its
// entries are listed (five from `start` when `listed`), read before the
// header is rewritten so that a failed rewrite can put it back.
struct OpenHeader {
    int64_t pos = 0;
    bool listed = false;
    Spot start{0, 0};
    Bytes old = Bytes(kElementHeaderBytes);
};

int ReadOpenHeader(DrawingDb& db, const DisplayList& list, OpenHeader& o) {
    o.pos = db.Open.HeaderPos;
    if (o.pos < kFirstRecordPos) return dberr::BadOperation;
    o.listed = db.Open.StartIndex >= 0;
    o.start = Normalised(db.Open.StartIndex, db.Open.StartPage);
    if (o.listed && !Reachable(db, list, o.start, 5)) return dberr::DisplayListFull;
    BinFile& f = db.file;
    f.ClearError();
    f.Seek(o.pos);
    if (!f.ReadInto(o.old.data(), o.old.size()) || f.error) {
        const int err = f.error ? f.error : dberr::Truncated;
        f.Seek(db.DataEnd);
        return err;
    }
    return 0;
}

// Every point the writer puts into a drawing passes here first: one that is
// not finite (a result that overflowed) is refused before anything is
// written, so a drawing never holds one.
int CheckPoints(std::span<const Point3> points) {
    for (const Point3& q : points)
        if (!IsFinite(q)) return dberr::NotFinite;
    return 0;
}
int CheckPoint(const Point3& q) { return CheckPoints({&q, 1}); }

void AddBodyFrameEnd(Bytes& b, int16_t code, size_t n) {
    AddI16(b, static_cast<int16_t>(n));
    AddI16(b, code);
}

// Writes an object-under-construction header at the end of the data.
int OpenAtEnd(DrawingDb& db, const Point3& cp, const CurrentAttributes& a) {
    if (int err = CheckPoint(cp)) return err;
    int64_t p = db.DataEnd;
    if (int err = AppendAtEnd(db, HeaderBytes(reccode::HeaderBuilding, p, cp, a))) return err;
    db.Open = {p, -1, 0};
    db.LastClosed = {};
    return 0;
}

int WriteCode(BinFile& f, int64_t pos, int16_t code) {
    f.ClearError();
    Bytes b;
    AddI16(b, code);
    return WriteAt(f, pos, b);
}

}  // namespace

int OpenObject(DrawingDb& db, DisplayList& list, const Point3& currentPoint,
               const CurrentAttributes& attrs) {
    if (int err = CheckPoint(currentPoint)) return err;
    Spot s = Normalised(list.ElemCount, list.ElemPages);
    if (!Reachable(db, list, s, 6)) return dberr::DisplayListFull;
    int64_t p = db.DataEnd;
    if (int err = OpenAtEnd(db, currentPoint, attrs)) return err;
    db.Open.StartIndex = s.index;
    db.Open.StartPage = s.page;

    if (int err = PutEntry(db, list, s, {dispcode::Start, 1.0f, float(p)})) return err;
    if (int err = PutEntry(db, list, Advanced(s, 1), {dispcode::RefPoint, 0.0f, 0.0f})) return err;
    if (int err = PutAttributeEntries(db, list, Advanced(s, 2), attrs)) return err;
    Spot end = Advanced(s, 5);
    if (int err = PutEntry(db, list, end, {dispcode::EndOfList, 0.0f, 0.0f})) return err;
    list.ElemCount = end.index;
    list.ElemPages = end.page;
    return 0;
}

int OpenObjectSilently(DrawingDb& db, const Point3& currentPoint, const CurrentAttributes& attrs) {
    return OpenAtEnd(db, currentPoint, attrs);
}

int ReopenObjectAt(DrawingDb& db, int64_t headerPos, const Point3& currentPoint,
                   const CurrentAttributes& attrs) {
    if (headerPos < kFirstRecordPos || headerPos + kElementHeaderBytes > db.DataEnd)
        return dberr::BadOperation;
    if (int err = CheckPoint(currentPoint)) return err;
    BinFile& f = db.file;
    f.ClearError();
    int err = WriteAt(f, headerPos, HeaderBytes(reccode::HeaderBuilding, headerPos, currentPoint, attrs));
    f.Seek(db.DataEnd);
    if (err) return err;
    db.Open = {headerPos, -1, 0};
    return 0;
}

int TakeCurrentAttributes(DrawingDb& db, DisplayList& list, const CurrentAttributes& attrs) {
    OpenHeader o;
    if (int err = ReadOpenHeader(db, list, o)) return err;
    const auto& [h, listed, start, old] = o;
    BinFile& f = db.file;
    f.Seek(db.DataEnd);
    // The same header with the layer and the five attribute fields renewed.
    Bytes renewed = HeaderBytes(0, 0, {}, attrs);
    std::copy(old.begin(), old.begin() + 6, renewed.begin());
    std::copy(old.begin() + 8, old.begin() + 20, renewed.begin() + 8);
    if (renewed == old) return 0;
    if (int err = WriteAt(f, h, renewed)) {
        Undo(f, h, old, err);
        f.Seek(db.DataEnd);
        return err;
    }
    f.Seek(db.DataEnd);
    return listed ? PutAttributeEntries(db, list, Advanced(start, 2), attrs) : 0;
}

bool AnythingWritten(const DrawingDb& db) {
    return db.Open.HeaderPos > 0 && db.DataEnd - db.Open.HeaderPos > kElementHeaderBytes;
}

int CloseObject(DrawingDb& db, DisplayList& list, bool closed, const Point3& centre,
                const CurrentAttributes& attrs) {
    if (db.Open.HeaderPos < kFirstRecordPos) return dberr::BadOperation;
    if (!AnythingWritten(db)) return 0;
    if (int err = CheckPoint(centre)) return err;
    // The header as it is, to put back should its rewrite fail.
    OpenHeader o;
    if (int err = ReadOpenHeader(db, list, o)) return err;
    const auto& [h, listed, start, old] = o;
    BinFile& f = db.file;

    const int16_t endCode = closed ? reccode::EndClosed : reccode::EndOpen;
    const int16_t headCode = closed ? reccode::HeaderClosed : reccode::HeaderOpen;
    const int64_t e = db.DataEnd;
    Bytes end;
    AddI16(end, endCode);
    AddI32(end, static_cast<int32_t>(h));
    AddI16(end, endCode);
    if (int err = AppendAtEnd(db, std::move(end))) return err;

    if (int err = WriteAt(f, h, HeaderBytes(headCode, db.DataEnd, centre, attrs))) {
        Undo(f, h, old, err);
        Undo(f, e, ZeroWord(), err);
        db.DataEnd = e;
        f.Seek(e);
        return err;
    }
    f.Seek(db.DataEnd);
    db.LastClosed.Header = h;
    db.LastClosed.End = e;
    std::copy(old.begin(), old.end(), db.LastClosed.Was.begin());

    if (!listed) return 0;
    // The start and centre entries as a regeneration writes them.
    int16_t listedCode = headCode;
    float cx = 0, cy = 0;
    if (closed && db.ProjectCentre && !db.ProjectCentre(centre, cx, cy)) {
        listedCode = reccode::HeaderOpen;
        cx = cy = 0;
    }
    if (int err = PutEntry(db, list, start, {dispcode::Start, float(33 - listedCode), float(h)}))
        return err;
    if (int err = PutEntry(db, list, Advanced(start, 1), {dispcode::RefPoint, cx, cy})) return err;
    return PutAttributeEntries(db, list, Advanced(start, 2), attrs);
}

int ReopenLastClosed(DrawingDb& db, DisplayList& list) {
    const ClosedObject c = db.LastClosed;
    if (c.Header < kFirstRecordPos || db.Open.HeaderPos != c.Header || db.DataEnd != c.End + kElementEndBytes)
        return dberr::BadOperation;
    BinFile& f = db.file;
    f.ClearError();
    // The header and the ElementEnd as they stand, to put back should a
    // write fail.
    Bytes closed(kElementHeaderBytes), end(kElementEndBytes);
    f.Seek(c.Header);
    const bool read = f.ReadInto(closed.data(), closed.size());
    f.Seek(c.End);
    if (!f.ReadInto(end.data(), end.size()) || !read || f.error) {
        const int err = f.error ? f.error : dberr::Truncated;
        f.ClearError();
        f.Seek(db.DataEnd);
        return err;
    }
    // The data end where the ElementEnd begins first: until the header is
    // rewritten, the drawing ends in a finished object without its end,
    // which a load puts under construction again.
    if (int err = EndDataAt(db, c.End)) return err;
    if (int err = WriteAt(f, c.Header, Bytes(c.Was.begin(), c.Was.end()))) {
        Undo(f, c.Header, closed, err);
        Undo(f, c.End, end, err);
        db.DataEnd = c.End + kElementEndBytes;
        f.Seek(db.DataEnd);
        return err;
    }
    f.Seek(db.DataEnd);
    db.LastClosed = {};
    // The list shows it under construction again, with the attributes it
    // was opened with. The file is what counts: an entry that cannot be
    // reached is left for the next regeneration.
    if (db.Open.StartIndex >= 0) {
        const Spot start = Normalised(db.Open.StartIndex, db.Open.StartPage);
        const uint8_t* w = c.Was.data();
        const CurrentAttributes was{lebytes::GetI16(w + 6),  lebytes::GetI16(w + 20), lebytes::GetI16(w + 22),
                                    lebytes::GetI16(w + 24), lebytes::GetI16(w + 26), lebytes::GetI16(w + 28)};
        if (PutEntry(db, list, start, {dispcode::Start, 1.0f, float(c.Header)}) == 0)
            PutAttributeEntries(db, list, Advanced(start, 2), was);
    }
    return 0;
}

void Adopt(DrawingDb& db, int64_t headerPos, int startIndex, int startPage) {
    db.Open = {headerPos, startIndex, startPage};
}

void SaveState(DrawingDb& db, const DisplayList& list) {
    db.Saved = {db.Open, list.ElemCount, list.ElemPages};
    db.HasSaved = true;
}

namespace {
void SwapStates(DrawingDb& db, DisplayList& list) {
    std::swap(db.Open, db.Saved.Object);
    std::swap(list.ElemCount, db.Saved.ElemCount);
    std::swap(list.ElemPages, db.Saved.ElemPages);
}
}  // namespace

int ReMark(DrawingDb& db, DisplayList& list) {
    const int64_t pos = db.Saved.Object.HeaderPos;
    if (!db.HasSaved || pos < kFirstRecordPos) return dberr::BadOperation;
    BinFile& f = db.file;
    f.ClearError();
    f.Seek(pos);
    int16_t code = f.ReadI16();
    if (f.error) return f.error;
    int err = WriteCode(f, pos, reccode::HeaderBuilding);
    f.Seek(db.DataEnd);
    if (err) return err;
    db.RemarkPos = pos;
    db.RemarkCode = code;
    SwapStates(db, list);
    return 0;
}

int Restore(DrawingDb& db, DisplayList& list) {
    if (!db.HasSaved || db.RemarkPos < kFirstRecordPos) return dberr::BadOperation;
    int err = WriteCode(db.file, db.RemarkPos, db.RemarkCode);
    db.file.Seek(db.DataEnd);
    if (err) return err;
    db.RemarkPos = 0;
    SwapStates(db, list);
    return 0;
}

int AppendPolyline(DrawingDb& db, std::span<const Point3> points) {
    if (int err = CheckCount(points.size())) return err;
    if (int err = CheckPoints(points)) return err;
    Bytes b;
    b.reserve(kPolylineFixedBytes + kPointBytes * points.size() + 2);
    AddI16(b, reccode::Polyline);
    AddI16(b, static_cast<int16_t>(points.size()));
    for (const Point3& p : points) AddPoint(b, p);
    AddBodyFrameEnd(b, reccode::Polyline, points.size());
    return AppendAtEnd(db, std::move(b));
}

int AppendCurve(DrawingDb& db, int16_t curveParam, std::span<const Point3> points) {
    if (int err = CheckCount(points.size())) return err;
    if (int err = CheckPoints(points)) return err;
    Bytes b;
    b.reserve(kCurveFixedBytes + kPointBytes * points.size() + 2);
    AddI16(b, reccode::Curve);
    AddI16(b, static_cast<int16_t>(points.size()));
    AddI16(b, curveParam);
    for (const Point3& p : points) AddPoint(b, p);
    AddBodyFrameEnd(b, reccode::Curve, points.size());
    return AppendAtEnd(db, std::move(b));
}

int AppendArc(DrawingDb& db, const Point3& centre, std::span<const Point3> points, float fourth) {
    if (int err = CheckCount(points.size())) return err;
    if (int err = CheckPoints(points)) return err;
    const Point3 fixed[] = {centre, {fourth, 0, 0}};
    if (int err = CheckPoints(fixed)) return err;
    Bytes b;
    b.reserve(kArcFixedBytes + kPointBytes * points.size() + 2);
    AddI16(b, reccode::Arc);
    AddI16(b, static_cast<int16_t>(points.size()));
    AddPoint(b, centre);
    AddF32(b, fourth);
    for (const Point3& p : points) AddPoint(b, p);
    AddBodyFrameEnd(b, reccode::Arc, points.size());
    return AppendAtEnd(db, std::move(b));
}

int GrowPolyline(DrawingDb& db, const Point3& point) {
    if (int err = CheckPoint(point)) return err;
    BinFile& f = db.file;
    f.ClearError();
    const int64_t e = db.DataEnd;
    const int64_t firstBody =
        db.Open.HeaderPos >= kFirstRecordPos ? db.Open.HeaderPos + kElementHeaderBytes : kFirstRecordPos;
    if (e - 4 < firstBody) return dberr::Damaged;
    f.Seek(e - 4);
    const int16_t n = f.ReadI16();
    const int16_t code = f.ReadI16();
    if (f.error) return f.error;
    if (code != reccode::Polyline || n < 1) return dberr::Damaged;
    if (n == 32767) return dberr::BadOperation;
    const int64_t lead = e - (int64_t{kPointBytes} * n + 6);  // the leading n
    if (lead - 2 < firstBody) return dberr::Damaged;
    f.Seek(lead - 2);
    const int16_t leadCode = f.ReadI16();
    const int16_t leadN = f.ReadI16();
    if (f.error) return f.error;
    if (leadCode != reccode::Polyline || leadN != n) return dberr::Damaged;

    const int16_t grown = static_cast<int16_t>(n + 1);
    Bytes oldTail;  // n, code 4, 0 word
    AddI16(oldTail, n);
    AddI16(oldTail, reccode::Polyline);
    AddI16(oldTail, 0);
    Bytes tail;
    AddPoint(tail, point);
    AddI16(tail, grown);
    AddI16(tail, reccode::Polyline);
    AddI16(tail, 0);
    // The tail first: until the leading count changes, a failure only needs
    // the old tail back. A program stopped between the two writes leaves the
    // leading count and its points as they were, so loading can tell the old
    // record from them and put its trailer back (the leading count is never
    // raised before the new point is there: that would read as a record
    // whose last point is wrong).
    if (int err = WriteAt(f, e - 4, tail)) {
        Undo(f, e - 4, oldTail, err);
        f.Seek(e);
        return err;
    }
    Bytes count;
    AddI16(count, grown);
    if (int err = WriteAt(f, lead, count)) {
        Bytes oldCount;
        AddI16(oldCount, n);
        Undo(f, lead, oldCount, err);
        Undo(f, e - 4, oldTail, err);
        f.Seek(e);
        return err;
    }
    db.DataEnd = e + kPointBytes;
    f.Seek(db.DataEnd);
    return 0;
}

int HideAdditions(DrawingDb& db, DisplayList& list, int64_t end, int16_t& setAside) {
    BinFile& f = db.file;
    f.ClearError();
    f.Seek(end);
    const int16_t word = f.ReadI16();
    if (f.error) {
        const int err = f.error;
        f.ClearError();
        f.Seek(db.DataEnd);
        return err;
    }
    // The kept object is re-marked before the data are cut: in between, the
    // drawing still reads to the end of the additions and loads as it is,
    // whereas a cut before the re-mark would leave it ending in a finished
    // object without its end.
    if (int err = ReMark(db, list)) return err;
    if (int err = EndDataAt(db, end)) {
        // The additions stay part of the drawing.
        Restore(db, list);
        return err;
    }
    setAside = word;
    return 0;
}

int ShowAdditions(DrawingDb& db, DisplayList& list, int16_t setAside, int64_t additionsEnd) {
    BinFile& f = db.file;
    const int64_t end = db.DataEnd;
    if (int err = WriteCode(f, end, setAside)) {
        WriteCode(f, end, 0);
        f.Seek(end);
        return err;
    }
    db.DataEnd = additionsEnd;
    if (int err = Restore(db, list)) {
        // The additions stay hidden.
        WriteCode(f, end, 0);
        db.DataEnd = end;
        f.Seek(end);
        return err;
    }
    return 0;
}

int RewritePoint(BinFile& f, int64_t pos, const Point3& q) {
    if (int err = CheckPoint(q)) return err;
    f.Seek(pos);
    f.WriteF32(q.x);
    f.WriteF32(q.y);
    f.WriteF32(q.z);
    return f.error;
}

int EndDataAt(DrawingDb& db, int64_t pos) {
    if (pos < 1) return dberr::BadOperation;
    BinFile& f = db.file;
    f.ClearError();
    // What stands at pos goes back when the write fails: a write torn on a
    // full disk may have changed one of the two bytes.
    Bytes was(2);
    f.Seek(pos);
    const bool read = f.ReadInto(was.data(), was.size());
    f.ClearError();
    int err = WriteAt(f, pos, ZeroWord());
    if (err) {
        if (read) Undo(f, pos, was, err);
        f.ClearError();
        f.Seek(db.DataEnd);
        return err;
    }
    db.DataEnd = pos;
    f.Seek(pos);
    return 0;
}

}  // namespace tess
