#include "display/fill_tile.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

// The colours of the first tile row's eight pixels, left to right.
std::string RowColours(const FillTilePattern& t, int row) {
    std::string out;
    for (int x = 0; x < 8; ++x) out += static_cast<char>('0' + TileColour(t, x, row) % 10);
    return out;
}

TEST(FillTile, SystemPatternsPaintTheirMasksInTwoColours) {
    UserPatterns user{};
    struct Case {
        int pattern, c1, c2;
        size_t rows;
        int row;
        const char* colours;
    } cases[] = {
        {0, 7, 1, 1, 0, "77777777"},   // solid first colour
        {1, 5, 2, 2, 0, "52525252"},   // checkerboard, first row
        {1, 5, 2, 2, 1, "25252525"},   // and its second row
        {3, 9, 0, 1, 0, "90099009"},   // 99 in colour 9 (shown mod 10)
        {6, 4, 3, 1, 0, "43333333"},   // 80: one pixel on the left
        {9, 1, 0, 8, 3, "00010000"},   // 10 in the fourth of eight rows
        {12, 2, 6, 8, 2, "22222222"},  // the band of full rows
        {12, 2, 6, 8, 7, "66666666"},
    };
    for (const Case& c : cases) {
        const FillTilePattern t = FillTile(c.pattern, c.c1, c.c2, user);
        EXPECT_EQ(t.rows.size(), c.rows) << "pattern " << c.pattern;
        EXPECT_EQ(RowColours(t, c.row), c.colours) << "pattern " << c.pattern;
    }
}

TEST(FillTile, PlaneBytesFollowBothColours) {
    // Mask AA, colour 1 = 0101b, colour 2 = 0011b.
    const FillTilePattern t = FillTile(2, 5, 3, UserPatterns{});
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0], 0xFF);  // plane 0 in both colours
    EXPECT_EQ(t.rows[0][1], 0x55);  // only colour 2 has plane 1
    EXPECT_EQ(t.rows[0][2], 0xAA);  // only colour 1 has plane 2
    EXPECT_EQ(t.rows[0][3], 0x00);
}

TEST(FillTile, UserPatternsUseTheLowByteOfTheirEightRows) {
    UserPatterns user{};
    user[0] = {0x1F0, 0x0F, 0, 0, 0, 0, 0, 0x181};
    const FillTilePattern t = FillTile(15, 1, 0, user);
    ASSERT_EQ(t.rows.size(), 8u);
    EXPECT_EQ(RowColours(t, 0), "11110000");
    EXPECT_EQ(RowColours(t, 1), "00001111");
    EXPECT_EQ(RowColours(t, 7), "10000001");
    // Out of range falls back to the solid tile.
    EXPECT_EQ(RowColours(FillTile(30, 3, 0, user), 0), "33333333");
}

}  // namespace
}  // namespace tess
