#include "plotting/plot_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "database/drawing_file.h"
#include "plotting/plot_driver.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::RunExecutable;

TEST(SamplePlotDriver, DescribesAnA3PlotterWithEightPens) {
    const std::string bytes = test::ReadHostFile(std::string(TESS_PLOT_DRIVERS) + "/A3PEN8.PLD");
    ASSERT_EQ(bytes.size(), 124u);
    const PlotDriver d = DecodePlotDriver(bytes);
    EXPECT_EQ(d.InitCodes, "IN;SP1;");
    EXPECT_EQ(d.FinishCodes, "PU;SP0;");
    EXPECT_FLOAT_EQ(d.Width, 15.9f);
    EXPECT_FLOAT_EQ(d.Length, 10.86f);
    EXPECT_FLOAT_EQ(d.Step, 1 / 1016.0f);
    EXPECT_EQ(d.Pens, 8);
    EXPECT_EQ(d.Styles, 7);
    EXPECT_TRUE(UsablePlotDriver(d));
}


// A drawing PART whose window 1 shows x 0..20 and y 0..10: a line from
// (2, 1) to (12, 6) on layer 1 and one on layer 2, which its layer file
// hides; a driver of 1000 x 1000 steps beside it.
struct SavedDrawing : test::ProgramRig {
    SavedDrawing() {
        OneLineDrawing();
        p.attrs.CurLayer = 2;
        AddObject({{{3, 3, 0}, {4, 4, 0}}}, false);
        p.attrs.CurLayer = 1;
        EXPECT_EQ(WriteDrawingHeader(p), 0);
        CloseDrawingFile(p);
        test::WriteHostFile(dir + "/PART.lyr", "No name        XHidden         -");
        PlotDriver d;
        d.InitCodes = "IN;";
        d.FinishCodes = "SP0;";
        d.Width = 10, d.Length = 10, d.Step = .01f;
        test::WriteHostFile(dir + "/PEN8.PLD", EncodePlotDriver(d));
        d.Step = 0;
        test::WriteHostFile(dir + "/NOSTEP.PLD", EncodePlotDriver(d));
        // Steps too small for any plotter: coordinates in the billions.
        d.Step = 1e-30f;
        test::WriteHostFile(dir + "/TINY.PLD", EncodePlotDriver(d));
        // The line's first x, 2, as no number.
        std::string bytes = test::ReadHostFile(dir + "/PART.gvf");
        const size_t x = kFirstRecordPos - 1 + kElementHeaderBytes + 4;
        EXPECT_EQ(bytes.substr(x, 4), test::Le().f32(2).s);
        bytes.replace(x, 4, test::Le().f32(std::nanf("")).s);
        test::WriteHostFile(dir + "/NAN.gvf", bytes);
    }
    std::string At(const char* name) { return "'" + dir + "/" + name + "'"; }
};

TEST(PlotCommandLine, PlotsWindowOneOfADrawingFile) {
    SavedDrawing r;
    ASSERT_EQ(RunExecutable("--plot " + r.At("PART.gvf") + " --driver " + r.At("PEN8.PLD") + " --out " + r.At("PART.HPG")),
              0);
    // The hidden layer's line is left out; the object under construction
    // that ends the drawing selects its pen.
    EXPECT_EQ(test::ReadHostFile(r.dir + "/PART.HPG"), "IN;PU;SP8;LT;PU100,50;PD;PA600,300;PU;SP8;LT;SP0;");
    // The drawing and its layer file are only read.
    EXPECT_EQ(test::ReadHostFile(r.dir + "/PART.lyr"), "No name        XHidden         -");

    // The sample driver plots the same window across its paper: 16154
    // steps wide, so the line's ends are a tenth and six tenths across.
    ASSERT_EQ(RunExecutable("--plot " + r.At("PART.gvf") + " --driver '" + TESS_PLOT_DRIVERS + "/A3PEN8.PLD' --out " +
                  r.At("A3.HPG")),
              0);
    EXPECT_EQ(test::ReadHostFile(r.dir + "/A3.HPG"),
              "IN;SP1;PU;SP8;LT;PU1615,808;PD;PA9692,4846;PU;SP8;LT;PU;SP0;");
}

TEST(PlotCommandLine, RefusesWhatItCannotPlot) {
    SavedDrawing r;
    struct Case {
        std::string args;
        int exit;
    };
    const Case cases[] = {
        {"--plot " + r.At("PART.gvf") + " --driver " + r.At("NOSTEP.PLD") + " --out " + r.At("X.HPG"), 1},
        {"--plot " + r.At("PART.gvf") + " --driver " + r.At("TINY.PLD") + " --out " + r.At("X.HPG"), 1},
        {"--plot " + r.At("NAN.gvf") + " --driver " + r.At("PEN8.PLD") + " --out " + r.At("X.HPG"), 1},
        {"--plot " + r.At("PEN8.PLD") + " --driver " + r.At("PEN8.PLD") + " --out " + r.At("X.HPG"), 1},
        {"--plot " + r.At("PART.gvf") + " --driver " + r.At("MISSING.PLD") + " --out " + r.At("X.HPG"), 1},
        {"--plot " + r.At("PART.gvf") + " --out " + r.At("X.HPG"), 2},
        {"--driver " + r.At("PEN8.PLD") + " --out " + r.At("X.HPG"), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunExecutable(c.args), c.exit) << c.args;
        EXPECT_EQ(test::ReadHostFile(r.dir + "/X.HPG"), "") << c.args;
    }
}

}  // namespace
}  // namespace tess
