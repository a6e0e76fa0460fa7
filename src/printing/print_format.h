// The printer's byte stream: print drivers as bytes, the working quantities
// of a printfile, the graphics line headers, the packing of screen pixels
// into printer dots, and the reading of a finished printfile.
//
// A printfile is the 86-byte driver record, the setup string, `Bands` band
// lines of exactly `LineBytes` bytes each (CRLF code, line header, data) and
// the form feed code. Every band line has the same length, so band k starts
// at DataStart + k * LineBytes whatever tile filled it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/config.h"

namespace tess {

inline constexpr const char* kNoDriverName = "NoDriver";

// The command family of a driver's name code.
enum class PrinterFamily { Epson, Ibm, Tandy, Hp };
PrinterFamily FamilyOf(const PrintDriver& d);

// A code field as it is sent: without surrounding blanks.
std::string CodeOf(std::string_view field);
// A text padded with blanks (or cut) to exactly n bytes.
std::string FixedField(std::string_view text, size_t n);

// The 86 bytes of a driver file, and back (shorter input reads as blanks
// and zeros).
std::string EncodePrintDriver(const PrintDriver& d);
PrintDriver DecodePrintDriver(std::string_view bytes);

// Print settings beside the driver.
struct PrintSettings {
    int Port = 1;       // 1..3 Lpt1..Lpt3, 4..7 Com1..Com4
    int ShadeMode = 1;  // 1 off, 2 on (2 x 2 dots per pixel)
    int PrintItem = 1;  // the print menu's highlighted item
};
// "Lpt1".."Lpt3", "Com1".."Com4".
std::string PrintPortName(int port);
// After Com4 back to Lpt1.
int NextPrintPort(int port);
// Row 1 while the print menu is open: 80 characters.
std::string PrintStatusLine(const PrintDriver& d, const PrintSettings& s);

// The setup string at the head of the printer stream: the setup code, and
// for raster (HP) printers the start of raster graphics.
std::string SetupString(const PrintDriver& d);
// The header of a graphics line of n dot columns (n dots for raster).
std::string LineHeader(const PrintDriver& d, int n);

// Why a printfile cannot be laid out.
enum class LayoutError {
    None,
    BadDriver,       // no pins, width or resolution, or pins neither 1 nor a multiple of 8
    WindowTooLow,    // the viewport is lower than one band
    WindowTooNarrow, // no pixel column left to print
    EmptyView,       // the view-plane rectangle has no width or height
    TooLarge,        // the picture would not fit the counters
};

// The working quantities of a printfile for one window and driver.
struct PrintLayout {
    int s = 1;          // ShadeMode
    int P = 8;          // pins
    int N = 0;          // dots across the page
    int Wv = 0;         // pixel columns of a tile
    int FullWidth = 0;  // viewport width in pixels
    int Hv = 0;         // viewport height
    int BandsPerPass = 0, RowsPerPass = 0;
    int HPasses = 0, RemDots = 0, LastWv = 0;
    int TotalRows = 0, VPasses = 0, LastBands = 0, Bands = 0;
    int LineOverhead = 0, DataBytes = 0, LineBytes = 0, TileBytes = 0;
    int SetupBytes = 0;
    float PlaneW = 0, PlaneH = 0, HRatio = 0, VRatio = 0, TilePlaneW = 0, TilePlaneH = 0;
    // Size of the whole file without the form feed code.
    int64_t FileBytes() const { return 86 + int64_t(SetupBytes) + int64_t(Bands) * LineBytes; }
    int64_t DataStart() const { return 86 + int64_t(SetupBytes) + 1; }  // 1-based
};

LayoutError ComputePrintLayout(const PrintDriver& d, int shadeMode, int portX1, int portY1, int portX2,
                               int portY2, float planeW, float planeH, PrintLayout& out);
// The message shown for a layout error.
std::string LayoutMessage(LayoutError e);

// The whole printfile before any tile: driver, setup, zero band lines, form
// feed code.
std::string BlankPrintfile(const PrintDriver& d, const PrintLayout& L);

// Dots of one tile (pixel columns 0..width-1, rows 0..rows-1 of the tile's
// viewport) placed into band lines. `colourAt(x, y)` is the screen colour.
struct BandPiece {
    int band = 0;
    int64_t offset = 0;   // 0-based within the band line's data
    std::string bytes;
    bool merge = false;   // the first and last byte share dots with neighbours: OR them in
};
std::vector<BandPiece> PackTile(const PrintLayout& L, int i, int j, int width, int screenRows,
                                const std::function<int(int, int)>& colourAt);
// Applies pieces to a printfile held in memory.
void ApplyPieces(std::string& file, const PrintLayout& L, const std::vector<BandPiece>& pieces);

// The packed bytes of one band of a picture, for QuickPrint: `width` pixel
// columns of `rows` screen rows starting at row y0 (dot-matrix), or one
// screen row y0 and its dot row `lower` (raster, 0 upper, 1 lower with shading).
std::string PackDotColumns(int P, int s, int width, int y0, const std::function<int(int, int)>& colourAt);
std::string PackRasterRow(int s, int width, int y, int lower, const std::function<int(int, int)>& colourAt);

// A printfile read back: its driver and its dots.
struct PrintfileImage {
    PrintDriver driver;
    int width = 0;   // dots across (N)
    int height = 0;  // dot rows (Bands * P)
    int bands = 0;
    int64_t dataStart = 0;  // 1-based position of band 0
    int lineBytes = 0, lineOverhead = 0;
    std::vector<uint8_t> dots;  // width * height, 1 where a dot prints
};
// Reads a printfile's bytes. Answers "" or why it is not a printfile this
// program can read (the driver is not usable, a band line does not start
// with its CRLF code and header, or the file ends inside a band).
std::string LoadPrintfile(std::string_view bytes, PrintfileImage& out);

}  // namespace tess
