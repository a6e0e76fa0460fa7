#include "hiding/draw_object.h"

#include <gtest/gtest.h>

#include "hiding/hiding_rig.h"
#include "platform/screen.h"

namespace tess {
namespace {

using test::HideRig;
using test::Square;

// A closed square (line colour 3, fill colour 4) followed by an open line
// (colour 5), listed but not shown; the current attributes are colour 9,
// solid, pattern 0 in colour 6.
struct TwoObjects : HideRig {
    TwoObjects() {
        Surface(Square(10, 10, 10), {15, 15, 0}, 3, 4);
        Wire({{30, 15, 0}, {40, 15, 0}}, 5);
        Publish(false);
        p.attrs.LineColor = 9;
        p.attrs.LineStyle = -1;
        p.attrs.FillColor = 6;
        p.attrs.FillPattern = 0;
    }
    void Draw(int mode) {
        p.regen.ReplayIndex = 0;
        p.regen.ListPage = 0;
        DrawObject(p, 1, mode);
    }
    int SquareEdge() { return At(15, 10); }
    int LineEdge() { return At(35, 15); }
    int Inside() { return At(12, 12); }
};

constexpr int kLineStart = 10;  // the square's 5 entries, a move and 4 draws

TEST(DrawObject, EachModeDrawsItsEdgesAndFill) {
    struct Case {
        int mode;
        int squareEdge, lineEdge, inside;
        bool oneObject;  // stops at the line's start entry
    };
    const Case cases[] = {
        {drawmode::Own, 3, 5, 0, false},
        {drawmode::Current, 9, 9, 0, false},
        {drawmode::WhiteEdges, 15, 0, 0, false},
        {drawmode::Filled, 3, 0, 4, true},
        {drawmode::FilledCurrent, 15, 0, 6, true},
        {drawmode::WhiteMask, 15, 0, 15, true},
        {drawmode::OwnOneObject, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        TwoObjects r;
        r.Draw(c.mode);
        EXPECT_EQ(r.SquareEdge(), c.squareEdge) << c.mode;
        EXPECT_EQ(r.LineEdge(), c.lineEdge) << c.mode;
        EXPECT_EQ(r.Inside(), c.inside) << c.mode;
        if (c.oneObject) {
            EXPECT_EQ(r.p.regen.ReplayIndex, kLineStart) << c.mode;
            EXPECT_EQ(r.p.tables.DisplayList.Entries[kLineStart].Code, dispcode::Start);
        } else {
            EXPECT_EQ(r.p.tables.DisplayList.Entries[r.p.regen.ReplayIndex].Code, dispcode::EndOfList)
                << c.mode;
        }
    }
}

TEST(DrawObject, ExclusiveOrModesTakeThemselvesAway) {
    for (int mode : {drawmode::XorOwn, drawmode::XorCurrent, drawmode::XorDotted, drawmode::Highlight}) {
        TwoObjects r;
        r.Draw(mode);
        EXPECT_FALSE(r.ViewportBlank()) << mode;
        r.Draw(mode);
        EXPECT_TRUE(r.ViewportBlank()) << mode;
    }
    // Exclusive-or drawing in the object's own solid style leaves out the
    // 16th pixel of every 16; the plain mode draws it.
    for (int mode : {drawmode::XorOwn, drawmode::Own}) {
        TwoObjects r;
        r.Draw(mode);
        EXPECT_EQ(r.SquareEdge(), 3);
        EXPECT_EQ(GetPixel(r.p.m.screen, 240 + 14, 320), 5) << mode;  // the line from (30, 15)
        EXPECT_EQ(GetPixel(r.p.m.screen, 240 + 15, 320), mode == drawmode::Own ? 5 : 0) << mode;
    }
}

TEST(DrawObject, UnknownModeOrWindowDrawsNothing) {
    for (int mode : {0, 11, 17, -1}) {
        TwoObjects r;
        r.Draw(mode);
        EXPECT_TRUE(r.ViewportBlank()) << mode;
    }
    TwoObjects r;
    DrawObject(r.p, 5, drawmode::Own);
    EXPECT_TRUE(r.ViewportBlank());
}

// The last object of a list that ends without a further start entry is
// still filled.
TEST(DrawObject, LastObjectOfTheListIsFilled) {
    HideRig r;
    r.Surface(Square(10, 10, 10), {15, 15, 0}, 3, 4);
    r.Publish(false);
    r.p.tables.DisplayList.Entries[kLineStart].Code = dispcode::EndOfList;
    r.p.regen.ReplayIndex = 0;
    r.p.regen.ListPage = 0;
    DrawObject(r.p, 1, drawmode::Filled);
    EXPECT_EQ(r.At(12, 12), 4);
}

// Seeds at pixel (101, 201) of a mapping of 8 pixels a unit, where the
// half-pixel steps reach columns 100 and 102 and rows 200 and 202.
TEST(SeedOk, RefusesSeedsOnOrBesideASingleBorder) {
    struct Case {
        const char* what;
        std::vector<int> columns;  // vertical border lines at these pixel columns
        std::vector<int> rows;     // horizontal ones at these rows
        bool ok;
    };
    const Case cases[] = {
        {"open area", {}, {}, true},
        {"on the border", {101}, {}, false},
        {"squeezed between two columns", {100, 102}, {}, true},
        {"border on the right only", {102}, {}, false},
        {"border on the left only", {100}, {}, false},
        {"squeezed between two rows", {}, {200, 202}, true},
        {"border above only", {}, {200}, false},
        {"border below only", {}, {202}, false},
        {"rows decide before columns", {102}, {200, 202}, true},
    };
    const WindowScale scale{0.125f, 0.125f, 0};
    const float x = 101 / 8.0f, y = (320 - 201) / 8.0f;
    for (const Case& c : cases) {
        Screen s;
        SetViewport(s, 0, 0, 512, 320);
        SetWorldMapping(s, 0, 0, 64, 40);
        ASSERT_EQ(*MapToPixel(s, x, y), (std::array<int, 2>{101, 201}));
        for (int col : c.columns) DrawLine(s, col, 0, col, 320, 5);
        for (int row : c.rows) DrawLine(s, 0, row, 512, row, 5);
        EXPECT_EQ(SeedOk(s, x, y, 5, scale), c.ok) << c.what;
        EXPECT_TRUE(SeedOk(s, x, y, 6, scale)) << c.what;
    }
}

}  // namespace
}  // namespace tess
