/*
 * Checks the 786-byte settings file: where each default field lies, that reserved and user values
 * survive ReadConfigFile and WriteConfigFile byte for byte, that defaults stay behind the end of a
 * short file, and that out-of-range values are guarded. It also covers SetUnits, the measurement
 * list texts and how ApplyScreenMode uses the saved palette. Each test takes the serialized
 * defaults, alters them at fixed offsets with little-endian helpers and reads them from a fresh
 * directory.
 */
#include "database/config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/files.h"
#include "platform/screen.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Reads a signed 16-bit word stored low byte first; both bytes pass through uint8_t so a low byte
// above 127 does not sign-extend into the result.
int16_t I16At(const std::string& b, size_t off) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[off]) | static_cast<uint8_t>(b[off + 1]) << 8);
}
void PutI16(std::string& b, size_t off, int16_t v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Copies four bytes into a float in host layout, which matches the file's encoding on a
// little-endian host.
float F32At(const std::string& b, size_t off) {
    float f;
    std::memcpy(&f, b.data() + off, 4);
    return f;
}

// The serialized defaults, used as the base image each test alters and as the expected output of a
// first run.
std::string DefaultBytes() {
    ConfigFile c;
    ConfigDefaults(c);
    std::vector<uint8_t> v = SerializeConfig(c);
    return std::string(v.begin(), v.end());
}

class ConfigFileTest : public testing::Test {
protected:
    // Each test gets its own empty directory with the DOS file system rooted there, so no settings
    // file carries over between tests.
    void SetUp() override {
        dir = test::FreshDir();
        fs = MakeFileSystem(dir);
    }
    std::string Host(const char* name) const { return dir + "/" + name; }
    // Reads a file made of `bytes` and writes the settings back out.
    std::string ReadThenWrite(const std::string& bytes, ConfigFile& c, bool& loaded) {
        test::WriteHostFile(Host("vexal.def"), bytes);
        EXPECT_EQ(ReadConfigFile(fs, "vexal.def", c, loaded), 0);
        // The output goes to out.def so the input file stays as written and the returned bytes
        // show only what the writer produced.
        EXPECT_EQ(WriteConfigFile(fs, "out.def", c), 0);
        return test::ReadHostFile(Host("out.def"));
    }
    std::string dir;
    DosFileSystem fs;
};

TEST_F(ConfigFileTest, FirstRunWritesDefaultsAtTheirOffsets) {
    ConfigFile c;
    // A value other than the default, to show that a read with no file still resets the struct.
    c.Colours[ColourRole::Cursor] = 9;  // reset by the read
    bool loaded = true;
    ASSERT_EQ(ReadConfigFile(fs, "vexal.def", c, loaded), 0);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(WriteConfigFile(fs, "vexal.def", c), 0);
    const std::string b = test::ReadHostFile(Host("vexal.def"));
    ASSERT_EQ(b.size(), 786u);

    EXPECT_EQ(b.substr(0, 6), "'  \"  ");
    EXPECT_EQ(I16At(b, 10), 1);  // UnitDenominator (low word)
    EXPECT_EQ(F32At(b, 14), 12.0f);
    const int16_t geometry[] = {8, 80, 640, 200, 16, 8, 8};  // offsets 18..30
    for (int i = 0; i < 7; ++i) EXPECT_EQ(I16At(b, 18 + 2 * i), geometry[i]) << i;
    // Key words sit at 32 plus twice their index: word 6 at 44, word 17 at 66, word 31 at 94.
    EXPECT_EQ(I16At(b, 32), 0);            // reserved key word
    EXPECT_EQ(I16At(b, 32 + 12), 1);       // Escape
    EXPECT_EQ(I16At(b, 32 + 2 * 17), 78);  // keypad plus
    EXPECT_EQ(I16At(b, 32 + 2 * 31), 68);  // F10
    EXPECT_EQ(b.substr(96, 8), "NoDriver");
    EXPECT_EQ(b.substr(104, 20), std::string(20, ' '));
    EXPECT_EQ(I16At(b, 182 + 14), 0);  // MouseMode
    const int16_t roles[] = {14, 3, 10, 2, 4, 4, 7, 10, 8, 2};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(I16At(b, 214 + 2 * i), roles[i]) << i;
    for (int off : {234, 236, 238}) EXPECT_EQ(I16At(b, off), 1) << off;
    // Aperture .. FillColor2
    const int16_t settings[] = {8, 100, 1, 2, 0, 1, 0, 14, -1, 4, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(I16At(b, 480 + 2 * i), settings[i]) << i;
    EXPECT_EQ(F32At(b, 504), 6.0f);
    // Each directory block holds two entries, each a 50-byte blank path and a 3-byte switch, 106
    // bytes in all; the block at 616 matches the one at 510.
    EXPECT_EQ(b.substr(510, 106), std::string(50, ' ') + "Off" + std::string(50, ' ') + "Off");
    EXPECT_EQ(b.substr(616, 106), b.substr(510, 106));
    // The saved palette, 16 four-byte entries from 722 to the end, is all zero by default.
    EXPECT_EQ(b.substr(722), std::string(64, '\0'));
    EXPECT_EQ(b, DefaultBytes());
}

TEST_F(ConfigFileTest, EmptyFileIsLikeMissingOne) {
    test::WriteHostFile(Host("vexal.def"), "");
    ConfigFile c;
    bool loaded = true;
    EXPECT_EQ(ReadConfigFile(fs, "vexal.def", c, loaded), 0);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(c.Driver.Name, "NoDriver");
    EXPECT_EQ(c.Units.VideoMode, 8);
}

TEST_F(ConfigFileTest, ReservedAndUserValuesSurviveReadAndWrite) {
    std::string b = DefaultBytes();
    // Reserved bytes 6 to 9 and key words 0 to 5 get distinctive values, so the output equals the
    // input only if the reader and writer carry them through unchanged.
    for (int i = 6; i < 10; ++i) b[i] = static_cast<char>(0xA0 + i);  // reserved bytes
    for (int w = 0; w < 6; ++w) PutI16(b, 32 + 2 * w, static_cast<int16_t>(-100 - w));
    for (int w : {0, 1, 2, 3, 4, 5, 6, 12, 14}) PutI16(b, 182 + 2 * w, static_cast<int16_t>(1000 + w));
    // Mode 12 with height 480 at offset 24 is a consistent pair, and the exact round trip shows
    // the guard leaves both alone.
    PutI16(b, 18, 12);
    PutI16(b, 24, 480);
    std::memcpy(b.data() + 96, "LASER   \x1b\x45", 10);                // driver name, setup code
    // The 120 pattern words fill offsets 240 to 479; FillPatterns[14][7] reads the last of them,
    // index 119, so each pattern has eight words.
    for (int i = 0; i < 120; ++i) PutI16(b, 240 + 2 * i, static_cast<int16_t>(i * 257));  // patterns
    // Both go into the second entry of the first directory block: its path at 563 and its switch
    // at 613.
    std::memcpy(b.data() + 510 + 53, "reserved path", 13);
    std::memcpy(b.data() + 510 + 103, "On ", 3);
    PutI16(b, 722 + 4 * 5, 0x2A);  // a VGA palette entry (red 42)

    ConfigFile c;
    bool loaded = false;
    EXPECT_EQ(ReadThenWrite(b, c, loaded), b);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(c.Units.VideoMode, 12);
    EXPECT_EQ(c.Driver.Name, "LASER   ");
    EXPECT_EQ(c.FillPatterns[14][7], static_cast<int16_t>(119 * 257));
    EXPECT_EQ(c.SavedPalette[5], 0x2A);
}

TEST_F(ConfigFileTest, ShortFileKeepsDefaultsBehindItsEnd) {
    std::string b = DefaultBytes();
    PutI16(b, 18, 9);
    PutI16(b, 24, 344);
    std::memcpy(b.data() + 96, "Epson9  ", 8);
    PutI16(b, 214, 5);  // Top Text
    PutI16(b, 216, 6);  // Menu Text: cut in half below
    PutI16(b, 480, 20);
    // Cutting at 217 keeps Top Text at 214 whole but only the low byte of Menu Text at 216, so
    // Menu Text keeps its default 3; Aperture at 480 lies past the end and stays 8 despite the 20
    // written.
    b.resize(217);

    ConfigFile c;
    bool loaded = false;
    const std::string out = ReadThenWrite(b, c, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(c.Units.VideoMode, 9);
    EXPECT_EQ(c.Driver.Name, "Epson9  ");
    EXPECT_EQ(c.Colours[ColourRole::TopText], 5);
    EXPECT_EQ(c.Colours[ColourRole::MenuText], 3);
    EXPECT_EQ(c.Aperture, 8);
    EXPECT_EQ(c.AutoSize, 6.0f);
    // The writer still produces the full 786 bytes, with defaults behind the short input.
    EXPECT_EQ(out.size(), 786u);
}

TEST_F(ConfigFileTest, OutOfRangeValuesAreGuarded) {
    struct Case {
        const char* what;
        size_t offset;
        int16_t value;
        std::function<bool(const ConfigFile&)> ok;
    };
    // Each case writes one word into the default image, and the predicate checks the field after
    // the read. Mode 9 with the default height 200 gets its height set to 344, and a palette value
    // of 16 is rejected in mode 8 while 15 is kept.
    const Case cases[] = {
        {"unknown video mode", 18, 7,
         [](const ConfigFile& c) { return c.Units.VideoMode == 8 && c.Units.GraphicsHeight == 200; }},
        {"mode 9 height", 18, 9,
         [](const ConfigFile& c) { return c.Units.GraphicsHeight == 344; }},
        {"zero denominator", 10, 0, [](const ConfigFile& c) { return c.Units.UnitDenominator == 1; }},
        {"negative pins", 96 + 78, -8, [](const ConfigFile& c) { return c.Driver.Pins == 0; }},
        {"mouse mode", 182 + 14, 5, [](const ConfigFile& c) { return c.Mouse.Mode() == MouseMode::None; }},
        {"pointer y below screen", 182 + 18, 250,
         [](const ConfigFile& c) { return c.Mouse.MenuPointerY() == 0; }},
        {"shadow role", 214 + 16, 16,
         [](const ConfigFile& c) { return c.Colours[ColourRole::ShadowLine] == 8; }},
        {"negative role", 214, -1,
         [](const ConfigFile& c) { return c.Colours[ColourRole::TopText] == 14; }},
        {"screen box", 234, 4, [](const ConfigFile& c) { return c.ScreenModeSelected == 1; }},
        {"aperture 26", 480, 26, [](const ConfigFile& c) { return c.Aperture == 8; }},
        {"aperture 0", 480, 0, [](const ConfigFile& c) { return c.Aperture == 8; }},
        {"aperture 25 kept", 480, 25, [](const ConfigFile& c) { return c.Aperture == 25; }},
        {"cursor type", 484, 5, [](const ConfigFile& c) { return c.CursorType == 1; }},
        {"blip shape", 486, 0, [](const ConfigFile& c) { return c.BlipShape == 2; }},
        {"arrow type", 488, 15, [](const ConfigFile& c) { return c.ArrowType == 0; }},
        {"line colour", 494, 16, [](const ConfigFile& c) { return c.LineColor == 14; }},
        {"fill pattern", 500, 30, [](const ConfigFile& c) { return c.FillPattern == 0; }},
        {"fill pattern 29 kept", 500, 29, [](const ConfigFile& c) { return c.FillPattern == 29; }},
        {"negative AutoSize", 506, -16512,  // high word of -1.0f
         [](const ConfigFile& c) { return c.AutoSize == 6.0f; }},
        {"tutor page", 508, -2, [](const ConfigFile& c) { return c.TutorPage == 0; }},
        {"switch", 510 + 50, 0x4F4F, [](const ConfigFile& c) { return c.DrawingDirSwitch() == "Off"; }},
        {"palette beyond mode 8", 722, 16, [](const ConfigFile& c) { return c.SavedPalette[0] == 0; }},
        {"palette in mode 8 kept", 722, 15, [](const ConfigFile& c) { return c.SavedPalette[0] == 15; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string b = DefaultBytes();
        PutI16(b, k.offset, k.value);
        test::WriteHostFile(Host("vexal.def"), b);
        ConfigFile c;
        bool loaded = false;
        // The read applies the guard by itself: no separate guard call is made before the
        // predicate.
        ASSERT_EQ(ReadConfigFile(fs, "vexal.def", c, loaded), 0);
        EXPECT_TRUE(k.ok(c));
    }
}

TEST(ConfigTest, SetUnitsByMode) {
    const float kUnchanged = 12.0f;  // FractionStep from the defaults
    struct Case {
        int mode;
        const char *major, *minor;
        int32_t denominator;
        float step;
    };
    // Modes 0 to 10 set FractionStep to one over the denominator. From mode 11 on, FractionStep
    // keeps the default 12 and only the marks and denominator change; mode 99 gives blank marks
    // and denominator 1.
    const Case cases[] = {
        {0, "'  ", "\"  ", 1, 1.0f},           {4, "'  ", "\"  ", 16, 0.0625f},
        {6, "'  ", "\"  ", 64, 1.0f / 64},     {7, "'  ", "\"  ", 10, 1.0f / 10},
        {10, "'  ", "\"  ", 10000, 1.0f / 10000},
        {11, "   ", "\"  ", 1, kUnchanged},    {12, "   ", "\"  ", 10, kUnchanged},
        {18, "'  ", "   ", 100, kUnchanged},   {23, "m  ", "cm ", 100, kUnchanged},
        {26, "   ", "cm ", 1, kUnchanged},     {33, "m  ", "   ", 100, kUnchanged},
        {42, "   ", "   ", 1000000, kUnchanged}, {43, "   ", "   ", 1, kUnchanged},
        {99, "   ", "   ", 1, kUnchanged},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        ConfigFile c;
        ConfigDefaults(c);
        SetUnits(k.mode, c.Units);
        EXPECT_EQ(c.Units.MajorMark, k.major);
        EXPECT_EQ(c.Units.MinorMark, k.minor);
        EXPECT_EQ(c.Units.UnitDenominator, k.denominator);
        EXPECT_EQ(c.Units.FractionStep, k.step);
    }
}

TEST(ConfigTest, MeasurementListTexts) {
    const auto& list = MeasurementList();
    // The list is indexed by mode number, running from 0 to at least 43.
    const std::pair<int, const char*> cases[] = {
        {0, "' 1/1\""},   {6, "' 1/64\""},  {7, "' .1\""},   {10, "' 1E-04\""},
        {11, "\" 1"},     {15, "\" 1E-04"}, {16, "' 1"},     {21, "m 1cm"},
        {25, "m 1E-04cm"}, {28, "cm .01"},  {35, "m 1E-04"}, {36, " 1"},
        {42, " 1E-06"},   {43, "Scientific"},
    };
    for (const auto& [mode, text] : cases) EXPECT_EQ(list[mode], text) << mode;
    for (const std::string& t : list) EXPECT_LE(t.size(), 15u) << t;  // 16 with the end marker
}

TEST(ConfigTest, SavedPaletteAppliesOnlyNonZeroEntries) {
    ConfigFile c;
    ConfigDefaults(c);
    // Sets mode 12 in the settings; ApplyScreenMode then switches the screen from 8 to 12.
    SetScreenGeometry(c.Units, 12);
    c.SavedPalette[3] = 65599;  // r 63, b 1
    c.SavedPalette[4] = 0x400000;  // not a VGA value: ignored

    Screen reference;
    SetScreenMode(reference, 12);
    Screen s;
    SetScreenMode(s, 8);
    SetPaletteEntry(s, 1, 5);  // dropped by the mode switch
    ApplyScreenMode(c, s);
    EXPECT_EQ(s.mode, 12);
    EXPECT_EQ(s.textRows, 60);
    EXPECT_EQ(s.paletteValue[3], 65599);
    // Entries 0, 1, 4 and 15 equal a freshly set mode 12 screen: zero entries are not applied,
    // entry 4's invalid value is skipped, and the entry set before the switch is gone.
    for (int k : {0, 1, 4, 15}) EXPECT_EQ(s.paletteRgb[k], reference.paletteRgb[k]) << k;

    // ClearSavedPalette sets all 16 entries back to zero.
    ClearSavedPalette(c.SavedPalette);
    EXPECT_EQ(c.SavedPalette, (std::array<int32_t, 16>{}));
}

}  // namespace
}  // namespace tess
