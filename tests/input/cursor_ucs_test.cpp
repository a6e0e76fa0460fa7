// The window record's CursorUcs follows the cursor, so that the header of a
// drawing saves where the cursor stands in its UCS.
#include <gtest/gtest.h>

#include "input/point_input.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(CursorUcs, FollowsTheKeysInTheWindowsUcs) {
    struct Case {
        const char* name;
        Point3 axisX, axisY;
        Point3 offset;  // the cursor after Right and Up, database axes
    };
    const Case cases[] = {
        {"default UCS", {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {"UCS turned a quarter", {0, 1, 0}, {-1, 0, 0}, {-1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramRig r("key Right\nkey Up\nkey Enter\n");
        WindowRecord& w = r.Win();
        w.UcsAxisX = c.axisX;
        w.UcsAxisY = c.axisY;
        w.UcsAxisZ = {0, 0, 1};
        r.p.point.ConstructionState = 1;
        RequestPoint(r.p);
        ASSERT_EQ(r.p.point.PointStatus, PointOutcome::Given);
        EXPECT_EQ(w.CursorOffset, c.offset);
        EXPECT_EQ(w.CursorUcs, (Point3{1, 1, 0}));
    }
}

}  // namespace
}  // namespace tess
