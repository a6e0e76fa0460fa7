/*
 * Tests the plot driver file and HPGL output. A driver is a 124-byte record: a 54-byte field of
 * init codes, then width, length and step as little-endian floats, then pen and style counts as
 * 16-bit integers, then a 54-byte field of finish codes. FitPlot scales a plane window onto the
 * paper into a PlotFrame of origins and a scale J, and PlotterStep turns a coordinate into whole
 * plotter steps. HpglWriter takes display entries one at a time, passes its text to a sink
 * callback, and reports the first failure from Finish.
 */
#include "plotting/hpgl.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "database/binfile.h"
#include "plotting/plot_driver.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Fixed init and finish codes let tests compare whole encoded files byte for byte; the pen and
// style counts default to 8 and 6.
PlotDriver Driver(float width, float length, float step, int pens = 8, int styles = 6) {
    PlotDriver d;
    d.InitCodes = "IN;";
    d.FinishCodes = "SP0;";
    d.Width = width;
    d.Length = length;
    d.Step = step;
    d.Pens = static_cast<int16_t>(pens);
    d.Styles = static_cast<int16_t>(styles);
    return d;
}

TEST(PlotDriverFile, FieldsLieAtTheirOffsetsPaddedWithBlanks) {
    const PlotDriver d = Driver(16, 10.5f, .001f, 8, 6);
    // The blank padding fills each code field to 54 bytes, so the numbers start at 54 and the
    // finish codes at 70: 54 + 12 + 4 + 54 = 124.
    const std::string expected = "IN;" + std::string(51, ' ') +
                                 test::Le{}.f32(16).f32(10.5f).f32(.001f).i16(8).i16(6).s + "SP0;" +
                                 std::string(50, ' ');
    const std::string bytes = EncodePlotDriver(d);
    EXPECT_EQ(bytes.size(), 124u);
    EXPECT_EQ(bytes, expected);

    // Codes longer than their field are cut at 54 characters.
    PlotDriver longCodes = d;
    longCodes.InitCodes = std::string(60, 'A');
    const std::string cut = EncodePlotDriver(longCodes);
    EXPECT_EQ(cut.substr(0, 54), std::string(54, 'A'));
    // Cutting the long codes leaves every later field where it was.
    EXPECT_EQ(cut.substr(54), bytes.substr(54));
}

TEST(PlotDriverFile, ReadingTrimsTheCodesAndBringsTheCountsIntoRange) {
    struct Case {
        int pens, styles;
        int16_t wantPens, wantStyles;
    };
    // Counts from 1 to 15 are kept; 0, 16 and negatives fall back to 8 pens and 6 styles.
    const Case cases[] = {{1, 1, 1, 1}, {15, 15, 15, 15}, {0, 0, 8, 6}, {16, 16, 8, 6}, {-3, -1, 8, 6}};
    for (const Case& c : cases) {
        // Each code field is 9 + 45 = 54 bytes, and its codes carry blanks on both sides, which
        // reading trims away.
        std::string bytes = "  IN;SP1;" + std::string(45, ' ') +
                            test::Le{}.f32(16).f32(11).f32(.001f).i16(c.pens).i16(c.styles).s +
                            " PU;SP0; " + std::string(45, ' ');
        const PlotDriver d = DecodePlotDriver(bytes);
        EXPECT_EQ(d.InitCodes, "IN;SP1;");
        EXPECT_EQ(d.FinishCodes, "PU;SP0;");
        EXPECT_FLOAT_EQ(d.Width, 16);
        EXPECT_FLOAT_EQ(d.Length, 11);
        EXPECT_FLOAT_EQ(d.Step, .001f);
        EXPECT_EQ(d.Pens, c.wantPens) << c.pens;
        EXPECT_EQ(d.Styles, c.wantStyles) << c.styles;
    }
}

TEST(PlotDriverFile, AShortFileIsAReadError) {
    test::TempDir dir;
    // The 100 bytes are short of the 124-byte record.
    test::WriteHostFile(dir.path + "/SHORT.PLD", std::string(100, ' '));
    BinFile f;
    ASSERT_EQ(f.Raw().OpenHost(dir.path + "/SHORT.PLD", OpenMode::Read), 0);
    PlotDriver d;
    EXPECT_EQ(ReadPlotDriver(f, d), fileerr::InputPastEnd);
}

TEST(PlotDriverFile, OnlyPositivePaperAndStepAreUsable) {
    EXPECT_TRUE(UsablePlotDriver(Driver(16, 11, .001f)));
    EXPECT_FALSE(UsablePlotDriver(Driver(16, 11, 0)));
    EXPECT_FALSE(UsablePlotDriver(Driver(0, 11, .001f)));
    EXPECT_FALSE(UsablePlotDriver(Driver(16, -11, .001f)));
    EXPECT_FALSE(UsablePlotDriver(Driver(16, 11, 20)));  // less than one step of paper
}

TEST(PlotFrame, TheWindowFillsThePaperInItsTighterDirection) {
    // Twice as wide as high on square paper of 1000 x 1000 steps: scaled by
    // the width, the plot uses half the paper length.
    const PlaneRect wide{0, 0, 20, 10};
    // 10 / .01 gives 1000 steps each way, and the window's 20 units across give J = 1000 / 20 =
    // 50, so its height of 10 takes 500 steps.
    PlotFrame f = FitPlot(wide, Driver(10, 10, .01f), false, false);
    EXPECT_FLOAT_EQ(f.J, 50);
    EXPECT_EQ(PlotterStep(20, f.X0, f.J), 1000);
    EXPECT_EQ(PlotterStep(10, f.Y0, f.J), 500);

    // Twice as high as wide: scaled by the height.
    f = FitPlot(PlaneRect{0, 0, 10, 20}, Driver(10, 10, .01f), false, false);
    EXPECT_FLOAT_EQ(f.J, 50);

    // Steps are whole: the paper 10 / .003 is 3333 steps across.
    f = FitPlot(wide, Driver(10, 10, .003f), false, false);
    // 10 / .003 is 3333.3 and is floored to 3333 whole steps, so J = 3333 / 20 = 166.65.
    EXPECT_FLOAT_EQ(f.J, 3333.0f / 20);
}

TEST(PlotFrame, MirrorsMeasureFromTheOppositeEdge) {
    const PlaneRect r{-5, -2, 15, 8};
    struct Case {
        bool mx, my;
        int x1, y1, x2, y2;  // plotter steps of (-5, -2) and (15, 8)
    };
    // The window is 20 by 10, so J is 50, x spans 0..1000 and y 0..500; a mirror swaps which end
    // of an axis is step 0.
    const Case cases[] = {{false, false, 0, 0, 1000, 500},
                          {true, false, 1000, 0, 0, 500},
                          {false, true, 0, 500, 1000, 0},
                          {true, true, 1000, 500, 0, 0}};
    for (const Case& c : cases) {
        const PlotFrame f = FitPlot(r, Driver(10, 10, .01f), c.mx, c.my);
        EXPECT_EQ(PlotterStep(-5, f.X0, f.J), c.x1) << c.mx << c.my;
        EXPECT_EQ(PlotterStep(-2, f.Y0, f.J), c.y1) << c.mx << c.my;
        EXPECT_EQ(PlotterStep(15, f.X0, f.J), c.x2) << c.mx << c.my;
        EXPECT_EQ(PlotterStep(8, f.Y0, f.J), c.y2) << c.mx << c.my;
    }
    // Halves go to the even step.
    EXPECT_EQ(PlotterStep(2.5f, 0, 1), 2);
    EXPECT_EQ(PlotterStep(3.5f, 0, 1), 4);
}

TEST(PenAndLineType, ColoursBecomePensAndMasksLineTypes) {
    // A colour above the pen count takes the last pen; colour 0 is pen 0.
    EXPECT_EQ(PenOf(12, 8), 8);
    EXPECT_EQ(PenOf(0, 8), 0);
    EXPECT_EQ(PenOf(3, 8), 3);
    struct Case {
        int mask;
        int styles;
        int type;
    };
    // The mask is matched against a table of styles, and an unknown mask counts as 15; any type at
    // or above the style count becomes the count minus 1, so 10 drops to 5 with 6 styles.
    const Case cases[] = {
        {-1, 6, 0},                                // solid
        {static_cast<int16_t>(0xCCCC), 6, 3},      // the fourth mask
        {static_cast<int16_t>(0x5050), 15, 14},    // the last mask
        {static_cast<int16_t>(0xDDDD), 6, 5},      // index 10, lowered to 6 styles
        {0x1234, 15, 15 - 1},                      // not a style: 15, lowered
        {0x1234, 1, 0},                            // one style: everything solid
    };
    for (const Case& c : cases) EXPECT_EQ(LineTypeOf(static_cast<float>(c.mask), c.styles), c.type) << c.mask;
}

// Entries are fed until Take refuses one, and Finish must return 0; the text gathered by the sink
// is the result.
std::string Written(const std::vector<DisplayEntry>& entries, const PlotDriver& d, const PlotFrame& f) {
    std::string out;
    HpglWriter w(f, d, [&out](std::string_view t) {
        out += t;
        return 0;
    });
    for (const DisplayEntry& e : entries)
        if (!w.Take(e)) break;
    EXPECT_EQ(w.Finish(), 0);
    return out;
}

TEST(HpglWriter, EntriesBecomePenSelectionsMovesAndDraws) {
    // With origin 0 and J = 10, the move (1, 2) gives PU10,20 and the draw (3.04, 4.06) rounds
    // 30.4 and 40.6 to PA30,41. A move is followed by PD, a solid line look gives a bare LT, and
    // Fill and Layer write nothing.
    const PlotFrame f{0, 0, 10};
    const PlotDriver d = Driver(10, 10, .01f);
    const std::vector<DisplayEntry> entries{
        {dispcode::Start, 2, 899}, {dispcode::RefPoint, 0, 0},
        {dispcode::LineLook, 3, static_cast<float>(static_cast<int16_t>(0xCCCC))},
        {dispcode::Fill, 4, 0},    {dispcode::Layer, 1, 0},
        {dispcode::MoveTo, 1, 2},  {dispcode::DrawTo, 3.04f, 4.06f},
        {dispcode::DrawTo, 0, 0},
        // A skipped object leaves nothing, up to the next start.
        {dispcode::SkipObject, 0, 0}, {dispcode::LineLook, 5, -1}, {dispcode::MoveTo, 9, 9},
        {dispcode::DrawTo, 8, 8},
        {dispcode::Start, 2, 999}, {dispcode::LineLook, 3, -1}, {dispcode::MoveTo, 5, 5},
        {dispcode::DrawTo, 6, 5},
        // The end of the list ends the plot.
        {dispcode::EndOfList, 0, 0}, {dispcode::DrawTo, 7, 7},
    };
    EXPECT_EQ(Written(entries, d, f),
              "PU;SP3;LT3;PU10,20;PD;PA30,41;PA0,0;"
              "PU;SP3;LT;PU50,50;PD;PA60,50;");

    // Code 0 ends the list too.
    EXPECT_EQ(Written({{dispcode::MoveTo, 1, 1}, {0, 0, 0}, {dispcode::DrawTo, 2, 2}}, d, f), "PU10,10;PD;");
}

TEST(HpglWriter, AnEntryThatIsNoNumberStopsThePlotBeforeIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A non-finite value in any of these codes, a line look included, makes Take refuse the entry.
    // Finish then returns NotFinite, and the later draw adds nothing.
    const DisplayEntry bad[] = {{dispcode::DrawTo, nan, 1}, {dispcode::MoveTo, 1, inf}, {dispcode::LineLook, nan, -1}};
    for (const DisplayEntry& e : bad) {
        SCOPED_TRACE(e.Code);
        std::string out;
        HpglWriter w(PlotFrame{0, 0, 10}, Driver(10, 10, .01f), [&out](std::string_view t) {
            out += t;
            return 0;
        });
        EXPECT_TRUE(w.Take({dispcode::MoveTo, 1, 1}));
        EXPECT_FALSE(w.Take(e));
        w.Take({dispcode::DrawTo, 2, 2});
        EXPECT_EQ(w.Finish(), dberr::NotFinite);
        EXPECT_EQ(out, "PU10,10;PD;");
    }
}

TEST(HpglWriter, AWriteErrorStopsTheOutput) {
    int calls = 0;
    // With J = 1, each draw to (1000, 1000) writes PA1000,1000;, and the sink fails every call
    // with 57.
    HpglWriter w(PlotFrame{0, 0, 1}, Driver(10, 10, .01f), [&calls](std::string_view) {
        ++calls;
        return 57;
    });
    w.Raw("IN;");
    // Enough entries to fill several blocks.
    for (int i = 0; i < 2000; ++i) w.Take({dispcode::DrawTo, 1000, 1000});
    EXPECT_EQ(w.Finish(), 57);
    EXPECT_EQ(w.Error(), 57);
    // The output is held in blocks, so the sink runs only when a block is written out. After its
    // first failure the error is kept, and nothing more is sent.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tess
