// Typed numbers with exponents, and the number questions that refuse an
// answer which is no finite number, so that none reaches a file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "curves/circles.h"
#include "database/config.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "groups/groups.h"
#include "input/point_tools.h"
#include "shell/program.h"
#include "solids/solids.h"
#include "support/session_script.h"
#include "support/test_support.h"
#include "ui/prompt.h"
#include "view/view_commands.h"

namespace tess {
namespace {

TEST(TypedNumbers, ExponentsScaleTheirNumber) {
    struct Case {
        int mode;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {0, "1e-3", 0.001f},       {0, "-1e-3", -0.001f},   {0, "2.5E+1", 25},
        {0, "1e1'", 120},          {0, "1D-2' 6", 6.12f},   {11, "1.5e2", 150},
        {11, "3 1e0/4", 3.25f},    {21, "1e2cm", 100 / 2.54f}, {21, "1e-2m", 1 / 2.54f},
        {0, "1e-50", 0},           {43, "1e-3", 0.001f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseLength(c.text, c.mode), c.value) << c.mode << " " << c.text;
    for (int mode : {0, 11, 21, 43}) EXPECT_FALSE(std::isfinite(ParseLength("1e39", mode))) << mode;
}

// Each refusal is a message, which the Enter after the answer ends.
TEST(TypedNumbers, AnswersBeyondTheSingleRangeAreAskedAgain) {
    struct Case {
        const char* what;
        const char* script;
        std::function<float(test::ProgramRig&)> run;  // answers the value stored
        float value;
    };
    const Case cases[] = {
        {"AutoSize, Length", "type L\nkey Enter\ntype 1e39\nkey Enter\nkey Enter\ntype 2\nkey Enter\n",
         [](test::ProgramRig& r) { AutoSizeItem(r.p); return r.p.cfg.AutoSize; }, 2},
        // The window shows half a unit per pixel across.
        {"AutoSize, Pixels", "type P\nkey Enter\ntype 1e39\nkey Enter\nkey Enter\ntype 10\nkey Enter\n",
         [](test::ProgramRig& r) { AutoSizeItem(r.p); return r.p.cfg.AutoSize; }, 5},
        {"limits", "type 1e39\nkey Enter\nkey Enter\ntype 8\nkey Enter\n",
         [](test::ProgramRig& r) { LimitsItem(r.p); return r.p.windows.Limits.XMax; }, 4},
        {"cursor spacing", "type 1e39\nkey Enter\nkey Enter\ntype 1e-3\nkey Enter\nkey Esc\n",
         [](test::ProgramRig& r) { CursorSpacingDialogue(r.p); return r.p.drawing.CursorSpacing[0]; }, 0.001f},
        // Perspective, the vanishing point at the cursor, the distances, Auto centre.
        {"viewing distance",
         "key Right\nkey Enter\nkey Enter\ntype 1e39\nkey Enter\nkey Enter\ntype 100\nkey Enter\ntype 5\nkey Enter\nkey Enter\n",
         [](test::ProgramRig& r) { ProjectionItem(r.p); return r.Win().ViewDistance; }, 100},
    };
    for (const Case& c : cases) {
        test::ProgramRig r(c.script);
        r.PrepareRegenProbe();
        r.p.UnitsMode = 11;  // decimal inches
        SetUnits(11, r.p.cfg.Units);
        WindowRecord& w = r.Win();
        w.PlaneX1 = 0, w.PlaneX2 = 0.5f * (w.PortX2 - w.PortX1);
        r.p.cfg.AutoSize = 1;
        EXPECT_FLOAT_EQ(c.run(r), c.value) << c.what;
    }
}

// Every question is answered with the value, then the message (or the
// line that follows when there is none) is kept and two Esc leave: the first
// ends a message and the second the question asked again, or the first
// leaves the choice line. Nothing is drawn either way.
TEST(TypedNumbers, NumberQuestionsRefuseValuesThatAreNoFiniteNumbers) {
    struct Question {
        const char* what;
        std::string reach;  // the keys that bring the question up
        std::function<void(Program&)> run;
        std::function<float(Program&)> setting;
    };
    // New Group, Add the rectangle picked at its corner, Finish.
    const std::string group = "key Enter\nkey Enter\n" + test::TypedPoint("-4", "-3", "0") +
                              "key Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n";
    const Question questions[] = {
        {"PtRadCirc Start", "key Right\nkey Right\nkey Enter\n", [](Program& p) { PtRadCircCommand(p, p.curves); },
         [](Program& p) { return p.curves.CentrePoint.Start; }},
        {"PtRadCirc End", "key Right\nkey Right\nkey Right\nkey Enter\n",
         [](Program& p) { PtRadCircCommand(p, p.curves); }, [](Program& p) { return p.curves.CentrePoint.End; }},
        {"2PtEllipse End", "key Right\nkey Right\nkey Right\nkey Enter\n",
         [](Program& p) { TwoPtEllipseCommand(p, p.curves); }, [](Program& p) { return p.curves.Ellipse.End; }},
        {"3PtCirc Start", "key Right\nkey Right\nkey Enter\n", [](Program& p) { ThreePtCircCommand(p, p.curves); },
         [](Program& p) { return p.curves.ThreePoint.Start; }},
        {"PtRadCirc Sides", "key Right\nkey Enter\n", [](Program& p) { PtRadCircCommand(p, p.curves); },
         [](Program& p) { return float(p.curves.CentrePoint.Sides); }},
        {"Grup Scale", group, [](Program& p) { GroupDialogue(p, p.groups, GroupOp::Scale); },
         [](Program&) { return 0.0f; }},
        {"Grup Rotate", group + "key Right\nkey Enter\n",
         [](Program& p) { GroupDialogue(p, p.groups, GroupOp::Rotate); },
         [](Program& p) { return p.groups.GroupRotateAngle; }},
        {"Revolve Sides", "key Right\nkey Enter\n", [](Program& p) { RevolveCommand(p, p.solids); },
         [](Program& p) { return float(p.solids.RevolveSides); }},
        {"Revolve End angle", "key Right\nkey Right\nkey Enter\n", [](Program& p) { RevolveCommand(p, p.solids); },
         [](Program& p) { return p.solids.RevolveAngle; }},
    };
    struct Answer {
        const char* question;
        const char* typed;
        const char* shown;  // on the prompt line after the answer
        float setting;      // after the command
    };
    const char* invalid = "Invalid value ! < Continue >";
    const Answer answers[] = {
        // Beyond the single range, either sign.
        {"PtRadCirc Start", "1e39", invalid, 0},     {"PtRadCirc Start", "-1e39", invalid, 0},
        {"PtRadCirc End", "1e39", invalid, 360},     {"2PtEllipse End", "-1e39", invalid, 360},
        {"3PtCirc Start", "1e39", invalid, 0},       {"PtRadCirc Sides", "1e39", invalid, 16},
        {"Grup Scale", "1e39", invalid, 0},          {"Grup Scale", "-1e39", invalid, 0},
        {"Grup Rotate", "1e39", invalid, 180},       {"Revolve Sides", "1e39", invalid, 16},
        {"Revolve End angle", "1e39", invalid, 360},
        // Words are no number: they read as 0, which each question takes or
        // refuses by its own rule.
        {"PtRadCirc Start", "nan", "< Start > = 0", 0},  {"3PtCirc Start", "inf", "< Start > = 0", 0},
        {"Grup Scale", "nan", "Zero scale not allowed ! < Continue >", 0},
        {"Grup Scale", "inf", "Zero scale not allowed ! < Continue >", 0},
        {"Revolve Sides", "nan", "< Sides > = 16", 16},  {"Revolve End angle", "inf", "< End Angle > = 360", 360},
        {"Grup Rotate", "nan", "< Rotation Angle > = 180", 180},
        // A single whose result is none: radians beyond the range, more
        // sides than the question's range.
        {"PtRadCirc Start", "2e38", invalid, 0},     {"2PtEllipse End", "-2e38", invalid, 360},
        {"Revolve Sides", "1e5", invalid, 16},
        // The same angle in the three-point group's radians is a number.
        {"3PtCirc Start", "2e38", "< Start > = 2E+38", 2e38f},
    };
    for (const Answer& a : answers) {
        const Question* q = nullptr;
        for (const Question& each : questions)
            if (std::string(each.what) == a.question) q = &each;
        ASSERT_NE(q, nullptr) << a.question;
        SCOPED_TRACE(std::string(a.question) + " " + a.typed);
        test::ProgramRig r(q->reach + "type " + a.typed + "\nkey Enter\ntext $D/shown.txt\nkey Esc\nkey Esc\n");
        r.p.UnitsMode = 43;
        SetUnits(43, r.p.cfg.Units);
        r.NewDrawing("D");
        r.AddObject({{{-4, -3, 0}, {-2, -3, 0}, {-2, -1, 0}, {-4, -1, 0}, {-4, -3, 0}}}, true, {-3, -2, 0});
        Regenerate(r.p, 1);
        const std::vector<DbRecord> before = r.Records();
        q->run(r.p);
        EXPECT_NE(test::ReadHostFile(r.dir + "/shown.txt").find(a.shown), std::string::npos)
            << test::ReadHostFile(r.dir + "/shown.txt");
        EXPECT_EQ(q->setting(r.p), a.setting);
        const std::vector<DbRecord> after = r.Records();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].ref, before[i].ref) << i;
            EXPECT_EQ(after[i].points, before[i].points) << i;
        }
    }
}

// A factor the question takes whose products are no numbers: the writer
// refuses the first point, the journal puts back what was rewritten, the
// drawing stays as it was and says so.
TEST(TypedNumbers, ScaleWhoseResultOverflowsLeavesTheDrawingAsItWas) {
    const std::string group = "key Enter\nkey Enter\n" + test::TypedPoint("-4", "-3", "0") +
                              "key Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n";
    // About the rectangle's first corner the centre and that corner stay
    // numbers and are rewritten before the second corner overflows.
    test::ProgramRig r(group + "type 3e38\nkey Enter\n" + test::TypedPoint("-4", "-3", "0") +
                       "text $D/shown.txt\nkey Enter\nkey Esc\n");
    r.p.UnitsMode = 43;
    SetUnits(43, r.p.cfg.Units);
    r.NewDrawing("D");
    r.AddObject({{{-4, -3, 0}, {-2, -3, 0}, {-2, -1, 0}, {-4, -1, 0}, {-4, -3, 0}}}, true, {-3, -2, 0});
    r.AddObject({{{-1, -1, 0}, {1, 1, 0}}}, false, {0, 0, 0});
    Regenerate(r.p, 1);
    const std::vector<DbRecord> before = r.Records();
    GroupDialogue(r.p, r.p.groups, GroupOp::Scale);
    EXPECT_NE(test::ReadHostFile(r.dir + "/shown.txt").find("Invalid value ! < Continue >"), std::string::npos);
    const std::vector<DbRecord> after = r.Records();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].ref, before[i].ref) << i;
        EXPECT_EQ(after[i].points, before[i].points) << i;
    }
}

}  // namespace
}  // namespace tess
