#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/side_menu.h"
#include "platform/host.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "display/regen.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A drawing on the screen the panel covers: a pattern any pixel of which
// can be checked.
int Pattern(int x, int y) { return (x + 2 * y) % 7 == 0 ? 3 : ((x * y) % 11 == 0 ? 5 : 0); }

// A program past start-up with a drawing open and the pattern drawn.
struct EditorRig : test::ProgramRig {
    explicit EditorRig(const std::string& script, bool drawingOpen = true) : ProgramRig(script) {
        p.cfg.Mouse.SetMode(MouseMode::Pointer);
        for (int y = 8; y < 300; ++y)
            for (int x = 0; x < 200; ++x) SetPixel(p.m.screen, x, y, Pattern(x, y));
        DrawMenuBar(p);
        p.drawing.DrawingOpen = drawingOpen;
    }
    // Runs the editor until the script runs out while it waits.
    void RunUntilScriptEnds() { EXPECT_THROW(RunDrawingEditor(p), ScriptExhausted); }
    std::string Text(int row, int col, int n) { return ReadRow(p.m.screen, row).substr(col - 1, n); }
    int Pixel(int x, int y) { return GetPixel(p.m.screen, x, y); }
    bool PatternIntact(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Pixel(x, y) != Pattern(x, y)) return false;
        return true;
    }
};

TEST(SideMenu, WithoutADrawingOnlyTheMessageIsShown) {
    std::string dir = test::FreshDir();
    EditorRig r("text " + dir + "/msg.txt\nkey Enter\n", false);
    RunDrawingEditor(r.p);
    EXPECT_NE(test::ReadHostFile(dir + "/msg.txt").find("No file open yet ! < Continue >"),
              std::string::npos);
    EXPECT_TRUE(r.PatternIntact(10, 8, 103, 191));
}

TEST(SideMenu, OpensWithHeadingsPreviewAndShadow) {
    EditorRig r("");
    r.RunUntilScriptEnds();
    const char* headings[] = {"Line  Curv", "Text  Dims", "Grup  Surf", "Colr  Layr",
                              "Mdfy  Vars", "Zoom  Rdrw", "View  Wndw", "UCS   Exit"};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(r.Text(k + 2, 3, 10), headings[k - 1]);
    const char* lineItems[] = {"Line      ", "Triangle  ", "Rectangle ", "Prllogram ", "          "};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.Text(k + 11, 3, 10), lineItems[k - 1]);
    EXPECT_EQ(r.Text(60, 1, 2), "X=");
    EXPECT_EQ(r.Text(60, 61, 2), "D=");
    // "Line" inverted (blank cell edge at x 15), "Curv" not; outline, separator
    // and shadow (exclusive-or of the shadow colour 8 on the pattern).
    EXPECT_EQ(r.Pixel(15, 16), 15);
    EXPECT_EQ(r.Pixel(63, 16), 0);
    EXPECT_EQ(r.Pixel(10, 100), 10);
    EXPECT_EQ(r.Pixel(55, 50), 10);
    EXPECT_EQ(r.Pixel(101, 150), Pattern(101, 150) ^ 8);
    EXPECT_EQ(r.Pixel(50, 190), Pattern(50, 190) ^ 8);
    EXPECT_EQ(r.Pixel(12, 190), Pattern(12, 190));
}

TEST(SideMenu, KeysAndFirstLettersMoveTheHeadingHighlight) {
    struct Case {
        int row, column;  // start
        const char* script;
        int wantRow, wantColumn;
    };
    const Case cases[] = {
        {1, 2, "key Up\nkey Left\n", 1, 2},
        {8, 3, "key Down\nkey Right\n", 8, 3},
        {1, 2, "key Down\nkey Right\nkey Down\n", 3, 3},
        {1, 2, "key C\n", 4, 2},           // Colr below wins over Curv on the same row
        {4, 2, "key C\n", 1, 3},           // then round to Curv
        {3, 2, "key e\n", 8, 3},           // Exit, lower case too
        {5, 2, "key V\n", 7, 2},           // rows below first: View, not Vars
        {7, 2, "key V\n", 5, 3},
        {2, 3, "key Q\nkey Esc\n", 2, 3},  // no match; Esc does nothing
    };
    for (const Case& c : cases) {
        EditorRig r(c.script);
        r.p.side.Row = c.row;
        r.p.side.Column = c.column;
        r.RunUntilScriptEnds();
        EXPECT_EQ(r.p.side.Row, c.wantRow) << c.script;
        EXPECT_EQ(r.p.side.Column, c.wantColumn) << c.script;
        EXPECT_FALSE(r.p.side.Run);
        // Only the highlighted heading is inverted.
        int inverted = 0;
        for (int row = 1; row <= 8; ++row)
            for (int x : {15, 63}) inverted += r.Pixel(x, 8 * (row + 1)) == 15;
        EXPECT_EQ(inverted, 1) << c.script;
        EXPECT_EQ(r.Pixel(c.wantColumn == 2 ? 15 : 63, 8 * (c.wantRow + 1)), 15) << c.script;
    }
}

TEST(SideMenu, ClicksMapToRowsWithHalvesToEven) {
    // Bottom pixel row of heading k: (y - 11) / 8 = k + 0.5.
    for (int k = 1; k <= 8; ++k) {
        int column = 0;
        EXPECT_EQ(HeadingHit(20, 8 * (k + 1) + 7, column), std::min(k % 2 == 0 ? k : k + 1, 8)) << k;
        EXPECT_EQ(column, 2);
    }
    int column = 0;
    EXPECT_EQ(HeadingHit(55, 20, column), 1);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(HeadingHit(54, 20, column), 1);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(HeadingHit(20, 15, column), 0);
    EXPECT_EQ(HeadingHit(20, 80, column), 0);
    EXPECT_EQ(HeadingHit(13, 20, column), 0);
    EXPECT_EQ(HeadingHit(98, 20, column), 0);
    // Bottom pixel row of item k: row k + 9 for odd k, k + 10 for even k.
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(SubMenuHit(20, 8 * (k + 10) + 7, 12), k % 2 == 1 ? k + 9 : k + 10) << k;
    EXPECT_EQ(SubMenuHit(20, 8 * 15 + 3, 4), 0);  // beyond the last of four items
    EXPECT_EQ(SubMenuHit(20, 87, 12), 0);
    EXPECT_EQ(SubMenuHit(20, 186, 12), 0);
    EXPECT_EQ(SubMenuHit(15, 100, 12), 0);
    EXPECT_EQ(SubMenuHit(88, 100, 12), 0);
}

TEST(SideMenu, ClicksHighlightThenRunAndPickItems) {
    // Curv; Curv again runs it; item 2; outside; item 2 chosen (2PtCirc, left
    // at its parameter line: back to the sub-menu); item 7 highlighted.
    EditorRig r("click 70 20\nclick 70 20\nclick 20 100\nclick 300 300\nclick 20 100\n"
                "key Esc\nclick 40 140\n");
    r.RunUntilScriptEnds();
    EXPECT_EQ(r.p.side.Row, 1);
    EXPECT_EQ(r.p.side.Column, 3);
    EXPECT_TRUE(r.p.side.Run);
    EXPECT_EQ(r.p.side.ItemRow[1], 16);
    EXPECT_EQ(CurrentSideItem(r.p), 7);
    EXPECT_EQ(r.p.ui.HelpTopic, 48);
    EXPECT_EQ(r.Text(13, 3, 10), "2PtCirc   ");
    // Framed, not inverted: the frame's corner lit, the heading's inside not.
    EXPECT_EQ(r.Pixel(63, 16), 10);
    int inverted = 0;
    for (int y = 17; y <= 22; ++y)
        for (int x = 64; x <= 94; ++x) inverted += r.Pixel(x, y) == 15;
    EXPECT_EQ(inverted, 0);
    EXPECT_EQ(r.Pixel(15, 8 * 17), 15);  // item 7 on text row 18
    EXPECT_EQ(r.Pixel(15, 8 * 12), 0);
}

TEST(SideMenu, SubMenuKeysAndLetters) {
    const std::vector<const char*> curv{"PtRadCirc", "2PtCirc",  "3PtCirc",   "3PtArc",
                                        "2PtEllipse", "PtSpline", "AnchrSplin"};
    EditorRig r("key 2\nkey 2\nkey Enter\n"
                "key 2\nkey Enter\n"
                "key Up\nkey Up\nkey Esc\n"
                "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
                "key x\nkey a\nkey Enter\n");
    ListSubMenu(r.p, curv);
    int row = 0;
    EXPECT_EQ(SubMenuSelect(r.p, curv, row, true), 1);
    EXPECT_EQ(row, 14);  // 2PtCirc, then 2PtEllipse
    EXPECT_EQ(SubMenuSelect(r.p, curv, row, true), 1);
    EXPECT_EQ(row, 11);  // round to 2PtCirc
    EXPECT_EQ(SubMenuSelect(r.p, curv, row, true), 0);
    EXPECT_EQ(row, 10);  // Up stops at the first item
    EXPECT_EQ(SubMenuSelect(r.p, curv, row, true), 1);
    EXPECT_EQ(row, 16);  // Down stops at the last
    EXPECT_EQ(SubMenuSelect(r.p, curv, row, true), 1);
    EXPECT_EQ(row, 16);  // "A": AnchrSplin itself is the only match
    for (int k = 11; k <= 17; ++k) EXPECT_EQ(r.Pixel(15, 8 * k), 0) << k;  // highlight removed
}

TEST(SideMenu, ASubMenuStartsAgainOnTheItemLastUsed) {
    // Dims: two down, Esc back to the side menu, run it again.
    EditorRig r("key D\nkey Enter\nkey Down\nkey Down\nkey Esc\nkey Down\nkey Up\nkey Enter\n");
    r.RunUntilScriptEnds();
    EXPECT_EQ(r.p.side.Row, 2);
    EXPECT_EQ(r.p.side.Column, 3);
    EXPECT_TRUE(r.p.side.Run);
    EXPECT_EQ(r.p.side.ItemRow[3], 12);
    EXPECT_EQ(r.Pixel(15, 8 * 13), 15);
    EXPECT_EQ(r.p.ui.HelpTopic, 54);
}

TEST(SideMenu, ExitPutsTheScreenBack) {
    // Into Grup and out again, then Exit by a letter; then Exit by clicks.
    for (const char* script : {"key G\nkey Enter\nkey Esc\nkey E\nkey Enter\n",
                               "click 70 75\nclick 70 75\n"}) {
        EditorRig r(script);
        RunDrawingEditor(r.p);
        EXPECT_TRUE(r.PatternIntact(0, 8, 199, 299)) << script;
        EXPECT_FALSE(r.p.side.Shown);
        EXPECT_EQ(r.p.side.Row, 8);
        EXPECT_EQ(r.p.side.Column, 3);
        EXPECT_EQ(r.p.ui.HelpTopic, 9);
    }
}

// A command that checks the panel is off and draws where it was.
void DrawUnderThePanel(EditorContext& p) {
    bool intact = true;
    for (int y = 13; y <= 186; ++y)
        for (int x = 12; x <= 98; ++x) intact = intact && GetPixel(p.m.screen, x, y) == Pattern(x, y);
    EXPECT_TRUE(intact) << "the drawing under the panel is shown";
    EXPECT_EQ(GetPixel(p.m.screen, 101, 150), Pattern(101, 150)) << "the shadow is removed";
    FillBox(p.m.screen, 20, 100, 40, 120, 6);
}

TEST(SideMenu, ACommandRunsWithThePanelOff) {
    EditorRig r("");
    r.p.side.Row = 3;
    r.p.side.Column = 3;
    OpenSideMenu(r.p);
    PixelBlock before = SaveBlock(r.p.m.screen, 10, 8, 103, 191);
    RunSideCommand(r.p, DrawUnderThePanel);
    PixelBlock after = SaveBlock(r.p.m.screen, 10, 8, 103, 191);
    EXPECT_EQ(before.pixels, after.pixels);
    EXPECT_EQ(before.chars, after.chars);
    EXPECT_EQ(r.Text(6, 9, 4), "Layr");  // text layer back too
    // Leaving shows what the command drew under the panel.
    CloseSideMenu(r.p);
    EXPECT_EQ(r.Pixel(30, 110), 6);
    EXPECT_TRUE(r.PatternIntact(10, 8, 103, 99));
}

// A house of three objects in three colours, around the origin.
void DrawHouse(test::ProgramRig& r) {
    r.NewDrawing("HOUSE");
    CurrentAttributes& a = r.p.attrs;
    a.LineColor = 14;
    r.AddObject({{{-3, -3, 0}, {3, -3, 0}, {3, 1, 0}, {-3, 1, 0}, {-3, -3, 0}}}, true, {0, -1, 0});
    a.LineColor = 12;
    r.AddObject({{{-3.5f, 1, 0}, {0, 4, 0}, {3.5f, 1, 0}, {-3.5f, 1, 0}}}, true, {0, 2, 0});
    a.LineColor = 11;
    r.AddObject({{{-0.75f, -3, 0}, {-0.75f, -0.5f, 0}, {0.75f, -0.5f, 0}, {0.75f, -3, 0}},
                 {{-2.5f, -1, 0}, {-1.5f, -1, 0}, {-1.5f, 0, 0}, {-2.5f, 0, 0}, {-2.5f, -1, 0}},
                 {{1.5f, -1, 0}, {2.5f, -1, 0}, {2.5f, 0, 0}, {1.5f, 0, 0}, {1.5f, -1, 0}}},
                false);
}

TEST(SideMenu, Screenshot) {
    // In each screen mode: the drawing regenerated in window 1, the editor
    // entered over it, Grup running with Rotate highlighted.
    for (int mode : {8, 9, 12}) {
        SCOPED_TRACE(mode);
        test::ProgramRig r(test::SideHeading("Grup") + "key Down\nkey Down\n", mode);
        DrawHouse(r);
        RegenerateAllWindows(r.p);
        DrawMenuBar(r.p);
        EXPECT_THROW(RunDrawingEditor(r.p), ScriptExhausted);
        const std::string name = "side_menu_mode" + std::to_string(mode);
        EXPECT_TRUE(SaveScreenPng(r.p.m.screen, r.dir + "/" + name + ".png"));
        EXPECT_TRUE(test::ScreenMatchesImage(r.p.m.screen, name));
    }
}

}  // namespace
}  // namespace tess
