/*
 * Checks the window record in four ways: its byte layout on disk, the full-screen window that
 * ResetWindows builds for each screen mode, FitLimits, and the rescaling done by
 * AdaptWindowsToMode when a drawing is loaded in another mode. The layout test fills a record from
 * Distinct, writes it through WriteToFile and probes chosen offsets in the raw bytes. It then
 * reads the file back and writes it again, so the two byte images must agree. The mode tests call
 * ResetWindows and FitLimits on a WindowSet, and AdaptWindowsToMode on a plain array of records.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/binfile.h"
#include "support/test_support.h"
#include "database/window_record.h"

namespace tess {
namespace {

// A record whose every field holds its own value.
WindowRecord Distinct() {
    WindowRecord w;
    float f = 1.5f;
    // Each call adds 1, so the floats run 2.5, 3.5, 4.5 and so on; a field written at the wrong
    // offset shows up as a wrong value. The comma operator and braced lists both evaluate from
    // left to right, so the order is fixed.
    auto next = [&f] { return f += 1.0f; };
    w.PlaneX1 = next(), w.PlaneY1 = next(), w.PlaneX2 = next(), w.PlaneY2 = next();
    w.IsOpen = 1, w.IsCurrent = 1;
    w.Reserved1 = {0xA1, 0xA2, 0xA3, 0xA4};
    w.TextLeft = 3, w.TextTop = 4, w.TextRight = 50, w.TextBottom = 20;
    w.FrameX1 = 16, w.FrameY1 = 32, w.FrameX2 = 400, w.FrameY2 = 159;
    w.PortX1 = 17, w.PortY1 = 41, w.PortX2 = 399, w.PortY2 = 158;
    w.AngleX = next(), w.AngleY = next(), w.AngleZ = next();
    w.SinX = next(), w.CosX = next(), w.SinY = next(), w.CosY = next(), w.SinZ = next(), w.CosZ = next();
    w.CursorOffset = {next(), next(), next()};
    w.CursorUcs = {next(), next(), next()};
    w.Projection = 2;
    w.VanishX = next(), w.VanishY = next(), w.ViewDistance = next(), w.Zoom = next();
    w.UcsOrigin = {next(), next(), next()};
    w.UcsAxisX = {next(), next(), next()};
    w.UcsAxisY = {next(), next(), next()};
    w.UcsAxisZ = {next(), next(), next()};
    w.Aspect = next(), w.RegenZoom = next(), w.NearZ = next(), w.ClipDistance = next();
    w.RegenCenter = {next(), next(), next()};
    w.Reserved2 = {0xB1, 0xB2, 0xB3, 0xB4};
    return w;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that return
// void. Each call overwrites W.BIN.
std::string WriteToFile(const DosFileSystem& fs, const WindowRecord& w) {
    BinFile f;
    EXPECT_EQ(f.Open(fs, "W.BIN", OpenMode::Write), 0);
    WriteWindowRecord(f, w);
    EXPECT_EQ(f.Close(), 0);
    return "W.BIN";
}

TEST(WindowRecord, FieldsSitAtTheirOffsetsAndReadBackUnchanged) {
    const std::string dir = test::FreshDir();
    DosFileSystem fs = MakeFileSystem(dir);
    const WindowRecord w = Distinct();
    WriteToFile(fs, w);
    const std::string bytes = test::ReadHostFile(dir + "/W.BIN");
    // The offset probes below are only meaningful once the size matches the record exactly.
    ASSERT_EQ(bytes.size(), size_t{kWindowRecordBytes});

    // memcpy reads a value at any offset, aligned or not, in host byte order.
    auto i16 = [&](int at) {
        int16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    auto f32 = [&](int at) {
        float v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(f32(0), w.PlaneX1);
    EXPECT_EQ(f32(12), w.PlaneY2);
    // Offset 16 is IsOpen, the first integer after the four plane floats (0 to 15).
    EXPECT_EQ(i16(16), 1);
    EXPECT_EQ(bytes.substr(20, 4), "\xA1\xA2\xA3\xA4");
    EXPECT_EQ(i16(26), 4);     // TextTop
    EXPECT_EQ(i16(38), 159);   // FrameY2
    EXPECT_EQ(i16(46), 158);   // PortY2
    EXPECT_EQ(f32(48), w.AngleX);
    EXPECT_EQ(f32(84), w.CursorOffset.x);
    EXPECT_EQ(i16(108), 2);    // Projection
    EXPECT_EQ(f32(122), w.Zoom);
    EXPECT_EQ(f32(162), w.UcsAxisZ.x);
    EXPECT_EQ(f32(174), w.Aspect);
    EXPECT_EQ(f32(190), w.RegenCenter.x);
    EXPECT_EQ(bytes.substr(202, 4), "\xB1\xB2\xB3\xB4");

    BinFile f;
    ASSERT_EQ(f.Open(fs, "W.BIN", OpenMode::Read), 0);
    WindowRecord back;
    // Writing the read-back record again and comparing every byte also covers the reserved blocks
    // and the fields not probed above.
    ReadWindowRecord(f, back);
    EXPECT_EQ(f.error, 0);
    WriteToFile(fs, back);
    EXPECT_EQ(test::ReadHostFile(dir + "/W.BIN"), bytes);
}

TEST(WindowRecord, ResetAndFitGiveTheFullScreenWindowOfTheMode) {
    struct Case {
        int mode;
        int frameBottom, textBottom;
        float aspect;
    };
    // Each case gives the mode, the expected bottom pixel row of the frame, the last text row and
    // the aspect ratio.
    for (const Case c : {Case{8, 191, 24, 2.1f}, Case{9, 335, 42, 1.45f}, Case{12, 471, 59, 1.0f}}) {
        WindowSet ws;
        // Window 3 is left open and current first, so the reset must clear it; CurrentWindow
        // counts from 1, so 1 means Window[0].
        ws.Window[2].IsOpen = 1;
        ws.CurrentWindow = 3;
        ResetWindows(ws, c.mode);
        const WindowRecord& w = ws.Window[0];
        EXPECT_EQ(ws.CurrentWindow, 1);
        EXPECT_TRUE(w.IsOpen && w.IsCurrent);
        EXPECT_EQ(w.FrameY2, c.frameBottom) << c.mode;
        // The viewport sits one pixel inside the frame.
        EXPECT_EQ(w.PortY2, c.frameBottom - 1);
        EXPECT_EQ(w.TextBottom, c.textBottom);
        for (int i = 1; i < 4; ++i) EXPECT_FALSE(ws.Window[i].IsOpen || ws.Window[i].IsCurrent);
        for (const WindowRecord& r : ws.Window) EXPECT_EQ(r.Aspect, c.aspect);
    }
    // Mode 8: the viewport is 637 x 173 pixels at aspect 2.1, so y spans the
    // limits exactly and x runs beyond XMax.
    WindowSet ws;
    ResetWindows(ws, 8);
    ws.Limits = {-10, 10, -10, 10};
    FitLimits(ws.Window[0], ws.Limits);
    const WindowRecord& w = ws.Window[0];
    EXPECT_EQ(w.PlaneY1, -10);
    EXPECT_EQ(w.PlaneY2, 10);
    EXPECT_EQ(w.PlaneX1, -10);
    EXPECT_GT(w.PlaneX2, 10);
}

TEST(WindowRecord, FramesFollowTheScreenModeTheyAreLoadedIn) {
    struct Case {
        int from, to;
        int top, bottom;        // text rows before
        int newTop, newBottom;  // after
    };
    const Case cases[] = {
        {8, 12, 1, 24, 1, 59},   // full screen, scaled by 58/23
        {8, 12, 13, 24, 31, 59}, // lower half: round(12 x 58/23 + 1)
        {12, 8, 1, 59, 1, 24},
        {9, 8, 22, 42, 13, 24},  // round(21 x 23/41 + 1) = round(12.78)
        {12, 12, 5, 30, 5, 30},  // same mode: unchanged
    };
    for (const Case& c : cases) {
        // The other records stay zeroed; only ws[1] is checked.
        std::array<WindowRecord, kWindowCount> ws{};
        WindowRecord& w = ws[1];
        w.TextTop = static_cast<int16_t>(c.top);
        w.TextBottom = static_cast<int16_t>(c.bottom);
        w.FrameX1 = 320;
        w.FrameX2 = 639;
        // A text row is 8 pixels high: top row 13 gives FrameY1 104 and PortY1 113; bottom row 24
        // gives FrameY2 191 and PortY2 190.
        w.FrameY1 = static_cast<int16_t>(8 * c.top);
        w.FrameY2 = static_cast<int16_t>(8 * c.bottom - 1);
        w.PortX1 = 321;
        w.PortX2 = 638;
        w.PortY1 = static_cast<int16_t>(8 * c.top + 9);
        w.PortY2 = static_cast<int16_t>(8 * c.bottom - 2);
        // The aspect starts at the source mode's default and must come out as the target mode's
        // default.
        w.Aspect = WindowDefaultsFor(c.from).Aspect;
        AdaptWindowsToMode(ws, c.from, c.to);
        EXPECT_EQ(w.TextTop, c.newTop) << c.from << "->" << c.to << " " << c.top;
        EXPECT_EQ(w.TextBottom, c.newBottom);
        EXPECT_EQ(w.FrameY1, 8 * c.newTop);
        EXPECT_EQ(w.FrameY2, 8 * c.newBottom - 1);
        EXPECT_EQ(w.PortY1, 8 * c.newTop + 9);
        EXPECT_EQ(w.PortY2, 8 * c.newBottom - 2);
        // Only the vertical extents are rescaled; the x values stay as they were.
        EXPECT_EQ(w.PortX1, 321);
        EXPECT_EQ(w.PortX2, 638);
        EXPECT_EQ(w.Aspect, WindowDefaultsFor(c.to).Aspect);
    }
}

}  // namespace
}  // namespace tess
