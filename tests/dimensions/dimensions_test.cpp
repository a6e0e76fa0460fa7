#include "dimensions/dimensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/record_reader.h"
#include "display/format_length.h"
#include "shell/program.h"
#include "support/font_fixture.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Plain-number units, a scratch drawing and the fixture font with a cell
// 1 x 1 ('A' the diagonal of its cell); text scales 1; arrows 8 units long
// and wide, so that arrow units are drawing units; AutoSize 1, the overlaps
// as entering the Dims menu makes them (object -1, arrow 1); dimension text
// typed for every dimension.
struct DimRig : test::ProgramRig {
    explicit DimRig(const std::string& script = "") : ProgramRig(script) {
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        OpenScratchDrawing(true);
        test::SelectFixtureFont(*this, 1);
        p.text.TextScaleX = p.text.TextScaleY = 1;
        p.text.ArrowScaleX = p.text.ArrowScaleY = 8;
        p.cfg.AutoSize = 1;
        p.text.ExtOverlapObject = 0;
        DimsMenuEntry(p);
        p.dims.DualDimMode = kDualPrompt;
    }
    void Points(Point3 p1, Point3 p2, Point3 p3, Point3 p4) {
        PointBuffer& sp = p.tables.SeriesPoints;
        SetBufferPoint(sp, 1, p1);
        SetBufferPoint(sp, 2, p2);
        SetBufferPoint(sp, 3, p3);
        SetBufferPoint(sp, 4, p4);
    }
    // The body records of each closed object, in file order.
    std::vector<std::vector<DbRecord>> Objects() {
        std::vector<std::vector<DbRecord>> out;
        for (const DbRecord& r : Records()) {
            if (r.code == reccode::HeaderOpen || r.code == reccode::HeaderClosed) out.emplace_back();
            if (r.kind == RecordKind::Body && !out.empty()) out.back().push_back(r);
        }
        return out;
    }
    std::string Message() { return test::ReadHostFile(dir + "/msg.txt").substr(0, 80); }
};

using Segment = std::vector<Point3>;
void ExpectSegments(const std::vector<DbRecord>& got, const std::vector<Segment>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(got[i].points.size(), want[i].size());
        for (size_t k = 0; k < want[i].size(); ++k) {
            EXPECT_NEAR(got[i].points[k].x, want[i][k].x, 1e-5);
            EXPECT_NEAR(got[i].points[k].y, want[i][k].y, 1e-5);
            EXPECT_NEAR(got[i].points[k].z, want[i][k].z, 1e-5);
        }
    }
}

std::string Pt(const char* x, const char* y) { return test::TypedPoint(x, y, "0"); }

TEST(Dimensions, AlignedDimensionDrawsArrowsBrokenLineExtensionsAndText) {
    // (0,0,0)-(10,0,0) placed at (10,5,0): P4 (0,5,0), P3 (10,5,0), u (-1,0,0),
    // n (0,1,0), L 10; text "AA" 2 long, half height 0.5: gap 4. A second
    // point on the first is refused and asked again.
    DimRig r(Pt("0", "0") + Pt("0", "0") + "text $D/msg.txt\nkey Enter\n" + Pt("10", "0") + Pt("10", "5") +
             "type AA\nkey Enter\n");
    AlignedCommand(r.p, r.p.textFont, r.p.dims);
    EXPECT_NE(r.Message().find("Invalid point !"), std::string::npos) << r.Message();
    const auto objects = r.Objects();
    ASSERT_EQ(objects.size(), 3u);
    ExpectSegments(objects[0], {
        {{10, 5, 0}, {6, 9, 0}}, {{10, 5, 0}, {6, 1, 0}},  // arrow at P3
        {{0, 5, 0}, {4, 1, 0}}, {{0, 5, 0}, {4, 9, 0}},    // arrow at P4
        {{0, 5, 0}, {3.5f, 5, 0}}, {{10, 5, 0}, {6.5f, 5, 0}},
    });
    // Extension lines start AutoSize away from the object and run AutoSize
    // past the dimension line.
    ExpectSegments(objects[1], {{{0, 1, 0}, {0, 6, 0}}, {{10, 1, 0}, {10, 6, 0}}});
    // The text box (4,4.5,0) (6,4.5,0) (6,5.5,0): one diagonal per cell.
    ExpectSegments(objects[2], {{{4, 4.5f, 0}, {5, 5.5f, 0}}, {{5, 4.5f, 0}, {6, 5.5f, 0}}});
}

TEST(Dimensions, SuppressBitsLeaveOutArrowsAndExtensionLines) {
    struct Case {
        int bits;
        size_t firstObject;   // polylines of arrows and dimension line
        Point3 firstStart;    // where the first of them starts
        size_t extensions;    // extension lines (0: no second object)
    };
    const Case cases[] = {
        {0, 6, {10, 5, 0}, 2},
        {dimsuppress::Arw1 | dimsuppress::Ext2, 4, {0, 5, 0}, 1},
        {dimsuppress::Arw2 | dimsuppress::Ext1, 4, {10, 5, 0}, 1},
        {15, 2, {0, 5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        DimRig r("type AA\nkey Enter\n");
        r.p.dims.DimSuppress = c.bits;
        r.Points({0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0});
        ASSERT_EQ(DrawLinearDimension(r.p, r.p.textFont, r.p.dims), 0);
        const auto objects = r.Objects();
        ASSERT_EQ(objects.size(), c.extensions ? 3u : 2u);
        ASSERT_EQ(objects[0].size(), c.firstObject);
        EXPECT_EQ(objects[0][0].points[0].x, c.firstStart.x);
        if (c.extensions) {
            EXPECT_EQ(objects[1].size(), c.extensions);
        }
    }
}

TEST(Dimensions, TextHorizontalInTheUcsHidesTheLineItCrosses) {
    // A vertical dimension line 10 long with UCS placement: the text box is
    // horizontal at the middle; the line is broken for twice the text height.
    DimRig r("type AA\nkey Enter\n");
    r.p.dims.DimTextPlacement = 1;
    r.p.dims.DimSuppress = dimsuppress::Arw1 | dimsuppress::Arw2;
    r.Points({0, 0, 0}, {0, 10, 0}, {5, 10, 0}, {5, 0, 0});
    ASSERT_EQ(DrawLinearDimension(r.p, r.p.textFont, r.p.dims), 0);
    const auto objects = r.Objects();
    ASSERT_EQ(objects.size(), 3u);
    ExpectSegments(objects[0], {{{5, 0, 0}, {5, 3.5f, 0}}, {{5, 10, 0}, {5, 6.5f, 0}}});
    ExpectSegments(objects[2], {{{4, 4.5f, 0}, {5, 5.5f, 0}}, {{5, 4.5f, 0}, {6, 5.5f, 0}}});
}

TEST(Dimensions, TextLongerThanTheLineIsRefusedAndNothingIsDrawn) {
    struct Case {
        int placement;
        Point3 p2, p3, p4;
    };
    const Case cases[] = {
        {0, {1, 0, 0}, {1, 5, 0}, {0, 5, 0}},   // 3 characters on a line 1 long
        {1, {0, 1, 0}, {5, 1, 0}, {5, 0, 0}},   // vertical line 1 long, text 1 high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        DimRig r("type AAA\nkey Enter\ntext $D/msg.txt\nkey Enter\n");
        r.p.dims.DimTextPlacement = c.placement;
        r.Points({0, 0, 0}, c.p2, c.p3, c.p4);
        const int64_t end = r.p.db.DataEnd;
        ASSERT_EQ(DrawLinearDimension(r.p, r.p.textFont, r.p.dims), 0);
        EXPECT_NE(r.Message().find("Text too large !"), std::string::npos) << r.Message();
        EXPECT_EQ(r.p.db.DataEnd, end);
    }
}

TEST(Dimensions, HorizontalAndVerticalMeasureAlongTheUcsAxesOrRefuse) {
    using Command = void (*)(EditContext&, TextState&, DimSettings&);
    struct Case {
        const char* name;
        Command run;
        std::string points;  // location, first, second
        const char* message;  // refused with; nullptr: drawn
        Point3 p4, p3;
    };
    const Case cases[] = {
        {"horizontal", HorizontalCommand, Pt("0", "5") + Pt("0", "0") + Pt("10", "3"), nullptr,
         {0, 5, 0}, {10, 5, 0}},
        {"vertical", VerticalCommand, Pt("5", "0") + Pt("0", "0") + Pt("3", "4"), nullptr,
         {5, 0, 0}, {5, 4, 0}},
        {"no horizontal length", HorizontalCommand, Pt("0", "5") + Pt("2", "0") + Pt("2", "3"),
         "Nothing to measure !", {}, {}},
        {"no vertical length", VerticalCommand, Pt("5", "0") + Pt("0", "2") + Pt("3", "2"),
         "Nothing to measure !", {}, {}},
        {"line through the first point", HorizontalCommand, Pt("0", "0") + Pt("0", "0") + Pt("10", "3"),
         "Dimension line through first point !", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimRig r(c.points + (c.message ? "text $D/msg.txt\nkey Enter\n" : "type AA\nkey Enter\n"));
        r.p.cfg.ArrowType = 14;  // no arrows: the dimension line comes first
        const int64_t end = r.p.db.DataEnd;
        c.run(r.p, r.p.textFont, r.p.dims);
        if (c.message) {
            EXPECT_NE(r.Message().find(c.message), std::string::npos) << r.Message();
            EXPECT_EQ(r.p.db.DataEnd, end);
            continue;
        }
        const auto objects = r.Objects();
        ASSERT_EQ(objects.size(), 3u);
        ASSERT_EQ(objects[0].size(), 2u);
        EXPECT_TRUE(objects[0][0].points[0] == c.p4);
        EXPECT_TRUE(objects[0][1].points[0] == c.p3);
    }
}

TEST(Dimensions, PointerDrawsLeaderArrowAndTextAfterOneBlank) {
    DimRig r(Pt("0", "0") + Pt("4", "0") + Pt("4", "3") + test::CancelPoint() + "type T\nkey Enter\n" +
             "type AA\nkey Enter\n");
    r.p.dims.DimSuppress = 15;  // the pointer's arrow is drawn all the same
    PointerCommand(r.p, r.p.textFont, r.p.dims);
    const auto objects = r.Objects();
    ASSERT_EQ(objects.size(), 2u);
    ExpectSegments(objects[0], {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}},
                                {{0, 0, 0}, {4, 4, 0}}, {{0, 0, 0}, {4, -4, 0}}});
    // " AA" from the leader's end (4,3,0), 3 cells of 1, centred on it.
    ExpectSegments(objects[1], {{{5, 2.5f, 0}, {6, 3.5f, 0}}, {{6, 2.5f, 0}, {7, 3.5f, 0}}});
}

TEST(Dimensions, AngleAnswerMeasuresThreePoints) {
    // First angle point, centre, last angle point; Degrees; 2 decimals.
    DimRig r(Pt("1", "0") + Pt("0", "0") + Pt("0", "1") + "key Enter\nkey Enter\n");
    EXPECT_EQ(MeasuredAngleText(r.p), "90 Degrees");
    DimRig cancelled(test::CancelPoint());
    EXPECT_EQ(MeasuredAngleText(cancelled.p), std::nullopt);
}

TEST(Dimensions, ArrowTypeIsChosenAmongItsSamples) {
    DimRig r("type 7\nkey Enter\n");
    ArrowTypeItem(r.p, r.p.attributes);
    EXPECT_EQ(r.p.cfg.ArrowType, 7);
}

TEST(Dimensions, PointerWithoutLengthIsAbandoned) {
    DimRig r(Pt("1", "1") + Pt("1", "1"));
    const int64_t end = r.p.db.DataEnd;
    const int count = r.p.tables.DisplayList.ElemCount;
    PointerCommand(r.p, r.p.textFont, r.p.dims);
    EXPECT_EQ(r.p.db.DataEnd, end);
    EXPECT_EQ(r.p.tables.DisplayList.ElemCount, count);
}

TEST(Dimensions, TextCarriesPrefixSuffixAndSecondUnits) {
    struct Case {
        const char* name;
        int mode;
        std::string script;
        std::optional<std::string> want;
    };
    UnitsAndScreen cm;
    SetUnits(26, cm);
    UnitsAndScreen plain;
    SetUnits(43, plain);
    const std::string second = FormatLength(10, 26, cm);
    const Case cases[] = {
        {"single", kDualSingle, "", "L= 10 in"},
        {"dual", 26, "", "L= 10 (" + second + ") in"},
        {"typed", kDualPrompt, "type XY\nkey Enter\n", "L= XY in"},
        // An empty answer cancels, as every question's does.
        {"typed empty", kDualPrompt, "key Enter\n", std::nullopt},
        {"typing cancelled", kDualPrompt, "key Esc\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimRig r(c.script);
        r.p.dims.DimPrefix = "  L=";
        r.p.dims.DimPrefix.resize(kDimAffixWidth, ' ');
        r.p.dims.DimSuffix = "in";
        r.p.dims.DimSuffix.resize(kDimAffixWidth, ' ');
        r.p.dims.DualDimMode = c.mode;
        r.p.dims.SecondUnits = cm;
        EXPECT_EQ(DimensionText(r.p, r.p.dims, 10), c.want);
        // The current units are the same as before.
        EXPECT_EQ(r.p.UnitsMode, 43);
        EXPECT_EQ(r.p.cfg.Units.UnitDenominator, plain.UnitDenominator);
        EXPECT_EQ(r.p.dims.DualDimMode, c.mode);
    }
}

// The arrow scales: one of them typed, or both AutoSize; the choice line
// names what it sets.
TEST(Dimensions, ArrowScaleChoice) {
    struct Case {
        const char* script;
        float x, y;  // after the choice; 8 and 8 before, AutoSize 1
    };
    const Case cases[] = {
        {"type X\nkey Enter\ntype 2.5\nkey Enter\ntype E\nkey Enter\n", 2.5f, 8},
        {"type A\nkey Enter\nkey Esc\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        DimRig r(std::string("text $D/msg.txt\n") + c.script);
        ArrowScaleItem(r.p);
        EXPECT_EQ(r.Message().rfind("Arrow < X scale > = 8 < Y scale > = 8 < Auto > < Exit >", 0), 0u)
            << r.Message();
        EXPECT_EQ(r.p.text.ArrowScaleX, c.x);
        EXPECT_EQ(r.p.text.ArrowScaleY, c.y);
    }
}

}  // namespace
}  // namespace tess
