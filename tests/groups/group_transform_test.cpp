// Scale and Rotate of the "Grup" sub-menu: every member rewritten in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/regen.h"
#include "groups/axis_rotation.h"
#include "groups/groups.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A fresh drawing "D" in units mode 43 with Blipmode 0, built before each test adds its objects.
// Every transform test compares points before and after by index.
struct TransformRig : test::ProgramRig {
    explicit TransformRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
    }
    // Every point of the drawing, reference points included, in file order.
    std::vector<Point3> AllPoints() {
        // Header records give their reference point and body records all their points, in file
        // order. This lets a before list and an after list be compared entry by entry.
        std::vector<Point3> out;
        for (const DbRecord& rec : Records()) {
            if (rec.kind == RecordKind::Header) out.push_back(rec.ref);
            if (rec.kind == RecordKind::Body) out.insert(out.end(), rec.points.begin(), rec.points.end());
        }
        return out;
    }
};

// New Group, Add the object at the cursor (the origin), Finish.
const std::string kGroupAtOrigin = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n";

// Each case is checked to within 1e-6. The axis runs from a to b, so swapping them flips the turn:
// 90 about (0,0,1)→(0,0,0) sends (1,0,0) to (0,-1,0). 450 degrees acts as 90. 120 about the
// diagonal (1,1,1) cycles the axes, so x goes to y.
TEST(AxisRotation, TurnsRightHandedAboutTheDirectionFromAToB) {
    struct Case {
        const char* name;
        float degrees;
        Point3 a, b, p, want;
    };
    const Case cases[] = {
        {"180 about Z", 180, {0, 0, 0}, {0, 0, 1}, {1, 0, 7}, {-1, 0, 7}},
        {"90 about Z", 90, {0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
        {"90 about -Z", 90, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {"90 about X through (0,1,0)", 90, {0, 1, 0}, {3, 1, 0}, {0, 2, 0}, {0, 1, 1}},
        {"120 about the diagonal", 120, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"450 is 90", 450, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3 got = Turn(AxisRotation(c.degrees, c.a, c.b), c.p);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f);
        EXPECT_NEAR(got.y, c.want.y, 1e-6f);
        EXPECT_NEAR(got.z, c.want.z, 1e-6f);
    }
    // Half and quarter turns about a database axis are exact.
    EXPECT_EQ(Turn(AxisRotation(180, {0, 0, 0}, {0, 0, 1}), {1, 0, 3}), (Point3{-1, 0, 3}));
}

TEST(GroupRotate, HalfTurnAboutZMapsEveryMemberPointAndLeavesTheRest) {
    // The angle choice answered Continue at its default of 180, or after an
    // angle of 0, which turns nothing and stands for that default; the axis
    // along Z, then Auto.
    for (const char* angle : {"", "key Right\nkey Enter\ntype 0\nkey Enter\n"}) {
        SCOPED_TRACE(angle);
        TransformRig r(kGroupAtOrigin + angle + "key Enter\n" + test::TypedPoint("0", "0", "0") +
                       test::TypedPoint("0", "0", "1") + "key Enter\n");
        r.AddObject({{{0, 0, 2}, {1, 0, 2}, {1, 3, 2}}, {{2, 1, -1}}}, false, {1, 1, 1});
        // Counted before the second object exists. The one point left out is the trailing one that
        // the last scale test also finds unchanged, so only indexes below memberPoints belong to
        // the grouped object.
        const size_t memberPoints = r.AllPoints().size() - 1;  // not the open object behind it
        r.AddObject({{{4, 4, 4}, {5, 4, 4}}}, false, {4, 4, 4});
        const std::vector<Point3> before = r.AllPoints();
        Regenerate(r.p, 1);
        GroupDialogue(r.p, r.p.groups, GroupOp::Rotate);

        const std::vector<Point3> after = r.AllPoints();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const Point3& q = before[i];
            // A half turn about the Z axis through the origin negates x and y and keeps z: (1,3,2)
            // becomes (-1,-3,2), and the reference (1,1,1) becomes (-1,-1,1). Everything from
            // memberPoints on must be untouched.
            const Point3 want = i < memberPoints ? Point3{-q.x, -q.y, q.z} : q;
            EXPECT_EQ(after[i], want) << i;
        }
        // Both runs must leave 180 stored, so an answer of 0 never replaces the default.
        EXPECT_EQ(r.p.groups.GroupRotateAngle, 180);
        // The edit is journalled like a move: the whole member is kept.
        const std::vector<int64_t> m = Members(r.p.tables.GroupSet, r.p.groups.GroupNext);
        // Rotate and Scale must keep the same journal regions as Move: the same count, and a first
        // region at the same position with the same length.
        for (GroupOp op : {GroupOp::Rotate, GroupOp::Scale}) {
            const std::vector<JournalRegion> kept = RegionsToKeep(r.p, m, op), moved = RegionsToKeep(r.p, m, GroupOp::Move);
            ASSERT_EQ(kept.size(), moved.size());
            EXPECT_EQ(kept[0].pos, moved[0].pos);
            EXPECT_EQ(kept[0].len, moved[0].len);
        }
    }
}

TEST(GroupScale, RefusesFactorsNotAboveZeroThenScalesEveryPointAboutTheOrigin) {
    // Factor 0 is refused and its message captured. The prompt comes back showing "0". -1 is
    // typed, then Enter, then 2 is accepted, with the origin at (0,0,0) and then Auto.
    TransformRig r(kGroupAtOrigin + "type 0\nkey Enter\ntext $D/zero.txt\nkey Enter\ntext $D/again.txt\n" +
                   "type -1\nkey Enter\nkey Enter\ntype 2\nkey Enter\n" + test::TypedPoint("0", "0", "0") + "key Enter\n");
    r.AddObject({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 0, 0}}}, true, {0.5f, 0.25f, 0.125f});
    const std::vector<Point3> before = r.AllPoints();
    Regenerate(r.p, 1);
    GroupDialogue(r.p, r.p.groups, GroupOp::Scale);

    EXPECT_NE(test::ReadHostFile(r.dir + "/zero.txt").find("Zero scale not allowed ! < Continue >"), std::string::npos);
    // The prompt comes again showing the refused text.
    EXPECT_NE(test::ReadHostFile(r.dir + "/again.txt").find("Scale factor = 0"), std::string::npos);
    const std::vector<Point3> after = r.AllPoints();
    ASSERT_EQ(after.size(), before.size());
    // About the origin, factor 2 doubles every coordinate, e.g. (1,1,0.5) becomes (2,2,1). The
    // last point is skipped here and checked unchanged below.
    for (size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i], 2 * before[i]) << i;
    EXPECT_EQ(after.back(), before.back());  // the open object is no member
}

TEST(GroupScale, ScalesAboutAnOriginAndAPickedOriginCancelWritesNothing) {
    {
        // Scaling by 0.5 about c = (2,2,2) gives c + 0.5(p − c): the reference (2,1,0) becomes
        // (2,1.5,1), (0,0,0) becomes (1,1,1), and (4,2,0) becomes (3,2,1).
        TransformRig r(kGroupAtOrigin + "type 0.5\nkey Enter\n" + test::TypedPoint("2", "2", "2") + "key Enter\n");
        r.AddObject({{{0, 0, 0}, {4, 2, 0}}}, false, {2, 1, 0});
        Regenerate(r.p, 1);
        GroupDialogue(r.p, r.p.groups, GroupOp::Scale);
        const std::vector<Point3> after = r.AllPoints();
        EXPECT_EQ(after[0], (Point3{2, 1.5f, 1}));
        EXPECT_EQ(after[1], (Point3{1, 1, 1}));
        EXPECT_EQ(after[2], (Point3{3, 2, 1}));
    }
    {
        // Cancelling at the origin prompt after a valid factor of 3 must leave every point exactly
        // as before.
        TransformRig r(kGroupAtOrigin + "type 3\nkey Enter\n" + test::CancelPoint());
        r.AddObject({{{0, 0, 0}, {4, 2, 0}}}, false, {2, 1, 0});
        const std::vector<Point3> before = r.AllPoints();
        Regenerate(r.p, 1);
        GroupDialogue(r.p, r.p.groups, GroupOp::Scale);
        EXPECT_EQ(r.AllPoints(), before);
    }
}

}  // namespace
}  // namespace tess
