/*
 * Tests of SamplePicker and its helpers. They cover the digit jumps and the click-to-row mapping,
 * palette values for each screen mode, choosing in each sample mode with the row remembered,
 * editing user fill patterns, setting palette entries, and the two menu items that open the
 * picker. Each ProgramRig runs on a script of keys, typed text and clicks. Several tests open the
 * picker twice on the same rig to check what the first opening left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "attributes/attributes.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Builds a script of n identical key lines; for example, Keys("Down", 3) gives three "key Down"
// lines.
std::string Keys(const char* name, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string("key ") + name + "\n";
    return s;
}

TEST(SamplePicker, DigitsJumpAndClicksFindTheirRow) {
    struct Jump {
        int row, ch, want;
    };
    const Jump jumps[] = {
        {0, '1', 11}, {11, '1', 1}, {1, '7', 7},  // 17 does not exist
        {7, '4', 4},  {4, '4', 14}, {14, 'x', 0},  // no digit counts as 0
        {0, '0', 10}, {12, '9', 9},
    };
    // The streamed row and character identify a failing table entry.
    for (const Jump& j : jumps) EXPECT_EQ(DigitJump(j.row, j.ch), j.want) << j.row << " " << char(j.ch);

    struct Click {
        int x, y, row;
    };
    // The last four clicks lie to the left, right, above and below the others, and each gives -1.
    const Click clicks[] = {
        {150, 44, 0}, {150, 47, 1},  // (47 - 35) / 8 = 1.5 goes to 2
        {150, 158, 14}, {127, 44, -1}, {208, 44, -1}, {150, 40, -1}, {150, 159, -1},
    };
    for (const Click& c : clicks) EXPECT_EQ(SampleRowAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST(SamplePicker, PaletteValuesPerScreenMode) {
    struct Case {
        int mode, r, g, b;
        int32_t want;
    };
    // The mode 12 expectations follow one sum: 63 + 0 * 256 + 1 * 65536 = 65599.
    const Case cases[] = {
        {8, 7, 0, 0, 7},      {8, 17, 0, 0, 1},    {8, -3, 0, 0, 3},
        {9, 3, 0, 2, 37},     {9, 0, 3, 1, 26},    {9, 7, 0, 0, 36},  // 7 MOD 4 is 3
        {12, 63, 0, 1, 65599}, {12, 64, 65, -2, 256 + 2 * 65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteValue(c.mode, c.r, c.g, c.b), c.want) << c.mode << ": " << c.r << "," << c.g << "," << c.b;
}

TEST(SamplePicker, ChoosesSetsTheAttributeAndRemembersTheRow) {
    struct Case {
        const char* name;
        SampleMode mode;
        std::string keys;
        int result;
    };
    const Case cases[] = {
        {"Down stops on row 14", SampleMode::LineColor, Keys("Down", 20) + "key Enter\n", 14},
        {"styles", SampleMode::LineStyle, Keys("Down", 3) + "key Enter\n", 3},
        {"digits", SampleMode::FillColor, "type 1\ntype 1\ntype 7\nkey Enter\n", 7},
        {"user pattern", SampleMode::UsrPattern, Keys("Down", 2) + "key Enter\n", 2},
        {"colour role opens on row 1", SampleMode::ColourRole, "key Enter\n", 1},
        {"a click on the highlighted row", SampleMode::SysPattern, "click 150 60\nclick 150 60\n", 2},
        {"Esc", SampleMode::FillColor2, "key Down\nkey Esc\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra Enter is for the second opening further down, which accepts the row it opens
        // on at once.
        test::ProgramRig r(c.keys + "key Enter\n");
        r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
        const std::vector<uint8_t> screen = r.p.m.screen.pixels;
        const CurrentAttributes before = r.p.attrs;
        // The result is the row chosen, or -1 when the picker is left with Esc.
        EXPECT_EQ(SamplePicker(r.p, r.p.attributes, c.mode), c.result);
        EXPECT_EQ(r.p.m.screen.pixels, screen);  // the screen under the box is back
        const CurrentAttributes& a = r.p.attrs;
        switch (c.mode) {
        case SampleMode::LineColor: EXPECT_EQ(a.LineColor, 14); break;
        case SampleMode::LineStyle: EXPECT_EQ(a.LineStyle, static_cast<int16_t>(0xCCCC)); break;
        case SampleMode::FillColor: EXPECT_EQ(a.FillColor, 7); break;
        // User pattern row 2 gives fill pattern 17. The UsrPatMake test shows rows 0 and 1 giving
        // 15 and 16, so the pattern is 15 plus the row.
        case SampleMode::UsrPattern: EXPECT_EQ(a.FillPattern, 17); break;
        case SampleMode::SysPattern: EXPECT_EQ(a.FillPattern, 2); break;
        // The remaining modes are Esc and ColourRole, which are not expected to change the second
        // fill colour.
        default: EXPECT_EQ(a.FillColor2, before.FillColor2); break;
        }
        // The next opening starts on the row left (the colour roles always on row 1).
        if (c.mode == SampleMode::ColourRole) continue;
        const int again = SamplePicker(r.p, r.p.attributes, c.mode);
        // After an Esc the next opening starts on row 1, so it returns 1.
        EXPECT_EQ(again, c.result < 0 ? 1 : c.result);
    }
}

TEST(SamplePicker, UsrPatMakeEditsThePatternRowsAndRefusesAFirstZero) {
    // Row 0: a first row of 0 is refused, then eight rows.
    std::string keys = "key Enter\ntype 0\nkey Enter\ntext $D/msg.txt\nkey Enter\n";
    // The eight rows are 30, 60 and so on up to 240, which the saved first pattern is checked
    // against.
    for (int u = 1; u <= 8; ++u) keys += "type " + std::to_string(u * 30) + "\nkey Enter\n";
    // Row 1: two rows, then the third is left; the picker waits, Esc leaves it.
    keys += "key Down\nkey Enter\ntype 7\nkey Enter\ntype 9\nkey Enter\nkey Esc\nkey Esc\n";
    test::ProgramRig r(keys);
    // Row 0 is chosen with the first Enter, so 0 is returned even though the message about a zero
    // first row came up.
    EXPECT_EQ(SamplePicker(r.p, r.p.attributes, SampleMode::UsrPatMake), 0);
    EXPECT_NE(test::ReadHostFile(r.dir + "/msg.txt").find(" First number must be non-zero"), std::string::npos);
    EXPECT_EQ(r.p.attrs.FillPattern, 15);
    EXPECT_EQ(r.p.cfg.FillPatterns[0], (std::array<int16_t, 8>{30, 60, 90, 120, 150, 180, 210, 240}));

    // This time the picker itself is left with Esc, so the result is -1.
    EXPECT_EQ(SamplePicker(r.p, r.p.attributes, SampleMode::UsrPatMake), -1);
    EXPECT_EQ(r.p.attrs.FillPattern, 16);
    EXPECT_EQ(r.p.cfg.FillPatterns[1], (std::array<int16_t, 8>{7, 9, 0, 0, 0, 0, 0, 0}));
    // UsrPattern shares the row UsrPatMake was left on.
    EXPECT_EQ(r.p.attributes.PickerRow[static_cast<size_t>(SampleMode::UsrPattern)], 1);
}

TEST(SamplePicker, PaletteEntriesAreSetOnTheScreenAndSavedUntilEsc) {
    struct Case {
        int mode;
        std::string typed;
        int32_t want;
    };
    const Case cases[] = {
        {8, "type 9\nkey Enter\n", 9},
        {9, "type 3\nkey Enter\ntype 0\nkey Enter\ntype 2\nkey Enter\n", 37},
        {12, "type 63\nkey Enter\ntype 0\nkey Enter\ntype 1\nkey Enter\n", 65599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Entry 2 is set; entry 3's question is left, which changes nothing.
        test::ProgramRig r("key Down\nkey Down\nkey Enter\n" + c.typed + "key Down\nkey Enter\nkey Esc\nkey Esc\n",
                           c.mode);
        // Entry 3's screen value is taken before the call, so the test can show that leaving its
        // question changes nothing.
        const int32_t three = r.p.m.screen.paletteValue[3];
        EXPECT_EQ(SamplePicker(r.p, r.p.attributes, SampleMode::Palette), -1);
        EXPECT_EQ(r.p.cfg.SavedPalette[2], c.want);
        EXPECT_EQ(r.p.m.screen.paletteValue[2], c.want);
        // An entry that was never set stays 0 in the saved palette.
        EXPECT_EQ(r.p.cfg.SavedPalette[3], 0);
        EXPECT_EQ(r.p.m.screen.paletteValue[3], three);
    }
}

TEST(SamplePicker, ColourRolesAndThePaletteItemOfTheSystemMenuUseIt) {
    // Colors: Enter on Top Text opens the picker on row 1; Down, Enter gives
    // colour 2 and the box stays open; an Esc in the picker keeps the colour.
    test::ProgramRig r("key Enter\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Esc\nkey Esc\n"
                       // Palette: entry 0 becomes 5 in VGA.
                       "key Enter\ntype 5\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\nkey Esc\n");
    // Colours[1] is kept so the test can show that only the first role changed.
    const int16_t menuText = r.p.cfg.Colours.Colours[1];
    ColourRolesBox(r.p);
    EXPECT_EQ(r.p.cfg.Colours.Colours[0], 2);
    EXPECT_EQ(r.p.cfg.Colours.Colours[1], menuText);
    // The Palette item is reached through the System pull-down and works on the same rig after the
    // colour roles box has closed.
    FindPullDownItem("System", "Palette")->Run(r.p);
    EXPECT_EQ(r.p.cfg.SavedPalette[0], 5);
}

}  // namespace
}  // namespace tess
