// A whole session through the menus: figures drawn, a colour chosen in the
// sample picker, a group built by picking, recoloured and moved, the
// drawing loaded again.
#include <gtest/gtest.h>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

std::vector<DbRecord> ReadDrawing(const std::string& path) {
    BinFile f;
    EXPECT_EQ(f.Raw().OpenHost(path, OpenMode::Read), 0);
    std::vector<DbRecord> out;
    RecordReader r = StartReading(f);
    DbRecord rec;
    while (NextRecord(r, rec)) out.push_back(rec);
    EXPECT_EQ(r.error, 0);
    return out;
}

TEST(GroupSession, ColourChosenInThePickerGoesToTheGroupPickedThenItMoves) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    // Sign-on; File, Create, Drawing G; feet and inches; spacing 1, 1, 1;
    // Edit, CAD/CAM; two rectangles by typed corners (inches).
    std::string script = "key Enter\n" + test::PullDownItem("File", "File", "Create") +
                         "key Enter\ntype G\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
                         test::PullDownItem("File", "Edit", "CAD/CAM") + test::SideMenuItem("Line", "Rectangle") +
                         test::TypedPoint("0", "0", "0") + test::TypedPoint("2", "2", "0") +
                         test::SubMenuItem("Line", "Rectangle") + test::TypedPoint("3", "3", "0") +
                         test::TypedPoint("4", "4", "0");
    // Colr, Line Color: row 2.
    script += test::SideMenuItem("Colr", "Line Color") + "key Down\nkey Down\nshot $D/picker.png\nkey Enter\n";
    // Grup, ChangeColr: New Group, Add the first rectangle (picked at its
    // corner), Finish, Auto.
    script += test::SideMenuItem("Grup", "ChangeColr") + "key Enter\nkey Enter\n" + test::TypedPoint("0", "0", "0") +
              "shot $D/candidate.png\nkey Enter\nkey Right\nkey Right\nkey Right\nkey Enter\nkey Enter\n";
    // Grup, Move: Previous Group, Finish, from (0,0,0) to (1,0,0), Auto.
    script += test::SubMenuItem("Grup", "Move") + "key Right\nkey Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n" +
              test::TypedPoint("0", "0", "0") + test::TypedPoint("1", "0", "0") + "key Enter\nshot $D/moved.png\n";
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);

    const std::vector<DbRecord> recs = ReadDrawing(dir + "/G.gvf");
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(recs[0].LineColor, 2);
    EXPECT_EQ(recs[1].points[0], (Point3{1, 0, 0}));
    EXPECT_EQ(recs[1].points[2], (Point3{3, 2, 0}));
    EXPECT_EQ(recs[3].LineColor, 14);
    EXPECT_EQ(recs[4].points[0], (Point3{3, 3, 0}));
}

}  // namespace
}  // namespace tess
