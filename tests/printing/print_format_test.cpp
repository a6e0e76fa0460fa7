#include "printing/print_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/binfile.h"
#include "database/numerics.h"
#include "platform/files.h"
#include "printing/print_commands.h"
#include "support/test_support.h"

namespace tess {
namespace {

PrintDriver Driver(const char* family, int pins, int columns, int cpi, int rpi) {
    PrintDriver d;
    d.Name = FixedField("TEST", 8);
    d.NameCode = FixedField(family, 10);
    d.Pins = static_cast<int16_t>(pins);
    d.TotalPinColumns = static_cast<int16_t>(columns);
    d.ColumnsPerInch = static_cast<int16_t>(cpi);
    d.RowsPerInch = static_cast<int16_t>(rpi);
    if (std::string(family) != "HP") {
        d.LineStartCode = FixedField("\x1b*", 10);
        d.CrlfCode = FixedField("\r\n", 10);
    }
    d.FormFeedCode = FixedField("\f", 10);
    return d;
}

TEST(PrintLayout, TileColumnsRowsAndBands) {
    struct Case {
        const char* what;
        int pins, columns, cpi, rpi, shade, width, height;
        float planeW, planeH;
        int hPasses, remDots, lastWv, totalRows;
    };
    const Case cases[] = {
        // 1920 / 638 = 3.0: three whole columns and one of 6 pixels.
        {"638 pixels on 1920 dots", 8, 1920, 240, 72, 1, 638, 100, 4, 2, 4, 6, 6, 288},
        // An exact multiple leaves a last column 0 pixels wide.
        {"exact multiple", 8, 1914, 240, 72, 1, 638, 100, 4, 2, 4, 0, 0, 287},
        // A window twice as wide as high on 8 inches at 72 rows per inch.
        {"twice as wide as high", 8, 576, 72, 72, 1, 600, 200, 2, 1, 1, 576, 576, 288},
        {"shaded", 24, 1920, 240, 180, 2, 600, 200, 2, 1, 2, 720, 360, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintLayout L;
        ASSERT_EQ(ComputePrintLayout(Driver("EPSON", c.pins, c.columns, c.cpi, c.rpi), c.shade, 0, 0, c.width - 1,
                                     c.height - 1, c.planeW, c.planeH, L),
                  LayoutError::None);
        EXPECT_EQ(L.HPasses, c.hPasses);
        EXPECT_EQ(L.RemDots, c.remDots);
        EXPECT_EQ(L.LastWv, c.lastWv);
        EXPECT_EQ(L.TotalRows, c.totalRows);
        EXPECT_EQ(L.Bands, (c.totalRows + c.pins - 1) / c.pins);
        EXPECT_EQ(L.VPasses, c.totalRows / L.RowsPerPass + 1);
    }
}

TEST(PrintLayout, RefusesWhatCannotBePrinted) {
    PrintLayout L;
    // A viewport lower than one band of 24 pins has no row of tiles.
    EXPECT_EQ(ComputePrintLayout(Driver("EPSON", 24, 1920, 240, 72), 1, 0, 0, 99, 22, 4, 2, L),
              LayoutError::WindowTooLow);
    EXPECT_EQ(LayoutMessage(LayoutError::WindowTooLow), "Window too low for one print line !");
    // No driver chosen, and pins that make no whole bytes.
    EXPECT_EQ(ComputePrintLayout(PrintDriver{}, 1, 0, 0, 99, 99, 4, 2, L), LayoutError::BadDriver);
    EXPECT_EQ(ComputePrintLayout(Driver("EPSON", 12, 1920, 240, 72), 1, 0, 0, 99, 99, 4, 2, L),
              LayoutError::BadDriver);
    EXPECT_EQ(ComputePrintLayout(Driver("EPSON", 8, 1920, 240, 72), 1, 0, 0, 99, 99, 0, 2, L),
              LayoutError::EmptyView);
}

TEST(PrintLayout, RasterBandLinesAllHaveTheDriversLength) {
    // A 300-pixel viewport gives 294-pixel raster tiles: 294 dots are not a
    // whole number of bytes, yet every band line keeps 7 + 300 bytes.
    const PrintDriver d = Driver("HP", 1, 2400, 300, 300);
    PrintLayout L;
    ASSERT_EQ(ComputePrintLayout(d, 1, 0, 0, 299, 199, 8, 10, L), LayoutError::None);
    EXPECT_EQ(L.Wv, 294);
    EXPECT_EQ(L.LineBytes, 307);
    const std::string blank = BlankPrintfile(d, L);
    EXPECT_EQ(blank.size(), size_t(86 + 5 + 307 * L.Bands + 1));
    for (int b = 0; b < L.Bands; ++b)
        ASSERT_EQ(blank.substr(size_t(L.DataStart() - 1 + int64_t(b) * L.LineBytes), 7), "\x1b*b300W") << b;
}

// Every tile of a whole picture packed into a blank printfile and read
// back: the dots must be the picture's, seam for seam, whatever the tile
// width and the printer family. The picture is a function of the dot
// position on the page, so a tile placed a dot off shows.
TEST(PrintLayout, TilesMeetWithoutSeams) {
    struct Case {
        const char* what;
        const char* family;
        int pins, shade, width, height;
    };
    const Case cases[] = {
        {"raster, tiles not a whole number of bytes", "HP", 1, 1, 300, 37},
        {"raster shaded", "HP", 1, 2, 61, 17},
        {"8 pins", "EPSON", 8, 1, 70, 21},
        {"24 pins shaded", "IBM", 24, 2, 45, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintDriver d = Driver(c.family, c.pins, 480, 100, 100);
        PrintLayout L;
        ASSERT_EQ(ComputePrintLayout(d, c.shade, 0, 0, c.width - 1, c.height - 1, 6, 4, L), LayoutError::None);
        // The colour of the screen pixel that dot column gx, row gy comes from.
        auto colour = [&](int gx, int gy) { return (gx * 7 + gy * 3 + gx / 5) % 16; };
        std::string file = BlankPrintfile(d, L);
        for (int i = 0; i < L.HPasses; ++i)
            for (int j = 0; j < L.VPasses; ++j) {
                const int width = i == L.HPasses - 1 ? L.LastWv : L.Wv;
                const int rows = ((j == L.VPasses - 1 ? L.P * L.LastBands : L.RowsPerPass) + L.s - 1) / L.s;
                ApplyPieces(file, L, PackTile(L, i, j, width, rows, [&](int x, int y) {
                                return colour(i * L.Wv + x, j * L.RowsPerPass / L.s + y);
                            }));
            }
        ASSERT_EQ(file.size(), BlankPrintfile(d, L).size());
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(file, img), "");
        ASSERT_EQ(img.width, 480);
        const int covered = (L.HPasses - 1) * L.Wv * L.s + L.LastWv * L.s;
        int wrong = 0;
        for (int y = 0; y < img.height && y < L.TotalRows - L.TotalRows % L.RowsPerPass + L.P * L.LastBands; ++y)
            for (int x = 0; x < covered; ++x) {
                const int c = colour(x / L.s, y / L.s);
                // Shading: bits 1 and 0 in the first dot of a pixel, 3 and 2 in
                // the second, across the print line for dot-matrix printers
                // and down it for raster ones.
                int bit = 0;
                if (L.s == 2) {
                    const int across = x % 2, down = y % 2;
                    bit = L.P > 1 ? (across ? 3 : 1) - down : (down ? 3 : 1) - across;
                }
                const bool want = L.s == 2 ? ((c >> bit) & 1) : c != 0;
                if (bool(img.dots[size_t(y) * img.width + x]) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PrintShading, ColoursBecomeTwoByTwoDots) {
    auto of = [](int c) { return [c](int, int) { return c; }; };
    // Dot-matrix, 8 pins: a pixel column gives its left then its right dot
    // column, each byte four screen rows of two dots.
    EXPECT_EQ(PackDotColumns(8, 2, 1, 0, of(15)), std::string("\xff\xff", 2));
    EXPECT_EQ(PackDotColumns(8, 2, 1, 0, of(0)), std::string("\0\0", 2));
    EXPECT_EQ(PackDotColumns(8, 2, 1, 0, of(3)), std::string("\xff\0", 2));
    // Raster: the upper dot row holds bits 1 and 0, the lower 3 and 2.
    EXPECT_EQ(PackRasterRow(2, 4, 0, 0, of(15)), "\xff");
    EXPECT_EQ(PackRasterRow(2, 4, 0, 1, of(0)), std::string("\0", 1));
    EXPECT_EQ(PackRasterRow(2, 4, 0, 0, of(3)), "\xff");
    EXPECT_EQ(PackRasterRow(2, 4, 0, 1, of(3)), std::string("\0", 1));
    // Without shading any colour but 0 is a dot; the last byte is filled
    // with zero bits on the right.
    EXPECT_EQ(PackRasterRow(1, 10, 0, 0, of(8)), std::string("\xff\xc0", 2));
}

TEST(PrintDriverFormat, HeadersOfEveryFamily) {
    struct Case {
        const char* family;
        int pins;
        std::string header;
    };
    const Case cases[] = {
        {"EPSON", 8, std::string("\x1b*\x80\x07", 4)},   // 1920 low byte first
        {"epson ", 8, std::string("\x1b*\x80\x07", 4)},  // compared upper-cased, trimmed
        {"STAR", 8, std::string("\x1b*\x80\x07", 4)},    // anything else is EPSON
        {"TANDY", 8, std::string("\x1b*\x07\x80", 4)},   // high byte first
        {"IBM", 24, std::string("\x1b*\x81\x16", 4)},    // 24 * 1920 / 8 + 1 = 5761
        {"HP", 1, "\x1b*b240W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(LineHeader(Driver(c.family, c.pins, 1920, 240, 72), 1920), c.header);
    }
    EXPECT_EQ(SetupString(Driver("HP", 1, 2400, 300, 300)), "\x1b*r0A");
}

TEST(PrintDriverFormat, FieldsAtTheirOffsets) {
    PrintDriver d = Driver("EPSON", 24, 2400, 300, 300);
    d.SetupCode = FixedField("\x1b@", 20);
    const std::string bytes = EncodePrintDriver(d);
    ASSERT_EQ(bytes.size(), 86u);
    EXPECT_EQ(bytes.substr(8, 20), "\x1b@" + std::string(18, ' '));
    EXPECT_EQ(test::I16At(bytes, 78), 24);
    EXPECT_EQ(test::I16At(bytes, 80), 2400);
    EXPECT_EQ(test::I16At(bytes, 84), 300);
    // Sent as the two bytes alone.
    EXPECT_EQ(SetupString(DecodePrintDriver(bytes)), "\x1b@");
    EXPECT_EQ(EncodePrintDriver(DecodePrintDriver(bytes)), bytes);
}

TEST(PrintStatus, PortsCycleAndTheLineShowsTheDriver) {
    std::vector<std::string> names;
    int port = 1;
    for (int k = 0; k < 8; ++k, port = NextPrintPort(port)) names.push_back(PrintPortName(port));
    EXPECT_EQ(names, (std::vector<std::string>{"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4", "Lpt1"}));

    PrintDriver d = Driver("HP", 1, 2400, 300, 300);
    d.Name = FixedField("LASER", 8);
    const std::string line = PrintStatusLine(d, PrintSettings{5, 2, 1});
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 19), " Printer = LASER   ");
    EXPECT_EQ(line.substr(19, 12), " Port = Com2");
    EXPECT_EQ(line.substr(34, 11), "Shade = Yes");
    EXPECT_EQ(line.substr(49, 26), "D.P.I. =  300 Width =  8\" ");

    // The width to a thousandth of an inch, so that the longest numbers a
    // driver can hold still end in the inch sign within the 80 columns.
    struct Case {
        int columns, perInch;
        const char* shown;
    } cases[] = {
        {100, 240, "D.P.I. =  240 Width =  .417\""},
        {32767, 13, "D.P.I. =  13 Width =  2520.539\""},
        {-32767, 13, "D.P.I. =  13 Width = -2520.539\""},
        {32767, 99, "D.P.I. =  99 Width =  330.98\""},
    };
    for (const Case& c : cases) {
        const std::string row = PrintStatusLine(Driver("HP", 1, c.columns, c.perInch, c.perInch), PrintSettings{});
        EXPECT_EQ(Trim(row.substr(49)), c.shown);
    }
}

TEST(PrintfileLoader, RefusesDamagedFiles) {
    const PrintDriver d = Driver("EPSON", 8, 16, 100, 100);
    PrintLayout L;
    ASSERT_EQ(ComputePrintLayout(d, 1, 0, 0, 15, 15, 1, 1, L), LayoutError::None);
    const std::string good = BlankPrintfile(d, L);
    PrintfileImage img;
    ASSERT_EQ(LoadPrintfile(good, img), "");
    EXPECT_EQ(img.bands, L.Bands);
    EXPECT_NE(LoadPrintfile(good.substr(0, good.size() - 3), img), "");
    std::string bad = good;
    bad[size_t(L.DataStart() - 1 + L.LineBytes)] = 'X';  // band 2's CRLF code
    EXPECT_EQ(LoadPrintfile(bad, img), "band line 2 has a wrong header");
    EXPECT_NE(LoadPrintfile(good.substr(0, 50), img), "");
}

TEST(PrintfileSending, BlocksOf128Bytes) {
    test::TempDir t;
    std::string bytes(86, 'D');
    for (int k = 0; k < 300; ++k) bytes += static_cast<char>(k);
    test::WriteHostFile(t.path + "/p.pfl", bytes);
    DosFileSystem fs = MakeFileSystem(t.path);
    BinFile f;
    ASSERT_EQ(f.Open(fs, "P.PFL", OpenMode::Read), 0);
    std::vector<size_t> blocks;
    std::string sent;
    ASSERT_EQ(SendPrintfileBody(f, [&](std::string_view b) {
                  blocks.push_back(b.size());
                  sent += b;
                  return 0;
              }),
              0);
    EXPECT_EQ(blocks, (std::vector<size_t>{128, 128, 44}));
    EXPECT_EQ(sent, bytes.substr(86));
}

}  // namespace
}  // namespace tess
