// The drawing database: the record vocabulary of the drawing file, its
// limits, the shared in-memory tables and the state of the open drawing.
//
// The drawing is not held in memory. The open drawing file is the database:
// after the 898-byte drawing header it holds a run of variable-length
// records, always ended by an i16 0 word ("the end of the data"). Records are
// grouped into objects: an ElementHeader (30 closed, 31 open, 32 under
// construction), body records (4 polyline, 10 curve, 11 arc) and an
// ElementEnd (33, 34). Deleted objects keep their place as skip records
// (60, 61). Every drawing ends with one object under construction.
//
// Writing goes through the object writer (object_writer.h), reading through
// the record reader (record_reader.h).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/binfile.h"

namespace tess {

// A point in drawing coordinates (x, y, z single reals, as stored).
struct Point3 {
    float x = 0, y = 0, z = 0;
};
inline Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(float k, const Point3& a) { return {k * a.x, k * a.y, k * a.z}; }
inline float Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline bool operator==(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// True when all three coordinates are finite numbers (no infinity, no NaN).
inline bool IsFinite(const Point3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// Record codes of the drawing file.
namespace reccode {
inline constexpr int16_t EndOfData = 0;
inline constexpr int16_t Polyline = 4, Curve = 10, Arc = 11;
inline constexpr int16_t HeaderClosed = 30, HeaderOpen = 31, HeaderBuilding = 32;
inline constexpr int16_t EndClosed = 33, EndOpen = 34;
inline constexpr int16_t SkipClosed = 60, SkipOpen = 61;  // deleted object: header code + 30
}  // namespace reccode

// Sizes and positions in the drawing file.
inline constexpr int kDrawingHeaderBytes = 898;
inline constexpr int64_t kFirstRecordPos = kDrawingHeaderBytes + 1;  // 1-based
inline constexpr int kElementHeaderBytes = 30;
inline constexpr int kElementEndBytes = 8;
inline constexpr int kPointBytes = 12;
// Bytes of a body record besides its points: code, n, fixed fields, n, code.
inline constexpr int kPolylineFixedBytes = 8;
inline constexpr int kCurveFixedBytes = 10;  // + the curve parameter word
inline constexpr int kArcFixedBytes = 24;    // + centre x, y, z and a 0.0

// Fixed limits.
inline constexpr int kDisplayPageLast = 6550;  // last index of a DisplayList page
inline constexpr int kDisplayPageEntries = kDisplayPageLast + 1;
inline constexpr int kAuxDisplayLast = 1000;
inline constexpr int kBufferPoints = 256;   // SeriesPoints, CurvePoints, SolidPoints
inline constexpr int kMaxLayers = 256;
inline constexpr int kGroupSlots = 256;
inline constexpr int kMaxGroupMembers = 255;
inline constexpr int kMaxDirEntries = 256;
inline constexpr int kDirEntryChars = 16;
inline constexpr int kSplinePoints = 32;
inline constexpr int kWindowCount = 4;
inline constexpr int kFillPatternCount = 15;
inline constexpr int kFillPatternRows = 8;

// Status numbers of the database besides the host's file errors. All are
// shown as "File error ! #" and the number.
namespace dberr {
// A record runs past the end of the file.
inline constexpr int Truncated = fileerr::InputPastEnd;  // 62
// A record holds an impossible value: an unknown code, a link that does not
// lead forward, a negative count, trailing fields that disagree.
inline constexpr int Damaged = 63;
// An operation that cannot be carried out in the present state (no open
// object, no saved state, an unknown operation code, a bad point count).
inline constexpr int BadOperation = 5;
// The display-list page is full and no page handler is installed.
inline constexpr int DisplayListFull = 7;
// A point to be written is not a finite number (a result that overflowed
// the single range): the writer refuses it and the file stays as it was.
inline constexpr int NotFinite = 6;
}  // namespace dberr

// ---------------------------------------------------------------------------
// Display list

// Entry codes of the 2-D display list.
namespace dispcode {
inline constexpr int16_t EndOfList = -1;
inline constexpr int16_t Start = 1;      // A = 33 - header code, B = header position
inline constexpr int16_t Fill = 2;       // FillColor, FillColor2
inline constexpr int16_t Layer = 3;      // layer, FillPattern
inline constexpr int16_t LineLook = 4;   // LineColor, LineStyle
inline constexpr int16_t RefPoint = 5;   // projected reference point
inline constexpr int16_t MoveTo = 7;
inline constexpr int16_t DrawTo = 8;
inline constexpr int16_t SkipObject = 9;
}  // namespace dispcode

// 10 bytes when written to a page file: Code i16, A f32, B f32. Held in
// memory the same 10 bytes, without padding: a large drawing's list is
// hundreds of MB, and a regeneration or a replay runs at the speed it can
// be written and read.
struct __attribute__((packed)) DisplayEntry {
    int16_t Code = 0;
    float A = 0, B = 0;
};
inline constexpr int kDisplayEntryBytes = 10;
static_assert(sizeof(DisplayEntry) == kDisplayEntryBytes);

void EncodeDisplayEntry(const DisplayEntry& e, uint8_t* out);
// n entries one after the other, 10 bytes each.
void EncodeDisplayEntries(const DisplayEntry* entries, size_t n, uint8_t* out);
DisplayEntry DecodeDisplayEntry(const uint8_t* in);

// One page of the display list (index 0..6550). Pages other than the one in
// memory live in page files.
struct DisplayList {
    std::vector<DisplayEntry> Entries = std::vector<DisplayEntry>(kDisplayPageEntries);
    int ElemCount = 0;   // index of the end mark: the append point on page ElemPages
    int ElemPages = 0;   // full pages before the append page
    int SurfCount = 0;   // ElementEnd records met by the last regeneration
    int LoadedPage = 0;  // page held in Entries
};

// A whole page as the 65510-byte block of a page file.
std::vector<uint8_t> EncodeDisplayPage(const DisplayList& list);
// Fills the page in memory from such a block (shorter blocks fill a prefix).
void DecodeDisplayPage(const uint8_t* block, size_t bytes, DisplayList& list);

// Highlights and single-object regeneration (index 0..1000).
struct AuxDisplayList {
    std::vector<DisplayEntry> Entries = std::vector<DisplayEntry>(kAuxDisplayLast + 1);
};

// ---------------------------------------------------------------------------
// Settings and tables

// The fifteen line styles as 16-bit dash masks, in the order of their
// numbers (the Line Style picker's rows and the plotter's line types).
inline constexpr std::array<int16_t, 15> kLineStyles{
    -1,
    static_cast<int16_t>(0xF0F0), static_cast<int16_t>(0xFBFB), static_cast<int16_t>(0xCCCC),
    static_cast<int16_t>(0xEEEE), static_cast<int16_t>(0xFF18), static_cast<int16_t>(0xFF00),
    static_cast<int16_t>(0x8080), static_cast<int16_t>(0xBBBB), static_cast<int16_t>(0xAAAA),
    static_cast<int16_t>(0xDDDD), static_cast<int16_t>(0x8000), static_cast<int16_t>(0xF3CF),
    static_cast<int16_t>(0xFFF0), static_cast<int16_t>(0x5050)};

// Copied into every new ElementHeader.
struct CurrentAttributes {
    int16_t CurLayer = 1;
    int16_t LineColor = 14;
    int16_t LineStyle = -1;  // 16-bit dash mask, -1 solid
    int16_t FillColor = 4;
    int16_t FillColor2 = 0;
    int16_t FillPattern = 0;
};

inline constexpr int16_t kLayerVisible = 88;  // 'X'
inline constexpr int16_t kLayerHidden = 45;   // '-'

// Visibility character of each layer number 0..256.
struct LayerStates {
    std::array<int16_t, kMaxLayers + 1> State{};
};
// Layers out of range count as visible.
inline bool LayerHidden(const LayerStates& ls, int layer) {
    return layer >= 0 && layer <= kMaxLayers && ls.State[layer] == kLayerHidden;
}

// A table of reals indexed (component, point), both 1-based as the commands
// count them; row 0 and column 0 are unused.
template <int Components, int Points>
struct RealTable {
    std::array<std::array<float, Points + 1>, Components + 1> v{};
    float& operator()(int c, int p) { return v[c][p]; }
    float operator()(int c, int p) const { return v[c][p]; }
};
using PointBuffer = RealTable<3, kBufferPoints>;
using GroupTable = RealTable<2, kGroupSlots>;

inline Point3 BufferPoint(const PointBuffer& b, int p) { return {b(1, p), b(2, p), b(3, p)}; }
inline void SetBufferPoint(PointBuffer& b, int p, const Point3& q) {
    b(1, p) = q.x;
    b(2, p) = q.y;
    b(3, p) = q.z;
}

// Names shown by the file and layer pickers, 1..256, each exactly 16 characters.
struct DirEntries {
    std::array<std::string, kMaxDirEntries + 1> Name{};
};
// Stores a name blank-padded (or cut) to 16 characters.
void SetDirEntry(DirEntries& d, int index, std::string_view name);

// The user fill patterns live with the settings (ConfigFile::FillPatterns).
// The tables created at start-up and created again, empty, when the program
// restarts its tables.
struct DatabaseTables {
    tess::DisplayList DisplayList;
    tess::AuxDisplayList AuxDisplayList;
    PointBuffer SeriesPoints;
    PointBuffer CurvePoints;
    PointBuffer SolidPoints;
    GroupTable GroupSet;
    GroupTable AimGroupSet;  // filled only by the Aim command's selection
    tess::LayerStates LayerStates;
    tess::DirEntries DirEntries;
};

// ---------------------------------------------------------------------------
// The open drawing

// The object under construction as the writer knows it.
struct OpenObject {
    int64_t HeaderPos = 0;  // 0: none
    int StartIndex = -1;    // display-list index of its start entry, -1: none
    int StartPage = 0;
};

// What SaveState keeps and ReMark and Restore swap: the open object and
// the display-list append point.
struct WriterState {
    OpenObject Object;
    int ElemCount = 0;
    int ElemPages = 0;
};

// Makes `page` the page held in `list.Entries`: writes the page held now to
// its page file and reads (or starts empty) the wanted one, then sets
// LoadedPage. Answers 0 or a file error number. Installed by the display
// list's paging; without it, a write that leaves the page in memory fails
// with dberr::DisplayListFull.
using DisplayPageSwitch = std::function<int(DisplayList& list, int page)>;

// Where a closed object's centre shows in the display list: (x, y) := its
// projection through the view the list holds. False when the centre lies
// behind the near plane; such an object is listed as an open one, with no
// centre shown. Installed with the display list's paging, so that an object
// closed by a command is listed as a regeneration lists it; without it a
// closed object's centre entry keeps (0, 0).
using CentreProjection = std::function<bool(const Point3& centre, float& x, float& y)>;

// The object CloseObject closed last, kept until the next object is opened,
// so that an open that fails can put it back under construction.
struct ClosedObject {
    int64_t Header = 0;  // its header; 0: none
    int64_t End = 0;     // where its ElementEnd stands (the data end before the close)
    std::array<uint8_t, kElementHeaderBytes> Was{};  // its header before the close
};

struct DrawingDb {
    BinFile file;
    // Position of the 0 word that ends the data; every writer appends here
    // and leaves the file positioned on the new 0 word.
    int64_t DataEnd = kFirstRecordPos;
    OpenObject Open;
    ClosedObject LastClosed;
    // State kept by SaveState and swapped by ReMark and Restore.
    WriterState Saved;
    bool HasSaved = false;
    // The header code ReMark replaced by 32, put back by Restore.
    int64_t RemarkPos = 0;
    int16_t RemarkCode = 0;
    DisplayPageSwitch SwitchPage;
    CentreProjection ProjectCentre;
};

// Forgets the open object and the saved state (a drawing was closed).
void ResetWriterState(DrawingDb& db);

// Little-endian encoding into byte buffers.
namespace lebytes {
inline void PutI16(uint8_t* p, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
}
inline void PutI32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline void PutF32(uint8_t* p, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutI32(p, static_cast<int32_t>(u));
}
inline int16_t GetI16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline int32_t GetI32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}
inline float GetF32(const uint8_t* p) {
    uint32_t u = static_cast<uint32_t>(GetI32(p));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
}  // namespace lebytes

}  // namespace tess
