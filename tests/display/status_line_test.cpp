/*
 * Tests the status display: the window title bar at each readout level, with its frame and
 * highlight; the top status line's coordinate mode, layer and attribute samples; the coordinate
 * readout in each mode; and the Vars items that edit configuration values from scripted keys. Each
 * test builds a StatusRig, optionally with an input script, then reads back text rows, pixels or
 * fields of the configuration and program state. An item consumes its script as it prompts, so
 * every table case gets a fresh rig rather than sharing one.
 */
#include "display/status_line.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "database/numerics.h"
#include "shell/program.h"
#include "ui/prompt.h"
#include "support/test_support.h"
#include "display/format_length.h"
#include "display/readout.h"

namespace tess {
namespace {

// Mode 12, plain numbers as units, window 1 full-screen and current over a
// drawing file that holds only its end, so a regeneration can run. The
// window's rectangle is set to a marker that any regeneration replaces.
struct StatusRig : test::ProgramRig {
    // The base rig receives the script first; PrepareRegenProbe then sets the window marker
    // described above, which Regenerated() later compares against.
    explicit StatusRig(const std::string& script = "") : ProgramRig(script) { PrepareRegenProbe(); }
};

// Gives the title marker as a string so it can be joined into expected titles.
std::string Diamond() { return std::string(1, kTitleDiamond); }

TEST(TitleBar, TextGrowsWithTheReadoutLevel) {
    StatusRig r;
    WindowRecord& w = r.Win();
    w.Zoom = 2;
    w.AngleX = 0, w.AngleY = 30, w.AngleZ = -45.5f;
    w.PlaneX1 = -10, w.PlaneX2 = 10, w.PlaneY1 = -5, w.PlaneY2 = 9.25f;
    // Each level adds one field to the one before. Winsiz is the plane size: 10 - (-10) = 20 by
    // 9.25 - (-5) = 14.25. Pixsiz is the viewport in pixels. From level 3 on, the title also
    // starts with the diamond.
    const std::string levels[] = {
        " Wind=1",
        " Wind=1 Zm=2",
        " Wind=1 Zm=2 Proj=Prll",
        Diamond() + " Wind=1 Zm=2 Proj=Prll Vw=0 30-45.5",
        Diamond() + " Wind=1 Zm=2 Proj=Prll Vw=0 30-45.5 Winsiz=20 x 14.25",
        Diamond() + " Wind=1 Zm=2 Proj=Prll Vw=0 30-45.5 Winsiz=20 x 14.25 Pixsiz=637 x 453",
    };
    for (int level = 0; level <= kMaxReadoutLevel; ++level) {
        r.p.status.ReadoutLevel = level;
        DrawTitleBar(r.p, 1);
        // Written from column 3 and fitted to 76 characters, then the diamond.
        std::string want = levels[level];
        // Every expected string is shorter than 76 characters, so resizing only pads it with
        // blanks.
        want.resize(76, ' ');
        // Index 2 is column 3, and 77 characters cover the padded field plus the closing diamond.
        EXPECT_EQ(r.Row(2).substr(2, 77), want + Diamond()) << level;
    }
    // Projection 2 changes only the third field, from Prll to Prsp.
    w.Projection = 2;
    r.p.status.ReadoutLevel = 2;
    DrawTitleBar(r.p, 1);
    EXPECT_EQ(r.Row(2).substr(2, 22), " Wind=1 Zm=2 Proj=Prsp");
}

TEST(TitleBar, LongTitleIsCutAndEndsWithTheDiamond) {
    WindowRecord w;
    w.TextLeft = 10, w.TextRight = 19;  // room for 6 characters
    const std::string t = TitleBarText(w, 2, 1, 43, UnitsAndScreen{});
    // Only six characters of text fit, and the diamond and kEndMarker still follow them.
    EXPECT_EQ(t, " Wind=" + Diamond() + std::string(1, kEndMarker));
}

TEST(TitleBar, FrameAndHighlightOfTheCurrentWindow) {
    StatusRig r;
    WindowRecord& w = r.Win();
    const int line = r.p.cfg.Colours[ColourRole::WindowLine];
    const auto& s = r.p.m.screen;
    DrawTitleBar(r.p, 1);
    // A corner of the frame and the row just above the viewport are both drawn in the WindowLine
    // colour.
    EXPECT_EQ(GetPixel(s, w.FrameX1, w.FrameY2), line);
    EXPECT_EQ(GetPixel(s, 300, w.PortY1 - 1), line);
    // A blank cell of the title (column 20) is inverted between the diamonds,
    // the first column of the title is not.
    EXPECT_EQ(GetPixel(s, 8 * 19 + 3, w.FrameY1 + 3), 15);
    EXPECT_EQ(GetPixel(s, 8 * 2 + 3, w.FrameY1 + 3), 0);
    // Once the window is no longer current, the same cell is drawn without inversion.
    w.IsCurrent = 0;
    DrawTitleBar(r.p, 1);
    EXPECT_EQ(GetPixel(s, 8 * 19 + 3, w.FrameY1 + 3), 0);
}

TEST(TopStatus, SamplesModeAndLayer) {
    StatusRig r;
    r.p.attrs.FillColor = 9;
    r.p.attrs.LineColor = 12;
    r.p.attrs.LineStyle = static_cast<int16_t>(0xFF00);
    r.p.drawing.CurLayerName = "WALLS";
    const std::pair<int, const char*> modes[] = {{0, "UCS"}, {1, "Rel"}, {2, "DBa"}};
    // Modes 0, 1 and 2 are checked in turn against the three-letter field at column 13 of row 1.
    for (auto [mode, text] : modes) {
        r.p.cfg.CoordMode = static_cast<int16_t>(mode);
        DrawTopStatus(r.p);
        EXPECT_EQ(r.Row(1).substr(12, 3), text);
    }
    // The layer name fills a 19-character field that starts with "La=".
    EXPECT_EQ(r.Row(1).substr(16, 19), "La=WALLS           ");
    const auto& s = r.p.m.screen;
    EXPECT_EQ(GetPixel(s, 20, 4), 9);   // pattern 0 fills with the fill colour
    EXPECT_EQ(GetPixel(s, 48, 3), 12);  // dashed line: 8 pixels on, 8 off
    EXPECT_EQ(GetPixel(s, 56, 3), 0);

    // The status line with a title bar below it, for looking at.
    r.p.status.ReadoutLevel = 5;
    DrawTitleBar(r.p, 1);
    const std::string shot = r.dir + "/status_and_title.png";
    EXPECT_TRUE(SaveScreenPng(r.p.m.screen, shot));
    std::cout << "screenshot: " << shot << "\n";
}

TEST(CoordinateReadout, ThreeModesAndDistance) {
    StatusRig r;
    WindowRecord& w = r.Win();
    // The UCS axes are the database axes turned a quarter turn about Z, and the cursor sits at
    // origin plus offset = (11, -2, 3), the current point.
    w.UcsOrigin = {10, 0, 0};
    w.UcsAxisX = {0, 1, 0}, w.UcsAxisY = {-1, 0, 0}, w.UcsAxisZ = {0, 0, 1};
    w.CursorOffset = {1, -2, 3};
    r.p.windows.CurrentPoint = {11, -2, 3};
    r.p.point.LastPoint = {11, 2, 0};
    // Each value is left-aligned in a 17-character field.
    auto field = [](const char* v) {
        std::string f = v;
        f.resize(17, ' ');
        return f;
    };
    struct Case {
        int mode;
        const char *x, *y, *z;
    };
    // Mode 0 projects the offset (1, -2, 3) on the axes: x = -2, y = -1. Mode 1 projects current
    // minus last point, (0, -4, 3): x = -4, y = 0. D is the distance sqrt(16 + 9) = 5 in every
    // mode.
    const Case cases[] = {
        {0, "-2", "-1", "3"},  // the cursor in the UCS
        {1, "-4", "0", "3"},   // from the last point along the UCS axes
        {2, "11", "-2", "3"},  // database
    };
    for (const Case& c : cases) {
        r.p.cfg.CoordMode = static_cast<int16_t>(c.mode);
        RefreshCoordinateReadout(r.p, r.p.point.LastPoint);
        EXPECT_EQ(r.Row(60), "X=" + field(c.x) + " Y=" + field(c.y) + " Z=" + field(c.z) + " D=" +
                                 field("5") + " ")
            << c.mode;
    }
    r.p.cfg.CoordMode = 0;
    RefreshCoordinateReadout(r.p, r.p.point.LastPoint);
    // Mode 0 also stores the cursor's UCS coordinates in the window record.
    EXPECT_EQ(w.CursorUcs.x, -2);
    EXPECT_EQ(w.CursorUcs.y, -1);
}

TEST(CoordinateReadout, RefreshedWhileAPointIsAskedFor) {
    // The wait before Enter lets WaitEvent call the WhileWaiting hook; only that hook writes the
    // row-60 readout that the check finds.
    StatusRig r("wait 0.2\nkey Enter\n");
    r.p.windows.CurrentPoint = {0, 0, 0};
    r.p.ui.WhileWaiting = [&r] { RefreshCoordinateReadout(r.p, r.p.point.LastPoint); };
    WaitEvent(r.p);
    EXPECT_EQ(r.Row(60).substr(0, 4), "X=0 ");
}

// --- Vars items ------------------------------------------------------------

TEST(VarsItems, NumberDialoguesFoldOutOfRangeValues) {
    struct Case {
        void (*item)(DisplayContext&);
        int16_t ConfigFile::*field;
        int16_t before;
        const char* script;
        int16_t after;
    };
    // Aperture: 9.6 rounds to 10 and out-of-range entries fold to the values listed. A bare Enter
    // takes the present value as the default, so 30 also folds, to 4. Esc leaves the field as it
    // was in every item.
    const Case cases[] = {
        {ApertureItem, &ConfigFile::Aperture, 5, "type 26\nkey Enter\n", 8},
        {ApertureItem, &ConfigFile::Aperture, 5, "type -3\nkey Enter\n", 3},
        {ApertureItem, &ConfigFile::Aperture, 5, "type 9.6\nkey Enter\n", 10},
        {ApertureItem, &ConfigFile::Aperture, 30, "key Enter\n", 4},  // the default is the value
        {ApertureItem, &ConfigFile::Aperture, 5, "type 9\nkey Esc\n", 5},
        {DragLevelItem, &ConfigFile::DragLevel, 100, "type 600\nkey Enter\n", 87},
        {DragLevelItem, &ConfigFile::DragLevel, 100, "type 512\nkey Enter\n", 512},
        {DragLevelItem, &ConfigFile::DragLevel, 100, "key Esc\n", 100},
        {AbsRelDbasItem, &ConfigFile::CoordMode, 0, "key Right\nkey Enter\n", 1},
        {AbsRelDbasItem, &ConfigFile::CoordMode, 0, "type D\nkey Enter\n", 2},
        {AbsRelDbasItem, &ConfigFile::CoordMode, 2, "key Esc\n", 2},
        {CursorTypeItem, &ConfigFile::CursorType, 1, "type B\nkey Enter\n", 3},
        {CursorTypeItem, &ConfigFile::CursorType, 1, "type 3\nkey Enter\n", 4},
        {CursorTypeItem, &ConfigFile::CursorType, 2, "key Esc\n", 2},
    };
    for (const Case& c : cases) {
        StatusRig r(c.script);
        // A pointer to member lets one table drive four different int16_t configuration fields.
        r.p.cfg.*c.field = c.before;
        c.item(r.p);
        EXPECT_EQ(r.p.cfg.*c.field, c.after) << c.script;
    }
}

TEST(VarsItems, BlipmodeSwitchAndShape) {
    struct Case {
        const char* script;
        int16_t blipmode, shape;
    };
    // Enter alone turns blips off but keeps the shape. A typed choice turns them on and sets the
    // shape: X gives 2 and 3 gives 4.
    const Case cases[] = {
        {"key Enter\n", 0, 4},            // Off keeps the shape
        {"type X\nkey Enter\n", 1, 2},
        {"type 3\nkey Enter\n", 1, 4},
        {"key Esc\n", 1, 4},
    };
    for (const Case& c : cases) {
        StatusRig r(c.script);
        r.p.cfg.Blipmode = 1;
        r.p.cfg.BlipShape = 4;
        BlipmodeItem(r.p);
        EXPECT_EQ(r.p.cfg.Blipmode, c.blipmode) << c.script;
        EXPECT_EQ(r.p.cfg.BlipShape, c.shape) << c.script;
    }
}

TEST(VarsItems, WindowReadoutCyclesToFiveAndRedrawsTheTitle) {
    StatusRig r;
    // Each call advances the level by one, and after 5 it wraps to 0.
    for (int expect : {1, 2, 3, 4, 5, 0}) {
        WindwRdOutItem(r.p);
        EXPECT_EQ(r.p.status.ReadoutLevel, expect);
    }
    // The seventh call reaches level 1, and the redrawn title then shows the zoom field.
    WindwRdOutItem(r.p);
    EXPECT_EQ(r.Row(2).substr(2, 12), " Wind=1 Zm=1");
}

TEST(VarsItems, LimitsAskAgainUntilANonZeroLength) {
    struct Case {
        int units;
        const char* script;
        float half;
    };
    // The typed value is the full side, centred on the origin, so 8 gives ±4. A zero is refused
    // with the message and asked again, -20 gives ±10, and with units 0 the entry 2' reads as 24,
    // giving ±12.
    const Case cases[] = {
        {43, "key Enter\n", 6},                                  // the default: the present side
        {43, "type 0\nkey Enter\nkey Enter\ntype -20\nkey Enter\n", 10},  // "Invalid length !"
        {43, "key Esc\ntype 8\nkey Enter\n", 4},                  // cancelled: asked again
        {0, "type 2'\nkey Enter\n", 12},                          // read with units
    };
    for (const Case& c : cases) {
        StatusRig r(c.script);
        r.p.UnitsMode = c.units;
        SetUnits(c.units, r.p.cfg.Units);
        LimitsItem(r.p);
        const DrawingLimits& l = r.p.windows.Limits;
        EXPECT_EQ(l.XMin, -c.half) << c.script;
        EXPECT_EQ(l.XMax, c.half);
        EXPECT_EQ(l.YMin, -c.half);
        EXPECT_EQ(l.YMax, c.half);
        // Each case, even one that began with Esc, ends in a regeneration.
        EXPECT_TRUE(r.Regenerated());
    }
}

TEST(VarsItems, AutoSizeByLengthOrPixels) {
    struct Case {
        const char* script;
        float before, after;
    };
    // The window shows half a unit per pixel across.
    const Case cases[] = {
        {"type L\nkey Enter\ntype 3\nkey Enter\n", 1, 3},
        {"type P\nkey Enter\ntype 10\nkey Enter\n", 1, 5},
        {"type P\nkey Enter\nkey Enter\n", 4, 4},  // the default is the present size in pixels
        {"key Esc\n", 0, 3},                      // 0 becomes six pixels' worth
        {"type L\nkey Enter\ntype 0\nkey Enter\n", 2, 3},
    };
    for (const Case& c : cases) {
        StatusRig r(c.script);
        WindowRecord& w = r.Win();
        // The plane width is half the viewport width in pixels, so one pixel spans 0.5 units: 10
        // pixels give 5 and the six-pixel fallback gives 3.
        w.PlaneX1 = 0, w.PlaneX2 = 0.5f * (w.PortX2 - w.PortX1);
        r.p.cfg.AutoSize = c.before;
        AutoSizeItem(r.p);
        EXPECT_EQ(r.p.cfg.AutoSize, c.after) << c.script;
        EXPECT_EQ(r.p.text.TextScaleX, c.after);
        EXPECT_EQ(r.p.text.TextScaleY, c.after);
        // The dimension arrows and extension overlaps follow the size too.
        EXPECT_EQ(r.p.text.ArrowScaleX, c.after);
        EXPECT_EQ(r.p.text.ArrowScaleY, c.after);
        EXPECT_EQ(r.p.text.ExtOverlapObject, -c.after);
        EXPECT_EQ(r.p.text.ExtOverlapArrow, c.after);
    }
}

}  // namespace
}  // namespace tess
