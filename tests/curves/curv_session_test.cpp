// The "Curv" sub-menu in a whole session: all seven figures drawn with typed
// points in a rotated, zoomed-out view, and the three-point spline's rubber
// band while its middle point is being dragged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::SubMenuItem;
using test::TypedPoint;

// Sign-on; File, Create, Drawing CRV (feet and inches, spacing 1); Edit,
// CAD/CAM; the view turned 30, 20 and 10 degrees and zoomed out around
// the origin. Then six figures; the script goes on with AnchrSplin.
std::string SixFigures() {
    std::string s = "key Enter\n" + test::PullDownItem("File", "File", "Create") +
                    "key Enter\ntype CRV\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
                    test::PullDownItem("File", "Edit", "CAD/CAM");
    s += test::SideMenuItem("View", "RotateXYZ") + "type 30\nkey Enter\ntype 20\nkey Enter\ntype 10\nkey Enter\n";
    s += test::SideMenuItem("Zoom", "ZoomFactor") + "type 0.6\nkey Enter\nkey Enter\n";
    // A hexagon; a circle of 24 sides; three quarters of a circle through
    // three points; an arc through three points; an ellipse; a spline
    // through four points, one of them off the plane.
    s += test::SideMenuItem("Curv", "PtRadCirc") + "key S\nkey Enter\ntype 6\nkey Enter\nkey Enter\n" +
         TypedPoint("-7.5", "5", "0") + TypedPoint("-5", "5", "0");
    s += SubMenuItem("Curv", "2PtCirc") + "key S\nkey Enter\ntype 24\nkey Enter\nkey Enter\n" +
         TypedPoint("-1.25", "2.5", "0") + TypedPoint("3.75", "2.5", "0");
    s += SubMenuItem("Curv", "3PtCirc") + "key E\nkey Enter\ntype 270\nkey Enter\nkey Enter\n" +
         TypedPoint("5", "0", "0") + TypedPoint("7.5", "2.5", "0") + TypedPoint("10", "0", "0");
    s += SubMenuItem("Curv", "3PtArc") + "key Enter\n" + TypedPoint("-7.5", "-2.5", "0") +
         TypedPoint("-5", "0", "0") + TypedPoint("-2.5", "-2.5", "0");
    s += SubMenuItem("Curv", "2PtEllipse") + "key Enter\n" + TypedPoint("2.5", "-3.75", "0") +
         TypedPoint("6.25", "-2", "0");
    s += SubMenuItem("Curv", "PtSpline") + "key P\nkey Enter\ntype 4\nkey Enter\nkey Enter\n" +
         TypedPoint("-7.5", "-7.5", "0") + TypedPoint("-5", "-5", "1.25") + TypedPoint("-2.5", "-7.5", "0") +
         TypedPoint("0", "-5", "0");
    // AnchrSplin from (2.5, -7.5) to (10, -7.5), the middle dragged up.
    s += SubMenuItem("Curv", "AnchrSplin") + "key Enter\n" + TypedPoint("2.5", "-7.5", "0") +
         TypedPoint("10", "-7.5", "0") + "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n";
    return s;
}

TEST(CurvSession, SevenFiguresInARotatedView) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::HeadlessRig rig(dir, SixFigures() + "key Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_TRUE(test::ScreenMatchesImage(rig.machine->screen, "curv_figures"));

    BinFile f;
    ASSERT_EQ(f.Raw().OpenHost(dir + "/CRV.gvf", OpenMode::Read), 0);
    RecordReader r = StartReading(f);
    DbRecord rec;
    std::vector<int> codes;
    std::vector<int> counts;
    while (NextRecord(r, rec)) {
        codes.push_back(rec.code);
        if (rec.kind == RecordKind::Body) counts.push_back(rec.n);
    }
    EXPECT_EQ(r.error, 0);
    // The whole circles are surfaces of their own; the two part figures
    // joined the object under construction, which the ellipse closed as an
    // open object; the splines are building the next one.
    EXPECT_EQ(codes, (std::vector<int>{30, 11, 33, 30, 11, 33, 31, 11, 11, 34, 30, 11, 33, 32, 10, 10}));
    EXPECT_EQ(counts, (std::vector<int>{7, 25, 17, 17, 17, 25, 17}));
}

TEST(CurvSession, AnchrSplinRubberBandWhileDragging) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::HeadlessRig rig(dir, SixFigures() + "key Right\nkey Right\nkey Right\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_TRUE(test::ScreenMatchesImage(rig.machine->screen, "anchrsplin_drag"));
}

}  // namespace
}  // namespace tess
