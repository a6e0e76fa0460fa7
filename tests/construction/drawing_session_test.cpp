// Whole sessions as a user runs them: the program started on a script,
// figures drawn with typed coordinates and with cursor keys, in the
// database UCS and in one set with three points, the program
// stopped between commands, the drawing loaded again.
#include <gtest/gtest.h>

#include "database/record_reader.h"
#include "database/config.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Sign-on; File, Create, Drawing NAME; feet and inches; spacing 1, 1, 1;
// Edit, CAD/CAM.
std::string CreateAndEnterEditor(const std::string& name) {
    return "key Enter\n" + test::PullDownItem("File", "File", "Create") + "key Enter\ntype " + name +
           "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
           test::PullDownItem("File", "Edit", "CAD/CAM");
}

std::vector<DbRecord> ReadDrawing(const std::string& path) {
    BinFile f;
    DosFileSystem fs = MakeFileSystem("/");
    EXPECT_EQ(f.Raw().OpenHost(path, OpenMode::Read), 0);
    std::vector<DbRecord> out;
    RecordReader r = StartReading(f);
    DbRecord rec;
    while (NextRecord(r, rec)) out.push_back(rec);
    EXPECT_EQ(r.error, 0);
    return out;
}

void ExpectPoints(const DbRecord& rec, const std::vector<Point3>& want) {
    ASSERT_EQ(rec.code, reccode::Polyline);
    ASSERT_EQ(rec.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(rec.points[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(rec.points[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(rec.points[i].z, want[i].z) << i;
    }
}

TEST(DrawingSession, RectangleByTypedCoordinatesAndTriangleByKeys) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    std::string script = CreateAndEnterEditor("T1") +
        // Rectangle: first corner at the cursor (the origin); opposite corner
        // typed: (3, 2, 5) inches.
        test::SideMenuItem("Line", "Rectangle") + "key Enter\n" + test::TypedPoint("3", "2", "5") +
        // Triangle: (0, 0, 0) typed, (4, 0, 0) and (0, 4, 0) with the cursor.
        test::SubMenuItem("Line", "Triangle") + test::TypedPoint("0", "0", "0") +
        "key Right\nkey Right\nkey Right\nkey Right\nkey Enter\n"
        "key Left\nkey Left\nkey Left\nkey Left\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\n";
    // The script ends in the sub-menu: the program is stopped there.
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);

    const std::vector<DbRecord> recs = ReadDrawing(dir + "/T1.gvf");
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(recs[0].code, reccode::HeaderClosed);
    ExpectPoints(recs[1], {{0, 0, 0}, {3, 0, 5}, {3, 2, 5}, {0, 2, 0}, {0, 0, 0}});
    EXPECT_EQ(recs[2].code, reccode::EndClosed);
    EXPECT_FLOAT_EQ(recs[0].ref.x, 1.5f);
    EXPECT_FLOAT_EQ(recs[0].ref.y, 1);
    EXPECT_FLOAT_EQ(recs[0].ref.z, 2.5f);
    EXPECT_EQ(recs[3].code, reccode::HeaderClosed);
    ExpectPoints(recs[4], {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(recs[3].ref.x, 1);
    EXPECT_FLOAT_EQ(recs[3].ref.y, 1);
    EXPECT_EQ(recs[5].code, reccode::EndClosed);
    EXPECT_EQ(recs[6].code, reccode::HeaderBuilding);

    // Loading it again shows both surfaces.
    // Sign-on; File, Load, Drawing, the only one listed; Edit, CAD/CAM.
    test::HeadlessRig again(dir, "key Enter\n" + test::PullDownItem("File", "File", "Load") +
                                     "key Enter\nkey Enter\n" + test::PullDownItem("File", "Edit", "CAD/CAM"));
    EXPECT_EQ(test::RunProgramScript(again), kExitScriptEnded);
    EXPECT_NE(ReadRow(again.machine->screen, 1).find("Surfs=2"), std::string::npos)
        << ReadRow(again.machine->screen, 1);
}

TEST(DrawingSession, RectangleInAUcsStandingOnTheXzPlane) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    std::string script = CreateAndEnterEditor("T3") +
        // UCS, 3Point: origin (2, 0, 1), X along the database X, Y up the
        // database Z, typed in the database UCS still in force; the UCS Z
        // axis is then the database -Y.
        test::SideMenuItem("UCS", "3Point") + test::TypedPoint("2", "0", "1") +
        test::TypedPoint("3", "0", "1") + test::TypedPoint("2", "0", "5") +
        // Rectangle typed in the new UCS: (0, 0, 0) to (3, 2, 0).
        test::SideMenuItem("Line", "Rectangle") + test::TypedPoint("0", "0", "0") +
        test::TypedPoint("3", "2", "0");
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);

    // The rectangle stands in the plane y = 0: 3 along X from the origin,
    // 2 up Z.
    const std::vector<DbRecord> recs = ReadDrawing(dir + "/T3.gvf");
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].code, reccode::HeaderClosed);
    ExpectPoints(recs[1], {{2, 0, 1}, {5, 0, 1}, {5, 0, 3}, {2, 0, 3}, {2, 0, 1}});
    EXPECT_FLOAT_EQ(recs[0].ref.x, 3.5f);
    EXPECT_FLOAT_EQ(recs[0].ref.y, 0);
    EXPECT_FLOAT_EQ(recs[0].ref.z, 2);
    EXPECT_EQ(recs[2].code, reccode::EndClosed);
    EXPECT_EQ(recs[3].code, reccode::HeaderBuilding);
}

TEST(DrawingSession, SeriesGrowsInPlaceAndDeleteLastTakesItsLastPoint) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    std::string script = CreateAndEnterEditor("T2") +
        // Line: start at the origin, three end points, then the next end
        // point and the next start cancelled.
        test::SideMenuItem("Line", "Line") +
        "key Enter\nkey Right\nkey Enter\nkey Up\nkey Enter\nkey Left\nkey Enter\n" +
        test::CancelPoint() + test::CancelPoint() +
        // Mdfy, DeleteLast: Line, then Esc (regeneration question: Auto).
        test::SideMenuItem("Mdfy", "DeleteLast") + "key Right\nkey Right\nkey Enter\nkey Esc\nkey Enter\n";
    test::HeadlessRig rig(dir, script);
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    const std::vector<DbRecord> recs = ReadDrawing(dir + "/T2.gvf");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
    ExpectPoints(recs[1], {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});  // (0, 1, 0) went
}

}  // namespace
}  // namespace tess
