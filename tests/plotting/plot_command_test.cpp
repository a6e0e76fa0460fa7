#include "plotting/plot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/config.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// The first line of a saved text layer: the prompt line.
std::string FirstRow(const std::string& text) { return text.substr(0, text.find('\n')); }

const std::string kChoiceLine =
    " < Port > = Lpt1 < MirrorX > = 0 < MirrorY > = 0 < MakeDriver > < Plot >";

// Plot answered on the choice line and the only driver taken from the list.
const std::string kPlotWithTheDriver = "key P\nkey Enter\nkey Enter\n";

// A drawing PART with one line from (2, 1) to (12, 6) in the default colour
// 14, window 1 showing x 0..20 and y 0..10, inch units.
struct PlotRig : test::ProgramRig {
    explicit PlotRig(const std::string& script) : ProgramRig(script) {
        OneLineDrawing();
    }
    // A driver for 1000 x 1000 steps of paper.
    void WriteDriver(const std::string& init = "IN;", float step = .01f) {
        PlotDriver d;
        d.InitCodes = init;
        d.FinishCodes = "SP0;";
        d.Width = 10, d.Length = 10, d.Step = step;
        test::WriteHostFile(dir + "/PEN8.PLD", EncodePlotDriver(d));
    }
    std::string File(const std::string& name) { return test::ReadHostFile(dir + "/" + name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir + "/" + name); }
};

// The line, then the object under construction that ends every drawing
// (its pen selection, nothing to draw); pen 14 is lowered to the eighth.
const std::string kPlottedLine = "IN;PU;SP8;LT;PU100,50;PD;PA600,300;PU;SP8;LT;SP0;";

TEST(PlotCommand, ChoiceLineStepsThePortAndTogglesTheMirrors) {
    const std::string enter = "key Enter\n";
    PlotRig r("text $D/a.txt\n" + enter + enter + enter + "text $D/b.txt\n" + enter + enter + enter + enter +
              "text $D/c.txt\n" + enter + "key M\nkey Enter\nkey M\nkey M\nkey Enter\ntext $D/d.txt\nkey Esc\n");
    r.p.ui.HelpTopic = 106;
    PlotCommand(r.p, r.p.plot);
    EXPECT_EQ(FirstRow(r.File("a.txt")), kChoiceLine);
    EXPECT_EQ(FirstRow(r.File("b.txt")), " < Port > = Com1 < MirrorX > = 0 < MirrorY > = 0 < MakeDriver > < Plot >");
    EXPECT_EQ(FirstRow(r.File("c.txt")), " < Port > = File < MirrorX > = 0 < MirrorY > = 0 < MakeDriver > < Plot >");
    // File steps back to Lpt1; both mirrors on.
    EXPECT_EQ(FirstRow(r.File("d.txt")), " < Port > = Lpt1 < MirrorX > = 1 < MirrorY > = 1 < MakeDriver > < Plot >");
    EXPECT_EQ(r.p.plot.Port, 1);
    EXPECT_EQ(r.p.plot.MirrorX, 1);
    EXPECT_EQ(r.p.plot.MirrorY, 1);
    EXPECT_EQ(r.p.ui.HelpTopic, 106);
}

TEST(PlotCommand, NeedsAnOpenDrawing) {
    test::ProgramRig r("text $D/m.txt\nkey Enter\n");
    PlotCommand(r.p, r.p.plot);
    EXPECT_EQ(FirstRow(test::ReadHostFile(r.dir + "/m.txt")), "No file open yet ! < Continue >");
}

TEST(PlotCommand, OutputMenuRunsIt) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    // Sign-on, Output, Plot.
    test::HeadlessRig rig(dir, "key Enter\n" + test::PullDownItem("File", "Output", "Plot") +
                                   "text $D/m.txt\nkey Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_EQ(FirstRow(test::ReadHostFile(dir + "/m.txt")).rfind("No file open yet !", 0), 0u);
}

TEST(PlotDriverDialogue, WritesTheFieldsInTheOrderOfTheFile) {
    // Width 1'4 (16 inches), length 11, the step's default .001, 20 pens
    // (out of range: 8) and 4 styles, a name with blanks and ten letters.
    PlotRig r("key M\nkey M\nkey M\nkey Enter\n"
              "type IN;SP1;\nkey Enter\ntype PU;SP0;\nkey Enter\ntype 1'4\nkey Enter\ntype 11\nkey Enter\n"
              "key Enter\ntype 20\nkey Enter\ntype 4\nkey Enter\ntype   A3PLOTTER1\nkey Enter\nkey Esc\n");
    PlotCommand(r.p, r.p.plot);
    const std::string expected = "IN;SP1;" + std::string(47, ' ') +
                                 test::Le{}.f32(16).f32(11).f32(.001f).i16(8).i16(4).s + "PU;SP0;" +
                                 std::string(47, ' ');
    EXPECT_EQ(r.File("A3PLOTTE.PLD"), expected);
}

TEST(PlotDriverDialogue, ACancelledPromptWritesNothing) {
    // Esc at the last prompt, then at the choice line.
    PlotRig r("key M\nkey M\nkey M\nkey Enter\n"
              "type IN;\nkey Enter\ntype SP0;\nkey Enter\ntype 16\nkey Enter\ntype 11\nkey Enter\n"
              "key Enter\nkey Enter\nkey Enter\nkey Esc\nkey Esc\n");
    PlotCommand(r.p, r.p.plot);
    for (const auto& e : std::filesystem::directory_iterator(r.dir))
        EXPECT_NE(e.path().extension().string(), ".PLD") << e.path();
}

TEST(PlotDriverDialogue, AFileThatCannotBeMadeIsReported) {
    PlotRig r("key M\nkey M\nkey M\nkey Enter\n"
              "type IN;\nkey Enter\ntype SP0;\nkey Enter\ntype 16\nkey Enter\ntype 11\nkey Enter\n"
              "key Enter\nkey Enter\nkey Enter\ntype A|B\nkey Enter\ntext $D/m.txt\nkey Enter\nkey Esc\n");
    PlotCommand(r.p, r.p.plot);
    EXPECT_EQ(FirstRow(r.File("m.txt")), "File error ! #64 < Continue >");
}

TEST(PlotRun, FileOutputTrimsTheNameAndFollowsTheMirrors) {
    struct Case {
        std::string keys;  // before the port is stepped to File
        std::string typed, file, plot;
    };
    const Case cases[] = {
        // A name with blanks around ten characters keeps eight.
        {"", "   OUTPUTFILE  ", "OUTPUTFI.HPG", kPlottedLine},
        // MirrorX: x measured from the right edge, 20.
        {"key M\nkey Enter\n", "MIRROR", "MIRROR.HPG", "IN;PU;SP8;LT;PU900,50;PD;PA400,300;PU;SP8;LT;SP0;"},
    };
    for (const Case& c : cases) {
        std::string steps = c.keys;
        for (int i = 0; i < 7; ++i) steps += "key Enter\n";
        PlotRig r(steps + kPlotWithTheDriver + "type " + c.typed + "\nkey Enter\nkey Esc\n");
        r.WriteDriver();
        PlotCommand(r.p, r.p.plot);
        EXPECT_EQ(r.File(c.file), c.plot) << c.file;
    }
}

TEST(PlotRun, ListsLongerThanAPageArePlottedWhole) {
    // One zigzag of 7000 points: a move and 6999 draws, across two pages.
    PlotRig r("");
    std::vector<Point3> zigzag;
    for (int i = 0; i < 7000; ++i) zigzag.push_back({static_cast<float>(i) / 400, (i % 2) ? 6.0f : 2.0f, 0});
    r.AddObject({zigzag}, false);
    PlotDriver d;
    d.InitCodes = "IN;";
    d.Width = 10, d.Length = 10, d.Step = .01f;
    std::string out;
    int readError = 0;
    ASSERT_EQ(PlotWindow(r.p, 1, d, false, false,
                         [&out](std::string_view t) {
                             out += t;
                             return 0;
                         },
                         readError),
              0);
    EXPECT_EQ(readError, 0);
    size_t draws = 0;
    for (size_t at = out.find("PA"); at != std::string::npos; at = out.find("PA", at + 1)) ++draws;
    EXPECT_EQ(draws, 1u + 6999u);  // the first line and the zigzag
    // The last point, (6999 / 400, 6), and then the object under construction.
    EXPECT_NE(out.find("PA875,300;PU;SP8;LT;"), std::string::npos);
}

TEST(PlotRun, PortsReceiveTheOutputAndTheirFailuresAreReported) {
    // Lpt1 is a host file: the plot reaches it.
    {
        PlotRig r(kPlotWithTheDriver + "key Esc\n");
        r.p.m.ports.targets["LPT1"] = r.dir + "/plotter.out";
        r.WriteDriver();
        PlotCommand(r.p, r.p.plot);
        EXPECT_EQ(r.File("plotter.out"), kPlottedLine);
    }
    // A command that goes away without reading: a device error.
    {
        PlotRig r(kPlotWithTheDriver + "text $D/m.txt\nkey Enter\nkey Esc\n");
        r.p.m.ports.targets["LPT1"] = "|exit 3";
        r.WriteDriver();
        PlotCommand(r.p, r.p.plot);
        EXPECT_EQ(FirstRow(r.File("m.txt")), "Plotter/File error ! #57 < Continue >");
    }
}

TEST(PlotRun, EmptyInitializationCodesSendNothingAtAll) {
    std::string steps;
    for (int i = 0; i < 7; ++i) steps += "key Enter\n";
    PlotRig r(steps + kPlotWithTheDriver + "type EMPTY\nkey Enter\nkey Esc\n");
    r.WriteDriver("");
    PlotCommand(r.p, r.p.plot);
    ASSERT_TRUE(r.Exists("EMPTY.HPG"));
    EXPECT_EQ(r.File("EMPTY.HPG"), "");
}

TEST(PlotRun, UnusableDriversAreRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    PlotDriver noStep;
    noStep.InitCodes = "IN;";
    noStep.Width = 10, noStep.Length = 10, noStep.Step = 0;
    const Case cases[] = {{std::string(100, ' '), "File error ! #62 < Continue >"},
                          {EncodePlotDriver(noStep), "Invalid plot driver ! < Continue >"}};
    for (const Case& c : cases) {
        PlotRig r(kPlotWithTheDriver + "text $D/m.txt\nkey Enter\nkey Esc\n");
        r.p.m.ports.targets["LPT1"] = r.dir + "/plotter.out";
        test::WriteHostFile(r.dir + "/BAD.PLD", c.bytes);
        PlotCommand(r.p, r.p.plot);
        EXPECT_EQ(FirstRow(r.File("m.txt")), c.message);
        EXPECT_FALSE(r.Exists("plotter.out")) << c.message;
    }
}

}  // namespace
}  // namespace tess
