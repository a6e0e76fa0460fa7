#include "database/drawing_file.h"

#include <algorithm>
#include <vector>

#include "database/database_context.h"
#include "database/directories.h"
#include "database/journal.h"
#include "database/layer_file.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "database/record_reader.h"

namespace tess {

namespace {

const char* Extension(DrawingKind kind) { return kind == DrawingKind::Font ? ".fnt" : ".gvf"; }

// The home directory of drawings and of every layer file: the drawing
// directory, or the current directory when none is set.
std::string HomeDir(DatabaseContext& p) {
    std::string dir = DrawingDirectory(p.cfg);
    if (dir.empty()) {
        dir = CurrentDirectory(p.m.fs);
        if (dir.size() != 3) dir += '\\';
    }
    return dir;
}

// A name with its extension (the part of the bare name from the last dot) replaced.
std::string WithExtension(const std::string& path, const std::string& ext) {
    size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = path.find_last_of('.');
    std::string stem = dot != std::string::npos && dot >= nameStart ? path.substr(0, dot) : path;
    return stem + ext;
}

// Creates a new file beside `path` (the same directory, so that a rename
// from it stays on one disk) under a name that no file has: the name with
// the extension `ext`, or when that is taken, with the extension's first
// character and 01 to 99. Nothing that exists is opened, emptied or replaced;
// the name made goes to `name`. Answers 0, fileerr::FileExists when every
// name is taken, or the file error.
int CreateBeside(const DosFileSystem& fs, const std::string& path, const std::string& ext, BinFile& f,
                 std::string& name) {
    for (int k = 0; k < 100; ++k) {
        std::string e = ext;
        if (k > 0) e = ext.substr(0, 2) + char('0' + k / 10) + char('0' + k % 10);
        const std::string candidate = WithExtension(path, e);
        const int err = f.Open(fs, candidate, OpenMode::CreateNew);
        if (err == 0) name = candidate;
        if (err != fileerr::FileExists) return err;
    }
    return fileerr::FileExists;
}

// Where a file is built before it replaces another.
const char* const kScratchExtension = ".$$$";
// The copy of a damaged drawing as it was before its end was cut.
const char* const kDamagedCopyExtension = ".bak";

// Copies `length` bytes from the start of `in` to `out` in blocks of 256
// bytes and a last shorter one; 0 or the first error.
int CopyBlocks(BinFile& in, BinFile& out, int64_t length) {
    uint8_t block[256];
    in.Seek(1);
    out.Seek(1);
    for (int64_t done = 0; done < length;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(sizeof block, length - done));
        in.ReadInto(block, n);
        out.WriteRaw(block, n);
        if (in.error || out.error) return in.error ? in.error : out.error;
        done += static_cast<int64_t>(n);
    }
    return 0;
}

// True when two DOS directories are the same host directory: a working copy
// there would be the home file itself.
bool SameDirectory(const DosFileSystem& fs, const std::string& a, const std::string& b) {
    std::string ha, hb;
    if (HostPath(fs, a, ha) != 0 || HostPath(fs, b, hb) != 0) return false;
    while (ha.size() > 1 && ha.back() == '/') ha.pop_back();
    while (hb.size() > 1 && hb.back() == '/') hb.pop_back();
    return ha == hb;
}

// The optimisation directory when a working copy is to be used, else "".
std::string WorkingCopyDir(DatabaseContext& p) {
    bool on = false;
    std::string dir = OpenDirectory(p.cfg, &on);
    if (!on || SameDirectory(p.m.fs, dir, HomeDir(p))) return "";
    return dir;
}

// Opens an existing file for reading and writing (53 when it is missing).
int OpenExisting(const DosFileSystem& fs, BinFile& f, const std::string& path) {
    f.Close();
    if (!FileExists(fs, path)) {
        BinFile probe;
        int err = probe.Open(fs, path, OpenMode::Read);
        return err != 0 ? err : fileerr::FileNotFound;
    }
    return f.Open(fs, path, OpenMode::ReadWrite);
}

// Opens a file for reading and writing, emptied.
int OpenEmpty(const DosFileSystem& fs, BinFile& f, const std::string& path) {
    f.Close();
    if (int err = f.Open(fs, path, OpenMode::ReadWrite)) return err;
    if (f.Length() > 0) return f.Raw().Truncate(0);
    return 0;
}

int LoadLayers(DatabaseContext& p) {
    LayerList list;
    int err = ReadLayerList(p.drawing.LayerFile, p.attrs.CurLayer, p.tables.LayerStates,
                            p.tables.DirEntries, list);
    if (err == 0) {
        p.drawing.CurLayerName = list.CurLayerName;
        p.drawing.LayerCount = list.Count;
    }
    return err;
}

}  // namespace

// ---------------------------------------------------------------------------
// Header

DrawingHeader HeaderFromSettings(const DatabaseContext& p) {
    const WindowSet& ws = p.windows;
    const UnitsAndScreen& u = p.cfg.Units;
    DrawingHeader h;
    h.Windows = ws.Window;
    h.ScreenMode = u.VideoMode;
    h.MajorMark = u.MajorMark;
    h.MinorMark = u.MinorMark;
    h.UnitDenominator = u.UnitDenominator;
    h.FractionStep = u.FractionStep;
    h.UnitsReserved = u.Reserved;
    h.UnitsMode = static_cast<int16_t>(p.UnitsMode);
    h.Limits = ws.Limits;
    h.CursorSpacing = p.drawing.CursorSpacing;
    h.TextScaleX = p.text.TextScaleX;
    h.TextScaleY = p.text.TextScaleY;
    h.ArrowScaleX = p.text.ArrowScaleX;
    h.ArrowScaleY = p.text.ArrowScaleY;
    h.CurLayer = p.attrs.CurLayer;
    return h;
}

void ApplyHeader(DatabaseContext& p, const DrawingHeader& h) {
    WindowSet& ws = p.windows;
    UnitsAndScreen& u = p.cfg.Units;
    ws.Window = h.Windows;
    AdaptWindowsToMode(ws.Window, h.ScreenMode, u.VideoMode);
    u.MajorMark = h.MajorMark;
    u.MinorMark = h.MinorMark;
    u.UnitDenominator = h.UnitDenominator;
    u.FractionStep = h.FractionStep;
    u.Reserved = h.UnitsReserved;
    p.UnitsMode = std::clamp<int>(h.UnitsMode, 0, kMeasurementCount - 1);
    ws.Limits = h.Limits;
    p.drawing.CursorSpacing = h.CursorSpacing;
    p.text.TextScaleX = h.TextScaleX;
    p.text.TextScaleY = h.TextScaleY;
    p.text.ArrowScaleX = h.ArrowScaleX;
    p.text.ArrowScaleY = h.ArrowScaleY;
    p.attrs.CurLayer = h.CurLayer;

    // The current window is the open one marked current; a file without an
    // open window gets the reset windows.
    int current = 0;
    for (int i = kWindowCount; i >= 1; --i) {
        const WindowRecord& w = ws.Window[i - 1];
        if (w.IsOpen && (w.IsCurrent || current == 0)) current = i;
        if (w.IsOpen && w.IsCurrent) break;
    }
    if (current == 0) {
        ResetWindows(ws, u.VideoMode);
        FitLimits(ws.Window[0], ws.Limits);
        current = 1;
    }
    ws.CurrentWindow = current;
    const WindowRecord& w = ws.Window[current - 1];
    ws.CurrentPoint = {w.UcsOrigin.x + w.CursorOffset.x, w.UcsOrigin.y + w.CursorOffset.y,
                       w.UcsOrigin.z + w.CursorOffset.z};
}

int WriteDrawingHeader(DatabaseContext& p) {
    BinFile& f = p.db.file;
    if (!p.drawing.DrawingOpen || !f.IsOpen()) return 0;
    f.ClearError();
    WriteHeaderRecord(f, HeaderFromSettings(p));
    f.Flush();
    int err = f.error;
    f.ClearError();
    f.Seek(p.db.DataEnd);
    return err;
}

int ReadDrawingHeader(DatabaseContext& p) {
    BinFile& f = p.db.file;
    if (f.Length() < kDrawingHeaderBytes) return dberr::Truncated;
    DrawingHeader h;
    if (int err = ReadHeaderRecord(f, h)) return err;
    ApplyHeader(p, h);
    return 0;
}

// ---------------------------------------------------------------------------
// Closing

bool UsingWorkingCopy(const DatabaseContext& p) { return p.drawing.DrawingOpen && p.drawing.WorkingCopy; }

void CloseDrawingFile(DatabaseContext& p) {
    p.db.file.Close();
    p.drawing.LayerFile.Close();
    ResetWriterState(p.db);
    p.drawing.WorkingCopy = false;
    p.drawing.RecordStart = kFirstRecordPos;
    p.drawing.FontSlot = -1;
    p.drawing.DrawingOpen = false;
}

int CopyWorkingCopyHome(DatabaseContext& p) {
    const std::string copy = p.drawing.DrawingPath;
    CloseDrawingFile(p);
    // A failed copy keeps the working copy, so that the edits can still be
    // taken home by hand.
    const int err = CopyDrawingFile(p, copy, p.drawing.DrawingHome);
    if (err == 0) DeleteFiles(p.m.fs, copy);
    return err;
}

void ForgetDrawing(DatabaseContext& p) {
    DiscardUnpublished(p);
    p.drawing.DrawingPath = p.drawing.DrawingDir + "No File";
    p.drawing.DrawingHome.clear();
    p.drawing.DrawingOpen = false;
}

void AbandonOpening(DatabaseContext& p) {
    const bool copy = p.drawing.WorkingCopy;
    const std::string path = p.drawing.DrawingPath;
    CloseDrawingFile(p);
    if (copy) DeleteFiles(p.m.fs, path);
    ForgetDrawing(p);
}

int NewNameStatus(DatabaseContext& p, DrawingKind kind, const std::string& name) {
    ComputeDrawingDir(p);
    const bool workingCopy = !WorkingCopyDir(p).empty();
    // A drawing and a font of one name share its layer file, which a new
    // drawing or font starts empty: a name either kind has is taken.
    const DrawingKind other = kind == DrawingKind::Font ? DrawingKind::Drawing : DrawingKind::Font;
    for (const DrawingKind k : {kind, other}) {
        const std::string file = name + Extension(k);
        BinFile probe;
        int err = probe.Open(p.m.fs, p.drawing.DrawingDir + file, OpenMode::Read);
        probe.Close();
        // With a working copy the home file must be free as well: saving the
        // copy would replace it.
        if (err == fileerr::FileNotFound && workingCopy && FileExists(p.m.fs, HomeDir(p) + file)) err = 0;
        if (err == 0) return fileerr::FileExists;
        if (err != fileerr::FileNotFound) return err;
    }
    return 0;
}

void DiscardWorkingCopy(DatabaseContext& p) {
    const std::string copy = p.drawing.DrawingPath;
    CloseDrawingFile(p);
    DeleteFiles(p.m.fs, copy);
}

// ---------------------------------------------------------------------------
// Create

void ResetViewForNewDrawing(DatabaseContext& p) {
    WindowSet& ws = p.windows;
    ResetWindows(ws, p.cfg.Units.VideoMode);
    FitLimits(ws.Window[0], ws.Limits);
}

int MakeNewFiles(DatabaseContext& p, DrawingKind kind, const std::string& name) {
    ComputeDrawingDir(p);
    const bool workingCopy = !WorkingCopyDir(p).empty();
    const std::string file = name + Extension(kind);
    const std::string full = p.drawing.DrawingDir + file;
    const std::string home = HomeDir(p);

    CloseDrawingFile(p);
    DrawingFileState& d = p.drawing;
    d.Kind = kind;
    d.WorkingCopy = workingCopy;
    d.Font = {};
    p.drawing.DrawingPath = full;
    p.drawing.DrawingHome = workingCopy ? home + file : "";

    DropJournal(p.m.fs, full);
    DiscardUnpublished(p);
    if (int err = CreateBeside(p.m.fs, full, kScratchExtension, p.db.file, d.Unpublished)) return err;
    int err = OpenEmpty(p.m.fs, d.LayerFile, home + name + ".lyr");
    BinFile& f = p.db.file;
    if (err == 0) {
        f.ClearError();
        WriteHeaderRecord(f, HeaderFromSettings(p));
        f.Flush();
        err = f.error;
    }
    p.db.DataEnd = kFirstRecordPos;
    if (err == 0) err = LoadLayers(p);
    if (err != 0) DiscardUnpublished(p);
    return err;
}

int OpenNewDrawing(DatabaseContext& p) {
    DrawingFileState& d = p.drawing;
    p.db.DataEnd = d.RecordStart;
    if (int err = OpenObjectSilently(p.db, p.windows.CurrentPoint, p.attrs)) return err;
    if (!d.Unpublished.empty()) {
        // The file is whole: it takes its name (which must still be free).
        if (int err = p.db.file.Sync()) return err;
        if (FileExists(p.m.fs, d.DrawingPath)) return fileerr::FileExists;
        if (int err = RenameFile(p.m.fs, d.Unpublished, d.DrawingPath)) return err;
        d.Unpublished.clear();
    }
    d.DrawingOpen = true;
    return 0;
}

void DiscardUnpublished(DatabaseContext& p) {
    if (p.drawing.Unpublished.empty()) return;
    p.db.file.Close();
    DeleteFiles(p.m.fs, p.drawing.Unpublished);
    p.drawing.Unpublished.clear();
}

int LayOutNewFont(DatabaseContext& p, const FontLayout& layout) {
    DrawingFileState& d = p.drawing;
    d.Font = layout;
    if (int err = WriteFontLayout(p.db.file, layout)) return err;
    d.FontSlot = 0;
    d.RecordStart = SlotStart(layout, 0);
    p.db.DataEnd = d.RecordStart;
    return 0;
}

// ---------------------------------------------------------------------------
// Load

int PositionForAppending(DrawingDb& db, int64_t from, const Point3& currentPoint,
                         const CurrentAttributes& attrs) {
    ResetWriterState(db);
    RecordReader r = StartReading(db.file, from);
    r.readPoints = false;
    DbRecord rec;
    while (NextRecord(r, rec)) {
    }
    if (r.error) return r.error;
    db.DataEnd = r.pos;
    db.file.Seek(r.pos);
    if (r.adoptable) {
        Adopt(db, r.lastHeader);
        return 0;
    }
    return OpenObjectSilently(db, currentPoint, attrs);
}

namespace {

// What the survey keeps of a record after the last complete object.
struct TailRecord {
    RecordKind kind = RecordKind::Header;
    int16_t code = 0;
    int64_t pos = 0;
};

// What reading the data of a drawing being loaded found.
struct DataSurvey {
    int error = 0;           // why reading stopped; 0: on a 0 word
    int64_t stop = 0;        // the 0 word, or the damaged record
    bool sound = false;      // ended cleanly with its object under construction
    int64_t lastHeader = 0;  // the header of that object
    // The end of the last complete object (where the records start when
    // there is none), the records read one after the other from there, and
    // where that run of records ends.
    int64_t complete = 0;
    std::vector<TailRecord> tail;
    int64_t tailEnd = 0;
};

bool IsEndCode(int16_t c) { return c == reccode::EndClosed || c == reccode::EndOpen; }

// True when an ElementEnd of `code` naming `header` stands at `pos`.
bool EndRecordAt(BinFile& f, int64_t pos, int16_t code, int64_t header) {
    uint8_t b[kElementEndBytes];
    f.Seek(pos);
    if (!f.ReadInto(b, sizeof b)) return false;
    return lebytes::GetI16(b) == code && lebytes::GetI32(b + 2) == header && lebytes::GetI16(b + 6) == code;
}

// An ElementEnd that completes the object of the records in `tail`: a
// finished header of the matching code at its start, body records after it.
bool Completes(const std::vector<TailRecord>& tail, const DbRecord& end) {
    if (tail.empty() || tail[0].kind != RecordKind::Header || tail[0].pos != end.headerPos ||
        tail[0].code != end.code - 3)
        return false;
    for (size_t i = 1; i < tail.size(); ++i)
        if (tail[i].kind != RecordKind::Body) return false;
    return true;
}

// Reads the data from `from` on. With `hidden`, the objects of hidden layers
// are read through with the checks of a regeneration that passes over them
// (their links must lead just past their ElementEnd), so that data which a
// regeneration cannot read never count as sound.
void Survey(BinFile& f, int64_t from, DataSurvey& s, const LayerStates* hidden = nullptr) {
    s = {};
    s.complete = s.tailEnd = from;
    bool unbroken = true;  // the records after `complete` follow each other
    RecordReader r = StartReading(f, from);
    r.readPoints = false;
    r.hideLayers = hidden;
    r.readHidden = r.returnHidden = hidden != nullptr;
    DbRecord rec;
    while (NextRecord(r, rec)) {
        // A deleted object is complete when its link leads just past its own
        // ElementEnd; an ElementEnd completes the object read before it.
        const bool completes =
            rec.kind == RecordKind::Skip
                ? EndRecordAt(f, int64_t{rec.link} - kElementEndBytes, rec.code - 27, rec.pos)
                : rec.kind == RecordKind::ElementEnd && Completes(s.tail, rec);
        if (completes && unbroken && rec.pos == s.tailEnd) {
            s.complete = s.tailEnd = rec.next;
            s.tail.clear();
            unbroken = true;
            continue;
        }
        if (!unbroken || rec.pos != s.tailEnd) {
            unbroken = false;
            continue;
        }
        s.tail.push_back({rec.kind, rec.code, rec.pos});
        if (rec.kind == RecordKind::Skip) {
            // Reading went on at a link that is not to be trusted.
            s.tailEnd = rec.pos + 6;
            unbroken = false;
        } else {
            s.tailEnd = rec.next;
        }
    }
    s.error = r.error;
    s.stop = r.error ? r.errorPos : r.pos;
    s.lastHeader = r.lastHeader;
    s.sound = r.error == 0 && r.adoptable;
    f.ClearError();
}

// True when an ElementEnd naming a header at or after `complete` stands
// anywhere from `from` to the end of the file: a finished object lies
// behind the damage, which is then not confined to the end of the data.
// Deleted objects do not count: cutting them loses nothing.
bool FinishedObjectBehind(BinFile& f, int64_t from, int64_t complete) {
    const int64_t length = f.Length();
    if (from < 1 || from + kElementEndBytes - 1 > length) return false;
    std::vector<uint8_t> b(static_cast<size_t>(length - from + 1));
    f.Seek(from);
    const bool read = f.ReadInto(b.data(), b.size());
    f.ClearError();
    if (!read) return true;  // what cannot be read is not known to be free
    for (size_t i = 0; i + kElementEndBytes <= b.size(); ++i) {
        const int16_t code = lebytes::GetI16(&b[i]);
        if (!IsEndCode(code) || lebytes::GetI16(&b[i + 6]) != code) continue;
        const int64_t header = lebytes::GetI32(&b[i + 2]);
        const int64_t at = from + static_cast<int64_t>(i);
        if (header < complete || header + kElementHeaderBytes > at) continue;
        f.Seek(header);
        const int16_t headerCode = f.ReadI16();
        f.ClearError();
        if (headerCode != code + 27) return true;  // not the deleted object of this end
    }
    return false;
}

// A body record at `at` whose trailer does not match its leading count n,
// while one point further on stand the trailer of n + 1 points and the 0
// word: a change of the record's length in place stopped between its two
// writes (growing writes the longer trailer before the count, shortening the
// smaller count before the trailer). The leading count and the n points it
// counts are whole. Answers where the trailer of n points ends (the end of
// the data once it is written), 0 when the record is not such.
int64_t TornRecordEnd(BinFile& f, int64_t at, int16_t& n, int16_t& code) {
    f.Seek(at);
    code = f.ReadI16();
    n = f.ReadI16();
    const int extra = code == reccode::Polyline ? 0 : code == reccode::Curve ? 2 : code == reccode::Arc ? 16 : -1;
    if (f.error || extra < 0 || n < 1 || n == 32767) {
        f.ClearError();
        return 0;
    }
    const int64_t end = at + kPolylineFixedBytes + extra + int64_t{kPointBytes} * n;
    f.Seek(end + kPointBytes - 4);
    const int16_t longer = f.ReadI16();
    const int16_t again = f.ReadI16();
    const int16_t zero = f.ReadI16();
    const bool torn = f.error == 0 && longer == n + 1 && again == code && zero == 0;
    f.ClearError();
    return torn ? end : 0;
}

// How the damaged end of a drawing is cut.
struct TailCut {
    int64_t header = 0;      // the object kept under construction; 0: a new one at `end`
    bool remark = false;     // its header gets the code 32 back
    int64_t end = 0;         // the new end of the data
    bool trailer = false;    // the trailer of n points goes in front of the 0 word
    int16_t n = 0, code = 0;
};

// The cut of a drawing whose damage lies only behind its last complete
// object. The object after it stays when its header is readable: an object
// under construction keeps the body records before the damage (a record
// whose length change was stopped halfway gets its trailer back); a
// finished header followed by body records up to a clean end has lost its
// ElementEnd and is under construction again. Anything else gives way to a
// new object under construction.
TailCut PlanCut(BinFile& f, const DataSurvey& s) {
    TailCut cut;
    const std::vector<TailRecord>& t = s.tail;
    size_t bodies = 1;
    while (bodies < t.size() && t[bodies].kind == RecordKind::Body) ++bodies;
    const bool header = !t.empty() && t[0].kind == RecordKind::Header;
    if (header && t[0].code == reccode::HeaderBuilding) {
        cut.header = t[0].pos;
        cut.end = bodies < t.size() ? t[bodies].pos : s.tailEnd;
        if (bodies == t.size() && s.error != 0) {
            if (const int64_t e = TornRecordEnd(f, cut.end, cut.n, cut.code)) {
                cut.end = e;
                cut.trailer = true;
            }
        }
    } else if (header && bodies == t.size() && s.error == 0) {
        cut.header = t[0].pos;
        cut.remark = true;
        cut.end = s.tailEnd;
    } else {
        cut.end = s.complete;
    }
    return cut;
}

// Cuts the damaged end as planned; the file then ends with the 0 word.
int CutDamagedEnd(DrawingDb& db, const TailCut& cut, const Point3& currentPoint,
                  const CurrentAttributes& attrs) {
    BinFile& f = db.file;
    f.ClearError();
    if (cut.header == 0) {
        db.DataEnd = cut.end;
        if (int err = OpenObjectSilently(db, currentPoint, attrs)) return err;
    } else {
        if (cut.remark) {
            f.Seek(cut.header);
            f.WriteI16(reccode::HeaderBuilding);
        }
        if (cut.trailer) {
            f.Seek(cut.end - 4);
            f.WriteI16(cut.n);
            f.WriteI16(cut.code);
        } else {
            f.Seek(cut.end);
        }
        f.WriteI16(0);
        f.Flush();
        if (f.error) return f.error;
        db.DataEnd = cut.end;
        Adopt(db, cut.header);
    }
    if (f.Length() > db.DataEnd + 1) {
        if (int err = f.Raw().Truncate(db.DataEnd + 1)) return err;
    }
    if (int err = f.Sync()) return err;
    f.Seek(db.DataEnd);
    return 0;
}

// Keeps a copy of the file `src` beside `beside` under a name no file has;
// its name goes to `name`.
int KeepCopy(const DosFileSystem& fs, const std::string& src, const std::string& beside, std::string& name) {
    BinFile in;
    if (int err = in.Open(fs, src, OpenMode::Read)) return err;
    BinFile out;
    if (int err = CreateBeside(fs, beside, kDamagedCopyExtension, out, name)) return err;
    int err = CopyBlocks(in, out, in.Length());
    if (err == 0) err = out.Sync();
    const int closed = out.Close();
    if (err == 0) err = closed;
    if (err != 0) {
        DeleteFiles(fs, name);
        name.clear();
    }
    return err;
}

}  // namespace

int BeginOpeningDrawing(DatabaseContext& p, const std::string& name, DrawingKind kind, int& copyError) {
    copyError = 0;
    DrawingFileState& d = p.drawing;
    const std::string optDir = WorkingCopyDir(p);
    const std::string home = HomeDir(p) + name;
    // An edit stopped halfway is undone in the home file before it is read
    // or copied.
    d.JournalRolledBack = false;
    JournalOutcome journal = JournalOutcome::None;
    if (int err = RollBackJournal(p.m.fs, home, journal)) return err;
    d.JournalRolledBack = journal == JournalOutcome::RolledBack;
    // Without a home file there is nothing to copy: opening it reports the error.
    bool workingCopy = !optDir.empty() && FileExists(p.m.fs, home);
    // A working copy is made anew: a journal of the old one does not apply.
    if (workingCopy) DropJournal(p.m.fs, optDir + name);
    std::string path = home;
    d.DrawingHome.clear();
    if (workingCopy) {
        // A copy that cannot be made turns the optimisation off: the home file is edited.
        copyError = CopyDrawingFile(p, home, optDir + name);
        if (copyError == 0) {
            path = optDir + name;
            d.DrawingHome = home;
        } else {
            workingCopy = false;
        }
    }
    d.DrawingPath = path;
    d.Kind = kind;
    d.WorkingCopy = workingCopy;
    d.Font = {};
    d.FontSlot = -1;
    d.RecordStart = kFirstRecordPos;
    d.DamagedCopy.clear();

    int err = OpenExisting(p.m.fs, p.db.file, path);
    if (err == 0 && p.db.file.Length() < kFirstRecordPos + 1) err = dberr::Truncated;
    if (err == 0) err = ReadDrawingHeader(p);
    ResetWriterState(p.db);
    // The layer states are wanted by a reading that hides layers. A layer
    // file with records is read now (reading it writes nothing); a missing or
    // empty one gets its first record only once the data have been judged,
    // and until then no layer is hidden.
    p.tables.LayerStates.State.fill(0);
    const std::string layers = WithExtension(home, ".lyr");
    if (err == 0 && FileExists(p.m.fs, layers)) {
        err = d.LayerFile.Open(p.m.fs, layers, OpenMode::ReadWrite);
        if (err == 0 && d.LayerFile.Length() >= kLayerRecordBytes)
            err = LoadLayers(p);
        else if (err == 0)
            d.LayerFile.Close();
    }
    return err;
}

int FinishOpeningDrawing(DatabaseContext& p, const DataOutcome* read) {
    DrawingFileState& d = p.drawing;
    const std::string home = d.WorkingCopy ? d.DrawingHome : d.DrawingPath;
    const bool drawing = d.Kind == DrawingKind::Drawing;
    const bool taken = drawing && read && read->Sound();
    // The data are read before anything is written, the layer file included.
    DataSurvey survey;
    int err = 0;
    if (drawing && !taken) {
        ResetWriterState(p.db);
        Survey(p.db.file, kFirstRecordPos, survey, &p.tables.LayerStates);
        if (!survey.sound && FinishedObjectBehind(p.db.file, survey.tailEnd, survey.complete))
            err = survey.error != 0 ? survey.error : dberr::Damaged;
        // Damage before any object could be read leaves no end to cut: the
        // cut would keep nothing of the drawing.
        if (err == 0 && survey.error != 0) {
            const TailCut cut = PlanCut(p.db.file, survey);
            if (cut.header == 0 && cut.end == kFirstRecordPos) err = survey.error;
        }
    }
    if (err == 0 && !d.LayerFile.IsOpen()) {
        err = d.LayerFile.Open(p.m.fs, WithExtension(home, ".lyr"), OpenMode::ReadWrite);
        if (err == 0) err = LoadLayers(p);
    }
    if (err == 0 && !drawing) err = ReadFontLayout(p.db.file, d.Font);
    if (err == 0 && taken) {
        // The reading that judged the data adopted the object under
        // construction and left the file at the end of the data.
        p.db.DataEnd = read->stop;
        if (p.db.Open.HeaderPos != read->lastHeader) Adopt(p.db, read->lastHeader);
        p.db.file.Seek(read->stop);
    } else if (err == 0 && drawing) {
        if (survey.sound) {
            p.db.DataEnd = survey.stop;
            Adopt(p.db, survey.lastHeader);
            p.db.file.Seek(survey.stop);
        } else if (survey.error == 0 && survey.tail.empty() && survey.complete == survey.stop &&
                   p.db.file.Length() == survey.stop + 1) {
            // The data read cleanly and end the file with a complete object:
            // only the object under construction is missing (a command whose
            // opening of the next object failed on a full disk leaves it so).
            // Nothing is damaged or hidden; the next object is opened there.
            p.db.DataEnd = survey.stop;
            err = OpenObjectSilently(p.db, p.windows.CurrentPoint, p.attrs);
        } else {
            // Only the end of the data is damaged: it is cut, after a copy
            // of the file as it was has been kept beside the home file.
            const TailCut cut = PlanCut(p.db.file, survey);
            err = KeepCopy(p.m.fs, d.DrawingPath, home, d.DamagedCopy);
            if (err == 0) err = CutDamagedEnd(p.db, cut, p.windows.CurrentPoint, p.attrs);
        }
    }
    if (err == 0 && drawing) d.DrawingOpen = true;
    return err;
}

int OpenDrawingFiles(DatabaseContext& p, const std::string& name, DrawingKind kind, int& copyError) {
    int err = BeginOpeningDrawing(p, name, kind, copyError);
    if (err == 0) err = FinishOpeningDrawing(p, nullptr);
    return err;
}

namespace {

// The layer file beside a drawing of the host: its name with the extension
// ".lyr" in either spelling.
bool OpenHostLayerFile(const std::string& drawing, BinFile& f) {
    const size_t slash = drawing.find_last_of('/');
    const size_t dot = drawing.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? drawing.substr(0, dot) : drawing;
    for (const char* ext : {".lyr", ".LYR"})
        if (f.Raw().OpenHost(stem + ext, OpenMode::Read) == 0) return true;
    return false;
}

}  // namespace

std::string HostFileFailure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + " (error " + Trim(StrInt(err)) + ")";
}

int OpenDrawingForReading(DatabaseContext& p, const std::string& hostPath,
                          std::vector<std::string>& layerNames) {
    CloseDrawingFile(p);
    layerNames.clear();
    BinFile& f = p.db.file;
    int err = f.Raw().OpenHost(hostPath, OpenMode::Read);
    if (err == 0 && f.Length() < kFirstRecordPos + 1) err = dberr::Truncated;
    DrawingHeader h;
    if (err == 0) err = ReadHeaderRecord(f, h);
    if (err == 0) {
        // The windows as they were saved, in the screen mode they were saved in.
        p.cfg.Units.VideoMode = h.ScreenMode;
        ApplyHeader(p, h);
        p.drawing.RecordStart = kFirstRecordPos;
    }
    DataSurvey survey;
    if (err == 0) {
        ResetWriterState(p.db);
        Survey(f, kFirstRecordPos, survey);
        err = survey.error;
    }
    if (err == 0) {
        p.db.DataEnd = survey.stop;
        p.tables.LayerStates.State.fill(0);
        BinFile layers;
        if (OpenHostLayerFile(hostPath, layers)) {
            const int n = std::min(LayerCount(layers), kMaxLayers);
            for (int k = 1; k <= n && err == 0; ++k) {
                LayerRecord rec;
                err = ReadLayerRecord(layers, k, rec);
                layerNames.push_back(rec.Name);
                p.tables.LayerStates.State[k] = static_cast<unsigned char>(rec.State);
            }
        }
        // The current layer always shows.
        const int cur = p.attrs.CurLayer;
        if (cur >= 1 && cur <= static_cast<int>(layerNames.size())) p.tables.LayerStates.State[cur] = 'X';
    }
    if (err != 0) CloseDrawingFile(p);
    return err;
}

int OpenFontSlot(DatabaseContext& p, int slot) {
    DrawingFileState& d = p.drawing;
    if (slot < 0 || slot >= d.Font.Count) return dberr::BadOperation;
    d.FontSlot = slot;
    d.RecordStart = SlotStart(d.Font, slot);
    if (p.db.file.Length() < d.RecordStart + 1) return dberr::Truncated;
    // An empty slot gets its first object at its start.
    if (int err = PositionForAppending(p.db, d.RecordStart, p.windows.CurrentPoint, p.attrs)) return err;
    if (p.db.DataEnd + 2 > SlotEnd(d.Font, slot)) return dberr::Damaged;
    d.DrawingOpen = true;
    return 0;
}

bool FontSlotHasRoom(const DatabaseContext& p, int64_t bytes) {
    const DrawingFileState& d = p.drawing;
    if (!d.DrawingOpen || d.Kind != DrawingKind::Font || d.FontSlot < 0) return true;
    return SlotHasRoom(d.Font, d.FontSlot, p.db.DataEnd, bytes + kObjectFrameBytes);
}

// ---------------------------------------------------------------------------
// Copying

std::vector<std::string> FilesInUse(const DatabaseContext& p) {
    const DrawingFileState& d = p.drawing;
    if (!d.DrawingOpen) return {};
    const std::string& home = d.WorkingCopy ? d.DrawingHome : d.DrawingPath;
    std::vector<std::string> files;
    for (const std::string& f : {d.DrawingPath, home, WithExtension(home, ".lyr")}) {
        std::string full;
        if (DosFullPath(p.m.fs, f, full) == 0) files.push_back(full);
    }
    return files;
}

int CopyFileChecked(const DosFileSystem& fs, const std::string& src, const std::string& dst,
                    int64_t targetFree) {
    BinFile in;
    if (int err = in.Open(fs, src, OpenMode::Read)) return err;
    const int64_t length = in.Length();
    if (targetFree >= 0 && targetFree - kCopyReserveBytes < length) return kNotEnoughDiskSpace;

    std::string temp;
    BinFile out;
    if (int err = CreateBeside(fs, dst, kScratchExtension, out, temp)) return err;
    int err = CopyBlocks(in, out, length);
    if (err == 0) err = out.Sync();
    int closed = out.Close();
    if (err == 0) err = closed;
    if (err == 0) err = RenameFile(fs, temp, dst);
    if (err != 0) DeleteFiles(fs, temp);
    if (err == fileerr::DiskFull) err = kNotEnoughDiskSpace;
    return err;
}

int CopyDrawingFile(DatabaseContext& p, const std::string& src, const std::string& dst) {
    const int err = CopyFileChecked(p.m.fs, src, dst, FreeDiskSpace(p, dst));
    if (err != 0) TurnDrawingOptimisationOff(p.cfg);
    return err;
}

// ---------------------------------------------------------------------------
// Purge

namespace {

void PutI32At(std::vector<uint8_t>& b, size_t at, int32_t v) { lebytes::PutI32(b.data() + at, v); }

// Writes the purged records of `db` behind a copy of its header into `out`.
int WritePurged(DrawingDb& db, BinFile& out, PurgeResult& res) {
    BinFile& in = db.file;
    std::vector<uint8_t> buf(kDrawingHeaderBytes);
    in.ClearError();
    in.Seek(1);
    if (!in.ReadInto(buf.data(), buf.size())) return in.error;
    out.Seek(1);
    out.WriteRaw(buf.data(), buf.size());

    int64_t at = kFirstRecordPos;  // write position
    int64_t header = 0;            // new position of the last header
    bool unended = false;          // it is a closed or open header still without its end
    auto endLink = [&](int64_t to) {
        // A finished header without an ElementEnd links to whatever follows it.
        if (!unended) return;
        out.Seek(header + 2);
        out.WriteI32(static_cast<int32_t>(to));
        unended = false;
    };

    RecordReader r = StartReading(in);
    r.readPoints = false;
    DbRecord rec;
    while (NextRecord(r, rec)) {
        switch (rec.kind) {
        case RecordKind::Skip: ++res.objectsRemoved; continue;
        case RecordKind::Header:
        case RecordKind::Body: {
            buf.resize(static_cast<size_t>(rec.next - rec.pos));
            in.Seek(rec.pos);
            if (!in.ReadInto(buf.data(), buf.size())) return in.error;
            if (rec.kind == RecordKind::Header) {
                endLink(at);
                header = at;
                unended = rec.code != reccode::HeaderBuilding;
                // An object under construction links to itself; the others
                // get their link when their ElementEnd is written.
                PutI32At(buf, 2, static_cast<int32_t>(at));
            }
            out.Seek(at);
            out.WriteRaw(buf.data(), buf.size());
            at += static_cast<int64_t>(buf.size());
            break;
        }
        case RecordKind::ElementEnd:
            out.Seek(at);
            out.WriteI16(rec.code);
            out.WriteI32(static_cast<int32_t>(header));
            out.WriteI16(rec.code);
            at += kElementEndBytes;
            out.Seek(header + 2);
            out.WriteI32(static_cast<int32_t>(at));
            unended = false;
            ++res.objectsKept;
            break;
        }
        if (out.error) return out.error;
    }
    if (r.error) return r.error;
    endLink(at);
    out.Seek(at);
    out.WriteI16(0);
    out.Flush();
    res.dataEnd = at;
    return out.error;
}

// Reads a purged file back: the same header, records that read cleanly up to
// the 0 word at the expected place, every ElementEnd naming the header before
// it and every finished header linking past its ElementEnd.
int VerifyPurged(const DosFileSystem& fs, const std::string& temp, DrawingDb& db,
                 const PurgeResult& res) {
    BinFile check;
    if (int err = check.Open(fs, temp, OpenMode::Read)) return err;
    if (check.Length() != res.dataEnd + 1) return dberr::Damaged;
    std::vector<uint8_t> a(kDrawingHeaderBytes), b(kDrawingHeaderBytes);
    db.file.Seek(1);
    db.file.ReadInto(a.data(), a.size());
    check.ReadInto(b.data(), b.size());
    if (db.file.error || check.error) return db.file.error ? db.file.error : check.error;
    if (a != b) return dberr::Damaged;

    RecordReader r = StartReading(check);
    r.readPoints = false;
    DbRecord rec;
    int64_t header = 0;
    int32_t link = 0;
    while (NextRecord(r, rec)) {
        if (rec.kind == RecordKind::Skip) return dberr::Damaged;
        if (rec.kind == RecordKind::Header) {
            header = rec.pos;
            link = rec.link;
            if (rec.code == reccode::HeaderBuilding && link != header) return dberr::Damaged;
        } else if (rec.kind == RecordKind::ElementEnd) {
            if (rec.headerPos != header || link != rec.next) return dberr::Damaged;
        }
    }
    if (r.error) return r.error;
    return r.pos == res.dataEnd ? 0 : dberr::Damaged;
}

}  // namespace

int PurgeOpenDrawing(const DosFileSystem& fs, DrawingDb& db, const std::string& path,
                     const Point3& currentPoint, const CurrentAttributes& attrs, PurgeResult& out) {
    out = {};
    if (!db.file.IsOpen()) return fileerr::BadFileNumber;
    db.file.Flush();
    std::string temp;  // set once the scratch file is made: only that is ever deleted
    int err = 0;
    {
        BinFile purged;
        err = CreateBeside(fs, path, kScratchExtension, purged, temp);
        if (err == 0) err = WritePurged(db, purged, out);
        if (err == 0) err = purged.Sync();
        int closed = purged.Close();
        if (err == 0) err = closed;
    }
    if (err == 0) err = VerifyPurged(fs, temp, db, out);
    db.file.ClearError();
    if (err != 0) {
        if (!temp.empty()) DeleteFiles(fs, temp);
        db.file.Seek(db.DataEnd);
        return err == fileerr::DiskFull ? kNotEnoughDiskSpace : err;
    }
    // The checked copy takes the drawing's place.
    db.file.Close();
    err = RenameFile(fs, temp, path);
    if (err != 0) DeleteFiles(fs, temp);
    if (int reopen = db.file.Open(fs, path, OpenMode::ReadWrite)) return reopen;
    if (err != 0) {
        db.file.Seek(db.DataEnd);
        return err;
    }
    return PositionForAppending(db, kFirstRecordPos, currentPoint, attrs);
}

}  // namespace tess
