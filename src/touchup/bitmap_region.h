// The dots of a printfile as the bitmap editor sees them: the quantities
// derived from the driver copy at the start of the file, a region of band
// lines moved between the file and 80-byte screen rows, and the fill tile.
//
// The editor works on the printfile in place: a region is read from, and
// written back to, exactly the dot bytes of the band lines it shows, so the
// setup string, the line headers, the CRLF codes and the form feed code are
// never touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/binfile.h"
#include "database/config.h"

namespace tess {

// The layout of a printfile for the bitmap editor.
struct BitmapLayout {
    int P = 1;           // pins: 1 for raster lines of single dot rows, else a multiple of 8
    int B = 0;           // bytes per dot column (P / 8), 0 for raster printers
    int N = 0;           // dots across a band line
    int Rh = 0, Rv = 0;  // dot columns and rows per inch
    int V = 0;           // band lines shown at once
    int64_t F = 0;       // 1-based position of the first dot byte of band line 0
    int L = 0;           // bytes of one band line
    int Bands = 0;       // whole band lines in the file
    int maxLine = 0;     // the largest first shown line
    int maxByte = 0;     // the largest horizontal offset, in units of 8 dots
    int bottomRow = 0;   // last pixel row of the screen

    // Band lines of a region (fewer than V when the file is shorter).
    int ShownBands() const { return Bands < V ? Bands : V; }
    // Pixel rows a region covers, from screen row 16.
    int Rows() const { return P * ShownBands(); }
    // Dots shown across at horizontal offset h: 640, or fewer on a narrow page.
    int ShownDots(int h) const;
};

inline constexpr int kBitmapTop = 16;  // first screen row of the bitmap

// Derives the layout from the driver, the file length and the screen's
// pixel rows (200, 350 or 480). Answers "" or why the file cannot be
// edited (a driver without usable pins, width or resolution).
std::string DeriveBitmapLayout(const PrintDriver& d, int64_t fileLength, int screenRows,
                               BitmapLayout& out);

// A region as screen rows of 80 bytes (bit 7 of byte 0 is the leftmost
// dot), P rows per band line, and the file bytes it came from.
struct BitmapRegion {
    int q = 0, h = 0;  // first band line, horizontal offset in units of 8 dots
    std::vector<std::array<uint8_t, 80>> rows;
    std::vector<std::string> stored;  // dot bytes of each band line as read
};

// Reads the region at (q, h), which must be within maxLine and maxByte.
// Answers 0 or the file error.
int ReadBitmapRegion(BinFile& f, const BitmapLayout& L, int q, int h, BitmapRegion& out);
// The same from a whole printfile held in memory (the driver copy at its
// start): answers "" or why it cannot be shown. Reads nothing outside the bytes.
std::string ReadBitmapRegion(std::string_view file, int screenRows, int q, int h, BitmapLayout& layout,
                             BitmapRegion& out);
// The dot bytes of band line i of the region as the rows now hold them.
std::string PackBandLine(const BitmapLayout& L, const BitmapRegion& r, int i);
// Writes back the band lines whose dots changed, one line at a time, and
// flushes; a stop in the middle leaves every other line as it was. Answers
// 0 or the file error; on success `stored` holds the new bytes.
int WriteBitmapRegion(BinFile& f, const BitmapLayout& L, BitmapRegion& r);

// The fill tile, one byte per row, normalised: leading empty rows rotated to
// the end (at most 7 times), then every run of empty rows cut to one row.
std::vector<uint8_t> NormaliseTile(const std::array<uint8_t, 8>& rows);

// Blot size index (size - 1, 0..29) from the typed size: rounded, and 9
// (a size of 10) when out of range.
int BlotIndexFromText(const std::string& typed);

// A position in inches as the pan read-outs show it: two decimals, the
// third cut off after rounding the thousandths.
float PanInches(float inches);

}  // namespace tess
