#include "database/config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "database/binfile.h"
#include "database/numerics.h"
#include "platform/screen.h"

namespace tess {

namespace {

// ---------------------------------------------------------------------------
// Field access. Each IO class offers the same five field kinds; the Visit*
// functions below list the fields of a record in file order once, and every
// reader and writer walks that list.

// Reads from a BinFile at its cursor; a field that does not fit before the
// end of the file is skipped and keeps its value.
class BinReader {
public:
    explicit BinReader(BinFile& f) : f_(f) {}
    void I16(int16_t& v) {
        if (f_.Fits(2)) v = f_.ReadI16(); else Skip(2);
    }
    void I32(int32_t& v) {
        if (f_.Fits(4)) v = f_.ReadI32(); else Skip(4);
    }
    void F32(float& v) {
        if (f_.Fits(4)) v = f_.ReadF32(); else Skip(4);
    }
    void Text(std::string& s, size_t n) {
        if (f_.Fits(static_cast<int64_t>(n))) s = f_.ReadBytes(n); else Skip(n);
    }
    template <size_t N>
    void Raw(std::array<uint8_t, N>& a) {
        if (f_.Fits(N)) f_.ReadInto(a.data(), N); else Skip(N);
    }

private:
    void Skip(size_t n) { f_.Seek(f_.Pos() + static_cast<int64_t>(n)); }
    BinFile& f_;
};

class BinWriter {
public:
    explicit BinWriter(BinFile& f) : f_(f) {}
    void I16(int16_t v) { f_.WriteI16(v); }
    void I32(int32_t v) { f_.WriteI32(v); }
    void F32(float v) { f_.WriteF32(v); }
    void Text(const std::string& s, size_t n) { f_.WriteFixed(s, n); }
    template <size_t N>
    void Raw(const std::array<uint8_t, N>& a) { f_.WriteRaw(a.data(), N); }

private:
    BinFile& f_;
};

// Reads from a byte buffer with the same rule as BinReader.
class BytesReader {
public:
    explicit BytesReader(std::span<const uint8_t> b) : b_(b) {}
    void I16(int16_t& v) {
        if (Fits(2)) v = static_cast<int16_t>(Take(2));
    }
    void I32(int32_t& v) {
        if (Fits(4)) v = static_cast<int32_t>(Take(4));
    }
    void F32(float& v) {
        if (Fits(4)) v = BitCast<float>(Take(4));
    }
    void Text(std::string& s, size_t n) {
        if (Fits(n)) s.assign(reinterpret_cast<const char*>(b_.data() + pos_), n);
        pos_ += n;
    }
    template <size_t N>
    void Raw(std::array<uint8_t, N>& a) {
        if (Fits(N)) std::copy_n(b_.data() + pos_, N, a.begin());
        pos_ += N;
    }

private:
    bool Fits(size_t n) {
        if (pos_ + n <= b_.size()) return true;
        pos_ += n;
        return false;
    }
    uint32_t Take(size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

class BytesWriter {
public:
    explicit BytesWriter(std::vector<uint8_t>& out) : out_(out) {}
    void I16(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void F32(float v) { Put(BitCast<uint32_t>(v), 4); }
    void Text(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) out_.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : ' ');
    }
    template <size_t N>
    void Raw(const std::array<uint8_t, N>& a) { out_.insert(out_.end(), a.begin(), a.end()); }

private:
    void Put(uint32_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

// ---------------------------------------------------------------------------
// The layouts. `R` is the record type, const for writers.

template <class IO, class R>
void VisitUnits(IO& io, R& u) {
    io.Text(u.MajorMark, 3);
    io.Text(u.MinorMark, 3);
    io.Raw(u.Reserved);
    io.I32(u.UnitDenominator);
    io.F32(u.FractionStep);
    io.I16(u.VideoMode);
    io.I16(u.TextColumns);
    io.I16(u.ScreenWidth);
    io.I16(u.GraphicsHeight);
    io.I16(u.ColourCount);
    io.I16(u.CharWidth);
    io.I16(u.CharHeight);
}

template <class IO, class R>
void VisitDriver(IO& io, R& d) {
    io.Text(d.Name, 8);
    io.Text(d.SetupCode, 20);
    io.Text(d.LineStartCode, 10);
    io.Text(d.NameCode, 10);
    io.Text(d.TailCode, 10);
    io.Text(d.CrlfCode, 10);
    io.Text(d.FormFeedCode, 10);
    io.I16(d.Pins);
    io.I16(d.TotalPinColumns);
    io.I16(d.ColumnsPerInch);
    io.I16(d.RowsPerInch);
}

template <class IO, class R>
void VisitDirectoryBlock(IO& io, R& b) {
    io.Text(b.Path1, DirectoryBlock::kPathSize);
    io.Text(b.Switch1, 3);
    io.Text(b.Path2, DirectoryBlock::kPathSize);
    io.Text(b.Switch2, 3);
}

template <class IO, class R>
void VisitConfig(IO& io, R& c) {
    VisitUnits(io, c.Units);
    for (auto& w : c.Keys.Words) io.I16(w);
    VisitDriver(io, c.Driver);
    for (auto& w : c.Mouse.Words) io.I16(w);
    for (auto& w : c.Colours.Colours) io.I16(w);
    io.I16(c.ScreenModeSelected);
    io.I16(c.MouseSelected);
    io.I16(c.KeyboardSelected);
    for (auto& pattern : c.FillPatterns)
        for (auto& row : pattern) io.I16(row);
    io.I16(c.Aperture);
    io.I16(c.DragLevel);
    io.I16(c.CursorType);
    io.I16(c.BlipShape);
    io.I16(c.ArrowType);
    io.I16(c.Blipmode);
    io.I16(c.CoordMode);
    io.I16(c.LineColor);
    io.I16(c.LineStyle);
    io.I16(c.FillColor);
    io.I16(c.FillPattern);
    io.I16(c.FillColor2);
    io.F32(c.AutoSize);
    io.I16(c.TutorPage);
    VisitDirectoryBlock(io, c.DirBlock1);
    VisitDirectoryBlock(io, c.DirBlock2);
    for (auto& p : c.SavedPalette) io.I32(p);
}

std::string Mark(const char* text) {
    std::string m(text);
    m.resize(3, ' ');
    return m;
}

template <class T>
void Keep(T& v, T lo, T hi, T fallback) {
    if (v < lo || v > hi) v = fallback;
}

// The keys without which no box, pull-down or message can be answered or
// left. Each must be a scan code a key can give (1..127) and differ from the
// others; otherwise the table is unusable.
bool KeyTableUsable(const KeyCodes& k) {
    static constexpr KeyRole kEssential[] = {KeyRole::Escape, KeyRole::Enter, KeyRole::Up,
                                             KeyRole::Down,   KeyRole::Left,  KeyRole::Right};
    for (size_t i = 0; i < std::size(kEssential); ++i) {
        const int16_t code = k[kEssential[i]];
        if (code < 1 || code > 127) return false;
        for (size_t j = 0; j < i; ++j)
            if (k[kEssential[j]] == code) return false;
    }
    return true;
}

// The colour an attribute shows as: its saved palette value, or the mode's
// default colour when none is saved.
uint32_t ShownColour(int mode, const std::array<int32_t, 16>& palette, int attribute) {
    const int32_t v = palette[static_cast<size_t>(attribute)];
    return v != 0 ? PaletteValueToRgb(mode, v) : kStandardColours[static_cast<size_t>(attribute)];
}

}  // namespace

void SetStandardKeyCodes(KeyCodes& k) {
    k[KeyRole::Escape] = 1;
    k[KeyRole::Enter] = 28;
    k[KeyRole::Tab] = 15;
    k[KeyRole::Space] = 57;
    k[KeyRole::KpStar] = 55;
    k[KeyRole::Backspace] = 14;
    k[KeyRole::Up] = 72;
    k[KeyRole::Down] = 80;
    k[KeyRole::Left] = 75;
    k[KeyRole::Right] = 77;
    k[KeyRole::KpMinus] = 74;
    k[KeyRole::KpPlus] = 78;
    k[KeyRole::PgUp] = 73;
    k[KeyRole::PgDn] = 81;
    k[KeyRole::Home] = 71;
    k[KeyRole::End] = 79;
    for (int i = 0; i < 10; ++i) k.Words[static_cast<int>(KeyRole::F1) + i] = static_cast<int16_t>(59 + i);
}

bool TypableText(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return TypableCharacter(static_cast<unsigned char>(c)); });
}

void ConfigStartupValues(ConfigFile& c) { c = ConfigFile{}; }

void ConfigDefaults(ConfigFile& c) {
    SetScreenGeometry(c.Units, 8);
    c.Units.MajorMark = Mark("'");
    c.Units.MinorMark = Mark("\"");
    c.Units.UnitDenominator = 1;
    c.Units.FractionStep = 12.0f;
    SetStandardKeyCodes(c.Keys);
    c.Mouse.SetMode(MouseMode::None);
    c.Driver.Name = "NoDriver";
    c.LineColor = 14;
    c.LineStyle = -1;
    c.FillColor = 4;
    c.FillPattern = 0;
    c.FillColor2 = 0;
    c.Blipmode = 1;
    c.BlipShape = 2;
    c.Aperture = 8;
    c.DragLevel = 100;
    c.CursorType = 1;
    c.AutoSize = 6.0f;
    c.DirBlock1 = DirectoryBlock{};
    c.DirBlock2 = DirectoryBlock{};
}

// Guarded fields (a value out of range gets the value in brackets):
//   VideoMode not 8, 9, 12 [8]; TextColumns, ScreenWidth, GraphicsHeight,
//   ColourCount, CharWidth, CharHeight [the mode's geometry];
//   UnitDenominator < 1 [1]; FractionStep not finite or <= 0 [1/UnitDenominator];
//   driver Pins, TotalPinColumns, ColumnsPerInch, RowsPerInch < 0 [0];
//   MouseMode outside 0..2 [0]; MenuPointerX outside the screen width and
//   MenuPointerY outside the mode's pixel rows [0]; ButtonRepeat outside
//   0..1 [0]; MouseStepMickeys < 0 [0];
//   colour roles outside 0..15 [the role's default];
//   box selections outside their item counts (3, 2, 3) [1];
//   Aperture outside 1..25 [8]; DragLevel outside 0..512 [100];
//   CursorType outside 1..4 [1]; BlipShape outside 1..4 [2];
//   ArrowType outside 0..14 [0]; Blipmode outside 0..1 [1];
//   CoordMode outside 0..2 [0]; LineColor, FillColor, FillColor2 outside
//   0..15 [14, 4, 0]; FillPattern outside 0..29 [0];
//   AutoSize not finite or <= 0 [6]; TutorPage < 0 [0];
//   directory paths holding a character that cannot be typed (below 32,
//   127 or the end marker 254) [blank, with the switch "Off"]; directory
//   switches other than "On " and "Off" ["Off"];
//   SavedPalette entries that are no colour value of the mode [0];
//   a key table whose Escape, Enter or arrow keys are no scan code or
//   coincide [the standard table, which every keyboard type uses];
//   colour roles that show in the colour of the background, attribute 0,
//   so that their text, frames, shadows or cursor would be invisible [the
//   role's default].
// Everything else (marks, other key codes, patterns, line style, driver
// codes) is used as data and cannot do harm.
void GuardConfig(ConfigFile& c) {
    UnitsAndScreen& u = c.Units;
    const int mode = VideoModeSettings(u.VideoMode).VideoMode;
    SetScreenGeometry(u, mode);
    if (u.UnitDenominator < 1) u.UnitDenominator = 1;
    if (!std::isfinite(u.FractionStep) || u.FractionStep <= 0)
        u.FractionStep = 1.0f / static_cast<float>(u.UnitDenominator);

    PrintDriver& d = c.Driver;
    for (int16_t* v : {&d.Pins, &d.TotalPinColumns, &d.ColumnsPerInch, &d.RowsPerInch})
        if (*v < 0) *v = 0;

    MouseBlock& m = c.Mouse;
    const int16_t pixelRows = static_cast<int16_t>(ScreenModeGeometry(mode).height);
    Keep<int16_t>(m.Words[7], 0, 2, 0);  // the mouse mode
    Keep<int16_t>(m.MenuPointerX(), 0, 639, 0);
    Keep<int16_t>(m.MenuPointerY(), 0, pixelRows - 1, 0);
    Keep<int16_t>(m.ButtonRepeat(), 0, 1, 0);
    if (m.MouseStepMickeys() < 0) m.MouseStepMickeys() = 0;

    for (size_t i = 0; i < c.Colours.Colours.size(); ++i)
        Keep<int16_t>(c.Colours.Colours[i], 0, 15, kDefaultColourRoles[i]);

    Keep<int16_t>(c.ScreenModeSelected, 1, 3, 1);
    Keep<int16_t>(c.MouseSelected, 1, 2, 1);
    Keep<int16_t>(c.KeyboardSelected, 1, 3, 1);

    Keep<int16_t>(c.Aperture, 1, 25, 8);
    Keep<int16_t>(c.DragLevel, 0, 512, 100);
    Keep<int16_t>(c.CursorType, 1, 4, 1);
    Keep<int16_t>(c.BlipShape, 1, 4, 2);
    Keep<int16_t>(c.ArrowType, 0, 14, 0);
    Keep<int16_t>(c.Blipmode, 0, 1, 1);
    Keep<int16_t>(c.CoordMode, 0, 2, 0);
    Keep<int16_t>(c.LineColor, 0, 15, 14);
    Keep<int16_t>(c.FillColor, 0, 15, 4);
    Keep<int16_t>(c.FillColor2, 0, 15, 0);
    Keep<int16_t>(c.FillPattern, 0, 29, 0);
    if (!std::isfinite(c.AutoSize) || c.AutoSize <= 0) c.AutoSize = 6.0f;
    if (c.TutorPage < 0) c.TutorPage = 0;

    // A path that could not have been typed (control characters, the end
    // marker) is no directory: the pair falls back to its default.
    const DirectoryBlock blank;
    for (DirectoryBlock* b : {&c.DirBlock1, &c.DirBlock2}) {
        if (!TypableText(b->Path1)) b->Path1 = blank.Path1, b->Switch1 = blank.Switch1;
        if (!TypableText(b->Path2)) b->Path2 = blank.Path2, b->Switch2 = blank.Switch2;
    }
    for (std::string* sw : {&c.DirBlock1.Switch1, &c.DirBlock1.Switch2, &c.DirBlock2.Switch1,
                            &c.DirBlock2.Switch2})
        if (*sw != "On " && *sw != "Off") *sw = "Off";

    for (int32_t& p : c.SavedPalette)
        if (!ValidPaletteValue(mode, p)) p = 0;

    if (!KeyTableUsable(c.Keys)) SetStandardKeyCodes(c.Keys);

    // Text drawn in the background's colour, and frames, shadows and the
    // cursor drawn in it or by exclusive-or with colour 0, would not show.
    const uint32_t background = ShownColour(mode, c.SavedPalette, 0);
    for (size_t i = 0; i < c.Colours.Colours.size(); ++i)
        if (ShownColour(mode, c.SavedPalette, c.Colours.Colours[i]) == background)
            c.Colours.Colours[i] = kDefaultColourRoles[i];
}

std::vector<uint8_t> SerializeConfig(const ConfigFile& c) {
    std::vector<uint8_t> out;
    out.reserve(kConfigFileSize);
    BytesWriter io(out);
    VisitConfig(io, c);
    return out;
}

void DeserializeConfig(std::span<const uint8_t> bytes, ConfigFile& c) {
    BytesReader io(bytes);
    VisitConfig(io, c);
}

int ReadConfigFile(const DosFileSystem& fs, const std::string& dosPath, ConfigFile& c,
                   bool& loaded) {
    loaded = false;
    ConfigStartupValues(c);
    ConfigDefaults(c);
    BinFile f;
    int err = f.Open(fs, dosPath, OpenMode::Read);
    if (err == fileerr::FileNotFound) return fileerr::Ok;
    if (err != fileerr::Ok) return err;
    if (f.Length() == 0) {
        f.Close();
        return fileerr::Ok;
    }
    f.Seek(1);
    BinReader io(f);
    VisitConfig(io, c);
    const int readErr = f.error;
    const int closeErr = f.Close();
    if (readErr != fileerr::Ok) return readErr;
    if (closeErr != fileerr::Ok) return closeErr;
    GuardConfig(c);
    loaded = true;
    return fileerr::Ok;
}

int WriteConfigFile(const DosFileSystem& fs, const std::string& dosPath, const ConfigFile& c) {
    BinFile f;
    // Write mode empties an older file, so the result is exactly 786 bytes.
    int err = f.Open(fs, dosPath, OpenMode::Write);
    if (err != fileerr::Ok) return err;
    f.Seek(1);
    BinWriter io(f);
    VisitConfig(io, c);
    const int writeErr = f.error;
    const int closeErr = f.Close();
    return writeErr != fileerr::Ok ? writeErr : closeErr;
}

void ReadUnitsAndScreen(BinFile& f, UnitsAndScreen& u) {
    BinReader io(f);
    VisitUnits(io, u);
}

void WriteUnitsAndScreen(BinFile& f, const UnitsAndScreen& u) {
    BinWriter io(f);
    VisitUnits(io, u);
}

void ReadPrintDriver(BinFile& f, PrintDriver& d) {
    BinReader io(f);
    VisitDriver(io, d);
}

void WritePrintDriver(BinFile& f, const PrintDriver& d) {
    BinWriter io(f);
    VisitDriver(io, d);
}

VideoModeSetting VideoModeSettings(int videoMode) {
    switch (videoMode) {
        case 9: return {9, 344, 43, 335};
        case 12: return {12, 480, 60, 471};
        default: return {8, 200, 25, 191};
    }
}

void SetScreenGeometry(UnitsAndScreen& u, int videoMode) {
    const VideoModeSetting m = VideoModeSettings(videoMode);
    u.VideoMode = m.VideoMode;
    u.TextColumns = 80;
    u.ScreenWidth = 640;
    u.GraphicsHeight = m.GraphicsHeight;
    u.ColourCount = 16;
    u.CharWidth = 8;
    u.CharHeight = 8;
}

bool ValidPaletteValue(int videoMode, int32_t value) {
    if (value < 0) return false;
    switch (videoMode) {
        case 8: return value <= 15;
        case 9: return value <= 63;
        case 12: return (value & ~0x3F3F3F) == 0;
        default: return false;
    }
}

void ClearSavedPalette(std::array<int32_t, 16>& palette) { palette.fill(0); }

void ApplySavedPalette(const std::array<int32_t, 16>& palette, Screen& s) {
    for (int k = 0; k < 16; ++k)
        if (palette[k] != 0 && ValidPaletteValue(s.mode, palette[k])) SetPaletteEntry(s, k, palette[k]);
}

void ApplyScreenMode(const ConfigFile& c, Screen& s) {
    SetScreenMode(s, VideoModeSettings(c.Units.VideoMode).VideoMode);
    ApplySavedPalette(c.SavedPalette, s);
}

void SetUnits(int unitsMode, UnitsAndScreen& u) {
    if (unitsMode < 0 || unitsMode >= kMeasurementCount) unitsMode = kMeasurementCount - 1;
    struct Group {
        int first, last;
        const char *major, *minor;
        double base;       // 2 or 10
        int offset;        // exponent = unitsMode - offset
        bool setsStep;     // FractionStep := 1 / UnitDenominator
    };
    static constexpr Group kGroups[] = {
        {0, 6, "'", "\"", 2, 0, true},     {7, 10, "'", "\"", 10, 6, true},
        {11, 15, " ", "\"", 10, 11, false}, {16, 20, "'", " ", 10, 16, false},
        {21, 25, "m", "cm", 10, 21, false}, {26, 30, " ", "cm", 10, 26, false},
        {31, 35, "m", " ", 10, 31, false},  {36, 42, " ", " ", 10, 36, false},
        {43, 43, " ", " ", 10, 43, false},
    };
    for (const Group& g : kGroups) {
        if (unitsMode < g.first || unitsMode > g.last) continue;
        u.MajorMark = Mark(g.major);
        u.MinorMark = Mark(g.minor);
        u.UnitDenominator = Clng(std::pow(g.base, unitsMode - g.offset));
        if (g.setsStep) u.FractionStep = 1.0f / static_cast<float>(u.UnitDenominator);
        return;
    }
}

const std::array<std::string, kMeasurementCount>& MeasurementList() {
    static const std::array<std::string, kMeasurementCount> list = [] {
        // Rounding steps as the number-to-text form writes them.
        const char* step[] = {" 1", " .1", " .01", " .001", " 1E-04", " 1E-05", " 1E-06"};
        std::array<std::string, kMeasurementCount> l;
        for (int u = 0; u <= 6; ++u) l[u] = "' 1/" + std::to_string(1 << u) + "\"";
        for (int k = 1; k <= 4; ++k) l[6 + k] = std::string("'") + step[k] + "\"";
        for (int k = 0; k <= 4; ++k) {
            l[11 + k] = std::string("\"") + step[k];
            l[16 + k] = std::string("'") + step[k];
            l[21 + k] = std::string("m") + step[k] + "cm";
            l[26 + k] = std::string("cm") + step[k];
            l[31 + k] = std::string("m") + step[k];
        }
        for (int k = 0; k <= 6; ++k) l[36 + k] = step[k];
        l[43] = "Scientific";
        return l;
    }();
    return list;
}

}  // namespace tess
