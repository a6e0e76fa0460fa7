// The configuration file "vexal.def" and the display set-up it drives.
//
// `ConfigFile` holds every setting the user expects to find again at the next
// start; the program keeps it as its live settings and writes it back whole
// (786 bytes, little-endian, no signature) at quit and at a change of screen
// mode. The byte layout is defined once, by the field order of VisitConfig in
// config.cpp; reading, writing and the in-memory codec all walk that one list.
//
// A default-constructed ConfigFile holds the start-up values (the colour
// roles' defaults, box selections 1, everything else zero or blank);
// ConfigDefaults then supplies the built-in settings used when no file exists.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tess {

class BinFile;
struct Screen;

inline constexpr int kConfigFileSize = 786;
inline constexpr const char* kConfigFileName = "vexal.def";

// Screen mode, measurement marks and rounding (32 bytes; the same record is
// stored in every drawing header).
struct UnitsAndScreen {
    static constexpr int kSize = 32;
    std::string MajorMark = "   ";  // 3 bytes, blank-padded: after feet / metres
    std::string MinorMark = "   ";  // 3 bytes: after inches / centimetres
    std::array<uint8_t, 4> Reserved{};  // never interpreted, carried unchanged
    int32_t UnitDenominator = 0;  // lengths rounded to 1/UnitDenominator of their unit
    float FractionStep = 0;       // one fraction unit in the feet-and-inches modes
    int16_t VideoMode = 0;        // 8, 9 or 12
    int16_t TextColumns = 0;
    int16_t ScreenWidth = 0;
    int16_t GraphicsHeight = 0;   // 200, 344 or 480
    int16_t ColourCount = 0;
    int16_t CharWidth = 0;
    int16_t CharHeight = 0;
};

// Roles of the words of the key table; words 0 to 5 are reserved.
enum class KeyRole {
    Escape = 6, Enter, Tab, Space, KpStar, Backspace, Up, Down, Left, Right,
    KpMinus, KpPlus, PgUp, PgDn, Home, End, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10
};

// Scan code of each key role (32 words).
struct KeyCodes {
    std::array<int16_t, 32> Words{};
    int16_t& operator[](KeyRole r) { return Words[static_cast<int>(r)]; }
    int16_t operator[](KeyRole r) const { return Words[static_cast<int>(r)]; }
};
// The one key table of every keyboard type (words 6..31; reserved words kept).
void SetStandardKeyCodes(KeyCodes& k);

// A print driver (86 bytes, also the whole content of a driver file and the
// head of every printfile). Text and code fields hold exactly their width in
// raw bytes, blank-padded; a code is used with its surrounding blanks trimmed.
struct PrintDriver {
    static constexpr int kSize = 86;
    std::string Name = std::string(8, ' ');            // "NoDriver" when none chosen
    std::string SetupCode = std::string(20, ' ');      // sent once before a picture
    std::string LineStartCode = std::string(10, ' ');  // opens a graphics line
    std::string NameCode = std::string(10, ' ');       // "EPSON", "IBM", "TANDY" or "HP"
    std::string TailCode = std::string(10, ' ');       // follows a line's byte count
    std::string CrlfCode = std::string(10, ' ');       // ends a line
    std::string FormFeedCode = std::string(10, ' ');   // after the last line
    int16_t Pins = 0;             // dot rows per print line; 1 for raster printers
    int16_t TotalPinColumns = 0;  // printable width in dots
    int16_t ColumnsPerInch = 0;
    int16_t RowsPerInch = 0;
};

// What the mouse does, stored as word 7 of the mouse settings.
enum class MouseMode : int16_t {
    None = 0,      // no mouse
    Stepping = 1,  // motion steps the 3-D cursor, buttons are Enter and Esc
    Pointer = 2,   // a visible pointer for menus and choices
};

// Mouse settings (16 words, transient words included).
struct MouseBlock {
    std::array<int16_t, 16> Words{};
    tess::MouseMode Mode() const { return static_cast<tess::MouseMode>(Words[7]); }
    void SetMode(tess::MouseMode m) { Words[7] = static_cast<int16_t>(m); }
    // Pointer position kept while the mouse steps the cursor.
    int16_t& MenuPointerX() { return Words[8]; }
    int16_t MenuPointerX() const { return Words[8]; }
    int16_t& MenuPointerY() { return Words[9]; }
    int16_t MenuPointerY() const { return Words[9]; }
    // Motion not yet turned into cursor steps.
    int16_t& AccumulatorX() { return Words[10]; }
    int16_t AccumulatorX() const { return Words[10]; }
    int16_t& AccumulatorY() { return Words[11]; }
    int16_t AccumulatorY() const { return Words[11]; }
    // 1 while a held left button repeats Enter without the pause.
    int16_t& ButtonRepeat() { return Words[13]; }
    int16_t ButtonRepeat() const { return Words[13]; }
    // Mouse motion per cursor step: 100 in menus, 6 in point input, 0 without mouse.
    int16_t& MouseStepMickeys() { return Words[15]; }
    int16_t MouseStepMickeys() const { return Words[15]; }
};

// The ten screen colour roles, by word index.
enum class ColourRole {
    TopText, MenuText, DataText, HelpText, ErrorText, WindowLine, InputText, MenuLine,
    ShadowLine, Cursor
};
inline constexpr std::array<int16_t, 10> kDefaultColourRoles{14, 3, 10, 2, 4, 4, 7, 10, 8, 2};

struct ColourRoles {
    std::array<int16_t, 10> Colours = kDefaultColourRoles;
    int16_t& operator[](ColourRole r) { return Colours[static_cast<int>(r)]; }
    int16_t operator[](ColourRole r) const { return Colours[static_cast<int>(r)]; }
};

// True for a character that can be typed on the prompt line: no control
// character, no DEL and not the end marker (254) that ends screen texts.
inline bool TypableCharacter(int ch) { return ch >= 32 && ch != 127 && ch != 254; }
// True when every character of a text could have been typed.
bool TypableText(const std::string& text);

// One 106-byte directory block: two 50-byte paths, each with a 3-byte switch
// "On " or "Off". In the first block the first pair is the drawing directory
// and the second pair is reserved; in the second block they are the drawing
// and the redraw optimisation directories (see the ConfigFile accessors).
struct DirectoryBlock {
    static constexpr int kSize = 106;
    static constexpr int kPathSize = 50;
    std::string Path1 = std::string(kPathSize, ' ');
    std::string Switch1 = "Off";
    std::string Path2 = std::string(kPathSize, ' ');
    std::string Switch2 = "Off";
};

// Every setting of the configuration file (786 bytes), in file order.
struct ConfigFile {
    UnitsAndScreen Units;   // offset 0
    KeyCodes Keys;          // 32
    PrintDriver Driver;     // 96: the driver in force
    MouseBlock Mouse;       // 182
    ColourRoles Colours;    // 214
    // `Selected` of the screen-mode, mouse and keyboard boxes (234..238).
    int16_t ScreenModeSelected = 1;
    int16_t MouseSelected = 1;
    int16_t KeyboardSelected = 1;
    // User fill patterns 1..15 (index 0..14), 8 rows each (240).
    std::array<std::array<int16_t, 8>, 15> FillPatterns{};
    int16_t Aperture = 0;    // 480
    int16_t DragLevel = 0;
    int16_t CursorType = 0;  // 1..4
    int16_t BlipShape = 0;   // shape of the blip marks, 1..4 as for CursorType
    int16_t ArrowType = 0;
    int16_t Blipmode = 0;    // 1 on, 0 off
    int16_t CoordMode = 0;   // 0 UCS, 1 relative, 2 database
    int16_t LineColor = 0;
    int16_t LineStyle = 0;
    int16_t FillColor = 0;
    int16_t FillPattern = 0;
    int16_t FillColor2 = 0;
    float AutoSize = 0;      // 504
    int16_t TutorPage = 0;   // 508
    DirectoryBlock DirBlock1;  // 510
    DirectoryBlock DirBlock2;  // 616
    // 722: non-zero entry k is the colour value chosen for attribute k;
    // 0 leaves the mode's default colour.
    std::array<int32_t, 16> SavedPalette{};

    std::string& DrawingDirPath() { return DirBlock1.Path1; }
    const std::string& DrawingDirPath() const { return DirBlock1.Path1; }
    std::string& DrawingDirSwitch() { return DirBlock1.Switch1; }
    const std::string& DrawingDirSwitch() const { return DirBlock1.Switch1; }
    std::string& DrawingOptPath() { return DirBlock2.Path1; }
    const std::string& DrawingOptPath() const { return DirBlock2.Path1; }
    std::string& DrawingOptSwitch() { return DirBlock2.Switch1; }
    const std::string& DrawingOptSwitch() const { return DirBlock2.Switch1; }
    std::string& RedrawOptPath() { return DirBlock2.Path2; }
    const std::string& RedrawOptPath() const { return DirBlock2.Path2; }
    std::string& RedrawOptSwitch() { return DirBlock2.Switch2; }
    const std::string& RedrawOptSwitch() const { return DirBlock2.Switch2; }
};

// Start-up values: what the settings hold before the file is read.
void ConfigStartupValues(ConfigFile& c);
// The built-in settings used when the file is missing or empty. Leaves at
// their start-up values: colour roles, box selections, FillPatterns,
// ArrowType, CoordMode, TutorPage, SavedPalette, the reserved words and the
// driver's fields other than its name. The text and arrow scales, which also
// get defaults here, are not part of this record: the caller sets them.
void ConfigDefaults(ConfigFile& c);

// Replaces values from a file that could crash the program or draw outside
// the screen (the list of guarded fields is at the definition).
void GuardConfig(ConfigFile& c);

// The 786 bytes of the file.
std::vector<uint8_t> SerializeConfig(const ConfigFile& c);
// Reads the fields that lie wholly inside `bytes`; the others keep their
// values. Neither resets nor guards.
void DeserializeConfig(std::span<const uint8_t> bytes, ConfigFile& c);

// Reads the configuration file. The settings are first reset to start-up
// values and defaults; a missing or empty file leaves them so, with `loaded`
// false and result 0. Otherwise the fields wholly inside the file are read
// (a short file keeps the defaults behind its end), guarded, and `loaded` is
// set. Answers the file error number, 0 when all went well.
int ReadConfigFile(const DosFileSystem& fs, const std::string& dosPath, ConfigFile& c,
                   bool& loaded);
// Writes exactly 786 bytes, field by field, replacing any older file.
// Answers the file error number, 0 when all went well.
int WriteConfigFile(const DosFileSystem& fs, const std::string& dosPath, const ConfigFile& c);

// Field-by-field access to the records that other files share, at the
// file's cursor. Fields that do not fit before the end of the file keep
// their values (the cursor still moves over them).
void ReadUnitsAndScreen(BinFile& f, UnitsAndScreen& u);
void WriteUnitsAndScreen(BinFile& f, const UnitsAndScreen& u);
void ReadPrintDriver(BinFile& f, PrintDriver& d);
void WritePrintDriver(BinFile& f, const PrintDriver& d);

// Geometry of the three screen modes.
struct VideoModeSetting {
    int16_t VideoMode;       // 8, 9 or 12
    int16_t GraphicsHeight;  // 200, 344, 480
    int16_t TextRows;        // 25, 43, 60
    int16_t BottomRow;       // last pixel row of the full-screen graphics area
};
// The setting of a mode; any other number gives mode 8's.
VideoModeSetting VideoModeSettings(int videoMode);
// Sets VideoMode and every geometry field of the record for a mode (a
// number other than 8, 9, 12 is taken as 8).
void SetScreenGeometry(UnitsAndScreen& u, int videoMode);

// True when a colour value is one the palette editor can store for a mode
// (mode 8: 0..15, mode 9: 0..63, mode 12: 65536*b + 256*g + r, each 0..63).
bool ValidPaletteValue(int videoMode, int32_t value);
// Palette store: clearing all 16 entries, and applying the non-zero ones
// (valid for the screen's mode) to the display.
void ClearSavedPalette(std::array<int32_t, 16>& palette);
void ApplySavedPalette(const std::array<int32_t, 16>& palette, Screen& s);
// Switches the display to the configured mode (which resets the palette to
// the mode's defaults) and applies the saved palette.
void ApplyScreenMode(const ConfigFile& c, Screen& s);

// Number of entries of the measurement list.
inline constexpr int kMeasurementCount = 44;
// Sets MajorMark, MinorMark, UnitDenominator and FractionStep for a
// measurement mode 0..43 (values outside are taken as 43, plain numbers).
void SetUnits(int unitsMode, UnitsAndScreen& u);
// The measurement list, index = UnitsMode. The texts do not carry the end
// marker; a caller that puts them on the screen appends it.
const std::array<std::string, kMeasurementCount>& MeasurementList();

}  // namespace tess
