#include "picking/pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/object_writer.h"
#include "picking/highlight.h"
#include "display/regen.h"
#include "ui/prompt.h"
#include "support/test_support.h"

namespace tess {
namespace {

// One window of 640 x 400 pixels showing the view plane (0, 0)-(64, 40) with
// the neutral view, so a point (x, y, z) is listed at (x, y) exactly; the
// pick box is 0.2 units (two pixels) to each side. "$D" in the script stands
// for the test directory.
struct PickRig : test::ProgramRig {
    explicit PickRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Aperture = 2;
        WindowRecord& w = Win();
        w.IsOpen = 1;
        w.PortX1 = 0, w.PortY1 = 40, w.PortX2 = 640, w.PortY2 = 440;
        w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 64, w.PlaneY2 = 40;
        OpenScratchDrawing(false);
    }

    // Writes an object of polyline records; answers its header position.
    int64_t AddObject(const std::vector<std::vector<Point3>>& records, bool closed,
                      Point3 ref = {}) {
        DisplayList scratch;
        EXPECT_EQ(OpenObject(p.db, scratch, ref, p.attrs), 0);
        const int64_t h = p.db.Open.HeaderPos;
        for (const auto& r : records) EXPECT_EQ(AppendPolyline(p.db, r), 0);
        EXPECT_EQ(CloseObject(p.db, scratch, closed, ref, p.attrs), 0);
        return h;
    }

    // Regenerates window 1 into the display list (paged to files in the
    // test directory).
    void Publish() {
        p.regen.ReplayIndex = 0;
        p.regen.ListPage = 0;
        ASSERT_EQ(BuildDisplayList(p, 1, kFirstRecordPos), 0);
        p.regen.ReplayIndex = 999;  // where an accepted pick must leave the list position
        p.regen.ListPage = 3;
    }

    int PickAt(Point3 at, PickKind kind) {
        p.windows.CurrentPoint = at;
        return tess::PickAt(p, kind);
    }
    // Row 1 as a text dump taken during a question shows it.
    std::string Question(const std::string& name) {
        std::string t = test::ReadHostFile(dir + "/" + name);
        return t.substr(0, t.find('\n'));
    }
    bool ScreenBlank() {
        for (int y = 40; y < 440; ++y)
            for (int x = 0; x < 640; ++x)
                if (GetPixel(p.m.screen, x, y) != 0) return false;
        return true;
    }
};

bool Same(Point3 a, Point3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::vector<Point3> Square(float x, float y, float side) {
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
}

TEST(PickObject, EmptySpaceWalksTheListWithoutAQuestion) {
    PickRig r("");  // any question would run out of script
    r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0});
    r.Publish();
    r.p.pick.MoveOnly = 1;
    EXPECT_EQ(r.PickAt({40, 30, 0}, PickKind::ObjectNoZoom), kPickNone);
    EXPECT_EQ(r.p.pick.Status, kPickNone);
    EXPECT_EQ(r.p.pick.MoveOnly, 0);
    EXPECT_TRUE(Same(r.p.windows.CurrentPoint, {40, 30, 0}));
}

TEST(PickObject, PromptsByKind) {
    for (PickKind k : {PickKind::Object, PickKind::Centre, PickKind::ObjectMarked})
        EXPECT_STREQ(PickPrompt(k), " Select surface @");
    EXPECT_STREQ(PickPrompt(PickKind::Vertex), " Select point @");
    EXPECT_STREQ(PickPrompt(PickKind::Edge), " Select line @");
    EXPECT_STREQ(PickPrompt(PickKind::ObjectNoZoom), "Select surface -  Do not zoom or pan !@");
}

// Two squares sharing the edge x = 20, picked on its middle.
TEST(PickObject, AnswersOnSharedEdgeCandidates) {
    struct Case {
        const char* answers;
        int status;
        int object;  // index of the accepted square
        int moveOnly;
    };
    const Case cases[] = {
        {"key Enter\n", kPickAccepted, 0, 0},
        {"key M\nkey Enter\n", kPickAccepted, 0, 1},
        {"key N\nkey Enter\nkey Enter\n", kPickAccepted, 1, 0},
        {"key Esc\nkey M\nkey Enter\n", kPickAccepted, 1, 1},
        {"key E\nkey Enter\n", kPickNone, -1, 0},
        {"key Esc\nkey Esc\n", kPickNone, -1, 0},
    };
    for (const Case& c : cases) {
        PickRig r(c.answers);
        const int64_t h[2] = {r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0}),
                              r.AddObject({Square(20, 10, 10)}, true, {25, 15, 0})};
        r.Publish();
        EXPECT_EQ(r.PickAt({20, 15, 0}, PickKind::Object), c.status) << c.answers;
        EXPECT_EQ(r.p.pick.MoveOnly, c.moveOnly) << c.answers;
        EXPECT_TRUE(Same(r.p.windows.CurrentPoint, {20, 15, 0})) << c.answers;
        EXPECT_TRUE(r.ScreenBlank()) << c.answers;  // every highlight was taken away
        if (c.object < 0) continue;
        EXPECT_EQ(r.p.pick.HeaderPos, h[c.object]) << c.answers;
        EXPECT_EQ(r.p.pick.StartIndex, 10 * c.object) << c.answers;  // 5 + 5 entries each
        EXPECT_EQ(r.p.pick.StartPage, 0);
        EXPECT_EQ(r.p.regen.ReplayIndex, 10 * c.object);
        EXPECT_EQ(r.p.regen.ListPage, 0);
        EXPECT_EQ(r.p.db.file.Pos(), h[c.object]);
        EXPECT_TRUE(Same(r.p.pick.Result, {20, 15, 0})) << c.answers;
    }
}

TEST(PickObject, QuestionsShowTheCandidatesInDrawingOrder) {
    PickRig r("text $D/q1.txt\nkey N\nkey Enter\ntext $D/q2.txt\nkey Enter\n");
    r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0});
    const int64_t second = r.AddObject({Square(20, 10, 10)}, true, {25, 15, 0});
    r.Publish();
    EXPECT_EQ(r.PickAt({20, 15, 0}, PickKind::Object), kPickAccepted);
    EXPECT_EQ(r.p.pick.HeaderPos, second);
    const std::string q = "This Surface ? < Snap > < MoveTo > < Next > < Exit >";
    EXPECT_EQ(r.Question("q1.txt").substr(0, q.size()), q);
    EXPECT_EQ(r.Question("q2.txt").substr(0, q.size()), q);
}

TEST(PickObject, MarkedKindKeepsTheAcceptedObjectMarked) {
    PickRig r("key Enter\n");
    r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0});
    r.Publish();
    EXPECT_EQ(r.PickAt({20, 15, 0}, PickKind::ObjectMarked), kPickAccepted);
    EXPECT_FALSE(r.ScreenBlank());
    ToggleHighlight(r.p, r.p.pick.HeaderPos);
    EXPECT_TRUE(r.ScreenBlank());
}

TEST(PickObject, CentreOfAnOpenObjectIsItsReferencePoint) {
    PickRig r("text $D/q.txt\nkey Enter\n");
    const Point3 ref{5, 6, 7};
    r.AddObject({{{10, 10, 0}, {30, 10, 0}}}, false, ref);
    r.Publish();
    EXPECT_EQ(r.PickAt({20, 10, 0}, PickKind::Centre), kPickAccepted);
    EXPECT_TRUE(Same(r.p.pick.Result, ref));
    EXPECT_TRUE(Same(r.p.windows.CurrentPoint, {20, 10, 0}));
    const std::string q = "Center of This Surface ? < Snap > < MoveTo > < Next > < Exit >";
    EXPECT_EQ(r.Question("q.txt").substr(0, q.size()), q);
}

// A vertex is the end of a touched segment: the first vertex of an open line
// is never offered, that of a closed outline through its last segment.
TEST(PickObject, VertexIsTheEndOfTheTouchedSegment) {
    struct Case {
        const char* answers;
        bool closed;
        int status;
        Point3 vertex;
    };
    const Case cases[] = {
        {"key Enter\n", false, kPickAccepted, {30, 10, 0}},
        {"key N\nkey Enter\n", false, kPickNone, {}},
        {"key Enter\n", true, kPickAccepted, {20, 10, 0}},
        {"key N\nkey Enter\nkey Enter\n", true, kPickAccepted, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        PickRig r(c.answers);
        if (c.closed)
            r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0});
        else
            r.AddObject({{{10, 10, 0}, {30, 10, 0}, {30, 30, 0}}}, false);
        r.Publish();
        EXPECT_EQ(r.PickAt({10, 10, 0}, PickKind::Vertex), c.status) << c.answers;
        if (c.status == kPickAccepted) {
            EXPECT_TRUE(Same(r.p.pick.Result, c.vertex)) << c.answers;
        }
    }
}

TEST(PickObject, VertexMovedByClippingIsNotOffered) {
    PickRig r("");
    r.AddObject({{{10, 10, 0}, {70, 10, 0}}}, false);  // listed up to the window edge x = 64
    r.Publish();
    EXPECT_EQ(r.PickAt({64, 10, 0}, PickKind::Vertex), kPickNone);
}

// Edge pick on the first segment of a record: the segment back to its start,
// then the following segment of the same record.
TEST(PickObject, EdgeOffersTheSegmentThenTheFollowingOne) {
    struct Case {
        const char* answers;
        PickKind kind;
        Point3 otherEnd;
        bool secondAsked;
    };
    const Case cases[] = {
        {"text $D/q1.txt\nkey Enter\n", PickKind::Edge, {10, 10, 0}, false},
        {"text $D/q1.txt\nkey N\nkey Enter\ntext $D/q2.txt\nkey M\nkey Enter\n", PickKind::Edge,
         {30, 30, 0}, true},
    };
    for (const Case& c : cases) {
        PickRig r(c.answers);
        // A second record, so the following edge must stay in the first.
        r.AddObject({{{10, 10, 0}, {30, 10, 0}, {30, 30, 0}}, {{40, 30, 0}, {50, 30, 0}}}, false);
        r.Publish();
        EXPECT_EQ(r.PickAt({20, 10, 0}, c.kind), kPickAccepted) << c.answers;
        EXPECT_TRUE(Same(r.p.pick.Result, {30, 10, 0})) << c.answers;
        EXPECT_TRUE(Same(r.p.pick.OtherEnd, c.otherEnd)) << c.answers;
        EXPECT_EQ(r.p.pick.MoveOnly, c.secondAsked ? 1 : 0);
        const std::string q = "This Line ? < Snap > < MoveTo > < Next > < Exit >";
        EXPECT_EQ(r.Question("q1.txt").substr(0, q.size()), q);
        if (c.secondAsked) {
            EXPECT_EQ(r.Question("q2.txt"), "This Line ? < Snap > < MoveTo > < Next > < Exit>");
        }
    }
}

TEST(PickObject, EdgeEndingARecordOffersOnlyTheSegmentBack) {
    PickRig r("key N\nkey Enter\n");
    r.AddObject({{{10, 10, 0}, {30, 10, 0}}, {{30, 10, 0}, {30, 30, 0}}}, false);
    r.Publish();
    // The second record starts where the first ends; only its own segment
    // follows that vertex.
    EXPECT_EQ(r.PickAt({20, 10, 0}, PickKind::Edge), kPickNone);
}

TEST(PickObject, WalksAcrossPageBoundaries) {
    PickRig r("key Enter\n");
    // A long series far from the pick fills page 0 up to index 6547, so the
    // next object starts at 6548 and has its pieces on page 1.
    std::vector<Point3> series;
    for (int i = 0; i < kDisplayPageEntries - 8; ++i)
        series.push_back({static_cast<float>(1 + i % 2), 35, 0});
    r.AddObject({series}, false);
    const int64_t h = r.AddObject({Square(10, 10, 10)}, true, {15, 15, 0});
    r.Publish();
    ASSERT_EQ(r.p.tables.DisplayList.ElemPages, 1);
    EXPECT_EQ(r.PickAt({40, 30, 0}, PickKind::Object), kPickNone);  // the whole list
    EXPECT_EQ(r.PickAt({20, 15, 0}, PickKind::Object), kPickAccepted);
    EXPECT_EQ(r.p.pick.StartIndex, kDisplayPageEntries - 3);
    EXPECT_EQ(r.p.pick.StartPage, 0);
    EXPECT_EQ(r.p.pick.HeaderPos, h);
}

// ---------------------------------------------------------------------------
// The highlight

TEST(Highlight, DottedWhiteExclusiveOrInEveryOpenWindow) {
    PickRig r("");
    WindowSet& ws = r.p.windows;
    ws.Window[1] = ws.Window[0];
    ws.Window[1].PortY1 = 445, ws.Window[1].PortY2 = 475;  // a second, flatter window
    const int64_t h = r.AddObject({{{10, 10, 0}, {30, 10, 0}}}, false);
    SetPixel(r.p.m.screen, 101, 340, 6);  // under the line in window 1
    ToggleHighlight(r.p, h);
    // The line runs on pixel row 340 from x 100; the dots start with the
    // second pixel.
    EXPECT_EQ(GetPixel(r.p.m.screen, 100, 340), 0);
    EXPECT_EQ(GetPixel(r.p.m.screen, 101, 340), 6 ^ 15);
    EXPECT_EQ(GetPixel(r.p.m.screen, 102, 340), 0);
    EXPECT_EQ(GetPixel(r.p.m.screen, 103, 340), 15);
    int inSecond = 0;
    for (int y = 445; y <= 475; ++y)
        for (int x = 0; x < 640; ++x) inSecond += GetPixel(r.p.m.screen, x, y) == 15;
    EXPECT_GT(inSecond, 50);
    ToggleHighlight(r.p, h);
    EXPECT_EQ(GetPixel(r.p.m.screen, 101, 340), 6);
    EXPECT_EQ(GetPixel(r.p.m.screen, 103, 340), 0);
}

}  // namespace
}  // namespace tess
