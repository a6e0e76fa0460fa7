// A drawing of lines, a closed box and a grid of 20 000 segments, loaded
// through the menus and looked at in parallel, after RotateXYZ, in a plan
// view and in perspective. The screenshots are left in the test's output
// folder to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/file_commands.h"
#include "database/drawing_file.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// SCENE.gvf in the rig's directory, with VGA settings beside it.
void MakeScene(test::ProgramRig& r) {
    Program& p = r.p;
    ASSERT_EQ(WriteConfigFile(p.m.fs, kConfigFileName, p.cfg), 0);
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Drawing, "SCENE"), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
    // A grid of 100 x 100 segments each way in the plane z = 0.
    std::vector<std::vector<Point3>> grid;
    for (int i = 0; i < 100; ++i) {
        std::vector<Point3> row, column;
        const float c = -5 + 0.1f * i;
        for (int k = 0; k <= 100; ++k) {
            row.push_back({-5 + 0.1f * k, c, 0});
            column.push_back({c, -5 + 0.1f * k, 0});
        }
        grid.push_back(row);
        grid.push_back(column);
    }
    r.AddObject(grid, false, {0, 0, 0});
    // A closed box of six faces, 4 x 3 x 2, standing on the grid.
    const float x0 = -2, x1 = 2, y0 = -1.5f, y1 = 1.5f, z0 = 0, z1 = 2;
    auto face = [&](Point3 a, Point3 b, Point3 c, Point3 d) {
        r.AddObject({{a, b, c, d, a}}, true, 0.5f * (a + c));
    };
    face({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0});
    face({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    face({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    face({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1});
    face({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1});
    face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    // Lines: a mast from the box's top and a diagonal over the grid.
    r.AddObject({{{0, 0, 2}, {0, 0, 5}, {1, 0, 5}}, {{-5, -5, 0}, {5, 5, 3}}}, false, {0, 0, 2});
    WriteDrawingHeader(p);
    CloseDrawingFile(p);
}

TEST(ViewSession, LargeDrawingInFourViews) {
    test::ProgramRig r;
    MakeScene(r);
    const std::string d = r.dir + "/";
    const std::string script =
        // Sign-on; File, Load, Drawing, the only drawing.
        "key Enter\n" + test::PullDownItem("File", "File", "Load") + "key Enter\nkey Enter\n"
        "shot " + d + "parallel.png\n" +
        // Edit, CAD/CAM; View, RotateXYZ 60, 0, 30.
        test::PullDownItem("File", "Edit", "CAD/CAM") + test::SideMenuItem("View", "RotateXYZ") +
        "type 60\nkey Enter\ntype 0\nkey Enter\ntype 30\nkey Enter\n"
        "shot " + d + "rotated.png\ntext " + d + "rotated.txt\n" +
        // Front Plan, not setting the UCS.
        test::SubMenuItem("View", "Front Plan") + "key Right\nkey Enter\n"
        "shot " + d + "front.png\n" +
        // RotateXYZ again, then Wndw, Projection, Perspective at the cursor,
        // viewing distance 30, clipping distance 1, Auto centre.
        test::SubMenuItem("View", "RotateXYZ") + "type 60\nkey Enter\ntype 0\nkey Enter\ntype 30\nkey Enter\n" +
        test::SideMenuItem("Wndw", "Projection") + "key Right\nkey Enter\nkey Enter\n"
        "type 30\nkey Enter\ntype 1\nkey Enter\nkey Enter\n"
        "shot " + d + "perspective.png\n";
    test::HeadlessRig run(r.dir, script);
    EXPECT_EQ(test::RunProgramScript(run), kExitScriptEnded);
    // The list of the rotated view spilled over several pages.
    const std::string status = test::ReadHostFile(d + "rotated.txt");
    const size_t at = status.find("Els=");
    ASSERT_NE(at, std::string::npos) << status;
    EXPECT_GT(std::atoi(status.c_str() + at + 4), 6550);
    EXPECT_NE(status.find("Surfs=8"), std::string::npos);
    for (const char* shot : {"parallel.png", "rotated.png", "front.png", "perspective.png"})
        EXPECT_FALSE(test::ReadHostFile(d + shot).empty()) << shot;
}

}  // namespace
}  // namespace tess
