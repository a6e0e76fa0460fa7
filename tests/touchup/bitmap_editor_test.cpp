/*
 * Tests of the printfile touch-up command, driven by scripted keystrokes. Each test builds a
 * 24-pin printfile from a dot predicate, writes it into the rig's directory and runs
 * PrintEdCommand. It then compares the saved file byte for byte with one built from the expected
 * predicate, and dot by dot with what LoadPrintfile decodes from it. Keys and Choose build the
 * script lines that the rig feeds to the command in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "printing/print_format.h"
#include "support/test_support.h"
#include "touchup/bitmap_editor.h"

namespace tess {
namespace {

// Times of 0 or less give an empty string, which adds nothing to a script.
std::string Keys(const std::string& key, int times = 1) {
    std::string s;
    for (int k = 0; k < times; ++k) s += "key " + key + "\n";
    return s;
}
// A choice answered by its first letter, `times` times from the first choice.
std::string Choose(char letter, int times = 1) {
    std::string s;
    for (int k = 0; k < times; ++k) s += std::string("type ") + letter + "\n";
    return s + Keys("Enter");
}

// Every editor test uses this driver: 24 pins, 640 columns and 180 dots an inch both ways, so one
// band line covers 24 rows of 640 dots.
PrintDriver TwentyFourPins() {
    PrintDriver d;
    d.Name = FixedField("DOTS24", 8);
    d.SetupCode = FixedField("\x1b@", 20);
    d.LineStartCode = FixedField("\x1b*\x27", 10);
    d.NameCode = FixedField("EPSON", 10);
    d.CrlfCode = FixedField("\r\n", 10);
    d.FormFeedCode = FixedField("\x0c", 10);
    d.Pins = 24;
    d.TotalPinColumns = 640;
    d.ColumnsPerInch = 180;
    d.RowsPerInch = 180;
    return d;
}

using DotFn = std::function<bool(int x, int row)>;

// A 24-pin printfile of 640 dots by 20 bands holding the dots of `dot`.
std::string MakeFile(const DotFn& dot) {
    // Each band is a CRLF code and a line header, then three bytes per column. Byte k holds rows
    // 24b+8k to 24b+8k+7, with the top row in the high bit. For example, row 25 falls in band 1,
    // byte 0, bit 1, so it sets 0x40 in that column's first byte. Twenty bands give 480 rows.
    const PrintDriver d = TwentyFourPins();
    std::string s = EncodePrintDriver(d) + SetupString(d);
    for (int b = 0; b < 20; ++b) {
        s += CodeOf(d.CrlfCode) + LineHeader(d, 640);
        for (int x = 0; x < 640; ++x)
            for (int k = 0; k < 3; ++k) {
                int v = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (dot(x, 24 * b + 8 * k + bit)) v |= 0x80 >> bit;
                s += static_cast<char>(v);
            }
    }
    // The file's size depends only on the driver, so two files built from different predicates can
    // be compared byte for byte.
    return s + CodeOf(d.FormFeedCode);
}

// The blank page: as a before predicate it starts the edit from no dots, and as an after predicate
// it expects none.
bool Nothing(int, int) { return false; }

// The picker's only printfile, pan mode taken as it stands, then `tools`
// from the tool menu and Exit.
struct EditorCase {
    const char* what;
    DotFn before;
    std::string tools;
    DotFn after;
};

TEST(PrintEd, ToolsChangeTheDotsOfTheFile) {
    // The expected predicates show the cursor starting at column 320, row 0. A blot of 3 covers
    // columns 320..322 and rows 0..2. After one Right, an erasing blot of 10 clears columns
    // 321..330 and rows 0..9. The fill repeats the copied tile on even rows below the barrier at
    // row 10, stopping before row 456.
    const EditorCase cases[] = {
        {"blot of 3 at the start position", Nothing,
         Choose('B') + Choose('S') + "type 3\n" + Keys("Enter") + Choose('C') + Keys("Enter") + Keys("Esc"),
         [](int x, int r) { return x >= 320 && x <= 322 && r <= 2; }},
        {"erasing blot of 10", [](int, int r) { return r < 30; },
         Choose('B') + Choose('M') + Choose('C') + Keys("Right") + Keys("Enter") + Keys("Esc"),
         [](int x, int r) { return r < 30 && !(x >= 321 && x <= 330 && r <= 9); }},
        {"each end starts the next line", Nothing,
         Choose('L') + Keys("Enter") + Keys("Down", 5) + Keys("Enter") + Keys("Right", 4) + Keys("Enter") +
             Keys("Esc", 2),
         [](int x, int r) { return (x == 320 && r <= 5) || (r == 5 && x >= 320 && x <= 324); }},
        {"line start forgotten by Esc", Nothing,
         Choose('L') + Keys("Enter") + Keys("Esc") + Keys("Right", 3) + Keys("Enter") + Keys("Down") +
             Keys("Enter") + Keys("Esc", 2),
         [](int x, int r) { return x == 323 && r <= 1; }},
        {"freehand with scroll lock", Nothing,
         Choose('D') + Keys("Right", 2) + "scroll on\n" + Keys("Right", 3) + "scroll off\n" + Keys("Right") +
             Keys("Esc"),
         [](int x, int r) { return r == 0 && x >= 322 && x <= 325; }},
        {"reload drops the changes", Nothing,
         Choose('B') + Choose('C') + Keys("Enter") + Keys("Esc") + Choose('R'), Nothing},
        {"fill below a barrier with a copied tile",
         [](int x, int r) { return (r == 0 && x % 8 == 0) || r == 10; },
         Choose('F') + Keys("Enter") + Keys("Down", 20) + Keys("Enter"),
         [](int x, int r) { return (r == 0 && x % 8 == 0) || r == 10 || (r > 10 && r < 456 && r % 2 == 0 && x % 8 == 0); }},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Two Enters pick the only printfile and take pan mode as it stands; the final E leaves
        // through Exit.
        test::ProgramRig r(Keys("Enter", 2) + c.tools + Choose('E'));
        const std::string file = MakeFile(c.before);
        test::WriteHostFile(r.dir + "/PIC.pfl", file);
        PrintEdCommand(r.p);
        const std::string saved = test::ReadHostFile(r.dir + "/PIC.pfl");
        // Equal sizes show that editing rewrites dot bytes in place and neither adds nor drops
        // any.
        ASSERT_EQ(saved.size(), file.size());
        EXPECT_TRUE(saved == MakeFile(c.after));
        PrintfileImage img;
        ASSERT_EQ(LoadPrintfile(saved, img), "");
        int wrong = 0;
        // The page is 640 dots wide, so a dot's index is row * 640 + x. The comparison counts each
        // dot whose set state differs from the predicate.
        for (int row = 0; row < img.height; ++row)
            for (int x = 0; x < img.width; ++x) wrong += (img.dots[size_t(row) * 640 + x] != 0) != c.after(x, row);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PrintEd, PanModeChoosesTheLinesShown) {
    // Down one band line in pan mode: the blot lands in band 1; BitPan back
    // up saves it before the top is loaded, and a second blot lands there.
    const std::string tools = Keys("Down") + Keys("Enter") + Choose('B') + Choose('C') + Keys("Enter") +
                              Keys("Esc") + Choose('B', 2) + Keys("Up") + Keys("Enter") + Choose('B') +
                              Choose('M') + Choose('C') + Keys("Enter") + Keys("Esc");
    test::ProgramRig r(Keys("Enter") + tools + Choose('E'));
    test::WriteHostFile(r.dir + "/PIC.pfl", MakeFile([](int, int row) { return row < 24; }));
    PrintEdCommand(r.p);
    // Band 0 stays full except the erased 10 x 10 square at columns 320..329 and rows 0..9. The
    // first blot landed one band down, at rows 24..33.
    const std::string want = MakeFile([](int x, int row) {
        const bool blot = x >= 320 && x < 330;
        return (row < 24 && !(blot && row < 10)) || (blot && row >= 24 && row < 34);
    });
    EXPECT_TRUE(test::ReadHostFile(r.dir + "/PIC.pfl") == want);
}

TEST(PrintEd, PanReadoutsStopAtTheRightEdgeOfTheWidestPage) {
    // A 2400-dot raster page at 300 dots an inch: the box stops at byte 220,
    // 5.8667 inches, shown cut to 5.86; Esc on entry is not taken.
    PrintDriver d;
    d.Name = FixedField("LASER", 8);
    d.NameCode = FixedField("HP", 10);
    d.FormFeedCode = FixedField("\x0c", 10);
    d.Pins = 1;
    d.TotalPinColumns = 2400;
    d.ColumnsPerInch = 300;
    d.RowsPerInch = 300;
    std::string file = EncodePrintDriver(d) + SetupString(d);
    // 600 band lines, each a header plus 300 bytes (2400 dots / 8), alternately all clear and all
    // set.
    for (int b = 0; b < 600; ++b) file += LineHeader(d, 2400) + std::string(300, b % 2 ? '\xff' : '\0');
    file += CodeOf(d.FormFeedCode);
    test::ProgramRig r(Keys("Enter") + Keys("Right", 230) + Keys("Down", 5) + "text $D/pan.txt\n" + Keys("Esc") +
                       Keys("Enter") + Choose('E'));
    test::WriteHostFile(r.dir + "/WIDE.pfl", file);
    PrintEdCommand(r.p);
    // Only the status row's first 80 characters are checked; the X readout starts at column 39 and
    // the Y readout at column 59.
    const std::string row = test::ReadHostFile(r.dir + "/pan.txt").substr(0, 80);
    EXPECT_EQ(row.substr(0, 10), "Pan mode @");
    EXPECT_EQ(row.substr(39, 8), "X = 5.86");
    EXPECT_EQ(row.substr(59, 7), "Y = .01");
    // Nothing was edited, so the file comes back unchanged.
    EXPECT_EQ(test::ReadHostFile(r.dir + "/WIDE.pfl"), file);
}

TEST(PrintEd, WithADrawingOpenTheWindowsAreRegeneratedAtExit) {
    // The picker, Auto at the regeneration question, pan mode, Exit.
    test::ProgramRig r(Keys("Enter") + Choose('A') + Keys("Enter") + Choose('E'));
    r.NewDrawing("PART");
    r.Win().PlaneX2 = 1, r.Win().PlaneY2 = 1;
    test::WriteHostFile(r.dir + "/PIC.pfl", MakeFile(Nothing));
    PrintEdCommand(r.p);
    EXPECT_TRUE(r.Regenerated());
}

TEST(PrintEd, LeavesFilesItCannotEditAlone) {
    // A driver without pins: the message, and the file as it was.
    test::ProgramRig r(Keys("Enter") + "text $D/m.txt\n" + Keys("Enter"));
    PrintDriver d = TwentyFourPins();
    d.Pins = 0;
    // The driver record is followed by 3000 filler bytes that hold no band lines.
    const std::string file = EncodePrintDriver(d) + std::string(3000, 'x');
    test::WriteHostFile(r.dir + "/BAD.pfl", file);
    PrintEdCommand(r.p);
    EXPECT_EQ(test::ReadHostFile(r.dir + "/m.txt").substr(0, 49), "Not a printfile that can be edited ! < Continue >");
    EXPECT_EQ(test::ReadHostFile(r.dir + "/BAD.pfl"), file);
}

}  // namespace
}  // namespace tess
