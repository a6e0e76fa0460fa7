// A dimensioned part as a user draws it through the menus: a shipped font
// selected, text sizes from AutoSize, a rectangle, its three linear
// dimensions, a pointer and a title, then the view turned.
#include <gtest/gtest.h>

#include <string>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

std::string Pt(const char* x, const char* y) { return test::TypedPoint(x, y, "0"); }

TEST(DimensionSession, DimensionedPartInAShippedFontInATurnedView) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::WriteHostFile(dir + "/DUPLEX.FNT", test::ReadHostFile(std::string(TESS_SHIPPED_FONTS) + "/duplex.fnt"));
    std::string script =
        // Sign-on; File, Create, Drawing PART (feet and inches, spacing 1);
        // Edit, CAD/CAM.
        "key Enter\n" + test::PullDownItem("File", "File", "Create") +
        "key Enter\ntype PART\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
        test::PullDownItem("File", "Edit", "CAD/CAM") +
        test::SideMenuItem("Vars", "AutoSize") + "type L\nkey Enter\ntype .45\nkey Enter\n" +
        test::SideMenuItem("Text", "FontSelect") + "key Up\nkey Up\nkey Enter\n" +
        test::SideMenuItem("Dims", "ArrowType") + "type 8\nkey Enter\n" +
        test::SideMenuItem("Line", "Rectangle") + Pt("-4", "-3") + Pt("3", "1") +
        test::SideMenuItem("Dims", "Aligned") + Pt("-4", "1") + Pt("3", "1") + Pt("3", "2") +
        test::SubMenuItem("Dims", "Vertical") + Pt("4", "0") + Pt("3", "1") + Pt("3", "-3") +
        test::SubMenuItem("Dims", "Horizontal") + Pt("0", "-4") + Pt("-4", "-3") + Pt("3", "-3") +
        test::SubMenuItem("Dims", "Pointer") + Pt("-2", "-2") + Pt("0", "-1") + Pt("1", "-1") +
        test::CancelPoint() + "type T\nkey Enter\ntype HOLE\nkey Enter\n" +
        test::SideMenuItem("Text", "Centered") + "type Bracket\nkey Enter\n" + Pt("-0.5", "-0.5") +
        test::SideMenuItem("View", "RotateXYZ") + "type -50\nkey Enter\ntype 0\nkey Enter\ntype 25\nkey Enter\n";
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_NE(ReadRow(rig.machine->screen, 1).find("Font=DUPLEX.FNT"), std::string::npos)
        << ReadRow(rig.machine->screen, 1);
    EXPECT_TRUE(test::ScreenMatchesImage(rig.machine->screen, "dimension_part_turned"));

    // The drawing: the rectangle, then per linear dimension its arrows and
    // line, its extension lines and its text, the pointer and its text, the
    // title; each text an open object of its own.
    BinFile f;
    ASSERT_EQ(f.Raw().OpenHost(dir + "/PART.gvf", OpenMode::Read), 0);
    RecordReader r = StartReading(f);
    DbRecord rec;
    int closed = 0, open = 0;
    while (NextRecord(r, rec)) {
        closed += rec.code == reccode::HeaderClosed;
        open += rec.code == reccode::HeaderOpen;
    }
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(open, 3 * 3 + 2 + 1);
}

}  // namespace
}  // namespace tess
