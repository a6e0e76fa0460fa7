/*
 * Scripted sessions drive the printing commands and check what they leave in the rig's directory.
 * PrintRig's constructor takes the whole script, and each command called afterwards uses up its
 * keys in order, so the script must match the order of the prompts. The driver editor writes an
 * 86-byte record. A printfile is that record followed by printer bytes: printing one sends the
 * bytes to LPT1 and adopts its record, and LoadPrintfile turns it back into a dot image for the
 * rendering checks. A script line "text PATH" leaves the screen's text in that file, and FirstRow
 * reads back the message shown.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/config.h"
#include "database/layer_file.h"
#include "display/regen.h"
#include "platform/ports.h"
#include "printing/print_commands.h"
#include "printing/print_format.h"
#include "shell/program.h"
#include "support/print_fixture.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// With no newline, find gives npos and substr keeps the whole text, so an empty capture compares
// equal to "".
std::string FirstRow(const std::string& text) { return text.substr(0, text.find('\n')); }

// One answer per prompt field; kEnter alone leaves a field empty.
std::string Typed(const std::string& t) { return "type " + t + "\nkey Enter\n"; }
const std::string kEnter = "key Enter\n";

// A drawing PART with one line from (2, 1) to (12, 6), window 1 showing x
// 0..20 and y 0..10 and listed for exactly that, LPT1 going to a file.
struct PrintRig : test::ProgramRig {
    // The drawing is built before ListWindowView so the listed view covers the line. A failed port
    // mapping is reported without stopping construction.
    explicit PrintRig(const std::string& script) : ProgramRig(script) {
        OneLineDrawing();
        ListWindowView(p, 1);
        EXPECT_TRUE(MapPort(p.m.ports, "LPT1=" + dir + "/lpt1.bin"));
    }
    std::string File(const std::string& name) { return test::ReadHostFile(dir + "/" + name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir + "/" + name); }
};

// TotalPinColumns equals dots, as the printfile test reads back.
PrintDriver Laser(int dots) { return test::RasterDriver(dots, 100); }

TEST(PrintDriverEditor, StoresTheTypedBytesAndSavesTheFile) {
    // The fields come in a fixed order: setup codes, line start, name code, an empty field, CRLF,
    // one more code field, four numbers, then the file name.
    std::string script = Typed("27") + Typed("64") + kEnter;                    // setup 27 64
    // Eleven bytes are typed into a ten-byte field, so the eleventh, 70, is dropped.
    for (int k = 0; k < 11; ++k) script += Typed(std::to_string(60 + k));      // 11 line start bytes
    script += kEnter;
    script += Typed("69") + Typed("80") + Typed("83") + Typed("79") + Typed("78") + kEnter;  // EPSON
    // 300 is refused and the message captured; Enter dismisses it and the same field then takes 13
    // and 10.
    script += kEnter + Typed("300") + "text $D/m.txt\n" + kEnter + Typed("13") + Typed("10") + kEnter;
    script += Typed("12") + kEnter;
    script += Typed("24") + Typed("1440") + Typed("180") + kEnter;  // rows per inch left empty: 0
    script += Typed("MYDRV");
    PrintRig r(script);
    PrintDriverEditor(r.p);
    // A value that is no byte is refused and asked again.
    EXPECT_EQ(FirstRow(r.File("m.txt")), "A code byte is a number from 0 to 255 ! < Continue >");
    // The record layout is: name 8 bytes at 0; 20 setup bytes at 8; five ten-byte code fields at
    // 28, 38, 48, 58 and 68; four 16-bit numbers at 78..85. Short fields are padded with spaces.
    const std::string bytes = r.File("MYDRV.prd");
    ASSERT_EQ(bytes.size(), 86u);
    EXPECT_EQ(bytes.substr(0, 8), "MYDRV   ");
    EXPECT_EQ(bytes.substr(8, 20), "\x1b@" + std::string(18, ' '));
    EXPECT_EQ(bytes.substr(28, 10), "<=>?@ABCDE");  // the first ten of eleven
    EXPECT_EQ(bytes.substr(38, 10), "EPSON     ");
    EXPECT_EQ(bytes.substr(48, 10), std::string(10, ' '));
    EXPECT_EQ(bytes.substr(58, 10), "\r\n" + std::string(8, ' '));
    EXPECT_EQ(test::I16At(bytes, 78), 24);
    EXPECT_EQ(test::I16At(bytes, 80), 1440);
    EXPECT_EQ(test::I16At(bytes, 82), 180);
    EXPECT_EQ(test::I16At(bytes, 84), 0);
    // The editor also leaves the new driver in cfg.Driver, since encoding it reproduces the file
    // byte for byte.
    EXPECT_EQ(EncodePrintDriver(r.p.cfg.Driver), bytes);
}

TEST(PrintDriverEditor, DuplicateNameWritesNothingAndEscapeSavesNothing) {
    std::string empties;
    for (int k = 0; k < 10; ++k) empties += kEnter;
    // The first call ends at the duplicate message. The second takes the remaining ten empty
    // fields and then Escape at the name prompt.
    PrintRig r(empties + Typed("OLD") + "text $D/m.txt\n" + kEnter + empties + "key Esc\n");
    test::WriteHostFile(r.dir + "/OLD.prd", "keep");
    PrintDriverEditor(r.p);
    EXPECT_EQ(FirstRow(r.File("m.txt")), "Duplicate print driver name ! < Continue >");
    EXPECT_EQ(r.File("OLD.prd"), "keep");
    PrintDriverEditor(r.p);
    // A saved file with an empty name would be ".prd".
    EXPECT_FALSE(r.Exists(".prd"));
}

TEST(PrintPrintfile, SendsTheBytesAfterTheDriverAndTakesItsDriver) {
    // The picker's only printfile, then Continue at "Get Printer Ready".
    PrintRig r(kEnter + kEnter);
    PrintDriver other = Laser(800);
    other.Name = FixedField("OTHER", 8);
    std::string body;
    // k * 7 wraps through byte values, including 0, 10 and 13, so any newline or NUL handling on
    // the way to the port would show.
    for (int k = 0; k < 300; ++k) body += static_cast<char>(k * 7);
    test::WriteHostFile(r.dir + "/PIC.pfl", EncodePrintDriver(other) + body);
    PrintPrintfile(r.p, PrintSettings{});
    // The leading "\r" is the ready check's byte. The 86-byte header itself is never sent.
    EXPECT_EQ(r.File("lpt1.bin"), "\r" + body);
    EXPECT_EQ(r.p.cfg.Driver.Name, "OTHER   ");
    EXPECT_EQ(r.p.cfg.Driver.TotalPinColumns, 800);
}

// Enter picks the file, A aborts at the ready prompt, and Enter dismisses.
TEST(PrintPrintfile, AbortAtTheReadyCheckSendsNothing) {
    PrintRig r(kEnter + "key A\n" + kEnter);
    test::WriteHostFile(r.dir + "/PIC.pfl", EncodePrintDriver(Laser(800)) + "data");
    const PrintDriver before = r.p.cfg.Driver;
    PrintPrintfile(r.p, PrintSettings{});
    EXPECT_EQ(r.File("lpt1.bin"), "");
    // The driver is adopted only once printing goes ahead.
    EXPECT_EQ(EncodePrintDriver(r.p.cfg.Driver), EncodePrintDriver(before));
}

TEST(PrintPrintfile, APrinterThatFailsIsReportedOffLineOnce) {
    // A command that ends at once fails a later write; a device that takes
    // no bytes fails the ready check's first one. A second message would
    // show in again.txt.
    for (const char* target : {"|false", "/dev/full"}) {
        SCOPED_TRACE(target);
        PrintRig r(kEnter + kEnter + "text $D/m.txt\n" + kEnter + "text $D/again.txt\n" + kEnter);
        ASSERT_TRUE(MapPort(r.p.m.ports, std::string("LPT1=") + target));
        test::WriteHostFile(r.dir + "/PIC.pfl", EncodePrintDriver(Laser(800)) + std::string(5000, 'x'));
        PrintPrintfile(r.p, PrintSettings{});
        EXPECT_EQ(FirstRow(r.File("m.txt")), "Printer Off Line! < Continue >");
        // A blank first row means no second message box was on screen.
        EXPECT_EQ(FirstRow(r.File("again.txt")), "");
    }
}

// The printfile of the line, made tile by tile, shows the line where the
// page puts it: 800 dots for 20 units, 40 dots a unit, 400 rows.
TEST(CreatePrintfile, TheLineLandsOnItsDots) {
    // Each shade value is passed as the second settings field, and the image must come out the
    // same.
    for (int shade : {1, 2}) {
        SCOPED_TRACE(shade);
        // Name LINE, C for Continuous, Enter.
        PrintRig r(Typed("LINE") + "key C\n" + kEnter);
        r.p.cfg.Driver = Laser(800);
        CreatePrintfile(r.p, PrintSettings{1, shade, 1}, r.p.hiding);
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(r.File("LINE.pfl"), img), "");
        ASSERT_EQ(img.width, 800);
        ASSERT_EQ(img.height, 400);
        // Near the line at every fifth of its length, and nowhere far from it.
        auto near = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && v >= 0 && u < img.width && v < img.height && img.dots[size_t(v) * img.width + u])
                        return true;
                }
            return false;
        };
        for (int k = 0; k <= 5; ++k) {
            const float t = k / 5.0f;
            // At k = 0 the point is (2, 1) units, giving dot x 80 and row 400 - 40 = 360. At k = 5
            // it is (12, 6), giving x 480 and row 160. Rows count down from the top.
            EXPECT_TRUE(near(int(40 * (2 + 10 * t)), int(400 - 40 * (1 + 5 * t)))) << k;
        }
        int stray = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (!img.dots[size_t(y) * img.width + x]) continue;
                // Distance from the line y = 0.5 x in units.
                const float ux = x / 40.0f, uy = (400 - y) / 40.0f;
                // A dot more than 0.15 units (6 dots) off the line, or beyond x 2..12 with 0.1
                // slack, is stray. For example, dot (400, 200) gives ux 10 and uy 5, so 5 - 1 - 4
                // = 0 and it is on the line.
                if (std::abs(uy - 1 - 0.5f * (ux - 2)) > 0.15f || ux < 1.9f || ux > 12.1f) ++stray;
            }
        EXPECT_EQ(stray, 0);
        // The window is as it was.
        EXPECT_EQ(r.Win().PlaneX2, 20);
        EXPECT_EQ(r.Win().PlaneY1, 0);
    }
}

TEST(CreatePrintfile, RefusalsLeaveNoFile) {
    struct Case {
        const char* what;
        std::string name;
        int pins;
        const char* message;
    };
    // OLD.pfl is written before each run, so an overwrite of it or a new A.pfl shows up after any
    // refusal.
    const Case cases[] = {
        {"no driver pins", "A", 0, "Invalid print driver ! < Continue >"},
        {"bad name", "A<B", 1, "Bad filename ! < Continue >"},
        {"existing name", "OLD", 1, "Duplicate printfile name ! < Continue >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintRig r(Typed(c.name) + "text $D/m.txt\n" + kEnter);
        test::WriteHostFile(r.dir + "/OLD.pfl", "keep");
        r.p.cfg.Driver = Laser(800);
        r.p.cfg.Driver.Pins = static_cast<int16_t>(c.pins);
        CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
        EXPECT_EQ(FirstRow(r.File("m.txt")), c.message);
        EXPECT_EQ(r.File("OLD.pfl"), "keep");
        EXPECT_FALSE(r.Exists("A.pfl"));
    }
}

TEST(CreatePrintfile, TouchUpContinuedOnEveryTileGivesTheContinuousFile) {
    int tiles = 0;
    {
        // The probe rig has an empty script and only reads window 1's port geometry. The real
        // rig's script needs the tile count first.
        PrintRig probe("");
        const WindowRecord& w = probe.Win();
        PrintLayout L;
        ASSERT_EQ(ComputePrintLayout(Laser(800), 1, w.PortX1, w.PortY1, w.PortX2, w.PortY2, 20, 10, L),
                  LayoutError::None);
        // A trailing pass with no width (LastWv 0) or no bands (LastBands 0) gets no prompt. For
        // example, HPasses 3 with LastWv 0 and VPasses 2 with LastBands 5 gives 2 * 2 = 4 tiles,
        // one Cont each.
        tiles = (L.HPasses - (L.LastWv == 0 ? 1 : 0)) * (L.VPasses - (L.LastBands == 0 ? 1 : 0));
        ASSERT_GT(tiles, 1);
    }
    // The same drawing is made into PLAIN by Continuous and into TOUCHED by Touch-up with an
    // unchanged Cont on every tile.
    std::string script = Typed("PLAIN") + "key C\n" + kEnter + Typed("TOUCHED") + "key T\n" + kEnter;
    for (int k = 0; k < tiles; ++k) script += kEnter;  // Cont
    PrintRig r(script);
    r.p.cfg.Driver = Laser(800);
    const Point3 point = r.p.windows.CurrentPoint;
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    // More than the 86-byte header, so the picture is not empty.
    ASSERT_GT(r.File("PLAIN.pfl").size(), 86u);
    EXPECT_EQ(r.File("TOUCHED.pfl"), r.File("PLAIN.pfl"));
    // Touch-up must put the current point back.
    EXPECT_EQ(r.p.windows.CurrentPoint.x, point.x);
    EXPECT_EQ(r.p.windows.CurrentPoint.y, point.y);
}

// DLay on every tile: the printfile holds the chosen layer's objects alone.
TEST(CreatePrintfile, TouchUpDrawLayerKeepsOneLayer) {
    int tiles = 0;
    {
        PrintRig probe("");
        const WindowRecord& w = probe.Win();
        PrintLayout L;
        ASSERT_EQ(ComputePrintLayout(Laser(800), 1, w.PortX1, w.PortY1, w.PortX2, w.PortY2, 20, 10, L),
                  LayoutError::None);
        tiles = (L.HPasses - (L.LastWv == 0 ? 1 : 0)) * (L.VPasses - (L.LastBands == 0 ? 1 : 0));
    }
    std::string script = Typed("LAYER2") + "key T\n" + kEnter;
    // On each tile: D, Enter, Down to the second layer record, Enter to choose it, Enter to go on.
    for (int k = 0; k < tiles; ++k) script += "key D\n" + kEnter + "key Down\n" + kEnter + kEnter;
    PrintRig r(script);
    ASSERT_EQ(WriteLayerRecord(r.p.drawing.LayerFile, 1, {"No name", 'X'}), 0);
    ASSERT_EQ(WriteLayerRecord(r.p.drawing.LayerFile, 2, {"Second", 'X'}), 0);
    // The object takes the current layer, so setting it to 2 first puts the vertical line on layer
    // 2. Layer 1 is then restored.
    r.p.attrs.CurLayer = 2;
    r.AddObject({{{16, 1, 0}, {16, 9, 0}}}, false);
    r.p.attrs.CurLayer = 1;
    // The view is listed again so it includes the new object.
    ListWindowView(r.p, 1);
    r.p.cfg.Driver = Laser(800);
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    PrintfileImage img;
    ASSERT_EQ(LoadPrintfile(r.File("LAYER2.pfl"), img), "");
    int onLayer2 = 0, elsewhere = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.dots[size_t(y) * img.width + x]) (std::abs(x - 640) <= 2 ? onLayer2 : elsewhere)++;
    // Eight units tall is 320 rows; more than 250 of them must carry dots.
    EXPECT_GT(onLayer2, 250);
    EXPECT_EQ(elsewhere, 0);
    // The chosen print layer must not change the drawing's current layer.
    EXPECT_EQ(r.p.attrs.CurLayer, 1);
}

// QHide on every tile fills the closed surface that Continuous leaves as
// an outline.
TEST(CreatePrintfile, TouchUpQuickHideFillsTheSurface) {
    int tiles = 0;
    {
        PrintRig probe("");
        const WindowRecord& w = probe.Win();
        PrintLayout L;
        ASSERT_EQ(ComputePrintLayout(Laser(800), 1, w.PortX1, w.PortY1, w.PortX2, w.PortY2, 20, 10, L),
                  LayoutError::None);
        tiles = (L.HPasses - (L.LastWv == 0 ? 1 : 0)) * (L.VPasses - (L.LastBands == 0 ? 1 : 0));
    }
    std::string script = Typed("OUTLINE") + "key C\n" + kEnter + Typed("FILLED") + "key T\n" + kEnter;
    // On each tile: Q, then two Enters.
    for (int k = 0; k < tiles; ++k) script += "key Q\n" + kEnter + kEnter;
    PrintRig r(script);
    r.p.attrs.FillColor = 4;
    r.AddObject({{{14, 2, 0}, {18, 2, 0}, {18, 8, 0}, {14, 8, 0}, {14, 2, 0}}}, true, {16, 5, 0});
    ListWindowView(r.p, 1);
    r.p.cfg.Driver = Laser(800);
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    // Dots strictly inside the square (x 14..18, y 2..8 units, 40 dots a
    // unit), and the rows inside that have none.
    auto inside = [&](const std::string& name, int& emptyRows) {
        PrintfileImage img;
        EXPECT_EQ(LoadPrintfile(r.File(name), img), "");
        int n = 0;
        emptyRows = 0;
        // The square's inside spans rows 84..315 and columns 564..715 (232 by 152), inset 4 dots
        // from the outline. The empty() check stops indexing after a failed load.
        for (int y = 400 - 8 * 40 + 4; y < 400 - 2 * 40 - 4 && !img.dots.empty(); ++y) {
            int row = 0;
            for (int x = 14 * 40 + 4; x < 18 * 40 - 4; ++x) row += img.dots[size_t(y) * 800 + x];
            n += row;
            emptyRows += row == 0;
        }
        return n;
    };
    int emptyRows = 0;
    EXPECT_EQ(inside("OUTLINE.pfl", emptyRows), 0);
    // The fill pattern covers part of every row, in every tile.
    EXPECT_GT(inside("FILLED.pfl", emptyRows), 152 * 232 / 4);
    EXPECT_EQ(emptyRows, 0);
}

TEST(CreatePrintfile, TouchUpAbortDeletesTheFile) {
    // A at the first tile aborts; the partly written T.pfl must be removed and the window
    // restored.
    PrintRig r(Typed("T") + "key T\n" + kEnter + "key A\n" + kEnter);
    r.p.cfg.Driver = Laser(800);
    CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
    EXPECT_FALSE(r.Exists("T.pfl"));
    EXPECT_EQ(r.Win().PlaneX2, 20);
}

TEST(QuickPrint, EscapeLeavesThePortAloneAndEnterPrintsTheWindow) {
    // The first call takes Escape and returns. The shot line saves the screen. The second call
    // takes both Enters.
    PrintRig r("key Esc\nshot $D/quickprint.png\n" + kEnter + kEnter);
    r.p.cfg.Driver = Laser(800);
    QuickPrint(r.p, PrintSettings{});
    EXPECT_FALSE(r.Exists("lpt1.bin"));
    QuickPrint(r.p, PrintSettings{});
    const std::string out = r.File("lpt1.bin");
    const WindowRecord& w = r.Win();
    const int width = w.PortX2 - w.PortX1 + 1, rows = w.PortY2 - w.PortY1 + 1;
    // Unmoved: no margin, 8 screen pixels down in steps of 8 dots.
    const std::string head = "\r\x1b" "E\x1b*p0X\x1b*p";
    ASSERT_EQ(out.substr(0, head.size()), head);
    // One bit per pixel packed into bytes: a width of 640 gives 80 bytes per row.
    const std::string row = "\x1b*b" + std::to_string((width + 7) / 8) + "W";
    const size_t first = out.find(row);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.substr(first - 5, 5), "\x1b*r1A");
    // Every port row is sent as one raster row after the first header, followed by one final byte.
    EXPECT_EQ(out.size(), first + size_t(rows) * (row.size() + (width + 7) / 8) + 1);
    EXPECT_EQ(out.back(), '\x0c');
}

// A column printer: the picture moved one step right prints after a margin
// of 8 empty columns; the unmoved 8 pixels down are two bands of CRLF.
TEST(QuickPrint, ColumnPrinterBandsAfterTheMargins) {
    // Right moves the picture one step, which becomes 8 empty margin columns. The two Enters then
    // print.
    PrintRig r("key Right\n" + kEnter + kEnter);
    // The driver keeps the raster driver's setup codes and is switched to 8-pin column bands.
    PrintDriver d = Laser(960);
    d.NameCode = FixedField("EPSON", 10);
    d.LineStartCode = FixedField("\x1b*\x01", 10);
    d.CrlfCode = FixedField("\r\n", 10);
    d.Pins = 8;
    d.ColumnsPerInch = 120;
    d.RowsPerInch = 72;
    r.p.cfg.Driver = d;
    QuickPrint(r.p, PrintSettings{});
    const std::string out = r.File("lpt1.bin");
    const WindowRecord& w = r.Win();
    const int width = w.PortX2 - w.PortX1 + 1, bands = (w.PortY2 - w.PortY1 + 1) / 8;
    const int n = width + 8;
    std::string expect = "\r\x1b" "E\r\n\r\n";
    // The column count goes low byte first. A width of 640 gives n = 648, that is 136 then 2.
    const std::string header = std::string("\x1b*\x01") + char(n % 256) + char(n / 256);
    ASSERT_EQ(out.substr(0, expect.size()), expect);
    // Each band is header, 8 zero margin bytes, one byte per column and CRLF. The output ends with
    // one more byte.
    ASSERT_EQ(out.size(), expect.size() + size_t(bands) * (header.size() + 8 + width + 2) + 1);
    for (int b = 0; b < bands; ++b) {
        const size_t at = expect.size() + size_t(b) * (header.size() + 8 + width + 2);
        ASSERT_EQ(out.substr(at, header.size() + 8), header + std::string(8, '\0')) << b;
        ASSERT_EQ(out.substr(at + header.size() + 8 + width, 2), "\r\n") << b;
    }
}

TEST(QuickPrint, RefusesWithoutADriver) {
    PrintRig r("text $D/m.txt\n" + kEnter);
    // kNoDriverName marks that no driver is chosen.
    r.p.cfg.Driver.Name = kNoDriverName;
    QuickPrint(r.p, PrintSettings{});
    EXPECT_EQ(FirstRow(r.File("m.txt")), "No print driver ! < Continue >");
}

TEST(PrintMenu, OutputPrintShowsTheStatusAndStepsThePort) {
    const std::string dir = test::FreshDir();
    // This runs the whole program headless from the sign-on, not a rig.
    test::WriteVgaSettings(dir);
    // Sign-on, Output, Print; Port by its letter, run twice; Exit.
    test::HeadlessRig rig(dir, kEnter + test::PullDownItem("File", "Output", "Print") + "text $D/a.txt\nshot $D/print_menu.png\n" +
                                   "key P\n" + kEnter + kEnter + "text $D/b.txt\nkey E\n" + kEnter);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_EQ(FirstRow(test::ReadHostFile(dir + "/a.txt")).substr(0, 31), " Printer = NoDriver Port = Lpt1");
    // After P has stepped the port twice, the status shows Lpt3.
    EXPECT_EQ(FirstRow(test::ReadHostFile(dir + "/b.txt")).substr(19, 12), " Port = Lpt3");
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Each sample driver chosen with Printer makes a printfile of a framed
// window that opens with the driver's own codes and that the command line
// turns into a picture of the page.
TEST(SampleDrivers, PrintfilesOfEachFamilyRenderFromTheCommandLine) {
    struct Case {
        const char* file;
        const char* name;  // the driver's name as the picker sets it
        std::string setup;
        int width;
    };
    const Case cases[] = {
        {"DOT9.prd", "DOT9.prd", "\x1b@\x1b" "A\x08", 960},
        {"DOT24.prd", "DOT24.pr", "\x1b@\x1b" "3\x18", 1440},
        {"LASER300.prd", "LASER300", "\x1b" "E\x1b*t300R\x1b*r0A", 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Enter picks the only .prd in the Printer picker. Then the printfile is named PAGE and
        // made with C, Continuous.
        PrintRig r(kEnter + Typed("PAGE") + "key C\n" + kEnter);
        // A frame inset half a unit inside window 1's 20 by 10 units.
        r.AddObject({{{0.5f, 0.5f, 0}, {19.5f, 0.5f, 0}, {19.5f, 9.5f, 0}, {0.5f, 9.5f, 0}, {0.5f, 0.5f, 0}}}, true,
                    {10, 5, 0});
        ListWindowView(r.p, 1);
        std::filesystem::copy_file(std::string(TESS_PRINT_DRIVERS) + "/" + c.file, r.dir + "/" + c.file);
        SelectPrintDriver(r.p);
        EXPECT_EQ(r.p.cfg.Driver.Name, c.name);
        CreatePrintfile(r.p, PrintSettings{}, r.p.hiding);
        const std::string pfl = r.File("PAGE.pfl");
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(pfl, img), "");
        // The driver's setup codes open the printer data right after the 86-byte record.
        EXPECT_EQ(pfl.substr(86, c.setup.size()), c.setup);
        EXPECT_EQ(img.width, c.width);
        const std::string command = std::string(TESS_EXE) + " --render-printfile '" + r.dir + "/PAGE.pfl' --out '" +
                                    r.dir + "/page.png' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // PNG files carry "PNG" in bytes 1..3.
        EXPECT_EQ(r.File("page.png").substr(1, 3), "PNG");
    }
    // Not a printfile: a one-line reason and exit code 1.
    test::TempDir t;
    const std::string& dir = t.path;
    // Four bytes are shorter than the 86-byte driver record, which the message names.
    test::WriteHostFile(dir + "/junk.pfl", "junk");
    const std::string command = std::string(TESS_EXE) + " --render-printfile '" + dir + "/junk.pfl' --out '" + dir +
                                "/junk.png' 2>'" + dir + "/err.txt'";
    // std::system returns a wait status, so WEXITSTATUS takes the exit code out of it.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_EQ(test::ReadHostFile(dir + "/err.txt"), "tessarine: " + dir + "/junk.pfl: not a printfile: shorter than a print driver\n");
}

}  // namespace
}  // namespace tess
