#include "text/text_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/font_fixture.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

using Command = void (*)(EditContext&, TextState&);

// Plain-number units, a scratch drawing and the fixture font (cell 2 x 2,
// 'A' the diagonal of its cell); text scales X 1 and Y 2.
struct CommandRig : test::ProgramRig {
    explicit CommandRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        OpenScratchDrawing(true);
        test::SelectFixtureFont(*this, 2);
        p.text.TextScaleX = 1;
        p.text.TextScaleY = 2;
    }
};

std::string Pt(const char* x, const char* y) { return test::TypedPoint(x, y, "0"); }

TEST(TextItems, EachPlacementPutsTheStringIntoItsBox) {
    struct Case {
        const char* name;
        Command run;
        std::string points;
        Point3 p1, p3;  // first and last corner of the string's box
        bool rotatedUcs = false;
    };
    const Case cases[] = {
        {"LeftJustfy", LeftJustfyCommand, Pt("0", "0"), {0, -1, 0}, {3, 1, 0}},
        {"Centered", CenteredCommand, Pt("0", "0"), {-1.5f, -1, 0}, {1.5f, 1, 0}},
        {"RightJstfy", RightJstfyCommand, Pt("0", "0"), {-3, -1, 0}, {0, 1, 0}},
        {"Between", BetweenCommand, Pt("0", "0") + Pt("10", "0"), {0, -1, 0}, {10, 1, 0}},
        {"Between, upwards", BetweenCommand, Pt("0", "0") + Pt("0", "4"), {1, 0, 0}, {-1, 4, 0}},
        {"Box", BoxTextCommand, Pt("0", "0") + Pt("6", "0") + Pt("6", "2"), {0, 0, 0}, {6, 2, 0}},
        {"Box, slanted", BoxTextCommand, Pt("0", "0") + Pt("6", "0") + Pt("7", "2"), {0, 0, 0}, {7, 2, 0}},
        // UCS X along the database Y axis, UCS Y along -X.
        {"LeftJustfy in a turned UCS", LeftJustfyCommand, Pt("0", "0"), {1, 0, 0}, {-1, 3, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig r("type AAA\nkey Enter\n" + c.points);
        if (c.rotatedUcs) {
            r.Win().UcsAxisX = {0, 1, 0};
            r.Win().UcsAxisY = {-1, 0, 0};
            r.Win().UcsAxisZ = {0, 0, 1};
        }
        c.run(r.p, r.p.textFont);
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 6u);
        const Point3 first = recs[1].points.at(0), last = recs[3].points.at(1);
        EXPECT_NEAR(first.x, c.p1.x, 1e-5);
        EXPECT_NEAR(first.y, c.p1.y, 1e-5);
        EXPECT_NEAR(first.z, c.p1.z, 1e-5);
        EXPECT_NEAR(last.x, c.p3.x, 1e-5);
        EXPECT_NEAR(last.y, c.p3.y, 1e-5);
        EXPECT_NEAR(last.z, c.p3.z, 1e-5);
    }
}

// A font is refused when it is chosen if a glyph it could draw holds a
// point that is not a finite number; a z, which is never drawn, is no matter.
TEST(TextItems, FontSelectRefusesAFontWhoseGlyphsHoldNoNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto slot = [](int code) { return size_t{902} + 2 * test::kFixtureStorage * (code - 32); };
    struct Case {
        const char* name;
        size_t at;  // a coordinate's offset in the file
        float value;
        bool loaded;
    };
    const Case cases[] = {
        {"sound", slot('A') + 34, -1, true},
        {"x of a polyline", slot('A') + 34, nan, false},
        {"y of an arc point", slot('B') + 24, inf, false},
        {"the cell", slot(32) + 34, -inf, false},
        {"z, never drawn", slot('A') + 42, nan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig r("key Enter\ntext $D/shown.txt\nkey Enter\n");
        std::string font = test::FixtureFontBytes(2);
        font.replace(c.at, 4, test::Le().f32(c.value).s);
        test::WriteHostFile(r.dir + "/FIX.FNT", font);
        FontSelectCommand(r.p, r.p.textFont);
        EXPECT_EQ(r.p.textFont.FontLoaded, c.loaded);
        const bool refused = test::ReadHostFile(r.dir + "/shown.txt").find("No character cell in font ! < Continue >") !=
                             std::string::npos;
        EXPECT_EQ(refused, !c.loaded);
    }
}

// A glyph of finite but huge points whose scaled points overflow: the
// writer refuses the stroke, the text is taken back and the item says so.
TEST(TextItems, AGlyphThatOverflowsItsBoxWritesNothing) {
    CommandRig r("type A\nkey Enter\n" + Pt("0", "0") + Pt("4", "0") + Pt("4", "4") + "text $D/shown.txt\nkey Enter\n");
    std::string font = test::FixtureFontBytes(2);
    font.replace(902 + 2 * test::kFixtureStorage * ('A' - 32) + 34, 4, test::Le().f32(3e38f).s);
    test::WriteHostFile(r.dir + "/FIX.FNT", font);
    const std::vector<DbRecord> before = r.Records();
    BoxTextCommand(r.p, r.p.textFont);
    EXPECT_NE(test::ReadHostFile(r.dir + "/shown.txt").find("Invalid value ! < Continue >"), std::string::npos);
    const std::vector<DbRecord> after = r.Records();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].points, before[i].points) << i;
}

TEST(TextItems, NothingIsWrittenWhenThereIsNothingToDraw) {
    struct Case {
        const char* name;
        Command run;
        std::string script;
        bool font = true;
    };
    const Case cases[] = {
        {"third point on the second", BoxTextCommand, "type AB\nkey Enter\n" + Pt("0", "0") + Pt("4", "0") + Pt("4", "0")},
        {"third point on the first", StackedBoxCommand, "type AB\nkey Enter\n" + Pt("0", "0") + Pt("4", "0") + Pt("0", "0")},
        {"empty text: cancelled, no point asked", CenteredCommand, "key Enter\n"},
        {"text cancelled", LeftJustfyCommand, "key Esc\n"},
        {"point cancelled", BoxTextCommand, "type AB\nkey Enter\n" + Pt("0", "0") + test::CancelPoint()},
        {"no font", BoxTextCommand, "key Enter\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig r(c.script);
        if (!c.font) r.p.textFont.FontLoaded = false;
        const int64_t end = r.p.db.DataEnd;
        c.run(r.p, r.p.textFont);
        EXPECT_EQ(r.p.db.DataEnd, end);
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

TEST(TextItems, TextScaleChoice) {
    struct Case {
        const char* script;
        float x, y;  // after the choice
    };
    // AutoSize 3; scales 1 and 2 before.
    const Case cases[] = {
        {"type A\nkey Enter\ntype E\nkey Enter\n", 3, 3},
        {"type X\nkey Enter\ntype 0\nkey Enter\ntype E\nkey Enter\n", 0, 2},
        {"type Y\nkey Enter\ntype 2.5\nkey Enter\nkey Esc\n", 1, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CommandRig r(c.script);
        r.p.cfg.AutoSize = 3;
        TextScaleCommand(r.p);
        EXPECT_EQ(r.p.text.TextScaleX, c.x);
        EXPECT_EQ(r.p.text.TextScaleY, c.y);
        // A 0 becomes AutoSize when a text item is chosen.
        DefaultTextScales(r.p);
        EXPECT_EQ(r.p.text.TextScaleX, c.x == 0 ? 3 : c.x);
    }
}

TEST(TextItems, PartIsPlacedAsTheGlyphOfItsSecondSlotWithScalesOfItsOwn) {
    // The part: the fixture with the cell's diagonal in slot 1 ('!').
    std::string part = test::FixtureFontBytes(2);
    const size_t slotA = 902 + 2 * test::kFixtureStorage * ('A' - 32);
    const size_t slot1 = 902 + 2 * test::kFixtureStorage * 1;
    part.replace(slot1, 2 * test::kFixtureStorage, part.substr(slotA, 2 * test::kFixtureStorage));
    // Picker: the only part; Centered; the part's X scale 4, Cont; centre (0, 0).
    CommandRig r("key Enter\ntype C\nkey Enter\ntype X\nkey Enter\ntype 4\nkey Enter\ntype C\nkey Enter\n" +
                 Pt("0", "0"));
    test::WriteHostFile(r.dir + "/P.SRF", part);
    SurfPartCommand(r.p, r.p.textFont);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 4u);
    ASSERT_EQ(recs[1].points.size(), 2u);
    EXPECT_TRUE(recs[1].points[0] == (Point3{-2, -1, 0}));
    EXPECT_TRUE(recs[1].points[1] == (Point3{2, 1, 0}));
    // The text scales and the font are as they were.
    EXPECT_EQ(r.p.text.TextScaleX, 1);
    EXPECT_EQ(r.p.text.TextScaleY, 2);
    EXPECT_TRUE(r.p.textFont.Font.IsOpen());
}

}  // namespace
}  // namespace tess
