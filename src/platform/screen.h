// The program's own 16-colour screen: an indexed frame buffer, a palette and a
// text layer of 8 x 8 character cells.
//
// The program draws into this buffer; a back end (window or headless) only
// converts it through the palette and presents it. Every drawing operation is
// clipped to the current viewport. Pixel coordinates are screen pixels with
// (0, 0) at the top left and y downwards.
//
// The text layer remembers which character was written into each cell, so
// that the program can read back what a row shows (the prompt line is scanned
// for its choices). A character paints its whole cell; clearing an area or
// putting back a saved block also updates the characters of the cells it
// covers whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// End-of-text marker: text output stops at it and it is never shown.
inline constexpr char kEndMarker = static_cast<char>(254);

struct ScreenModeInfo {
    int mode;      // 8, 9 or 12
    int height;    // pixel rows: 200, 350 or 480
    int textRows;  // 25, 43 or 60
};

// Returns the geometry of a screen mode; any other number gives mode 8's.
ScreenModeInfo ScreenModeGeometry(int mode);

// Linear mapping of a real rectangle (y upwards) onto the viewport.
struct WorldMapping {
    bool active = false;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
};

// The standard 16 colours (0xRRGGBB) every mode starts with.
inline constexpr std::array<uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The standard colours as mode 12 colour values (65536*b + 256*g + r, 0..63 each).
inline constexpr std::array<int32_t, 16> kStandardMode12Values = [] {
    std::array<int32_t, 16> v{};
    for (int k = 0; k < 16; ++k) {
        const uint32_t c = kStandardColours[k];
        const int32_t r = ((c >> 16) & 0xFF) * 63 / 255;
        const int32_t g = ((c >> 8) & 0xFF) * 63 / 255;
        const int32_t b = (c & 0xFF) * 63 / 255;
        v[k] = 65536 * b + 256 * g + r;
    }
    return v;
}();

// A default-constructed screen is a cleared mode 12 screen.
struct Screen {
    static constexpr int kWidth = 640;
    static constexpr int kTextCols = 80;

    int mode = 12;
    int height = 480;
    int textRows = 60;

    // width * height colour attributes 0..15, row by row from the top.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * 480, 0);
    // kTextCols * textRows character codes, row by row (blank is 32).
    std::vector<uint8_t> chars = std::vector<uint8_t>(kTextCols * 60, 32);

    // Colour value of each attribute in the mode's own meaning (see
    // SetPaletteEntry) and the 24-bit RGB it shows as.
    std::array<int32_t, 16> paletteValue = kStandardMode12Values;
    std::array<uint32_t, 16> paletteRgb = kStandardColours;

    // Viewport (inclusive pixel rectangle) that clips all drawing.
    int viewX1 = 0, viewY1 = 0, viewX2 = kWidth - 1, viewY2 = 479;
    WorldMapping world;

    // Set whenever pixels, characters or the palette change; a back end clears
    // it after presenting.
    bool dirty = true;
};

// Switches the screen to mode 8, 9 or 12 (any other value is taken as 8):
// clears pixels and characters, resets the viewport, the mapping and the palette.
void SetScreenMode(Screen& s, int mode);

// Default colours of the 16 attributes (the standard EGA/VGA colours).
void ResetPalette(Screen& s);
// Sets attribute 0..15 to a colour value: mode 8 a colour number 0..15,
// mode 9 a 6-bit rgbRGB value, mode 12 65536*b + 256*g + r with 0..63 each.
void SetPaletteEntry(Screen& s, int attribute, int32_t value);
// The 24-bit RGB (0xRRGGBB) shown for a colour value in a mode.
uint32_t PaletteValueToRgb(int mode, int32_t value);

// Viewport: pixel rectangle that clips everything drawn. Coordinates are
// ordered and limited to the screen. Clears the world mapping.
void SetViewport(Screen& s, int x1, int y1, int x2, int y2);
void ResetViewport(Screen& s);
// Maps the real rectangle (x1, y1)-(x2, y2), y upwards, onto the viewport.
void SetWorldMapping(Screen& s, float x1, float y1, float x2, float y2);
// The pixel a real point maps to when the rectangle (x1, y1)-(x2, y2), y
// upwards, fills the pixel box (px1, py1)-(px2, py2): the screen mapping
// with its rounding; nothing when the result does not fit 16 bits. Inline:
// a replay maps every point of the display list through it.
inline std::optional<std::array<int, 2>> MapRealToPixel(const WorldMapping& w, int px1, int py1, int px2,
                                                        int py2, float x, float y) {
    double px = x, py = y;
    if (w.active) {
        px = px1 + (static_cast<double>(x) - w.x1) * (px2 - px1) / (static_cast<double>(w.x2) - w.x1);
        py = py2 - (static_cast<double>(y) - w.y1) * (py2 - py1) / (static_cast<double>(w.y2) - w.y1);
    }
    // Halves go to the even neighbour (the default rounding of the FPU).
    // Adding and taking away 1.5 * 2^52 rounds a double of magnitude below
    // 2^51 to a whole number in the current rounding mode without a library
    // call; anything larger, and NaN, is out of range anyway.
    constexpr double kRound = 6755399441055744.0;
    constexpr double kLimit = 1e15;
    if (!(px > -kLimit && px < kLimit && py > -kLimit && py < kLimit)) return std::nullopt;
    px = (px + kRound) - kRound;
    py = (py + kRound) - kRound;
    if (!(px >= -32768.0 && px <= 32767.0 && py >= -32768.0 && py <= 32767.0)) return std::nullopt;
    return std::array<int, 2>{static_cast<int>(px), static_cast<int>(py)};
}

// Maps a real point to a screen pixel, rounded to the nearest whole pixel
// (halves to even). Without a mapping the point is already in screen pixels.
// Answers nothing when the result does not fit 16 bits (the caller reports
// it; nothing is drawn).
inline std::optional<std::array<int, 2>> MapToPixel(const Screen& s, float x, float y) {
    return MapRealToPixel(s.world, s.viewX1, s.viewY1, s.viewX2, s.viewY2, x, y);
}

// Selects the whole screen (as a ViewportScope argument).
struct WholeScreenTag {};
inline constexpr WholeScreenTag kWholeScreen{};

// The one way to draw somewhere else than the viewport in force: it keeps
// the viewport and the mapping when it is made and puts them back when it
// goes, on every exit path. Made with kWholeScreen it selects the whole
// screen, with a rectangle that viewport; made plain, the code inside
// selects what it draws into.
class ViewportScope {
public:
    explicit ViewportScope(Screen& s);
    ViewportScope(Screen& s, WholeScreenTag);
    ViewportScope(Screen& s, int x1, int y1, int x2, int y2);
    ~ViewportScope();
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;

private:
    Screen& s_;
    int x1_, y1_, x2_, y2_;
    WorldMapping world_;
};

// Clears the viewport to colour c (and the characters of the cells inside it).
void ClearViewport(Screen& s, int colour = 0);
// Clears a pixel rectangle (within the viewport) and the characters of the
// cells it covers whole.
void ClearArea(Screen& s, int x1, int y1, int x2, int y2, int colour = 0);

enum class DrawMode { Set, Xor };

// Line from (x1, y1) to (x2, y2) with a 16-bit dash mask: bit 15 is used for
// the first pixel, one bit per pixel step; mask -1 (0xFFFF) is solid.
void DrawLine(Screen& s, int x1, int y1, int x2, int y2, int colour,
              uint16_t mask = 0xFFFF, DrawMode m = DrawMode::Set);
// Box outline, each pixel drawn once (so exclusive-or twice removes it); the
// dash mask runs on clockwise from the top left corner.
void DrawBox(Screen& s, int x1, int y1, int x2, int y2, int colour,
             DrawMode m = DrawMode::Set, uint16_t mask = 0xFFFF);
void FillBox(Screen& s, int x1, int y1, int x2, int y2, int colour,
             DrawMode m = DrawMode::Set);
// Horizontal span from x1 to x2 on row y, combined by exclusive-or.
void XorSpan(Screen& s, int x1, int x2, int y, int colour);

void SetPixel(Screen& s, int x, int y, int colour, DrawMode m = DrawMode::Set);
// Colour of a pixel, or -1 outside the viewport.
int GetPixel(const Screen& s, int x, int y);

// Flood fill tile: up to 8 rows, each row four plane bytes (plane 0 first);
// bit 7 of a plane byte is the leftmost of 8 pixels. Tiles are aligned to
// screen coordinates (row y uses tile row y mod rows, pixel x bit 7 - x mod 8).
struct FillTilePattern {
    std::vector<std::array<uint8_t, 4>> rows;
};
// Colour of tile pixel (x, y) in screen coordinates.
int TileColour(const FillTilePattern& t, int x, int y);

// Fills the 4-connected region around the seed that is bounded by the border
// colour (and the viewport). A seed on the border colour or outside the
// viewport fills nothing. The region is fixed before painting, so a tile may
// hold any colours, the border colour included; an empty tile fills nothing.
// Colour arguments everywhere use their low four bits.
void FloodFill(Screen& s, int x, int y, int colour, int border);
void FloodFill(Screen& s, int x, int y, const FillTilePattern& tile, int border);

// An off-screen picture of any size in the 16 colour attributes, drawn by
// the same line rasteriser as the screen (pictures rendered at another size
// than the screen's).
struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height attributes, row by row from the top
};
// A raster of the given size (each at least 1) filled with one colour.
Raster MakeRaster(int width, int height, int colour = 0);
// A line clipped to the raster, with the screen's dash mask and rounding.
void DrawRasterLine(Raster& r, int x1, int y1, int x2, int y2, int colour, uint16_t mask = 0xFFFF);
// MapRealToPixel (above): the pixel a real point maps to when a rectangle
// fills a pixel box.

// A saved pixel block with the characters of the text cells it covers whole.
struct PixelBlock {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // Characters of whole cells, relative to the block: the first whole cell
    // starts at pixel (cellOffsetX, cellOffsetY) of the block.
    int cellOffsetX = 0, cellOffsetY = 0, cellCols = 0, cellRows = 0;
    std::vector<uint8_t> chars;
};
enum class PutMode { Replace, Invert, Xor };

// Saves the pixel rectangle (x1, y1)-(x2, y2), clipped to the screen.
PixelBlock SaveBlock(const Screen& s, int x1, int y1, int x2, int y2);
// Puts a block back with its top left at (x, y), clipped to the viewport.
// Characters of its whole cells that land on cell boundaries, whole inside
// the viewport, are put back too (in every put mode).
void PutBlock(Screen& s, const PixelBlock& b, int x, int y, PutMode m = PutMode::Replace);

// One bit-plane row of 80 bytes (bit 7 of byte 0 is pixel 0); plane k is
// bit k of the colour. Plane rows ignore the viewport.
std::array<uint8_t, 80> ReadPlaneRow(const Screen& s, int plane, int y);
// Writes a row into the planes selected by planeMask (bit k = plane k).
void WritePlaneRow(Screen& s, int planeMask, int y, const std::array<uint8_t, 80>& bytes);

// Text layer. Rows and columns are 1-based. Writing stops at the end marker
// or at column 80; each character paints its whole cell with the colour on 0.
void WriteText(Screen& s, int row, int col, std::string_view text, int colour);
// Character code shown at a row and column (32 outside the screen).
uint8_t ReadChar(const Screen& s, int row, int col);
// The characters of a whole text row (80 characters).
std::string ReadRow(const Screen& s, int row);

// 8 x 8 glyphs in code page 437 order, one byte per row, bit 7 leftmost.
const std::array<std::array<uint8_t, 8>, 256>& Glyphs();

// Unicode text of a code page 437 character (for text dumps).
std::string Cp437ToUtf8(uint8_t c);
// UTF-8 text (host file names) as screen characters: each character becomes
// its code page 437 code where the code page has it, and "?" where it does
// not or where the bytes are no valid UTF-8. The end marker (254) is never
// produced, so the result shows whole.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace tess
