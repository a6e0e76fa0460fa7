// Typed numbers with exponents, and the number questions that refuse an
// answer which is no finite number, so that none reaches a file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "database/config.h"
#include "display/status_line.h"
#include "input/point_tools.h"
#include "shell/program.h"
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

TEST(TypedNumbers, AnswersBeyondTheSingleRangeAreAskedAgain) {
    struct Case {
        const char* what;
        const char* script;
        std::function<float(test::ProgramRig&)> run;  // answers the value stored
        float value;
    };
    const Case cases[] = {
        {"AutoSize, Length", "type L\nkey Enter\ntype 1e39\nkey Enter\ntype 2\nkey Enter\n",
         [](test::ProgramRig& r) { AutoSizeItem(r.p); return r.p.cfg.AutoSize; }, 2},
        // The window shows half a unit per pixel across.
        {"AutoSize, Pixels", "type P\nkey Enter\ntype 1e39\nkey Enter\ntype 10\nkey Enter\n",
         [](test::ProgramRig& r) { AutoSizeItem(r.p); return r.p.cfg.AutoSize; }, 5},
        {"limits", "type 1e39\nkey Enter\nkey Enter\ntype 8\nkey Enter\n",
         [](test::ProgramRig& r) { LimitsItem(r.p); return r.p.windows.Limits.XMax; }, 4},
        {"cursor spacing", "type 1e39\nkey Enter\ntype 1e-3\nkey Enter\nkey Esc\n",
         [](test::ProgramRig& r) { CursorSpacingDialogue(r.p); return r.p.drawing.CursorSpacing[0]; }, 0.001f},
        // Perspective, the vanishing point at the cursor, the distances, Auto centre.
        {"viewing distance",
         "key Right\nkey Enter\nkey Enter\ntype 1e39\nkey Enter\ntype 100\nkey Enter\ntype 5\nkey Enter\nkey Enter\n",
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

}  // namespace
}  // namespace tess
