// Solids as a user makes them through the menus: a profile drawn with the
// Line command revolved into a vase, an L-shaped outline extruded, the view
// turned and the hidden lines removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// The Line command through typed points, ended by two cancels.
std::string Polyline(const std::vector<std::vector<const char*>>& pts) {
    std::string s;
    for (const auto& q : pts) s += test::TypedPoint(q[0], q[1], q[2]);
    return s + test::CancelPoint() + test::CancelPoint();
}

TEST(SolidsSession, RevolvedVaseAndExtrudedOutlineHiddenLineProcessed) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    // Sign-on; File, Create, Drawing V; feet and inches; spacing 1, 1, 1; Edit, CAD/CAM.
    std::string script = "key Enter\n" + test::PullDownItem("File", "File", "Create") +
                         "key Enter\ntype V\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
                         test::PullDownItem("File", "Edit", "CAD/CAM");
    // The vase's profile in the XZ plane, revolved about Z in 16 sides.
    script += test::SideMenuItem("Line", "Line") +
              Polyline({{"1", "0", "0"}, {"1.6", "0", "1"}, {"1.2", "0", "2.2"}, {"0.7", "0", "3"}, {"1", "0", "3.6"}});
    script += test::SideMenuItem("Surf", "Revolve") + "key Enter\n" + test::TypedPoint("1", "0", "0") + "key Enter\n" +
              test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "1");
    // An L-shaped outline beside it, extruded 2 up.
    script += test::SideMenuItem("Line", "Line") +
              Polyline({{"2.5", "-2", "0"}, {"5", "-2", "0"}, {"5", "-1", "0"}, {"3.5", "-1", "0"}, {"3.5", "1.5", "0"},
                        {"2.5", "1.5", "0"}, {"2.5", "-2", "0"}});
    script += test::SideMenuItem("Surf", "Extrude") + test::TypedPoint("2.5", "-2", "0") + "key Enter\n" +
              test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "2");
    // X 60, Y 0, Z 30; then the hidden lines.
    script += test::SideMenuItem("View", "RotateXYZ") + "type 60\nkey Enter\ntype 0\nkey Enter\ntype 30\nkey Enter\n" +
              "shot $D/solids_wire.png\n" + test::SideMenuItem("Rdrw", "HiddenLine") + "shot $D/solids_hidden.png\n";
    // View, Aim over the whole file: <45> twice about X, then given up.
    script += test::SideMenuItem("View", "Aim") + "key Enter\n";
    script += "key Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\n"
              "key Enter\nkey Enter\nshot $D/aim_preview.png\nkey Esc\nshot $D/aim_given_up.png\n";
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);

    BinFile f;
    ASSERT_EQ(f.Raw().OpenHost(dir + "/V.gvf", OpenMode::Read), 0);
    RecordReader r = StartReading(f);
    DbRecord rec;
    int closed = 0, open = 0;
    while (NextRecord(r, rec)) {
        if (rec.kind != RecordKind::Header) continue;
        closed += rec.code == reccode::HeaderClosed;
        open += rec.code == reccode::HeaderOpen;
    }
    EXPECT_EQ(r.error, 0);
    // Vase: 16 x 4 faces; outline: 6 faces. Open: the two profiles, the
    // 16 turned copies of the vase's, the outline's top.
    EXPECT_EQ(closed, 16 * 4 + 6);
    EXPECT_EQ(open, 2 + 16 + 1);
}

}  // namespace
}  // namespace tess
