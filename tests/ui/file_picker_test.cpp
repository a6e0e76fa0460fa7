/*
 * Checks the file picker and the code around it by driving each call through a ProgramRig whose
 * script supplies keys, typed text and screen dumps in order, so every script must match the exact
 * sequence of reads the call makes. The PickerWindow cases test the scroll and re-centre
 * arithmetic on its own. The FilePicker cases first write host files into the rig's directory,
 * then read the picker state (Count, PickedIndex, ChosenName, PickedFile) that a call leaves
 * behind. A second block tests how the directory getters build paths from the config's switch and
 * path fields, and the settings dialogue that edits them.
 */
#include <gtest/gtest.h>

#include "ui/file_picker.h"

#include "database/config.h"
#include "database/layer_file.h"
#include "shell/directory_settings.h"
#include "shell/menus.h"
#include "ui/prompt.h"
#include "support/test_support.h"

namespace tess {
namespace {

// In every case the chosen name sits at top+row-1, row 6 is the aim, and top is capped at count-11
// (never below 1). For example, re-centring on 28 of 30 would give top 23 for row 6, but 30-11=19
// caps it, so the row becomes 10.
TEST(PickerWindow, ScrollingAndRecentring) {
    struct Case {
        const char* what;
        PickerWindow got;
        int top, row;
    };
    const Case cases[] = {
        {"30 names, Down on row 12 at top 1", ScrollDown(30, 1), 7, 6},
        {"30 names, Down on row 12 at the end", ScrollDown(30, 19), 19, 12},
        {"30 names, Down on row 12 at top 15", ScrollDown(30, 15), 19, 8},
        {"12 names, Down on row 12", ScrollDown(12, 1), 1, 12},
        {"Up on row 1 at top 3", ScrollUp(30, 3), 1, 3},
        {"Up on row 1 at top 10", ScrollUp(30, 10), 5, 6},
        {"re-centre on 20 of 30", Recentre(30, 20), 15, 6},
        {"re-centre on 28 of 30", Recentre(30, 28), 19, 10},
        {"re-centre on 3 of 30", Recentre(30, 3), 1, 3},
        {"re-centre on 4 of 5", Recentre(5, 4), 1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.top, c.top) << c.what;
        EXPECT_EQ(c.got.row, c.row) << c.what;
    }
}

struct PickerRig : test::ProgramRig {
    explicit PickerRig(const std::string& script) : ProgramRig(script) {}
};

// Each file holds one byte, so only the names decide what the picker lists.
void MakeFiles(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& n : names) test::WriteHostFile(dir + "/" + n, "x");
}

// Five of the six files are counted, and the first Enter takes index 5 (E.PRD), so the picker
// opens on its last name. The second call moves two rows down past that name before Enter, and
// gets 0.
TEST(FilePicker, FiveNamesOpenOnTheLastAndEmptyRowsChooseNothing) {
    PickerRig r("key Enter\nkey Down\nkey Down\nkey Enter\n");
    MakeFiles(r.dir, {"A.PRD", "B.PRD", "C.prd", "D.PRD", "E.PRD", "F.TXT"});
    EXPECT_EQ(FilePicker(r.p, picker::PrintDrivers), 1);
    EXPECT_EQ(r.p.picker.Count, 5);
    EXPECT_EQ(r.p.picker.PickedIndex, 5);
    EXPECT_EQ(r.p.picker.ChosenName, "E.PRD");
    EXPECT_EQ(FilePicker(r.p, picker::PrintDrivers), 0);  // row 7 is empty
}

TEST(FilePicker, LetterJumpScrollAndLongNames) {
    // "M" jumps to M12; Enter takes it. Then the long name, shown cut, opens.
    PickerRig r("key m\nkey Enter\nkey a\nkey a\nkey a\nkey Enter\nkey Enter\n");
    std::vector<std::string> names;
    // The letter comes from i%26, so the names run A0..Z25 and then A26..D29. M appears only as
    // M12, which is why the "m" key lands there, and three "a" presses pass A0 and A26 to reach
    // the long name.
    for (int i = 0; i < 30; ++i) names.push_back(std::string(1, 'A' + i % 26) + std::to_string(i) + ".SRF");
    names.push_back("averyveryverylongname.SRF");
    MakeFiles(r.dir, names);
    ASSERT_EQ(FilePicker(r.p, picker::Parts), 1);
    EXPECT_EQ(r.p.picker.ChosenName, "M12.SRF");
    EXPECT_TRUE(r.p.picker.PickedFile.IsOpen());
    EXPECT_EQ(r.p.picker.PickedFile.Pos(), 899);
    EXPECT_EQ(FilePicker(r.p, picker::Parts), 1);  // A0, A26, then the cut name
    EXPECT_EQ(r.p.picker.PickedIndex, 3);
}

TEST(FilePicker, TooManyEntriesListsTheFirst256) {
    const std::string msg = test::FreshDir() + "/msg.txt";
    // The text step saves the screen while the message is up; the first Enter ends the message and
    // the second picks the highlighted name.
    PickerRig r("text " + msg + "\nkey Enter\nkey Enter\n");
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("F" + std::to_string(1000 + i) + ".PFL");
    MakeFiles(r.dir, names);
    EXPECT_EQ(FilePicker(r.p, picker::Printfiles), 1);
    EXPECT_EQ(r.p.picker.Count, 256);
    // Names F1000..F1255 are listed and the picker opens on the last, so Enter takes F1255.
    EXPECT_EQ(r.p.picker.ChosenName, "F1255.PFL");
    EXPECT_NE(test::ReadHostFile(msg).find("Too many directory entries ! < Continue >"),
              std::string::npos);
}

TEST(SelectMeasurement, OpensOnTheCurrentUnitAndCancelStillSetsUnits) {
    PickerRig r("key Down\nkey Enter\nkey Esc\n");
    r.p.UnitsMode = 4;
    r.p.cfg.Units.FractionStep = 12;
    SelectMeasurement(r.p);
    EXPECT_EQ(r.p.UnitsMode, 5);
    EXPECT_EQ(r.p.cfg.Units.UnitDenominator, 32);
    // After Esc the mode stays 0, yet FractionStep still changes from 12 to 1, so units are
    // applied even on cancel.
    r.p.UnitsMode = 0;
    r.p.cfg.Units.FractionStep = 12;
    SelectMeasurement(r.p);  // Escape
    EXPECT_EQ(r.p.UnitsMode, 0);
    EXPECT_FLOAT_EQ(r.p.cfg.Units.FractionStep, 1.0f);
}

// The rows reach past the frame (a layer's state, a unit's last
// characters): closing the box puts back every pixel the list touched,
// whatever was scrolled or chosen.
TEST(FilePicker, ClosingPutsBackAllItsRowsCovered) {
    struct Case {
        int mode;
        int downs;  // Down keys first (past row 12 they scroll)
        const char* then;
    };
    const Case cases[] = {
        {picker::LayerSelect, 0, "key Esc\n"},
        {picker::LayerSelect, 13, "key Enter\n"},  // scrolled, then a layer chosen
        {picker::LayerLock, 1, "key Enter\nkey Esc\n"},
        {picker::Measurement, 14, "key Esc\n"},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (int k = 0; k < c.downs; ++k) keys += "key Down\n";
        keys += c.then;
        SCOPED_TRACE(keys);
        PickerRig r(keys);
        // Fourteen layer records and every measurement entry give each mode more rows than the 12
        // visible, so scrolling can happen.
        r.NewDrawing("LAYERS");
        for (int k = 1; k <= 14; ++k)
            ASSERT_EQ(WriteLayerRecord(r.p.drawing.LayerFile, k, {"Layer " + std::to_string(k), 'X'}), 0);
        const auto& list = MeasurementList();
        for (int i = 0; i < kMeasurementCount; ++i)
            SetDirEntry(r.p.tables.DirEntries, i + 1, list[i] + kEndMarker);
        std::vector<uint8_t>& pixels = r.p.m.screen.pixels;
        // Values vary along a row (i%7) and across rows (i/kWidth%5), so a region put back from
        // the wrong place or not at all changes some bytes.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7 + i / Screen::kWidth % 5);
        const std::vector<uint8_t> before = pixels;
        FilePicker(r.p, c.mode);
        EXPECT_TRUE(pixels == before);
    }
}

}  // namespace
}  // namespace tess

#include "database/directories.h"

namespace tess {
namespace {

TEST(Directories, FromTheSettingsWithABackslashAppended) {
    // Selects which getter a case calls; only Open reports whether the optimisation path was used.
    enum Getter { Open, Pages, Drawing, RedrawPath };
    struct Case {
        const char *drawSwitch, *drawPath, *optSwitch, *optPath, *redrawSwitch, *redrawPath;
        Getter getter;
        const char* result;
        bool optimised;
    };
    // Open prefers the optimisation path when its switch is "On ", then the drawing path. A path
    // that already ends in a backslash gets none added, blanks around a path are dropped, and
    // RedrawOptimisationPath returns its path even while its switch is off.
    const Case cases[] = {
        {"Off", "", "On ", "d:\\tmp", "Off", "", Open, "d:\\tmp\\", true},
        {"Off", "", "Off", "", "Off", "", Open, "", false},
        {"On ", "c:\\draw\\", "Off", "d:\\tmp", "Off", "", Open, "c:\\draw\\", false},
        {"Off", "", "Off", "", "On ", " e:\\pages ", Pages, "e:\\pages\\", false},
        {"Off", "", "Off", "", "Off", "e:\\pages", Pages, "", false},
        {"On ", "c:", "Off", "", "Off", "", Drawing, "c:\\", false},
        {"Off", "", "Off", "", "Off", "e:\\pages", RedrawPath, "e:\\pages\\", false},
    };
    for (const Case& c : cases) {
        ConfigFile cfg;
        cfg.DrawingDirSwitch() = c.drawSwitch;
        cfg.DrawingDirPath() = c.drawPath;
        cfg.DrawingOptSwitch() = c.optSwitch;
        cfg.DrawingOptPath() = c.optPath;
        cfg.RedrawOptSwitch() = c.redrawSwitch;
        cfg.RedrawOptPath() = c.redrawPath;
        // Starts false and only Open writes it, so every other row expects false.
        bool used = false;
        std::string got;
        switch (c.getter) {
            case Open: got = OpenDirectory(cfg, &used); break;
            case Pages: got = PageFileDirectory(cfg); break;
            case Drawing: got = DrawingDirectory(cfg); break;
            case RedrawPath: got = RedrawOptimisationPath(cfg); break;
        }
        EXPECT_EQ(got, c.result) << c.getter << " " << c.optPath;
        EXPECT_EQ(used, c.optimised) << c.getter;
    }
    // Switch fields hold three characters, "On " or "Off".
    ConfigFile cfg;
    cfg.DrawingOptSwitch() = "On ";
    TurnDrawingOptimisationOff(cfg);
    EXPECT_EQ(cfg.DrawingOptSwitch(), "Off");
}

TEST(DirectorySettings, PathsNeedADriveLetter) {
    // Drawing: "tmp" refused; "c:" taken; then Drawing again switches it off; Esc.
    test::ProgramRig r("key Enter\ntype tmp\nkey Enter\nkey Enter\nkey Enter\ntype c:\nkey Enter\n"
                       "key Esc\n");
    DirectorySettings(r.p);
    EXPECT_EQ(r.p.cfg.DrawingDirSwitch(), "On ");
    // The stored path is padded with blanks to 50 characters, while DrawingPath gets the backslash
    // and a "No File" name.
    EXPECT_EQ(r.p.cfg.DrawingDirPath(), "c:" + std::string(48, ' '));
    EXPECT_EQ(r.p.drawing.DrawingPath, "c:\\No File");
}

}  // namespace
}  // namespace tess
