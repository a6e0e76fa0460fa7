/*
 * Tests of how a printfile's band lines map onto a 640-dot screen window, of reading that window
 * from an open file or from bytes in memory, and of writing it back. Two small helpers are tested
 * as well: tile normalisation and blot-size parsing. MakePrintfile fills the dot bytes with a
 * fixed pseudo-random sequence. Any byte or bit read from the wrong place therefore shows up as a
 * mismatch against the image LoadPrintfile decodes from the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "printing/print_format.h"
#include "support/print_fixture.h"
#include "support/test_support.h"
#include "touchup/bitmap_region.h"

namespace tess {
namespace {

PrintDriver Raster(int dots) { return test::RasterDriver(dots, 300); }

// The pin count chooses the line start code; resolution is 180 dots an inch both ways.
PrintDriver DotMatrix(int pins, int dots) {
    PrintDriver d;
    d.Name = FixedField("DOTS", 8);
    d.SetupCode = FixedField("\x1b@", 20);
    d.LineStartCode = FixedField(pins == 24 ? "\x1b*\x27" : "\x1b*\x04", 10);
    d.NameCode = FixedField("EPSON", 10);
    d.CrlfCode = FixedField("\r\n", 10);
    d.FormFeedCode = FixedField("\x0c", 10);
    d.Pins = static_cast<int16_t>(pins);
    d.TotalPinColumns = static_cast<int16_t>(dots);
    d.ColumnsPerInch = 180;
    d.RowsPerInch = 180;
    return d;
}

// A printfile of `bands` band lines whose dot bytes follow a fixed
// scramble, so that every byte and bit position is told apart.
std::string MakePrintfile(const PrintDriver& d, int bands) {
    // A raster line holds n / 8 bytes; a dot-matrix line holds n * pins / 8, so 24 pins and 1440
    // dots give 4320 bytes.
    const int n = d.TotalPinColumns, dataBytes = d.Pins == 1 ? n / 8 : n * d.Pins / 8;
    std::string s = EncodePrintDriver(d) + SetupString(d);
    uint32_t seed = 12345;
    for (int b = 0; b < bands; ++b) {
        s += CodeOf(d.CrlfCode) + LineHeader(d, n);
        for (int k = 0; k < dataBytes; ++k) {
            // A linear congruential step. The char cast keeps bits 16..23 of the seed. The seed is
            // fixed, so equal arguments always build the same file.
            seed = seed * 1103515245u + 12345u;
            s += static_cast<char>(seed >> 16);
        }
    }
    return s + CodeOf(d.FormFeedCode);
}

// A printfile in the rig's drive C:, opened for reading and writing.
struct FileRig : test::ProgramRig {
    BinFile f;
    std::string path;
    // The file is written through the host directory and reopened as C:\T.PFL through the
    // program's file system.
    explicit FileRig(const std::string& bytes) {
        path = dir + "/T.PFL";
        test::WriteHostFile(path, bytes);
        EXPECT_EQ(f.Open(p.m.fs, "C:\\T.PFL", OpenMode::ReadWrite), 0);
    }
};

// Rows are packed with the leftmost dot in the high bit: x 13 is byte 1, mask 0x04.
bool Dot(const BitmapRegion& r, int row, int x) { return r.rows[size_t(row)][size_t(x / 8)] >> (7 - x % 8) & 1; }

TEST(BitmapLayout, DerivedFromTheDriverAndTheScreen) {
    struct Case {
        const char* what;
        PrintDriver d;
        int bands, screenRows;
        int V, maxLine, maxByte, rows;
    };
    // The expected values follow these rules. maxByte is the line's bytes minus 80 (640 dots), for
    // example 1440 / 8 − 80 = 100. maxLine is bands minus V, for example 40 − 19 = 21. Rows is the
    // shown band lines times the pins, for example 19 × 24 = 456. Pages narrower or shorter than
    // the screen give 0 for both limits.
    const Case cases[] = {
        {"raster 2400 dots, VGA", Raster(2400), 1000, 480, 464, 536, 220, 464},
        {"24 pins, VGA", DotMatrix(24, 1440), 40, 480, 19, 21, 100, 456},
        {"8 pins, CGA", DotMatrix(8, 960), 30, 200, 23, 7, 40, 184},
        {"24 pins, EGA", DotMatrix(24, 960), 30, 350, 13, 17, 40, 312},
        {"shorter than a screen", DotMatrix(8, 640), 5, 480, 58, 0, 0, 40},
        {"narrower than the screen", Raster(400), 10, 480, 464, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = MakePrintfile(c.d, c.bands);
        BitmapLayout L;
        ASSERT_EQ(DeriveBitmapLayout(c.d, int64_t(file.size()), c.screenRows, L), "");
        EXPECT_EQ(L.V, c.V);
        EXPECT_EQ(L.Bands, c.bands);
        EXPECT_EQ(L.maxLine, c.maxLine);
        EXPECT_EQ(L.maxByte, c.maxByte);
        EXPECT_EQ(L.Rows(), c.rows);
        // F and L agree with the printfile reader's band lines.
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(file, img), "");
        // F is where the first band's dot bytes start, and L is the length of one band line,
        // header included.
        EXPECT_EQ(L.F, img.dataStart + img.lineOverhead);
        EXPECT_EQ(L.L, img.lineBytes);
    }
}

TEST(BitmapLayout, RefusesUnusableDriversAndCountsOnlyWholeBands) {
    BitmapLayout L;
    // A 12-pin driver is refused, as is a driver with 0 rows per inch.
    PrintDriver noPins = DotMatrix(12, 960);
    EXPECT_NE(DeriveBitmapLayout(noPins, 5000, 480, L), "");
    PrintDriver noResolution = Raster(800);
    noResolution.RowsPerInch = 0;
    EXPECT_NE(DeriveBitmapLayout(noResolution, 5000, 480, L), "");
    // 86 bytes cannot hold even one band line.
    EXPECT_NE(DeriveBitmapLayout(Raster(800), 86, 480, L), "");  // no band line at all
    BitmapRegion region;
    // The in-memory reader refuses bytes that are not a printfile.
    EXPECT_NE(ReadBitmapRegion(std::string_view("junk"), 480, 0, 0, L, region), "");
    // A file cut inside its fourth band shows three.
    const PrintDriver d = DotMatrix(8, 960);
    const std::string file = MakePrintfile(d, 4);
    // 960 dot bytes per band; cutting 500 bytes leaves the fourth band partial, so only three
    // count.
    ASSERT_EQ(DeriveBitmapLayout(d, int64_t(file.size()) - 500, 480, L), "");
    EXPECT_EQ(L.Bands, 3);
}

TEST(BitmapRegion, ShowsTheDotsTheFileHolds) {
    struct Case {
        const char* what;
        PrintDriver d;
        int bands, q, h;
    };
    const Case cases[] = {
        {"raster at the right edge", Raster(2400), 500, 36, 220},
        {"8 pins", DotMatrix(8, 960), 100, 7, 40},
        {"24 pins", DotMatrix(24, 1440), 40, 3, 17},
        {"narrow raster page", Raster(400), 12, 0, 0},
        {"narrow 24-pin page", DotMatrix(24, 300), 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = MakePrintfile(c.d, c.bands);
        FileRig r(file);
        BitmapLayout L;
        ASSERT_EQ(DeriveBitmapLayout(c.d, r.f.Length(), 480, L), "");
        BitmapRegion region;
        ASSERT_EQ(ReadBitmapRegion(r.f, L, c.q, c.h, region), 0);
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(file, img), "");
        const int shown = L.ShownDots(c.h);
        int mismatches = 0;
        for (int row = 0; row < L.Rows(); ++row)
            for (int x = 0; x < 640; ++x) {
                // q picks the first band line and h the first byte column, so region row `row` is
                // image row q * P + row and dot x is image column 8h + x. Dots past ShownDots(h)
                // must read clear: on a 400-dot raster page every x from 400 on is clear.
                const bool want = x < shown && img.dots[size_t(c.q * L.P + row) * img.width + 8 * c.h + x];
                mismatches += Dot(region, row, x) != want;
            }
        EXPECT_EQ(mismatches, 0);
        // The reader of bytes in memory gives the same region.
        BitmapLayout fromBytes;
        BitmapRegion same;
        ASSERT_EQ(ReadBitmapRegion(file, 480, c.q, c.h, fromBytes, same), "");
        // Both readers must agree on the shown rows and on the stored copies used for saving.
        EXPECT_EQ(same.rows, region.rows);
        EXPECT_EQ(same.stored, region.stored);
    }
}

TEST(BitmapRegion, SavingWritesBackOnlyTheChangedDots) {
    for (const PrintDriver& d : {Raster(2400), DotMatrix(24, 1440), Raster(400)}) {
        SCOPED_TRACE(d.Pins);
        const std::string file = MakePrintfile(d, 30);
        FileRig r(file);
        BitmapLayout L;
        ASSERT_EQ(DeriveBitmapLayout(d, r.f.Length(), 480, L), "");
        const int h = L.maxByte / 2;
        BitmapRegion region;
        ASSERT_EQ(ReadBitmapRegion(r.f, L, 1, h, region), 0);
        // Unchanged: the file stays byte for byte.
        ASSERT_EQ(WriteBitmapRegion(r.f, L, region), 0);
        EXPECT_EQ(test::ReadHostFile(r.path), file);
        // One dot flipped, and on a narrow page dots past its edge set: only
        // that dot changes.
        const int row = L.P + 5, x = 13;
        region.rows[size_t(row)][size_t(x / 8)] ^= uint8_t(0x80 >> (x % 8));
        // The dots set here lie past the page edge and must not reach the file. On pages at least
        // 640 dots wide, ShownDots(h) is 640, so no dots are set.
        for (int past = L.ShownDots(h); past < 640; ++past) region.rows[0][size_t(past / 8)] |= uint8_t(0x80 >> (past % 8));
        ASSERT_EQ(WriteBitmapRegion(r.f, L, region), 0);
        ASSERT_EQ(r.f.Close(), 0);
        const std::string saved = test::ReadHostFile(r.path);
        ASSERT_EQ(saved.size(), file.size());
        PrintfileImage before, after;
        ASSERT_EQ(LoadPrintfile(file, before), "");
        ASSERT_EQ(LoadPrintfile(saved, after), "");
        size_t changed = 0;
        for (size_t k = 0; k < before.dots.size(); ++k) changed += before.dots[k] != after.dots[k];
        EXPECT_EQ(changed, 1u);
        // The flipped dot's index in the whole image, counting the region's first band line.
        const size_t at = size_t(region.q * L.P + row) * size_t(before.width) + size_t(8 * h + x);
        EXPECT_NE(before.dots[at], after.dots[at]);
    }
}

TEST(BitmapRegion, AFailedWriteIsReported) {
    const PrintDriver d = DotMatrix(8, 960);
    const std::string file = MakePrintfile(d, 10);
    test::ProgramRig r;
    test::WriteHostFile(r.dir + "/T.PFL", file);
    BinFile f;
    // Opened read-only, so the write must fail.
    ASSERT_EQ(f.Open(r.p.m.fs, "C:\\T.PFL", OpenMode::Read), 0);
    BitmapLayout L;
    ASSERT_EQ(DeriveBitmapLayout(d, f.Length(), 480, L), "");
    BitmapRegion region;
    ASSERT_EQ(ReadBitmapRegion(f, L, 0, 0, region), 0);
    region.rows[3][0] ^= 0x80;
    const std::string before = region.stored[0];
    EXPECT_NE(WriteBitmapRegion(f, L, region), 0);
    // The stored copy is unchanged, so the region still counts as unsaved and the file keeps its
    // old bytes.
    EXPECT_EQ(region.stored[0], before);  // still counted as not saved
    f.Close();
    EXPECT_EQ(test::ReadHostFile(r.dir + "/T.PFL"), file);
}

TEST(BitmapTile, NormalisedRows) {
    struct Case {
        const char* what;
        std::array<uint8_t, 8> in;
        std::vector<uint8_t> out;
    };
    // The expected outputs show that a run of empty rows collapses to one and leading empty rows
    // move to the end. An all-empty tile becomes a single 0.
    const Case cases[] = {
        {"empty", {}, {0}},
        {"runs of empty rows", {0x81, 0, 0, 0, 0x42, 0, 0, 0x24}, {0x81, 0, 0x42, 0, 0x24}},
        {"leading empty rows go to the end", {0, 0, 0x18, 0x18, 0, 0x18, 0, 0}, {0x18, 0x18, 0, 0x18, 0}},
        {"full", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one dot on the last row", {0, 0, 0, 0, 0, 0, 0, 0x80}, {0x80, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NormaliseTile(c.in), c.out);
    }
}

TEST(BitmapBlot, TypedSizes) {
    // Sizes 1..30 give size − 1, with fractions cut (2.4 gives 1). Zero, out-of-range, negative
    // and unparsable text give 9.
    const std::pair<const char*, int> cases[] = {{"0", 9}, {"31", 9}, {"1", 0}, {"30", 29}, {"2.4", 1},
                                                 {"-5", 9}, {"abc", 9}, {"1e300", 9}, {"5", 4}};
    for (const auto& [typed, index] : cases) EXPECT_EQ(BlotIndexFromText(typed), index) << typed;
}

}  // namespace
}  // namespace tess
