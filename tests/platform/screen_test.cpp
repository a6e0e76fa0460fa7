/*
 * Checks the emulated graphics screen: mode geometry and palettes, viewports and world-to-pixel
 * mapping, lines with dash masks and clipping, boxes, flood fills, saved pixel blocks, text cells,
 * plane rows, and dumps to PNG and to text. A Screen keeps one byte per pixel in rows kWidth
 * apart, a separate grid of character cells, the viewport that drawing clips to, and a dirty flag.
 * Most tests set a mode through ModeScreen and compare the pixels with a plain reference, such as
 * stepping a line one pixel at a time or searching a region breadth first, so the faster routines
 * must give identical pixels.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "platform/host.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Rows are stored this many bytes apart in every mode.
constexpr int W = Screen::kWidth;

// The default mode 12 gives the 480 rows that the drawing tests use.
Screen ModeScreen(int mode = 12) {
    Screen s;
    SetScreenMode(s, mode);
    return s;
}

// The row is widened to size_t before multiplying.
uint8_t Px(const Screen& s, int x, int y) { return s.pixels[static_cast<size_t>(y) * W + x]; }

// Pixels of row y from x1 to x2 as '#' (non-zero) and '.'.
std::string RowPattern(const Screen& s, int y, int x1, int x2) {
    std::string out;
    for (int x = x1; x <= x2; ++x) out += Px(s, x, y) ? '#' : '.';
    return out;
}

// Fills every pixel with a colour from 0 to 15, so XOR and block tests start from mixed
// backgrounds.
void Scribble(Screen& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& p : s.pixels) p = static_cast<uint8_t>(rng() & 15);
}

// Plain incremental line: step i along the major axis moves the minor axis
// when the running sum 2*i*db + da passes a multiple of 2*da.
void ReferenceLine(Screen& s, int x1, int y1, int x2, int y2, int c, uint16_t mask) {
    // Works in 64 bits, so end points near the int limits can be subtracted without overflow.
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    // Starting the sum at da moves the minor axis at the halfway point. With dx 4 and dy 1, sum
    // goes 4, 6, 8→0, 2, 4, so the points are (0,0), (1,0), (2,1), (3,1), (4,1).
    int64_t x = x1, y = y1, sum = da;
    for (int64_t i = 0; i <= da; ++i) {
        // The mask bit is taken from the step count since the start point, with bit 15 first, and
        // is counted even for pixels the viewport clips, so the dash phase runs on through them.
        if (((mask >> (15 - (i & 15))) & 1) && x >= s.viewX1 && x <= s.viewX2 && y >= s.viewY1 &&
            y <= s.viewY2)
            s.pixels[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(c);
        sum += 2 * db;
        bool minor = sum >= 2 * da;
        if (minor) sum -= 2 * da;
        if (xMajor) {
            x += sx;
            if (minor) y += sy;
        } else {
            y += sy;
            if (minor) x += sx;
        }
    }
}

// Mode 9 has 350 rows and 43 text rows, and mode 7 maps to 8; setting mode 3 also gives mode 8
// with 200 rows and 80×25 cells, and resets the viewport to the full screen.
TEST(ScreenMode, GeometryAndReset) {
    EXPECT_EQ(ScreenModeGeometry(9).height, 350);
    EXPECT_EQ(ScreenModeGeometry(9).textRows, 43);
    EXPECT_EQ(ScreenModeGeometry(7).mode, 8);
    Screen s;
    SetViewport(s, 10, 10, 20, 20);
    SetScreenMode(s, 3);
    EXPECT_EQ(s.mode, 8);
    EXPECT_EQ(s.pixels.size(), size_t{W} * 200);
    EXPECT_EQ(s.chars.size(), size_t{80} * 25);
    EXPECT_EQ(s.viewY2, 199);
    // Viewports are ordered and limited to the screen.
    SetViewport(s, 700, 300, -5, 10);
    // Corners are ordered and clamped: x 700 and -5 give 0..639, and y 300 and 10 give 10..199.
    EXPECT_EQ((std::array{s.viewX1, s.viewY1, s.viewX2, s.viewY2}), (std::array{0, 10, 639, 199}));
}

TEST(ScreenPalette, ValueConversion) {
    struct Case {
        int mode;
        int32_t value;
        uint32_t rgb;
    };
    const Case cases[] = {
        {8, 6, 0xAA5500},  {8, 22, 0xAA5500},        {8, -1, 0xFFFFFF},
        {9, 37, 0xFF00AA}, {9, 20, 0xAA5500},        {9, 56, 0x555555}, {9, 64 + 1, 0x0000AA},
        {12, 65599, 0xFF0004}, {12, 0x3F3F3F, 0xFFFFFF}, {12, 21, 0x550000},
    };
    // In mode 8 values 6 and 22 give the same colour and -1 gives white; each mode reads values in
    // its own way.
    for (const Case& c : cases)
        EXPECT_EQ(PaletteValueToRgb(c.mode, c.value), c.rgb) << "mode " << c.mode << " value " << c.value;

    // The default values of every mode show the standard colours.
    for (int mode : {8, 9, 12}) {
        Screen s = ModeScreen(mode);
        for (int k = 0; k < 16; ++k) {
            // Both the stored RGB and the conversion of the stored value must show the standard
            // colour of each attribute.
            EXPECT_EQ(s.paletteRgb[k], kStandardColours[k]);
            EXPECT_EQ(PaletteValueToRgb(mode, s.paletteValue[k]), kStandardColours[k]) << mode << " " << k;
        }
    }

    Screen s = ModeScreen(9);
    SetPaletteEntry(s, 3, 37);
    // Attributes run 0..15, so 16 changes nothing; ResetPalette then restores attribute 3's
    // default value of 3.
    SetPaletteEntry(s, 16, 1);  // no such attribute: ignored
    EXPECT_EQ(s.paletteValue[3], 37);
    EXPECT_EQ(s.paletteRgb[3], 0xFF00AAu);
    ResetPalette(s);
    EXPECT_EQ(s.paletteValue[3], 3);
}

// World 0..10 × 0..5 maps onto the viewport 100..300 × 50..150 with y pointing up, 20 pixels per
// unit: x 2.52 gives 100 + 50.4, which rounds to 150, and y 1 gives 150 - 20 = 130. Points outside
// the viewport still map, but results must fit in 16 bits, so 1e6 maps to nothing.
TEST(ScreenViewport, WorldMapping) {
    Screen s = ModeScreen();
    SetViewport(s, 100, 50, 300, 150);
    SetWorldMapping(s, 0, 0, 10, 5);
    EXPECT_EQ(MapToPixel(s, 0, 0), (std::array{100, 150}));
    EXPECT_EQ(MapToPixel(s, 10, 5), (std::array{300, 50}));
    EXPECT_EQ(MapToPixel(s, 2.52f, 1), (std::array{150, 130}));
    EXPECT_EQ(MapToPixel(s, -10, 0), (std::array{-100, 150}));
    EXPECT_FALSE(MapToPixel(s, 1e6f, 0));
    EXPECT_FALSE(MapToPixel(s, 0, -1e6f));

    SetWorldMapping(s, 1, 1, 1, 2);  // empty width: nothing maps
    EXPECT_FALSE(MapToPixel(s, 1, 1));

    // Without a mapping the coordinates are screen pixels.
    SetViewport(s, 100, 50, 300, 150);
    EXPECT_EQ(MapToPixel(s, 12.4f, 7.6f), (std::array{12, 8}));
    EXPECT_EQ(MapToPixel(s, 32767, -32768), (std::array{32767, -32768}));
    EXPECT_FALSE(MapToPixel(s, 32768, 0));
}

// Halves round to the even pixel: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, -1.5 and -2.5 give -2.
// 32767.5 rounds to 32768, which is out of range, and NaN or infinity map to nothing. Through a
// half-scale mapping, x 1 gives 0.5 and thus 0, while y 1 gives 2 - 0.5 = 1.5 and thus 2.
TEST(ScreenViewport, MappedHalvesGoToTheEvenPixel) {
    struct Case {
        float x, y;
        std::optional<std::array<int, 2>> pixel;
    };
    Screen s = ModeScreen();
    // Without a mapping: the point itself, rounded.
    for (const Case& c : {Case{0.5f, 1.5f, std::array{0, 2}}, Case{2.5f, -0.5f, std::array{2, 0}},
                          Case{-1.5f, -2.5f, std::array{-2, -2}}, Case{3.4999998f, 3.5000002f, std::array{3, 4}},
                          Case{32767.4f, -32768.5f, std::array{32767, -32768}}, Case{32767.5f, 0, std::nullopt},
                          Case{3e9f, 0, std::nullopt}, Case{0, -1e30f, std::nullopt},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0, std::nullopt},
                          Case{0, std::numeric_limits<float>::infinity(), std::nullopt}})
        EXPECT_EQ(MapToPixel(s, c.x, c.y), c.pixel) << c.x << " " << c.y;
    // Through a mapping of 0..4 onto pixels 0..2: odd coordinates land on halves.
    SetViewport(s, 0, 0, 2, 2);
    SetWorldMapping(s, 0, 0, 4, 4);
    for (const Case& c : {Case{1, 1, std::array{0, 2}}, Case{3, 3, std::array{2, 0}}, Case{-1, 5, std::array{0, 0}}})
        EXPECT_EQ(MapToPixel(s, c.x, c.y), c.pixel) << c.x << " " << c.y;
}

// The start pixel takes mask bit 15. 0x8001 therefore sets pixels 0, 15 and 16, since the mask
// repeats every 16 pixels. Drawn from x = 20 leftwards, 0xFF00 sets 20..13, skips 12..5, and sets
// 4..0 again.
TEST(ScreenLine, DashMasks) {
    struct Case {
        int x1, x2;
        uint16_t mask;
        const char* pattern;  // pixels 0..23 of the row
    };
    const Case cases[] = {
        {0, 23, 0xF0F0, "####....####....####...."},
        {0, 23, 0xFFFF, "########################"},
        {0, 23, 0x8001, "#..............##......."},
        // Drawn from the right: the mask starts at x = 20.
        {20, 0, 0xFF00, "#####........########..."},
        {0, 23, 0x0000, "........................"},
    };
    for (const Case& c : cases) {
        Screen s = ModeScreen();
        DrawLine(s, c.x1, 5, c.x2, 5, 9, c.mask);
        EXPECT_EQ(RowPattern(s, 5, 0, 23), c.pattern) << std::hex << c.mask;
    }
    // The pattern keeps its phase through pixels the viewport clips away.
    Screen s = ModeScreen();
    // Pixels 0..5 are clipped but still count towards the phase, so the first dash shows at 8..11
    // and not at 6.
    SetViewport(s, 6, 0, 639, 479);
    DrawLine(s, 0, 5, 23, 5, 9, 0xF0F0);
    EXPECT_EQ(RowPattern(s, 5, 0, 23), "........####....####....");
}

TEST(ScreenLine, ClippedLinesMatchPlainStepping) {
    Screen s = ModeScreen();
    Screen ref = ModeScreen();
    SetViewport(s, 100, 50, 400, 300);
    SetViewport(ref, 100, 50, 400, 300);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-3000, 3000), near(0, 500);
    const uint16_t masks[] = {0xFFFF, 0xF0F0, 0xC3A5};
    // The reference clips each pixel after stepping, so the fast routine must pick the same pixels
    // and mask phase when it clips end points far outside the viewport.
    for (int n = 0; n < 3000; ++n) {
        // Mix far end points with ones in and around the viewport.
        auto pick = [&] { return n % 3 == 0 ? near(rng) : coord(rng); };
        const int x1 = pick(), y1 = pick(), x2 = pick(), y2 = pick();
        const uint16_t mask = masks[n % 3];
        DrawLine(s, x1, y1, x2, y2, 1 + n % 15, mask);
        ReferenceLine(ref, x1, y1, x2, y2, 1 + n % 15, mask);
        ASSERT_TRUE(s.pixels == ref.pixels) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(ScreenLine, HugeCoordinates) {
    Screen s = ModeScreen();
    SetViewport(s, 10, 10, 629, 469);
    // Diagonal through the screen from end points near the int limits.
    DrawLine(s, -2000000000, -2000000000, 2000000000, 2000000000, 7);
    int drawn = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < W; ++x)
            if (Px(s, x, y)) {
                ++drawn;
                EXPECT_EQ(x, y);
            }
    EXPECT_EQ(drawn, 460);  // rows 10..469
    // Mask phase counted from a start point two billion pixels away.
    Screen h = ModeScreen();
    DrawLine(h, -2000000000, 3, 2000000000, 3, 7, 0xFF00);
    EXPECT_EQ(RowPattern(h, 3, 0, 15), "########........");  // 2e9 is a multiple of 16
    // Lines missing the screen draw nothing.
    Screen e = ModeScreen();
    // The end points span the whole int range, more than 32 bits hold as a difference; the second
    // line stays in rows -5..-1, just above the screen.
    DrawLine(e, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN + 5, 7);
    DrawLine(e, -5, -5, 700, -1, 7);
    EXPECT_EQ(std::count(e.pixels.begin(), e.pixels.end(), 0), static_cast<long>(e.pixels.size()));
}

TEST(ScreenDraw, ExclusiveOrTwiceRestores) {
    const std::pair<const char*, std::function<void(Screen&)>> ops[] = {
        {"line", [](Screen& s) { DrawLine(s, -50, 400, 700, 3, 5, 0xFFFF, DrawMode::Xor); }},
        {"dashed line", [](Screen& s) { DrawLine(s, 10, 10, 300, 200, 12, 0xC3C3, DrawMode::Xor); }},
        {"box", [](Screen& s) { DrawBox(s, 300, 200, 20, 30, 9, DrawMode::Xor); }},
        {"dashed box", [](Screen& s) { DrawBox(s, 20, 30, 57, 61, 9, DrawMode::Xor, 0xF0F0); }},
        {"thin box", [](Screen& s) { DrawBox(s, 20, 30, 20, 90, 9, DrawMode::Xor); }},
        {"flat box", [](Screen& s) { DrawBox(s, 20, 30, 90, 30, 9, DrawMode::Xor); }},
        {"clipped box", [](Screen& s) { DrawBox(s, -20, -30, 600, 900, 9, DrawMode::Xor); }},
        {"filled box", [](Screen& s) { FillBox(s, 5, 6, 600, 300, 3, DrawMode::Xor); }},
        {"span", [](Screen& s) { XorSpan(s, 630, -10, 479, 15); }},
        {"pixel", [](Screen& s) { SetPixel(s, 7, 7, 6, DrawMode::Xor); }},
        {"block", [](Screen& s) { PutBlock(s, SaveBlock(s, 0, 0, 99, 49), 200, 200, PutMode::Xor); }},
    };
    // The background is scribbled so that XOR changes pixels. Checking that the first call changes
    // something means an operation that did nothing could not pass. It also means a thin or flat
    // box must XOR each pixel once rather than cancel its own edges. The block op saves from 0..99
    // × 0..49, which the put at 200,200 never touches, so both calls use the same block.
    for (const auto& [name, op] : ops) {
        Screen s = ModeScreen();
        Scribble(s, 1);
        const std::vector<uint8_t> before = s.pixels;
        s.dirty = false;
        op(s);
        EXPECT_TRUE(s.dirty) << name;
        EXPECT_TRUE(s.pixels != before) << name;
        op(s);
        EXPECT_TRUE(s.pixels == before) << name;
    }
}

TEST(ScreenDraw, BoxOutlineAndClipping) {
    Screen s = ModeScreen();
    DrawBox(s, 50, 40, 10, 20, 4, DrawMode::Xor);  // corners in any order
    // The box spans 41 × 21 pixels, and with XOR each corner must be drawn once, hence 2 × 41 + 2
    // × 21 − 4 pixels.
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 4), 2 * 41 + 2 * 21 - 4);
    EXPECT_EQ(Px(s, 10, 20), 4);
    EXPECT_EQ(Px(s, 50, 40), 4);
    EXPECT_EQ(Px(s, 30, 30), 0);

    Screen c = ModeScreen();
    SetViewport(c, 100, 100, 199, 199);
    // The fill is clipped to the 100 × 100 viewport, SetPixel outside it does nothing, and
    // GetPixel outside it gives -1.
    FillBox(c, 0, 0, 639, 479, 2);
    SetPixel(c, 5, 5, 3);
    EXPECT_EQ(std::count(c.pixels.begin(), c.pixels.end(), 2), 100 * 100);
    EXPECT_EQ(GetPixel(c, 5, 5), -1);
    EXPECT_EQ(GetPixel(c, 100, 199), 2);
}

// Reference region: 4-connected non-border pixels around the seed inside
// the viewport, found breadth first.
std::vector<bool> ReferenceRegion(const Screen& s, int x, int y, int border) {
    // A seed outside the viewport or on the border colour yields an empty region.
    std::vector<bool> in(s.pixels.size(), false);
    std::deque<std::pair<int, int>> q{{x, y}};
    while (!q.empty()) {
        auto [px, py] = q.front();
        q.pop_front();
        if (px < s.viewX1 || px > s.viewX2 || py < s.viewY1 || py > s.viewY2) continue;
        const size_t i = static_cast<size_t>(py) * W + px;
        if (in[i] || s.pixels[i] == border) continue;
        in[i] = true;
        // Neighbours are queued without checks and filtered when taken out, so the region stops at
        // the viewport edges and at border pixels.
        q.insert(q.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return in;
}

TEST(ScreenFill, MazeMatchesReferenceRegion) {
    // Random walls of the border colour with the region's own colours
    // (including the fill colour) scattered in between.
    for (bool tiled : {false, true}) {
        Screen s = ModeScreen();
        SetViewport(s, 20, 10, 219, 159);
        std::mt19937 rng(tiled ? 5 : 6);
        // About 38% of the pixels are border colour 4; the rest are 0..3, including the fill
        // colour 1, so the fill must not stop at pixels that already show its colour.
        for (auto& p : s.pixels) p = (rng() % 100 < 38) ? 4 : static_cast<uint8_t>(rng() % 4);
        // The seed itself already shows the fill colour, and the fill must still spread from it.
        s.pixels[static_cast<size_t>(80) * W + 100] = 1;
        const std::vector<uint8_t> before = s.pixels;
        const std::vector<bool> region = ReferenceRegion(s, 100, 80, 4);

        FillTilePattern tile;
        tile.rows = {{0x0F, 0x00, 0xF0, 0x00}, {0x00, 0xFF, 0x00, 0x00}, {0xAA, 0x00, 0xFF, 0x00}};
        if (tiled)
            FloodFill(s, 100, 80, tile, 4);  // the tile contains the border colour 4
        else
            FloodFill(s, 100, 80, 1, 4);
        int filled = 0;
        for (size_t i = 0; i < s.pixels.size(); ++i) {
            const int x = static_cast<int>(i % W), y = static_cast<int>(i / W);
            // Inside the region the tile colour is taken at absolute screen coordinates, so the
            // pattern lines up with the screen and not with the seed.
            const int want = region[i] ? (tiled ? TileColour(tile, x, y) : 1) : before[i];
            filled += region[i];
            ASSERT_EQ(s.pixels[i], want) << "tiled " << tiled << " at " << x << "," << y;
        }
        EXPECT_GT(filled, 20);
    }
}

TEST(ScreenFill, BoxWithTileAndSeeds) {
    FillTilePattern checker;  // colours 4 and 1: the border colour and the region colour
    checker.rows = {{0x55, 0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x55, 0x00}};
    EXPECT_EQ(TileColour(checker, 0, 0), 4);
    EXPECT_EQ(TileColour(checker, 1, 0), 1);
    EXPECT_EQ(TileColour(checker, 9, 3), 4);
    // Negative coordinates wrap to the last column and row of the tile.
    EXPECT_EQ(TileColour(checker, -1, -1), 4);

    Screen s = ModeScreen();
    FillBox(s, 0, 0, 639, 479, 1);
    DrawBox(s, 10, 10, 60, 40, 4);
    const std::vector<uint8_t> before = s.pixels;
    // Seeds on the border, outside the viewport, or an empty tile: nothing.
    FloodFill(s, 10, 20, 2, 4);
    FloodFill(s, 700, 20, 2, 4);
    FloodFill(s, 20, 20, FillTilePattern{}, 4);
    EXPECT_TRUE(s.pixels == before);

    // Only the interior 11..59 × 11..39 takes the checker; the outline and the outside keep their
    // pixels.
    FloodFill(s, 20, 20, checker, 4);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x) {
            const bool inside = x > 10 && x < 60 && y > 10 && y < 40;
            ASSERT_EQ(Px(s, x, y), inside ? TileColour(checker, x, y) : before[y * W + x]) << x << "," << y;
        }
    // Filling again from a pixel that now shows the border colour does nothing.
    const std::vector<uint8_t> once = s.pixels;
    // Pixel 11,11 now shows the border colour, so a fill seeded there stops at once.
    FloodFill(s, 11, 11, 3, 4);
    EXPECT_EQ(TileColour(checker, 11, 11), 4);
    EXPECT_TRUE(s.pixels == once);
}

TEST(ScreenBlock, PutModesAndCharacters) {
    Screen src = ModeScreen();
    Scribble(src, 2);
    WriteText(src, 3, 2, "Menu", 14);
    // Assuming 8-pixel cells, the first whole cell starts at x 8 and y 16, 4 pixels in from the
    // corner, and only one cell row, 16..23, fits inside 12..27.
    const PixelBlock b = SaveBlock(src, 4, 12, 43, 27);  // cells (1..4, 2) lie whole inside
    ASSERT_EQ(b.width, 40);
    ASSERT_EQ(b.height, 16);
    EXPECT_EQ((std::array{b.cellOffsetX, b.cellOffsetY, b.cellCols, b.cellRows}), (std::array{4, 4, 4, 1}));

    struct Case {
        PutMode mode;
        std::function<int(int dst, int blk)> expect;
    };
    const Case cases[] = {
        {PutMode::Replace, [](int, int blk) { return blk; }},
        {PutMode::Invert, [](int, int blk) { return blk ^ 15; }},
        {PutMode::Xor, [](int dst, int blk) { return dst ^ blk; }},
    };
    for (const Case& c : cases) {
        Screen s = ModeScreen();
        Scribble(s, 3);
        SetViewport(s, 0, 0, 639, 104);
        const std::vector<uint8_t> before = s.pixels;
        // The block's first whole cell lands at 608,96, a cell boundary; its four cells end at x
        // 639 and y 103, whole inside the viewport, while the pixels are clipped at x 639 and y
        // 104.
        PutBlock(s, b, 604, 92, c.mode);  // lands on cell boundaries, clipped right and below
        for (int y = 88; y < 110; ++y)
            for (int x = 600; x < W; ++x) {
                // Pixels count as inside from the block's corner up to the screen's right edge and
                // the viewport's bottom row.
                const bool in = x >= 604 && y >= 92 && y <= 104;
                const int old = before[y * W + x];
                ASSERT_EQ(Px(s, x, y), in ? c.expect(old, b.pixels[(y - 92) * 40 + (x - 604)]) : old)
                    << static_cast<int>(c.mode) << " " << x << "," << y;
            }
        // Cells (76..79, 12) are whole inside the viewport: "Menu" comes back.
        EXPECT_EQ(ReadRow(s, 13).substr(76), "Menu");

        // Off the cell grid, or with the cells cut by the viewport, no
        // character changes.
        Screen t = ModeScreen();
        // At x 3 the cells fall 7 pixels from a boundary, off the grid; after narrowing the
        // viewport to row 100, the cell row 96..103 is cut, so no character is copied.
        PutBlock(t, b, 3, 92, c.mode);
        SetViewport(t, 0, 0, 639, 100);
        PutBlock(t, b, 604, 92, c.mode);
        EXPECT_EQ(ReadRow(t, 13), std::string(80, ' '));
    }
}

TEST(ScreenBlock, MenuBarRedrawnByXorReadsBack) {
    Screen s = ModeScreen();
    WriteText(s, 1, 1, " File  Edit", 15);
    const PixelBlock strip = SaveBlock(s, 0, 0, 639, 7);
    // Clearing the viewport also blanks the character cells, so "File" can only come back from the
    // block.
    ClearViewport(s);
    EXPECT_EQ(ReadRow(s, 1), std::string(80, ' '));
    FillBox(s, 0, 0, 639, 7, 7);
    // An XOR onto a solid fill changes the pixels, yet the block still restores the characters it
    // saved.
    PutBlock(s, strip, 0, 0, PutMode::Xor);
    EXPECT_EQ(ReadRow(s, 1).substr(0, 12), " File  Edit ");
}

TEST(ScreenText, WriteAndReadBack) {
    Screen s = ModeScreen(9);
    FillBox(s, 0, 0, 639, 349, 6);
    // Text is written whatever the viewport.
    SetViewport(s, 200, 200, 300, 300);  // text ignores the viewport
    // Writing stops at kEndMarker, so C and D are never painted.
    WriteText(s, 2, 3, std::string("AB") + kEndMarker + "CD", 14);
    EXPECT_EQ(ReadRow(s, 2), "  AB" + std::string(76, ' '));
    // The cell of 'A' shows its glyph in colour 14 on colour 0.
    const auto& g = Glyphs()['A'];
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
            ASSERT_EQ(Px(s, 16 + b, 8 + r), (g[r] & (0x80 >> b)) ? 14 : 0);
    EXPECT_NE(g, Glyphs()[' ']);
    // x 32 is the cell where the marker would go, so it keeps the fill colour 6.
    EXPECT_EQ(Px(s, 32, 8), 6);  // nothing painted beyond the marker

    // Rows and columns count from 1: starting at column 78 leaves room for only X, Y and Z. Mode 9
    // has 43 rows, so rows 44 and 0 write nothing, and reads outside the grid give a space.
    WriteText(s, 43, 78, "XYZW", 1);  // stops after column 80
    EXPECT_EQ(ReadRow(s, 43).substr(76), " XYZ");
    WriteText(s, 44, 1, "gone", 1);   // no such row
    WriteText(s, 0, 1, "gone", 1);
    EXPECT_EQ(ReadChar(s, 44, 1), 32);
    EXPECT_EQ(ReadChar(s, 1, 81), 32);

    // Clearing the viewport blanks only the cells inside it whole.
    SetViewport(s, 20, 0, 639, 15);
    // The viewport 20..639 × 0..15 holds whole cells only from x 24 on, in rows 1 and 2: A at
    // 16..23 stays, and B at 24 is blanked.
    ClearViewport(s);
    EXPECT_EQ(ReadRow(s, 2).substr(0, 4), "  A ");
}

TEST(ScreenPlanes, RowRoundTrip) {
    Screen s = ModeScreen();
    Scribble(s, 4);
    Screen t = ModeScreen();
    // Copying each plane's row to t rebuilds row 7 exactly, so the planes split and join colours
    // without loss.
    for (int plane = 0; plane < 4; ++plane) WritePlaneRow(t, 1 << plane, 7, ReadPlaneRow(s, plane, 7));
    EXPECT_TRUE(std::equal(s.pixels.begin() + 7 * W, s.pixels.begin() + 8 * W, t.pixels.begin() + 7 * W));

    Screen u = ModeScreen();
    FillBox(u, 0, 0, 639, 0, 10);  // planes 1 and 3
    std::array<uint8_t, 80> bytes{};
    bytes[0] = 0xC0;
    // Only planes 0 and 1 are written: pixel 0 gains bits 0 and 1 for 8 | 2 | 1 = 11, and pixel 2
    // loses plane 1's bit, leaving 8.
    WritePlaneRow(u, 0b0011, 0, bytes);
    EXPECT_EQ(Px(u, 0, 0), 11);
    EXPECT_EQ(Px(u, 2, 0), 8);
    EXPECT_EQ(ReadPlaneRow(u, 0, 0)[0], 0xC0);
    EXPECT_EQ(ReadPlaneRow(u, 3, 0)[79], 0xFF);
    // A row past the bottom of the screen reads back as zeros.
    EXPECT_EQ(ReadPlaneRow(u, 0, 480)[0], 0);
}

TEST(ScreenDump, PngAndText) {
    Screen s = ModeScreen(8);
    // The row holds code page bytes that the text dump turns into UTF-8; the trailing spaces are
    // dropped from the line.
    WriteText(s, 1, 1, "Tessarine \x01 \x82t\xC9   ", 15);
    // Attribute 2 is given palette value 4, so the PNG must take its colours from the current
    // palette and not from the attribute number.
    SetPaletteEntry(s, 2, 4);
    FillBox(s, 0, 100, 639, 199, 2);
    const std::string dir = test::FreshDir();

    ASSERT_TRUE(SaveScreenText(s, dir + "/screen.txt"));
    std::istringstream text(test::ReadHostFile(dir + "/screen.txt"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(text, line)) lines.push_back(line);
    // Mode 8 has 25 rows, and rows with no text are written as empty lines.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Tessarine \u263A \u00E9t\u2554");
    EXPECT_EQ(lines[1], "");

    ASSERT_TRUE(SaveScreenPng(s, dir + "/screen.png"));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/screen.png").c_str()));
    // Asks libpng for 8-bit RGB whatever format the file was stored in.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 200u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const size_t at = (150 * 640 + 3) * 3;  // attribute 2 now shows red
    EXPECT_EQ((std::array{rgb[at], rgb[at + 1], rgb[at + 2]}), (std::array<uint8_t, 3>{0xAA, 0, 0}));

    // Both dumps report false when the file cannot be created.
    EXPECT_FALSE(SaveScreenPng(s, dir + "/no/such/dir/x.png"));
    EXPECT_FALSE(SaveScreenText(s, dir + "/no/such/dir/x.txt"));
}

}  // namespace
}  // namespace tess
