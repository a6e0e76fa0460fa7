#include "construction/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curves/circles.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "display/projection.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A drawing with a closed rectangle (0,0)-(4,2) centred at (2,1), listed in
// window 1 (unrotated).
struct StretchRig : test::ProgramRig {
    explicit StretchRig(const std::string& script = "") : ProgramRig(script) {
        OpenScratchDrawing(true);
        AddObject({rectangle}, true, {2, 1, 0});
        Regenerate(p, 1);
    }
    const std::vector<Point3> rectangle{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    std::vector<DisplayEntry> List() {
        const auto& e = p.tables.DisplayList.Entries;
        return {e.begin(), e.begin() + p.tables.DisplayList.ElemCount + 1};
    }
};

void ExpectSameList(const std::vector<DisplayEntry>& got, const std::vector<DisplayEntry>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Code, want[i].Code) << i;
        EXPECT_EQ(got[i].A, want[i].A) << i;
        EXPECT_EQ(got[i].B, want[i].B) << i;
    }
}

TEST(Stretch, MovesThePointsShownStrictlyInsideTheBox) {
    struct Case {
        const char* name;
        PlaneRect box;
        std::vector<Point3> points;
        Point3 centre;
    };
    const Point3 d{1, 0.5f, 0};
    const Case cases[] = {
        {"right half", {3, -1, 5, 3}, {{0, 0, 0}, {5, 0.5f, 0}, {5, 2.5f, 0}, {0, 2, 0}, {0, 0, 0}}, {2, 1, 0}},
        {"left half: both copies of the closing corner",
         {-1, -1, 1, 3},
         {{1, 0.5f, 0}, {4, 0, 0}, {4, 2, 0}, {1, 2.5f, 0}, {1, 0.5f, 0}},
         {2, 1, 0}},
        {"the centre alone", {1.5f, 0.5f, 2.5f, 1.5f}, {}, {3, 1.5f, 0}},
        {"a corner on the edge stays", {3, 0, 5, 3}, {{0, 0, 0}, {4, 0, 0}, {5, 2.5f, 0}, {0, 2, 0}, {0, 0, 0}},
         {2, 1, 0}},
        {"nothing inside", {10, 10, 12, 12}, {}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StretchRig r;
        const std::string before = test::ReadHostFile(r.dir + "/T.GVF");
        // The object under construction lists no centre (its entry holds
        // 0, 0, inside the left box): its reference point stays.
        const Point3 building = r.Records()[3].ref;
        ASSERT_EQ(StretchPoints(r.p, c.box, d), 0);
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 4u);
        EXPECT_EQ(recs[1].points, c.points.empty() ? r.rectangle : c.points);
        EXPECT_EQ(recs[0].ref, c.centre);
        EXPECT_EQ(recs[3].ref, building);
        if (c.points.empty() && c.centre == Point3{2, 1, 0}) {
            EXPECT_EQ(test::ReadHostFile(r.dir + "/T.GVF"), before);
        }
        // The list shows what a regeneration of the changed file shows.
        const std::vector<DisplayEntry> updated = r.List();
        Regenerate(r.p, 1);
        ExpectSameList(updated, r.List());
    }
}

TEST(Stretch, ArcPointsAndTheObjectsCentre) {
    StretchRig r;
    Program& p = r.p;
    // A closed square circle around (6, 5): its right point (twice, first
    // and last) and its centre lie in the box; the arc's stored centre
    // field is not a shown point.
    const std::vector<Point3> circle{{7, 5, 0}, {6, 6, 0}, {5, 5, 0}, {6, 4, 0}, {7, 5, 0}};
    ASSERT_EQ(AppendArc(p.db, {6, 5, 0}, circle), 0);
    ASSERT_EQ(CloseObject(p.db, p.tables.DisplayList, true, {6, 5, 0}, p.attrs), 0);
    ASSERT_EQ(OpenNextObject(p), 0);
    Regenerate(p, 1);
    ASSERT_EQ(StretchPoints(p, {5.5f, 4.5f, 8, 5.5f}, {0, 0, 2}), 0);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(recs[1].points, r.rectangle);
    EXPECT_EQ(recs[3].ref, (Point3{6, 5, 2}));
    EXPECT_EQ(recs[4].centre, (Point3{6, 5, 0}));
    EXPECT_EQ(recs[4].points, (std::vector<Point3>{{7, 5, 2}, {6, 6, 0}, {5, 5, 0}, {6, 4, 0}, {7, 5, 2}}));
}

TEST(Stretch, ANewCircleMovesWholeWithOrWithoutARegeneration) {
    // PtRadCirc: centre (3, 0, 0), edge (4, 0, 0); the box holds the whole
    // circle; offset (1, 0.5, 0). The drawing is regenerated before the
    // circle is drawn, or after.
    const Point3 d{1, 0.5f, 0};
    for (const bool regenerateAfter : {false, true}) {
        SCOPED_TRACE(regenerateAfter ? "regenerated after drawing" : "drawn since the last regeneration");
        test::ProgramRig r("key Enter\n" + test::TypedPoint("3", "0", "0") + test::TypedPoint("4", "0", "0"));
        Program& p = r.p;
        p.UnitsMode = 36;
        r.OpenScratchDrawing(true);
        Regenerate(p, 1);
        PtRadCircCommand(p, p.curves);
        if (regenerateAfter) Regenerate(p, 1);
        const std::vector<DbRecord> drawn = r.Records();
        ASSERT_EQ(drawn.size(), 4u);
        ASSERT_EQ(drawn[0].ref, (Point3{3, 0, 0}));

        ASSERT_EQ(StretchPoints(p, {1.5f, -1.5f, 4.5f, 1.5f}, d), 0);
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 4u);
        EXPECT_EQ(recs[0].ref, (Point3{4, 0.5f, 0}));
        ASSERT_EQ(recs[1].points.size(), drawn[1].points.size());
        for (size_t k = 0; k < recs[1].points.size(); ++k) EXPECT_EQ(recs[1].points[k], drawn[1].points[k] + d) << k;
        // The list shows what a regeneration of the changed file shows.
        const auto& e = p.tables.DisplayList.Entries;
        const std::vector<DisplayEntry> updated(e.begin(), e.begin() + p.tables.DisplayList.ElemCount + 1);
        Regenerate(p, 1);
        ExpectSameList(updated, {e.begin(), e.begin() + p.tables.DisplayList.ElemCount + 1});
    }
}

TEST(Stretch, TheCommandPicksItsBoxOnTheScreen) {
    // A rectangle ten pixels by five with its lower left corner at the
    // origin; the box from 6 pixels right and 2 down to 8 and 10 pixels
    // further (a pixel a key); origin (0,0,0), offset (3,0,0); Redraw.
    std::string script = "key Enter\n";
    for (int i = 0; i < 8; ++i) script += "key Right\n";
    for (int i = 0; i < 10; ++i) script += "key Up\n";
    script += "key Enter\n" + test::TypedPoint("0", "0", "0") + test::TypedPoint("3", "0", "0") +
              "text $D/choice.txt\nkey Enter\n";
    test::ProgramRig r(script);
    Program& p = r.p;
    p.UnitsMode = 36;
    r.OpenScratchDrawing(true);
    const WindowRecord& w = r.Win();
    const float u = ComputeWindowScale(PlaneOf(w), PortOf(w), 1).UnitsPerPixelX;
    const std::vector<Point3> rect{{0, 0, 0}, {10 * u, 0, 0}, {10 * u, 5 * u, 0}, {0, 5 * u, 0}, {0, 0, 0}};
    r.AddObject({rect}, true, {5 * u, 2.5f * u, 0});
    Regenerate(p, 1);
    r.Win().CursorOffset = {6 * u, -2 * u, 0};

    StretchCommand(p);
    EXPECT_NE(test::ReadHostFile(r.dir + "/choice.txt").find(" < Redraw > < RegenAll >"), std::string::npos);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[1].points, (std::vector<Point3>{{0, 0, 0}, {10 * u + 3, 0, 0}, {10 * u + 3, 5 * u, 0},
                                                  {0, 5 * u, 0}, {0, 0, 0}}));
    EXPECT_EQ(recs[0].ref, (Point3{5 * u, 2.5f * u, 0}));
    // The box was picked in a copy of the window: its UCS is as it was.
    EXPECT_EQ(r.Win().UcsAxisY, (Point3{0, 1, 0}));
    EXPECT_EQ(p.point.ConstructionState, 1);
}

TEST(Stretch, ASeriesDrawnSinceTheLastRegenerationMovesAsAfterOne) {
    // A closed rectangle, then a series (0,3)-(2,5)-(4,3) drawn with Line
    // and not regenerated: the list shows each segment as a move and a
    // draw, so its middle point is listed twice. Offset (0,1,0).
    struct Case {
        const char* name;
        PlaneRect box;
        std::vector<Point3> series;
    };
    const Case cases[] = {
        {"the last point", {3.5f, 2.5f, 4.5f, 3.5f}, {{0, 3, 0}, {2, 5, 0}, {4, 4, 0}}},
        {"the middle point", {1.5f, 4.5f, 2.5f, 5.5f}, {{0, 3, 0}, {2, 6, 0}, {4, 3, 0}}},
        {"the whole series", {-0.5f, 2.5f, 4.5f, 5.5f}, {{0, 4, 0}, {2, 6, 0}, {4, 4, 0}}},
    };
    const std::string script = test::TypedPoint("0", "3", "0") + test::TypedPoint("2", "5", "0") +
                               test::TypedPoint("4", "3", "0") + test::CancelPoint() + test::CancelPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StretchRig r(script);
        r.p.UnitsMode = 36;
        LineCommand(r.p);
        ASSERT_EQ(StretchPoints(r.p, c.box, {0, 1, 0}), 0);
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 5u);
        EXPECT_EQ(recs[1].points, r.rectangle);
        EXPECT_EQ(recs[4].points, c.series);
        // Every vertex the list shows for the series is a stored point
        // (the unrotated window shows x and y as they are).
        const std::vector<DisplayEntry> list = r.List();
        size_t start = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Code == dispcode::Start) start = i;
        for (size_t i = start; i < list.size(); ++i) {
            const DisplayEntry& e = list[i];
            if (e.Code != dispcode::MoveTo && e.Code != dispcode::DrawTo) continue;
            const Point3 shown{e.A, e.B, 0};
            EXPECT_NE(std::find(c.series.begin(), c.series.end(), shown), c.series.end()) << i;
        }
    }
}

}  // namespace
}  // namespace tess
