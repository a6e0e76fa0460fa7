// The 16-colour frame buffer, its palette, drawing primitives and text layer.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace tess {

namespace {

// The width of the screen in pixels, and also the row stride of the pixel buffer, which holds one
// byte per pixel.
constexpr int W = Screen::kWidth;

// The corners are inclusive. A rectangle whose range is reversed in either axis is empty.
struct Rect {
    int x1, y1, x2, y2;
    bool Empty() const { return x1 > x2 || y1 > y2; }
};

// Pixel rows actually backed by the buffer (guards against a hand-made screen).
int PixelRows(const Screen& s) {
    return std::min(s.height, static_cast<int>(s.pixels.size() / W));
}

int TextRowCount(const Screen& s) {
    return std::min(s.textRows, static_cast<int>(s.chars.size() / Screen::kTextCols));
}

// The viewport limited to the screen; every drawing operation clips to it.
Rect Clip(const Screen& s) {
    // When the buffer has no rows the bottom edge is -1, so the rectangle is empty and nothing
    // draws.
    return {std::max(s.viewX1, 0), std::max(s.viewY1, 0), std::min(s.viewX2, W - 1),
            std::min(s.viewY2, PixelRows(s) - 1)};
}

bool Inside(const Rect& r, int64_t x, int64_t y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// Keeps the low four bits: 17 becomes 1, and -1 becomes 15.
uint8_t Colour(int c) { return static_cast<uint8_t>(c & 15); }

// The operands are 128-bit, so the product of two 64-bit values cannot overflow. With n >= 0 and d
// > 0, adding d - 1 rounds the quotient up.
int64_t CeilDiv(__int128 n, __int128 d) {  // n >= 0, d > 0
    return static_cast<int64_t>((n + d - 1) / d);
}

// The visible part of a line: `count` steps after the first pixel at `off`.
struct LineWalk {
    uint8_t* px;
    ptrdiff_t off;
    int64_t count;
    ptrdiff_t stepA, stepB;  // offsets of a major and of a minor step
    // rem grows by twoDb at each step. A minor step is taken whenever rem reaches twoDa, which is
    // then subtracted, so rem stays in [0, twoDa).
    int64_t rem, twoDa, twoDb;
    uint16_t bits;  // dash mask, bit 15 for the first pixel
    uint8_t colour;
};

template <bool kXor>
void Walk(LineWalk w) {
    // Plots count + 1 pixels, the first at off. A pixel is drawn only when bit 15 of the rotating
    // dash mask is set, and Xor mode flips the stored colour bits instead of replacing them.
    for (int64_t i = 0;; ++i) {
        if (w.bits & 0x8000) {
            if constexpr (kXor)
                w.px[w.off] ^= w.colour;
            else
                w.px[w.off] = w.colour;
        }
        if (i == w.count) break;
        // Rotating left by one brings each bit to position 15 in turn, so the pattern repeats
        // every 16 pixels; mask 0xF0F0 gives four pixels on, then four off.
        w.bits = static_cast<uint16_t>((w.bits << 1) | (w.bits >> 15));
        w.rem += w.twoDb;
        // Branch-free minor step: its pattern is irregular for most slopes.
        const bool minor = w.rem >= w.twoDa;
        w.rem -= minor ? w.twoDa : 0;
        w.off += w.stepA + (minor ? w.stepB : 0);
    }
}

// Bresenham line whose dash mask starts `phase` pixels into the pattern.
// Pixel i (0 <= i <= da along the major axis) sits at minor offset
// f(i) = floor((2*i*db + da) / (2*da)); the part of the line inside the clip
// rectangle is found from that formula first, so lines reaching far outside
// the screen cost only their visible pixels.
void LineCore(uint8_t* px, ptrdiff_t stride, bool& dirty, const Rect& clip, int64_t x1, int64_t y1,
              int64_t x2, int64_t y2, uint8_t colour, uint16_t mask, DrawMode m, uint32_t phase) {
    // Nothing is drawn for an empty clip or an all-zero mask. dirty is set only once some step is
    // known to be visible.
    if (clip.Empty() || mask == 0) return;
    const int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = dx >= dy;

    // The coordinates are renamed to a major axis a and a minor axis b, so one walk serves all
    // eight octants. A 45-degree line counts as x-major.
    const int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const int sa = xMajor ? sx : sy, sb = xMajor ? sy : sx;
    const int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    const int64_t aLo = xMajor ? clip.x1 : clip.y1, aHi = xMajor ? clip.x2 : clip.y2;
    const int64_t bLo = xMajor ? clip.y1 : clip.x1, bHi = xMajor ? clip.y2 : clip.x2;

    // Steps whose major coordinate lies inside.
    int64_t lo = 0, hi = da;
    // lo..hi is the range of step indices i to draw; e.g. a line going right from a1 = -10 with
    // aLo = 0 gives lo = 10.
    if (sa > 0) {
        lo = std::max(lo, aLo - a1);
        hi = std::min(hi, aHi - a1);
    } else {
        lo = std::max(lo, a1 - aHi);
        hi = std::min(hi, a1 - aLo);
    }
    // Steps whose minor offset f(i) lies in [kLo, kHi].
    const int64_t kLo = sb > 0 ? bLo - b1 : b1 - bHi;
    const int64_t kHi = sb > 0 ? bHi - b1 : b1 - bLo;
    // kLo..kHi is the clip's minor range, measured from b1 in the line's direction. If it misses
    // 0..db, no pixel of the line can be inside.
    if (kHi < 0 || kLo > db) return;
    // A line with db = 0 has f(i) = 0 throughout, and the check above has already found that
    // inside.
    if (db > 0) {
        const __int128 twoDb = static_cast<__int128>(2) * db;
        // f(i) >= kLo exactly when i >= (2*kLo - 1)*da / (2*db), and f(i) <= kHi when i < (2*kHi +
        // 1)*da / (2*db). E.g. da = 10, db = 5, kLo = 2 gives lo >= 3: f(3) = floor(40 / 20) = 2,
        // while f(2) = 1.
        if (kLo > 0) lo = std::max(lo, CeilDiv(static_cast<__int128>(2 * kLo - 1) * da, twoDb));
        if (kHi < db) hi = std::min(hi, CeilDiv(static_cast<__int128>(2 * kHi + 1) * da, twoDb) - 1);
    }
    // The major and minor limits leave no step in common.
    if (lo > hi) return;
    dirty = true;

    int64_t f = 0, rem = 0;
    const int64_t twoDa = 2 * da, twoDb = 2 * db;
    // f and rem are those of step lo, from the numerator 2*lo*db + da divided by 2*da, so the walk
    // carries on exactly as if it had started at step 0.
    if (lo == 0) {
        // The usual case, a line starting inside: f(0) = 0.
        rem = da;
    } else if (lo < (int64_t{1} << 30) && db < (int64_t{1} << 30) && da < (int64_t{1} << 30)) {
        // Screen-sized lines: the numerator fits 64 bits.
        const int64_t num = 2 * lo * db + da;
        // E.g. da = 10, db = 5, lo = 3: num = 40, f = 2, rem = 0.
        f = num / twoDa;
        rem = num - f * twoDa;
    } else if (da > 0) {
        // For lines that reach far off the screen, 2*lo*db may pass 64 bits, so the division is
        // done in 128 bits.
        const __int128 num = static_cast<__int128>(2) * lo * db + da;
        f = static_cast<int64_t>(num / twoDa);
        rem = static_cast<int64_t>(num - static_cast<__int128>(f) * twoDa);
    }
    const int64_t a = a1 + sa * lo, b = b1 + sb * f;
    const int64_t x = xMajor ? a : b, y = xMajor ? b : a;

    // stride is W on the screen and the raster width in DrawRasterLine, so a step of stride always
    // moves one row.
    const ptrdiff_t off = static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x);
    const ptrdiff_t stepA = xMajor ? sa : static_cast<ptrdiff_t>(sa) * stride;
    const ptrdiff_t stepB = xMajor ? static_cast<ptrdiff_t>(sb) * stride : sb;
    // Rotate so that bit 15 is the bit of step lo.
    const unsigned shift = static_cast<unsigned>((static_cast<uint64_t>(lo) + phase) & 15);
    const uint16_t bits = static_cast<uint16_t>((mask << shift) | (mask >> ((16 - shift) & 15)));
    const LineWalk walk{px, off, hi - lo, stepA, stepB, rem, twoDa, twoDb, bits, colour};
    if (m == DrawMode::Xor)
        Walk<true>(walk);
    else
        Walk<false>(walk);
}

void LineImpl(Screen& s, const Rect& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
              uint8_t colour, uint16_t mask, DrawMode m, uint32_t phase) {
    // Screen lines use W as the stride and mark the screen dirty.
    LineCore(s.pixels.data(), W, s.dirty, clip, x1, y1, x2, y2, colour, mask, m, phase);
}

Rect Ordered(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
            std::min(a.y2, b.y2)};
}

// Byte loops eight pixels at a time (the optimiser does not vectorise them
// at our optimisation level).
void XorInto(uint8_t* dst, const uint8_t* src, size_t n) {
    // memcpy gives unaligned 8-byte loads and stores without aliasing trouble. The tail of fewer
    // than 8 bytes is done one byte at a time.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, dst + i, 8);
        std::memcpy(&b, src + i, 8);
        a ^= b;
        std::memcpy(dst + i, &a, 8);
    }
    for (; i < n; ++i) dst[i] ^= src[i];
}

void XorFill(uint8_t* dst, uint8_t c, size_t n) {
    // c repeated in every byte. With c at most 15, no byte carries into the next.
    const uint64_t pattern = 0x0101010101010101ull * c;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a;
        std::memcpy(&a, dst + i, 8);
        a ^= pattern;
        std::memcpy(dst + i, &a, 8);
    }
    for (; i < n; ++i) dst[i] ^= c;
}

void InvertCopy(uint8_t* dst, const uint8_t* src, size_t n) {
    constexpr uint64_t kFifteen = 0x0F0F0F0F0F0F0F0Full;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a;
        std::memcpy(&a, src + i, 8);
        // Per byte, flips the low four bits and clears the rest: 3 becomes 12.
        a = (a ^ kFifteen) & kFifteen;
        std::memcpy(dst + i, &a, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>((src[i] ^ 15) & 15);
}

void FillRect(Screen& s, const Rect& r, uint8_t c, DrawMode m) {
    // Callers pass rectangles already cut to the clip. An empty one leaves dirty untouched.
    if (r.Empty()) return;
    s.dirty = true;
    const size_t n = static_cast<size_t>(r.x2 - r.x1 + 1);
    for (int y = r.y1; y <= r.y2; ++y) {
        uint8_t* p = s.pixels.data() + static_cast<size_t>(y) * W + r.x1;
        if (m == DrawMode::Xor) {
            XorFill(p, c, n);
        } else {
            std::memset(p, c, n);
        }
    }
}

// First whole 8-pixel cell at or after pixel p, and the end (exclusive) of
// the whole cells up to pixel q inclusive.
int FirstWholeCell(int p) { return (p + 7) >> 3; }
// E.g. pixel 3 gives first cell 1, since cell 0 (pixels 0..7) is only partly covered. Pixel 14
// gives end 1, and pixel 15 gives end 2.
int EndWholeCell(int q) { return (q + 1) >> 3; }

// Scanline fill of the 4-connected region of non-border pixels around the
// seed, inside the clip rectangle. Each span is handed to paint(y, x1, x2)
// once. A visited map decides membership, so painted pixels (whatever their
// new colour) never change the region.
template <class Paint>
void Flood(Screen& s, int x, int y, int border, Paint paint) {
    const Rect v = Clip(s);
    if (v.Empty() || !Inside(v, x, y)) return;
    const uint8_t bc = Colour(border);
    uint8_t* const px = s.pixels.data();
    // A seed outside the viewport or on the border colour draws nothing and leaves dirty
    // unchanged.
    if (px[static_cast<size_t>(y) * W + x] == bc) return;

    // The visited map covers only the viewport, indexed by x - v.x1 and y - v.y1.
    const int vw = v.x2 - v.x1 + 1, vh = v.y2 - v.y1 + 1;
    // Rows of the visited map are cleared when first touched, so a small
    // fill in a large viewport stays cheap.
    std::unique_ptr<uint8_t[]> visited(new uint8_t[static_cast<size_t>(vw) * vh]);
    std::vector<uint8_t> rowReady(static_cast<size_t>(vh), 0);
    auto visitedRow = [&](int yy) {  // indexed by x - v.x1
        uint8_t* r = visited.get() + static_cast<size_t>(yy - v.y1) * vw;
        if (!rowReady[yy - v.y1]) {
            std::memset(r, 0, static_cast<size_t>(vw));
            rowReady[yy - v.y1] = 1;
        }
        return r;
    };

    // A seed remembers the span it came from (row y - dir, pl..pr): that
    // span is filled already, so the row behind is scanned only beyond it.
    struct Seed {
        int x, y, dir, pl, pr;
    };
    const int ox = v.x1;
    std::vector<Seed> stack;
    // The first seed has no direction and an empty parent span (0..-1).
    stack.push_back({x, y, 0, 0, -1});
    // Pushes one seed at the start of each run of open pixels in columns a..b of row ny, carrying
    // the direction and the span that found it.
    auto scan = [&](int ny, int a, int b, int dir, int l, int r) {
        if (ny < v.y1 || ny > v.y2 || a > b) return;
        const uint8_t* nrow = px + static_cast<size_t>(ny) * W;
        const uint8_t* nvis = visitedRow(ny);
        bool inRun = false;
        for (int xx = a; xx <= b; ++xx) {
            const bool open = nrow[xx] != bc && !nvis[xx - ox];
            if (open && !inRun) stack.push_back({xx, ny, dir, l, r});
            inRun = open;
        }
    };
    s.dirty = true;
    while (!stack.empty()) {
        const Seed sd = stack.back();
        stack.pop_back();
        const uint8_t* row = px + static_cast<size_t>(sd.y) * W;
        uint8_t* vis = visitedRow(sd.y);
        // A seed may have been covered by a span filled after it was pushed; such a seed is
        // dropped here.
        if (vis[sd.x - ox] || row[sd.x] == bc) continue;
        // The span is widened both ways over open pixels, but never past the viewport.
        int l = sd.x, r = sd.x;
        while (l > v.x1 && row[l - 1] != bc && !vis[l - 1 - ox]) --l;
        while (r < v.x2 && row[r + 1] != bc && !vis[r + 1 - ox]) ++r;
        std::memset(vis + (l - ox), 1, static_cast<size_t>(r - l + 1));
        paint(sd.y, l, r);
        // Only the first seed scans both neighbouring rows over its whole span.
        if (sd.dir == 0) {
            scan(sd.y - 1, l, r, -1, l, r);
            scan(sd.y + 1, l, r, 1, l, r);
        } else {
            // E.g. a parent span 10..20 on row 5 and a span 5..25 found on row 6: row 7 is scanned
            // over 5..25, but row 5 only over 5..9 and 21..25.
            scan(sd.y + sd.dir, l, r, sd.dir, l, r);
            scan(sd.y - sd.dir, l, sd.pl - 1, -sd.dir, l, r);
            scan(sd.y - sd.dir, sd.pr + 1, r, -sd.dir, l, r);
        }
    }
}

}  // namespace

// Mode 9 gives 350 pixel rows and 43 text rows, and mode 12 gives 480 and 60. Any other number
// falls back to mode 8 with 200 and 25.
ScreenModeInfo ScreenModeGeometry(int mode) {
    switch (mode) {
        case 9: return {9, 350, 43};
        case 12: return {12, 480, 60};
        default: return {8, 200, 25};
    }
}

// A mode number other than 9 or 12 is stored as 8. Pixels are cleared to 0 and every text cell to
// a space, and the viewport, world mapping and palette are reset.
void SetScreenMode(Screen& s, int mode) {
    const ScreenModeInfo g = ScreenModeGeometry(mode);
    s.mode = g.mode;
    s.height = g.height;
    s.textRows = g.textRows;
    s.pixels.assign(static_cast<size_t>(W) * g.height, 0);
    s.chars.assign(static_cast<size_t>(Screen::kTextCols) * g.textRows, 32);
    ResetViewport(s);
    ResetPalette(s);
    s.dirty = true;
}

void ResetPalette(Screen& s) {
    // The EGA 6-bit values of the standard colours (brown is low green + red).
    static constexpr std::array<int32_t, 16> kMode9 = {0,  1,  2,  3,  4,  5,  20, 7,
                                                       56, 57, 58, 59, 60, 61, 62, 63};
    // The stored values follow the mode, while the RGB of every entry is set from kStandardColours
    // whatever the mode.
    for (int k = 0; k < 16; ++k) {
        switch (s.mode) {
            case 9: s.paletteValue[k] = kMode9[k]; break;
            case 12: s.paletteValue[k] = kStandardMode12Values[k]; break;
            default: s.paletteValue[k] = k; break;
        }
        s.paletteRgb[k] = kStandardColours[k];
    }
    s.dirty = true;
}

namespace {

// The value as the mode can hold it: out-of-range bits are dropped.
int32_t MaskedValue(int mode, int32_t value) {
    // E.g. in mode 12, 0x40FF00 becomes 0x003F00, because each of the three bytes keeps only six
    // bits.
    switch (mode) {
        case 9: return value & 63;
        case 12: return value & 0x3F3F3F;
        default: return value & 15;
    }
}

}  // namespace

uint32_t PaletteValueToRgb(int mode, int32_t value) {
    const int32_t v = MaskedValue(mode, value);
    switch (mode) {
        case 9: {
            // In mode 9, bits 2, 1 and 0 add 0xAA, and bits 5, 4 and 3 add 0x55, to red, green and
            // blue. E.g. 20 gives 0xAA5500, and 63 gives 0xFFFFFF.
            auto primary = [&](int high, int low) -> uint32_t {
                return 0xAA * ((v >> high) & 1) + 0x55 * ((v >> low) & 1);
            };
            return (primary(2, 5) << 16) | (primary(1, 4) << 8) | primary(0, 3);
        }
        case 12: {
            // In mode 12 the low byte is red, the middle green and the high blue. Each 0..63 is
            // scaled to 0..255 rounding up, so 63 gives 255 and 32 gives 130. The result is
            // 0xRRGGBB.
            auto scale = [](int32_t c) -> uint32_t { return static_cast<uint32_t>((c * 255 + 31) / 63); };
            return (scale(v & 63) << 16) | (scale((v >> 8) & 63) << 8) | scale((v >> 16) & 63);
        }
        // Other modes index the 16 standard colours with the masked value 0..15.
        default: return kStandardColours[v];
    }
}

void SetPaletteEntry(Screen& s, int attribute, int32_t value) {
    // Attributes outside 0..15 are ignored. The value is stored in the form the mode can hold.
    if (attribute < 0 || attribute > 15) return;
    s.paletteValue[attribute] = MaskedValue(s.mode, value);
    s.paletteRgb[attribute] = PaletteValueToRgb(s.mode, value);
    s.dirty = true;
}

void SetViewport(Screen& s, int x1, int y1, int x2, int y2) {
    // The corners may come in any order and are clamped to the screen. Setting a viewport also
    // drops any world mapping.
    const int maxY = std::max(s.height - 1, 0);
    auto cx = [](int v) { return std::clamp(v, 0, W - 1); };
    auto cy = [&](int v) { return std::clamp(v, 0, maxY); };
    s.viewX1 = cx(std::min(x1, x2));
    s.viewX2 = cx(std::max(x1, x2));
    s.viewY1 = cy(std::min(y1, y2));
    s.viewY2 = cy(std::max(y1, y2));
    s.world = WorldMapping{};
}

void ResetViewport(Screen& s) { SetViewport(s, 0, 0, W - 1, s.height - 1); }

void SetWorldMapping(Screen& s, float x1, float y1, float x2, float y2) {
    // The four values are stored as given, with no check of their order or size.
    s.world = WorldMapping{true, x1, y1, x2, y2};
}

Raster MakeRaster(int width, int height, int colour) {
    Raster r;
    // Sizes below 1 become 1, and the fill colour keeps its low four bits.
    r.width = std::max(width, 1);
    r.height = std::max(height, 1);
    r.pixels.assign(static_cast<size_t>(r.width) * r.height, Colour(colour));
    return r;
}

void DrawRasterLine(Raster& r, int x1, int y1, int x2, int y2, int colour, uint16_t mask) {
    // A raster whose buffer does not match its size is left alone. Lines clip to the raster, not
    // to any viewport, and the dirty flag is discarded.
    if (r.pixels.size() != static_cast<size_t>(r.width) * r.height) return;
    bool dirty = false;
    LineCore(r.pixels.data(), r.width, dirty, Rect{0, 0, r.width - 1, r.height - 1}, x1, y1, x2, y2,
             Colour(colour), mask, DrawMode::Set, 0);
}

void ClearViewport(Screen& s, int colour) {
    const Rect v = Clip(s);
    if (v.Empty()) return;
    FillRect(s, v, Colour(colour), DrawMode::Set);
    // Text cells lying wholly inside the viewport are reset to spaces, while a partly covered cell
    // keeps its character. E.g. a viewport over x 4..20 blanks only cell column 1 (pixels 8..15).
    const int c1 = FirstWholeCell(v.x1), c2 = EndWholeCell(v.x2);
    const int r1 = FirstWholeCell(v.y1), r2 = std::min(EndWholeCell(v.y2), TextRowCount(s));
    for (int r = r1; r < r2; ++r)
        for (int c = c1; c < c2; ++c) s.chars[static_cast<size_t>(r) * Screen::kTextCols + c] = 32;
}

// Saves the viewport and the world mapping. The other constructors run this one first, so the
// destructor restores the state from before them, and nested scopes unwind in reverse order.
ViewportScope::ViewportScope(Screen& s)
    : s_(s), x1_(s.viewX1), y1_(s.viewY1), x2_(s.viewX2), y2_(s.viewY2), world_(s.world) {}

ViewportScope::ViewportScope(Screen& s, WholeScreenTag) : ViewportScope(s) { ResetViewport(s); }

ViewportScope::ViewportScope(Screen& s, int x1, int y1, int x2, int y2) : ViewportScope(s) {
    SetViewport(s, x1, y1, x2, y2);
}

ViewportScope::~ViewportScope() {
    s_.viewX1 = x1_;
    s_.viewY1 = y1_;
    s_.viewX2 = x2_;
    s_.viewY2 = y2_;
    s_.world = world_;
}

// The viewport is narrowed to its overlap with the rectangle for one clear, then put back. When
// they do not overlap, the narrowed viewport is empty and nothing changes. The world mapping is
// not touched.
void ClearArea(Screen& s, int x1, int y1, int x2, int y2, int colour) {
    const int vx1 = s.viewX1, vy1 = s.viewY1, vx2 = s.viewX2, vy2 = s.viewY2;
    s.viewX1 = std::max(vx1, std::min(x1, x2));
    s.viewX2 = std::min(vx2, std::max(x1, x2));
    s.viewY1 = std::max(vy1, std::min(y1, y2));
    s.viewY2 = std::min(vy2, std::max(y1, y2));
    ClearViewport(s, colour);
    s.viewX1 = vx1;
    s.viewY1 = vy1;
    s.viewX2 = vx2;
    s.viewY2 = vy2;
}

void DrawLine(Screen& s, int x1, int y1, int x2, int y2, int colour, uint16_t mask, DrawMode m) {
    // The dash pattern starts at its first bit on every line.
    LineImpl(s, Clip(s), x1, y1, x2, y2, Colour(colour), mask, m, 0);
}

void DrawBox(Screen& s, int x1, int y1, int x2, int y2, int colour, DrawMode m, uint16_t mask) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    const Rect clip = Clip(s);
    const uint8_t c = Colour(colour);
    // E.g. w = 5, h = 4: the top draws 5 pixels at phase 0, the right side 3 at phase 5, the
    // bottom 4 at phase 8 and the left side 2 at phase 12. That makes 14 pixels in all, so in Xor
    // mode no corner is flipped twice.
    const int64_t w = r - l + 1, h = b - t + 1;
    // Clockwise from the top left, each pixel once, the dash pattern running on.
    LineImpl(s, clip, l, t, r, t, c, mask, m, 0);
    // A one-row box is complete with its top line.
    if (h == 1) return;
    if (w == 1) {
        // In a one-column box only the pixels below the top one remain, and the pattern continues
        // at phase 1.
        LineImpl(s, clip, l, t + 1, l, b, c, mask, m, 1);
        return;
    }
    uint32_t phase = static_cast<uint32_t>(w & 15);
    LineImpl(s, clip, r, t + 1, r, b, c, mask, m, phase);
    phase = static_cast<uint32_t>((phase + h - 1) & 15);
    LineImpl(s, clip, r - 1, b, l, b, c, mask, m, phase);
    phase = static_cast<uint32_t>((phase + w - 1) & 15);
    // With h = 2, the top and bottom lines already cover the left column.
    if (h > 2) LineImpl(s, clip, l, b - 1, l, t + 1, c, mask, m, phase);
}

void FillBox(Screen& s, int x1, int y1, int x2, int y2, int colour, DrawMode m) {
    // The corners may come in any order; the box is cut to the viewport before filling.
    FillRect(s, Intersect(Ordered(x1, y1, x2, y2), Clip(s)), Colour(colour), m);
}

void XorSpan(Screen& s, int x1, int x2, int y, int colour) {
    FillRect(s, Intersect(Ordered(x1, y, x2, y), Clip(s)), Colour(colour), DrawMode::Xor);
}

void SetPixel(Screen& s, int x, int y, int colour, DrawMode m) {
    if (!Inside(Clip(s), x, y)) return;
    uint8_t& p = s.pixels[static_cast<size_t>(y) * W + x];
    p = m == DrawMode::Xor ? static_cast<uint8_t>(p ^ Colour(colour)) : Colour(colour);
    s.dirty = true;
}

int GetPixel(const Screen& s, int x, int y) {
    // Returns -1 outside the viewport, not only outside the screen.
    if (!Inside(Clip(s), x, y)) return -1;
    return s.pixels[static_cast<size_t>(y) * W + x];
}

// Each tile row holds one byte per plane for 8 pixels, with bit 7 leftmost; plane k gives colour
// bit k. Rows repeat down the screen and negative y wraps, so y = -1 with 4 rows reads row 3. An
// empty tile gives 0.
int TileColour(const FillTilePattern& t, int x, int y) {
    if (t.rows.empty()) return 0;
    const int n = static_cast<int>(t.rows.size());
    const auto& row = t.rows[static_cast<size_t>(((y % n) + n) % n)];
    const int bit = 7 - (x & 7);
    int c = 0;
    for (int k = 0; k < 4; ++k) c |= ((row[k] >> bit) & 1) << k;
    return c;
}

void FloodFill(Screen& s, int x, int y, int colour, int border) {
    const uint8_t c = Colour(colour);
    uint8_t* const px = s.pixels.data();
    Flood(s, x, y, border, [&](int yy, int x1, int x2) {
        std::memset(px + static_cast<size_t>(yy) * W + x1, c, static_cast<size_t>(x2 - x1 + 1));
    });
}

void FloodFill(Screen& s, int x, int y, const FillTilePattern& tile, int border) {
    if (tile.rows.empty()) return;
    // Colours of each tile row by x mod 8, twice over, so that any 8 pixels
    // starting anywhere are one copy.
    std::vector<std::array<uint8_t, 16>> rows(tile.rows.size());
    // Entry b is the colour at x mod 8 = b mod 8, so the 8 bytes from index (x & 7) are the
    // colours of pixels x..x+7.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int b = 0; b < 16; ++b)
            rows[r][b] = static_cast<uint8_t>(TileColour(tile, b, static_cast<int>(r)));
    uint8_t* const px = s.pixels.data();
    Flood(s, x, y, border, [&](int yy, int x1, int x2) {
        // Tile rows follow the screen row; yy is at least 0 inside the viewport.
        const auto& tr = rows[static_cast<size_t>(yy) % rows.size()];
        uint8_t* p = px + static_cast<size_t>(yy) * W;
        int xx = x1;
        for (; xx + 7 <= x2; xx += 8) std::memcpy(p + xx, tr.data() + (xx & 7), 8);
        for (; xx <= x2; ++xx) p[xx] = tr[xx & 7];
    });
}

PixelBlock SaveBlock(const Screen& s, int x1, int y1, int x2, int y2) {
    // The block is cut to the screen, not to the viewport. A rectangle wholly off the screen gives
    // an empty block of width 0.
    const Rect r = Intersect(Ordered(x1, y1, x2, y2), Rect{0, 0, W - 1, PixelRows(s) - 1});
    PixelBlock b;
    if (r.Empty()) return b;
    b.width = r.x2 - r.x1 + 1;
    b.height = r.y2 - r.y1 + 1;
    b.pixels.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        std::memcpy(b.pixels.data() + static_cast<size_t>(y) * b.width,
                    s.pixels.data() + static_cast<size_t>(r.y1 + y) * W + r.x1,
                    static_cast<size_t>(b.width));

    // Characters of cells lying wholly inside the block are kept with their offset from its
    // corner; e.g. r.x1 = 3 gives first cell 1 and cellOffsetX = 8 - 3 = 5.
    const int c1 = FirstWholeCell(r.x1), c2 = EndWholeCell(r.x2);
    const int r1 = FirstWholeCell(r.y1), r2 = std::min(EndWholeCell(r.y2), TextRowCount(s));
    if (c2 > c1 && r2 > r1) {
        b.cellOffsetX = c1 * 8 - r.x1;
        b.cellOffsetY = r1 * 8 - r.y1;
        b.cellCols = c2 - c1;
        b.cellRows = r2 - r1;
        b.chars.resize(static_cast<size_t>(b.cellCols) * b.cellRows);
        for (int row = 0; row < b.cellRows; ++row)
            std::memcpy(b.chars.data() + static_cast<size_t>(row) * b.cellCols,
                        s.chars.data() + static_cast<size_t>(r1 + row) * Screen::kTextCols + c1,
                        static_cast<size_t>(b.cellCols));
    }
    return b;
}

void PutBlock(Screen& s, const PixelBlock& b, int x, int y, PutMode m) {
    // A block with no size or with too few pixels is ignored.
    if (b.width <= 0 || b.height <= 0 ||
        b.pixels.size() < static_cast<size_t>(b.width) * static_cast<size_t>(b.height))
        return;
    const Rect clip = Clip(s);
    // 64-bit, so that x plus the width cannot overflow int.
    const int64_t bx2 = int64_t{x} + b.width - 1, by2 = int64_t{y} + b.height - 1;
    const int64_t x1 = std::max<int64_t>(x, clip.x1), x2 = std::min<int64_t>(bx2, clip.x2);
    const int64_t y1 = std::max<int64_t>(y, clip.y1), y2 = std::min<int64_t>(by2, clip.y2);
    if (x1 > x2 || y1 > y2) return;
    s.dirty = true;
    const size_t n = static_cast<size_t>(x2 - x1 + 1);
    for (int64_t yy = y1; yy <= y2; ++yy) {
        const uint8_t* src = b.pixels.data() + static_cast<size_t>(yy - y) * b.width + (x1 - x);
        uint8_t* dst = s.pixels.data() + static_cast<size_t>(yy) * W + x1;
        // Replace copies the source. Invert writes each source pixel with its low four bits
        // flipped, whatever is on the screen. Xor combines source and screen.
        switch (m) {
            case PutMode::Replace: std::memcpy(dst, src, n); break;
            case PutMode::Invert: InvertCopy(dst, src, n); break;
            case PutMode::Xor: XorInto(dst, src, n); break;
        }
    }

    // Characters of saved cells that land whole, on cell boundaries, inside
    // the viewport.
    if (b.chars.size() < static_cast<size_t>(b.cellCols) * static_cast<size_t>(b.cellRows)) return;
    const int textRows = TextRowCount(s);
    for (int cr = 0; cr < b.cellRows; ++cr) {
        const int64_t py = int64_t{y} + b.cellOffsetY + 8 * cr;
        // A saved character is put back only when its cell lands on the 8-pixel grid, wholly
        // inside the viewport and within the text rows. A block put 4 pixels off the grid restores
        // no characters.
        if (py < clip.y1 || py + 7 > clip.y2 || py % 8 != 0 || py / 8 >= textRows) continue;
        for (int cc = 0; cc < b.cellCols; ++cc) {
            const int64_t pxl = int64_t{x} + b.cellOffsetX + 8 * cc;
            if (pxl < clip.x1 || pxl + 7 > clip.x2 || pxl % 8 != 0) continue;
            s.chars[static_cast<size_t>(py / 8) * Screen::kTextCols + static_cast<size_t>(pxl / 8)] =
                b.chars[static_cast<size_t>(cr) * b.cellCols + cc];
        }
    }
}

// Packs one colour bit of 80 groups of eight pixels into bytes, with the leftmost pixel in bit 7.
// A bad plane or row gives 80 zero bytes.
std::array<uint8_t, 80> ReadPlaneRow(const Screen& s, int plane, int y) {
    std::array<uint8_t, 80> out{};
    if (plane < 0 || plane > 3 || y < 0 || y >= PixelRows(s)) return out;
    const uint8_t* p = s.pixels.data() + static_cast<size_t>(y) * W;
    for (int i = 0; i < 80; ++i) {
        unsigned v = 0;
        for (int j = 0; j < 8; ++j) v = (v << 1) | ((p[i * 8 + j] >> plane) & 1u);
        out[i] = static_cast<uint8_t>(v);
    }
    return out;
}

void WritePlaneRow(Screen& s, int planeMask, int y, const std::array<uint8_t, 80>& bytes) {
    const unsigned planes = static_cast<unsigned>(planeMask) & 15u;
    if (planes == 0 || y < 0 || y >= PixelRows(s)) return;
    uint8_t* p = s.pixels.data() + static_cast<size_t>(y) * W;
    for (int i = 0; i < 80; ++i) {
        for (int j = 0; j < 8; ++j) {
            const unsigned bit = (bytes[i] >> (7 - j)) & 1u;
            // Every plane in planeMask takes the byte's bit, and the other planes keep theirs:
            // planeMask 5, bit 1 and pixel 2 give (2 & ~5) | 5 = 7.
            p[i * 8 + j] = static_cast<uint8_t>((p[i * 8 + j] & ~planes) | (bit ? planes : 0u));
        }
    }
    s.dirty = true;
}

void WriteText(Screen& s, int row, int col, std::string_view text, int colour) {
    // Rows and columns count from 1. The row must exist in both the text buffer and the pixel
    // buffer, or nothing is written.
    if (row < 1 || row > TextRowCount(s) || row * 8 > PixelRows(s)) return;
    const uint8_t c = Colour(colour);
    const auto& glyphs = Glyphs();
    for (char ch : text) {
        // Columns before 1 are skipped but still counted, so text at column -1 shows from its
        // third character. Output stops at kEndMarker or past the last column.
        if (ch == kEndMarker || col > Screen::kTextCols) break;
        if (col >= 1) {
            const uint8_t code = static_cast<uint8_t>(ch);
            s.chars[static_cast<size_t>(row - 1) * Screen::kTextCols + (col - 1)] = code;
            const auto& g = glyphs[code];
            for (int r = 0; r < 8; ++r) {
                uint8_t* p = s.pixels.data() + static_cast<size_t>((row - 1) * 8 + r) * W + (col - 1) * 8;
                // Each character repaints its whole 8 by 8 cell, glyph bits in the colour and the
                // rest 0, without regard to the viewport.
                for (int b = 0; b < 8; ++b) p[b] = (g[r] & (0x80 >> b)) ? c : 0;
            }
            s.dirty = true;
        }
        ++col;
    }
}

uint8_t ReadChar(const Screen& s, int row, int col) {
    // Outside the text grid, a space is returned.
    if (row < 1 || row > TextRowCount(s) || col < 1 || col > Screen::kTextCols) return 32;
    return s.chars[static_cast<size_t>(row - 1) * Screen::kTextCols + (col - 1)];
}

std::string ReadRow(const Screen& s, int row) {
    std::string out(Screen::kTextCols, ' ');
    // Always kTextCols characters; a row outside the grid reads as spaces.
    for (int c = 1; c <= Screen::kTextCols; ++c) out[c - 1] = static_cast<char>(ReadChar(s, row, c));
    return out;
}

// ---------------------------------------------------------------------------
// Host text as screen characters

namespace {

// Decodes one UTF-8 character at `i` and moves past it; -1 (one byte
// consumed) for bytes that do not form a character.
long DecodeUtf8(std::string_view t, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    // A bad lead or continuation byte, or a sequence cut off by the end, consumes one byte only,
    // so the next byte is tried afresh. Overlong forms, surrogates and values past 0x10FFFF
    // consume the whole sequence and still give -1.
    const unsigned char lead = byte(i);
    int extra = 0;
    long cp = 0, min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // The last byte of the sequence, at i + extra, must lie before the end.
    if (i + extra >= t.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

}  // namespace

std::string Utf8ToCp437(std::string_view utf8) {
    // The code page's own table, read backwards: code point -> code.
    static const std::vector<std::pair<long, uint8_t>> kCodes = [] {
        // Built once: codes 1..255, except kEndMarker, whose text is exactly one code point,
        // sorted by code point for binary search. Where two codes share a code point, the lower
        // code sorts first and is the one found.
        std::vector<std::pair<long, uint8_t>> v;
        for (int c = 1; c < 256; ++c) {
            if (c == static_cast<uint8_t>(kEndMarker)) continue;
            const std::string u = Cp437ToUtf8(static_cast<uint8_t>(c));
            size_t i = 0;
            const long cp = DecodeUtf8(u, i);
            if (cp >= 0 && i == u.size()) v.emplace_back(cp, static_cast<uint8_t>(c));
        }
        std::sort(v.begin(), v.end());
        return v;
    }();
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const long cp = DecodeUtf8(utf8, i);
        // Code points below 0x80 pass through unchanged. Invalid bytes, and code points with no
        // code, become '?'.
        if (cp >= 0 && cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto it = std::lower_bound(kCodes.begin(), kCodes.end(), std::make_pair(cp, uint8_t{0}));
        out += cp >= 0 && it != kCodes.end() && it->first == cp ? static_cast<char>(it->second) : '?';
    }
    return out;
}

}  // namespace tess
