#include "text/text_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/object_writer.h"
#include "database/record_reader.h"
#include "shell/program.h"
#include "support/font_fixture.h"
#include "support/test_support.h"

namespace tess {
namespace {

struct TextRig : test::ProgramRig {
    explicit TextRig(float cell = 2, bool withCell = true) {
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        OpenScratchDrawing(true);
        test::SelectFixtureFont(*this, cell, withCell);
    }
    void Box(Point3 a, Point3 b, Point3 c) {
        SetBufferPoint(p.tables.SeriesPoints, 1, a);
        SetBufferPoint(p.tables.SeriesPoints, 2, b);
        SetBufferPoint(p.tables.SeriesPoints, 3, c);
    }
    int Place(std::string_view text, int kind) {
        return PlaceText(p, {&p.textFont.Font, p.textFont.FontDataStart}, text, kind);
    }
};

void ExpectPoints(const DbRecord& rec, const std::vector<Point3>& want) {
    EXPECT_EQ(rec.code, reccode::Polyline);
    ASSERT_EQ(rec.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(rec.points[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(rec.points[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(rec.points[i].z, want[i].z) << i;
    }
}

TEST(PlaceText, BoxFitsEachCellAndCopiesEveryBodyRecordAsAPolyline) {
    // Cell 2 x 2; box 4 long and 1 high: cells 2 wide and 1 high, sx 1,
    // sy 0.5, cell centres (1, 0.5, 0) and (3, 0.5, 0).
    TextRig r;
    r.p.windows.CurrentPoint = {7, 7, 7};
    r.Box({0, 0, 0}, {4, 0, 0}, {4, 1, 0});
    ASSERT_EQ(r.Place("AB", textkind::SideBySide), 0);

    const std::vector<DbRecord> recs = r.Records();
    const std::vector<int> codes = {31, 4, 4, 4, 34, 32};
    ASSERT_EQ(recs.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(recs[i].code, codes[i]) << i;
    // A: the first cell's diagonal, its z dropped.
    ExpectPoints(recs[1], {{0, 0, 0}, {2, 1, 0}});
    // B: the arc's points, then the curve's single point at the centre.
    ExpectPoints(recs[2], {{2, 1, 0}, {4, 0, 0}});
    ExpectPoints(recs[3], {{3, 0.5f, 0}});
    // One open object centred on the last cell; the current point is back.
    EXPECT_FLOAT_EQ(recs[0].ref.x, 3);
    EXPECT_FLOAT_EQ(recs[0].ref.y, 0.5f);
    EXPECT_EQ(recs[0].link, recs[5].pos);
    EXPECT_TRUE(r.p.windows.CurrentPoint == (Point3{7, 7, 7}));
    // Read back into the display list: the object's start entry and the
    // entries of the object opened after it.
    const DisplayList& list = r.p.tables.DisplayList;
    EXPECT_EQ(list.Entries[0].Code, 1);
    EXPECT_EQ(list.Entries[0].A, 2);  // open
    EXPECT_EQ(r.p.db.Open.HeaderPos, recs[5].pos);
    // Listed once: the text's start and the next object's, nothing twice.
    int starts = 0, draws = 0;
    for (int i = 0; i < list.ElemCount; ++i) {
        starts += list.Entries[i].Code == 1;
        draws += list.Entries[i].Code == 8;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(draws, 2);  // the two two-point lines
}

TEST(PlaceText, StackedBoxRunsFromTheFirstPointDownTheColumn) {
    // 'C' draws one point at its cell centre: the first next to P1, the
    // second next to P2; the deleted object in front of it is skipped.
    TextRig r;
    r.Box({0, 4, 0}, {0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(r.Place("CC", textkind::Stacked), 0);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 5u);
    ExpectPoints(recs[1], {{0.5f, 3, 0}});
    ExpectPoints(recs[2], {{0.5f, 1, 0}});
}

TEST(PlaceText, StackedCharactersStandUprightWithTheirTopTowardsTheFirstPoint) {
    // Column from (0, 4) down to (0, 0), 1 wide: each cell 1 wide and 2 high;
    // 'A' goes from its lower left to its upper right corner.
    TextRig r;
    r.Box({0, 4, 0}, {0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(r.Place("A", textkind::Stacked), 0);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 4u);
    ExpectPoints(recs[1], {{0, 0, 0}, {1, 4, 0}});
}

TEST(PlaceText, DamagedGlyphsSpacesAndCharactersOutsideTheFontDrawNothing) {
    // A link back to itself, a negative count, an unknown code, a blank and
    // a character above the font's last: the reading ends every time and the
    // object stays without a body.
    TextRig r;
    r.Box({0, 0, 0}, {10, 0, 0}, {10, 1, 0});
    const int64_t end = r.p.db.DataEnd;
    ASSERT_EQ(r.Place("DE F~", textkind::SideBySide), 0);
    EXPECT_EQ(r.p.db.DataEnd, end);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
}

TEST(PlaceText, NothingIsDrawnWithoutACellOrIntoABoxWithoutLengthOrHeight) {
    struct Case {
        const char* name;
        bool withCell;
        Point3 p2, p3;
        int answer;
    };
    const Case cases[] = {
        {"font without a cell", false, {4, 0, 0}, {4, 1, 0}, dberr::Damaged},
        {"no length", true, {0, 0, 0}, {0, 1, 0}, 0},
        {"no height", true, {4, 0, 0}, {4, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRig r(2, c.withCell);
        r.Box({0, 0, 0}, c.p2, c.p3);
        const int64_t end = r.p.db.DataEnd;
        EXPECT_EQ(r.Place("AB", textkind::SideBySide), c.answer);
        EXPECT_EQ(r.p.db.DataEnd, end);
    }
}

TEST(PlaceText, LinesDrawnBeforeTheTextBecomeAnObjectOfTheirOwn) {
    TextRig r;
    const std::vector<Point3> line = {{-3, -3, 0}, {-2, -1, 0}};
    ASSERT_EQ(AppendPolyline(r.p.db, line), 0);
    r.Box({0, 0, 0}, {2, 0, 0}, {2, 2, 0});
    ASSERT_EQ(r.Place("A", textkind::SideBySide), 0);
    const std::vector<DbRecord> recs = r.Records();
    const std::vector<int> codes = {31, 4, 34, 31, 4, 34, 32};
    ASSERT_EQ(recs.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(recs[i].code, codes[i]) << i;
}

}  // namespace
}  // namespace tess
