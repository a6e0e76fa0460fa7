#include "hiding/hiding_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "database/layer_file.h"
#include "hiding/draw_object.h"
#include "hiding/hiding_rig.h"
#include "support/screen_image.h"
#include "support/session_script.h"

namespace tess {
namespace {

using test::HideRig;
using test::Square;

constexpr int64_t kPlenty = 1'000'000'000;

void QuickHide(HideRig& r, int64_t freeBytes = kPlenty) {
    HideSurfaces(r.p, r.p.hiding, drawmode::Filled, freeBytes);
}
void HiddenLine(HideRig& r) { HideSurfaces(r.p, r.p.hiding, drawmode::BlackFace, kPlenty); }

// A far square A (z -5, lines 14, fill 4) partly behind a near square B
// (z 0, lines 10, fill 1); they overlap in x 20..30, y 10..25. A is listed
// last, so the list order is not the depth order.
struct Overlap : HideRig {
    Overlap() {
        Surface(Square(20, 5, 20), {30, 15, 0}, 10, 1);
        Surface(Square(10, 10, 20, -5), {20, 20, -5}, 14, 4);
        Publish();
    }
    void ExpectEdges() {
        // The nearer square's edges are whole, also where they cross A.
        for (auto [x, y] : {std::pair{20.f, 15.f}, {20.f, 8.f}, {30.f, 25.f}, {40.f, 15.f}, {30.f, 5.f}})
            EXPECT_EQ(At(x, y), 10) << x << "," << y;
        // A's edges show outside B only.
        for (auto [x, y] : {std::pair{10.f, 20.f}, {20.f, 30.f}, {30.f, 28.f}, {15.f, 10.f}})
            EXPECT_EQ(At(x, y), 14) << x << "," << y;
        for (auto [x, y] : {std::pair{30.f, 20.f}, {25.f, 10.f}}) EXPECT_NE(At(x, y), 14) << x << "," << y;
    }
};

TEST(HiddenLine, NearerSquareCoversTheFartherOnesHiddenPartInBlack) {
    Overlap r;
    HiddenLine(r);
    r.ExpectEdges();
    for (auto [x, y] : {std::pair{15.f, 20.f}, {25.f, 20.f}, {35.f, 15.f}, {30.f, 20.f}, {25.f, 10.f}})
        EXPECT_EQ(r.At(x, y), 0) << x << "," << y;
    EXPECT_EQ(r.Count(15), 0);  // no white mask is left over
    EXPECT_EQ(r.p.db.file.Pos(), r.p.db.DataEnd);  // the append point is kept
}

TEST(QuickHide, SurfacesFilledWithTheirPatternsOverAWhiteMask) {
    Overlap r;
    const std::vector<DisplayEntry> list = r.p.tables.DisplayList.Entries;
    const int64_t end = r.p.db.DataEnd;
    QuickHide(r);
    // Only the screen changed.
    const std::vector<DisplayEntry>& after = r.p.tables.DisplayList.Entries;
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_TRUE(after[i].Code == list[i].Code && after[i].A == list[i].A && after[i].B == list[i].B) << i;
    EXPECT_EQ(r.p.db.DataEnd, end);
    EXPECT_EQ(r.p.db.file.Length(), end + 1);
    r.ExpectEdges();
    EXPECT_EQ(r.At(15, 20), 4);  // A alone
    EXPECT_EQ(r.At(25, 20), 1);  // A behind B
    EXPECT_EQ(r.At(35, 15), 1);  // B alone
    EXPECT_EQ(r.At(50, 35), 0);  // nothing
    EXPECT_EQ(r.Count(15), 0);
}

TEST(QuickHide, TwoColourPatternAndTheSameScreenEveryTime) {
    Overlap r;
    r.Surface(Square(45, 5, 10), {50, 10, 0}, 2, 12, 1, 13);  // checkerboard 12 / 13
    r.Publish();
    QuickHide(r);
    EXPECT_EQ(GetPixel(r.p.m.screen, 400, 360), 12);  // (50, 10): the tile's top left
    EXPECT_EQ(GetPixel(r.p.m.screen, 401, 360), 13);
    const std::vector<uint8_t> first = r.p.m.screen.pixels;
    QuickHide(r);
    EXPECT_EQ(r.p.m.screen.pixels, first);
}

TEST(QuickHide, OnlyOpenObjectsLeaveAClearedViewport) {
    for (bool hidden : {false, true}) {
        HideRig r;
        r.Wire({{5, 5, 0}, {30, 30, 0}}, 14);
        r.Wire({{40, 5, 0}, {40, 30, 3}}, 12);
        r.Publish();
        ASSERT_FALSE(r.ViewportBlank());
        hidden ? HiddenLine(r) : QuickHide(r);
        EXPECT_TRUE(r.ViewportBlank()) << hidden;
    }
}

// A square standing in the plane y = 20, seen from above: its projection is
// a line through its centre, and nothing is filled.
TEST(QuickHide, SurfaceSeenEdgeOnIsNotFilled) {
    HideRig r;
    r.Surface({{10, 20, -5}, {30, 20, -5}, {30, 20, 5}, {10, 20, 5}, {10, 20, -5}}, {20, 20, 0}, 14, 4);
    r.Publish();
    QuickHide(r);
    EXPECT_EQ(r.At(20, 20), 14);
    EXPECT_EQ(r.Count(14), 161);  // the line from pixel 80 to 240
    EXPECT_EQ(r.Count(0), HideRig::kViewportPixels - 161);
}

// A large square P straight ahead of the eye and a small square Q within
// its outline, nearer in depth but farther from the eye, which sits 20
// units in front of the view plane.
TEST(HiddenLine, PerspectiveSortsByTheDistanceFromTheEye) {
    struct Case {
        int16_t projection;
        int qEdge;
    };
    for (const Case c : {Case{kParallel, 10}, Case{kPerspective, 0}}) {
        HideRig r;
        WindowRecord& w = r.Win();
        w.PlaneX1 = -32, w.PlaneY1 = -25, w.PlaneX2 = 32, w.PlaneY2 = 25;
        w.Projection = c.projection;
        w.ViewDistance = 20, w.ClipDistance = 1, w.NearZ = 19;
        r.Surface(Square(12, -3, 6), {15, 0, 0}, 10, 1);
        r.Surface(Square(-20, -20, 40, -1), {0, 0, -1}, 14, 4);
        r.Publish();
        ASSERT_EQ(r.At(32 + 12, 25), 10);  // Q's left edge at (12, 0) in the wire picture
        HiddenLine(r);
        EXPECT_EQ(r.At(32 + 12, 25), c.qEdge) << c.projection;
        EXPECT_EQ(r.At(32 + 15, 25), 0) << c.projection;
    }
}

// With room for 100 entries only the first 100 objects of the list are
// sorted and drawn.
TEST(QuickHide, ObjectsBeyondTheTableAreNotDrawn) {
    HideRig r;
    for (int i = 0; i < 101; ++i) {
        const float x = 2 + 3 * (i % 20), y = 2 + 3 * (i / 20);
        r.Surface(Square(x, y, 2), {x + 1, y + 1, 0}, 14, 4);
    }
    r.Publish();
    QuickHide(r, 32000 + 800);
    EXPECT_EQ(r.At(2 + 3 * 19 + 1, 14 + 1), 4);  // the 100th
    EXPECT_EQ(r.At(2 + 1, 17 + 1), 0);           // the 101st
    EXPECT_EQ(r.At(2, 17 + 1), 0);
}

// 700 squares list 7000 entries: the list goes on on a second page, and
// square 655 starts on the last entry of the first.
TEST(QuickHide, ListOverTwoPagesIsHiddenWhole) {
    HideRig r;
    auto corner = [](int i) { return std::pair{1 + 1.75f * (i % 35), 1 + 2.25f * (i / 35)}; };
    for (int i = 0; i < 700; ++i) {
        const auto [x, y] = corner(i);
        r.Surface(Square(x, y, 1), {x + 0.5f, y + 0.5f, 0}, 14, 4);
    }
    r.Publish(false);
    ASSERT_EQ(r.p.tables.DisplayList.ElemPages, 1);
    QuickHide(r);
    for (int i : {0, 654, 655, 656, 699}) {
        const auto [x, y] = corner(i);
        EXPECT_EQ(r.At(x + 0.5f, y + 0.5f), 4) << i;
        EXPECT_EQ(r.At(x + 0.5f, y), 14) << i;
    }
}

TEST(QuickHide, SortingPromptCountsWithLeadingBlanks) {
    EXPECT_EQ(SortingPrompt(5, 4000), "Sorting 5 surfaces,   4000 surfaces available");
    EXPECT_EQ(SortingPrompt(0, 100), "Sorting 0 surfaces,   100 surfaces available");
}

TEST(QuickHide, TooLittleMemoryLeavesThePicture) {
    HideRig r("text $D/m.txt\nkey Enter\n");
    r.Surface(Square(10, 10, 10), {15, 15, 0}, 14, 4);
    r.Publish();
    const std::vector<uint8_t> before = r.p.m.screen.pixels;
    QuickHide(r, 32799);
    EXPECT_EQ(r.p.m.screen.pixels, before);
    const std::string shown = test::ReadHostFile(r.dir + "/m.txt");
    EXPECT_EQ(shown.substr(0, shown.find('\n')).substr(0, 31), "Not enough memory! < Continue >");
}

// The surface items on a square (lines 3, fill 4) over a background of
// colour 2, picked on its lower edge.
TEST(SurfaceItems, PickedSurfaceDrawnInThePassesOfEachItem) {
    struct Case {
        const char* item;
        const char* fillPoint;  // x and y, or none
        int inside, outside, edge;
    };
    const Case cases[] = {
        {"FillSurf", "15", 4, 2, 3},
        {"FillSurf", "30", 2, 4, 3},
        {"LineSurf", "15", 0, 2, 3},
        {"PullSurf", nullptr, 4, 2, 3},
        {"OutlinSurf", nullptr, 2, 2, 3},
    };
    for (const Case& c : cases) {
        std::string script = test::TypedPoint("15", "10", "0") + "key Enter\n";
        if (c.fillPoint) script += test::TypedPoint(c.fillPoint, c.fillPoint, "0");
        HideRig r(script);
        r.Surface(Square(10, 10, 10), {15, 15, 0}, 3, 4);
        r.Publish(false);
        {
            ViewportScope keep(r.p.m.screen);
            SelectWindowView(r.p, 1);
            ClearViewport(r.p.m.screen, 2);
        }
        const std::string item = c.item;
        if (item == "FillSurf") FillSurfItem(r.p);
        if (item == "LineSurf") LineSurfItem(r.p);
        if (item == "PullSurf") PullSurfItem(r.p);
        if (item == "OutlinSurf") OutlinSurfItem(r.p);
        EXPECT_EQ(r.At(12, 12), c.inside) << c.item << " " << c.fillPoint;
        EXPECT_EQ(r.At(40, 30), c.outside) << c.item;
        EXPECT_EQ(r.At(15, 20), c.edge) << c.item;
        EXPECT_EQ(r.p.db.file.Pos(), r.p.db.DataEnd) << c.item;
    }
}

TEST(SurfaceItems, CancelledPickOrFillPointDrawsNothing) {
    const std::string pick = test::TypedPoint("15", "10", "0") + "key Enter\n";
    for (const std::string& script : {test::CancelPoint(), pick + test::CancelPoint(), pick + "key E\nkey Enter\n"}) {
        HideRig r(script);
        r.p.cfg.Blipmode = 0;  // an accepted pick point would stay marked
        r.Surface(Square(10, 10, 10), {15, 15, 0}, 3, 4);
        r.Publish();
        const std::vector<uint8_t> before = r.p.m.screen.pixels;
        FillSurfItem(r.p);
        EXPECT_EQ(r.p.m.screen.pixels, before);
        EXPECT_EQ(r.p.db.file.Pos(), r.p.db.DataEnd);
    }
}

// Squares on layers 1 and 2 of a drawing with two layers; the viewport is
// cleared and a layer chosen in the layer list (opening on layer 1).
TEST(DrawLayer, ChosenLayerAloneIsDrawnAndTheCurrentLayerKept) {
    struct Case {
        const char* keys;
        int layer1, layer2;
    };
    const Case cases[] = {
        {"key Down\nkey Enter\n", 0, 14},
        {"key Enter\n", 14, 0},
        {"key Esc\n", 0, 0},
        {"key Down\nkey Down\nkey Enter\n", 0, 0},  // below the last layer
    };
    for (const Case& c : cases) {
        HideRig r(c.keys, false);
        r.NewDrawing("LAYERS");
        r.SetWindow();
        ASSERT_EQ(WriteLayerRecord(r.p.drawing.LayerFile, 1, {"No name", 'X'}), 0);
        ASSERT_EQ(WriteLayerRecord(r.p.drawing.LayerFile, 2, {"Second", 'X'}), 0);
        r.Surface(Square(10, 10, 10), {15, 15, 0}, 14, 4);
        r.p.attrs.CurLayer = 2;
        r.Surface(Square(30, 10, 10), {35, 15, 0}, 14, 4);
        r.p.attrs.CurLayer = 1;
        r.Publish(false);
        DrawLayerCommand(r.p);
        EXPECT_EQ(r.At(15, 10), c.layer1) << c.keys;
        EXPECT_EQ(r.At(35, 10), c.layer2) << c.keys;
        EXPECT_EQ(r.p.attrs.CurLayer, 1) << c.keys;
    }
}

// A cube of six faces with their own patterns in a perspective view from
// above and to the side: three faces show, the edges behind them do not.
TEST(HiddenLine, CubeInPerspectiveShowsItsThreeNearFaces) {
    for (int finish : {drawmode::Filled, drawmode::BlackFace}) {
        HideRig r;
        WindowRecord& w = r.Win();
        w.PlaneX1 = -32, w.PlaneY1 = -25, w.PlaneX2 = 32, w.PlaneY2 = 25;
        w.AngleX = 300, w.AngleY = 35;
        SetViewSinesCosines(w);
        w.Projection = kPerspective;
        w.ViewDistance = 60, w.ClipDistance = 1, w.NearZ = 59;
        const float a = -10, b = 10;
        struct Face {
            std::vector<Point3> corners;
            int fill, pattern;
        };
        const Face faces[] = {
            {{{a, a, a}, {b, a, a}, {b, b, a}, {a, b, a}}, 4, 0},
            {{{a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}}, 1, 1},
            {{{a, a, a}, {b, a, a}, {b, a, b}, {a, a, b}}, 2, 3},
            {{{a, b, a}, {b, b, a}, {b, b, b}, {a, b, b}}, 5, 4},
            {{{a, a, a}, {a, b, a}, {a, b, b}, {a, a, b}}, 6, 10},
            {{{b, a, a}, {b, b, a}, {b, b, b}, {b, a, b}}, 3, 12},
        };
        for (const Face& f : faces) {
            std::vector<Point3> outline = f.corners;
            outline.push_back(f.corners[0]);
            Point3 c;
            for (const Point3& q : f.corners) c = c + 0.25f * q;
            r.Surface(outline, c, 14, f.fill, f.pattern);
        }
        r.Publish();
        HideSurfaces(r.p, r.p.hiding, finish, kPlenty);
        EXPECT_TRUE(test::ScreenMatchesImage(
            r.p.m.screen, finish == drawmode::Filled ? "cube_quick_hide" : "cube_hidden_line"));
    }
}

}  // namespace
}  // namespace tess
