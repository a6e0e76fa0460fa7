#include "construction/point_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/object_writer.h"
#include "display/cursor.h"
#include "display/regen.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A new drawing D in plain-number units, window 1 unrotated and regenerated
// with the unit square (0,0)-(1,1) as its first object, the cursor at the origin.
struct EditRig : test::ProgramRig {
    explicit EditRig(const std::string& script = "") : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
        square = p.db.Open.HeaderPos;
        AddObject({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}}, true, {0.5f, 0.5f, 0});
        Regenerate(p, 1);
        p.windows.CurrentPoint = {};
        CurrentPointToCursor(p);
    }
    std::vector<Point3> Points() {
        for (const DbRecord& rec : Records())
            if (rec.kind == RecordKind::Body) return rec.points;
        return {};
    }
    std::string Bytes() {
        p.db.file.Flush();
        return test::ReadHostFile(dir + "/D.gvf");
    }
    int64_t square = 0;
};

TEST(MovePoint, TheFirstCornerOfARectangleMovesOnlyItsFirstStoredPoint) {
    EditRig r;
    // The corner's first entry is the move entry (count 1): point 1 moves.
    EXPECT_EQ(PatchVertexEntry(r.p, 0, 0, 0, 0, -1, -2), 1);
    bool changed = false;
    ASSERT_EQ(MoveStoredVertex(r.p.db.file, r.square, {0, 0, 0}, {-1, -2, 0}, 1, changed), 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(r.Points().front(), (Point3{-1, -2, 0}));
    EXPECT_EQ(r.Points().back(), (Point3{0, 0, 0}));
    // The same corner again: now the closing draw entry (count 5) matches and the closing point moves.
    EXPECT_EQ(PatchVertexEntry(r.p, 0, 0, 0, 0, -1, -2), 5);
    ASSERT_EQ(MoveStoredVertex(r.p.db.file, r.square, {0, 0, 0}, {-1, -2, 0}, 5, changed), 0);
    EXPECT_EQ(r.Points().back(), (Point3{-1, -2, 0}));
    // No entry of the object at the point: nothing changes, the walk ends.
    EXPECT_EQ(PatchVertexEntry(r.p, 0, 0, 7, 7, 0, 0), 0);
}

TEST(MovePoint, ArcPointsMoveAndTheirCentreStaysAndAMissChangesNothing) {
    EditRig r;
    const int64_t h = r.p.db.Open.HeaderPos;
    ASSERT_EQ(AppendArc(r.p.db, {5, 5, 5}, std::vector<Point3>{{2, 0, 0}, {3, 1, 0}, {2, 0, 0}}), 0);
    bool changed = false;
    ASSERT_EQ(MoveStoredVertex(r.p.db.file, h, {2, 0, 0}, {4, 4, 4}, 2, changed), 0);
    EXPECT_TRUE(changed);
    const DbRecord arc = r.Records().back();
    EXPECT_EQ(arc.centre, (Point3{5, 5, 5}));
    EXPECT_EQ(arc.points, (std::vector<Point3>{{2, 0, 0}, {3, 1, 0}, {4, 4, 4}}));

    const std::string before = r.Bytes();
    ASSERT_EQ(MoveStoredVertex(r.p.db.file, h, {9, 9, 9}, {4, 4, 4}, 1, changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(r.Bytes(), before);
}

TEST(MovePoint, WholeCommandPicksTheVertexMovesItAndRedraws) {
    // At the origin the first segment offers its end (1,0) first: Next, then
    // the corner itself: Snap. The new place is typed; Redraw.
    EditRig r("key Enter\nkey Right\nkey Right\nkey Enter\nkey Enter\n" + test::TypedPoint("-1", "-1", "0") +
              "text $D/choice.txt\nkey Right\nkey Enter\n");
    MovePointCommand(r.p);
    EXPECT_NE(test::ReadHostFile(r.dir + "/choice.txt").find("< Another Point > < Redraw > < Regenall >"),
              std::string::npos);
    EXPECT_EQ(r.Points().front(), (Point3{-1, -1, 0}));
    EXPECT_EQ(r.Points().back(), (Point3{0, 0, 0}));
    // The display list shows the change without a regeneration.
    const DisplayEntry& e = r.p.tables.DisplayList.Entries[5];
    EXPECT_EQ(e.Code, dispcode::MoveTo);
    EXPECT_EQ(e.A, -1);
    EXPECT_EQ(e.B, -1);
}

TEST(MoveCentPt, CancellingTheNewLocationLeavesTheFileAndTheChoiceFollows) {
    EditRig r("key Enter\nkey Enter\n" + test::CancelPoint() + "text $D/choice.txt\nkey Right\nkey Enter\n");
    const std::string before = r.Bytes();
    MoveCentPtCommand(r.p);
    EXPECT_EQ(r.Bytes(), before);
    EXPECT_NE(test::ReadHostFile(r.dir + "/choice.txt").find("< Another Point >"), std::string::npos);
}

TEST(MoveCentPt, TheCentreIsRewrittenInPlace) {
    EditRig r("key Enter\nkey Enter\n" + test::TypedPoint("3", "4", "5") + "key Right\nkey Right\nkey Enter\nkey Enter\n");
    MoveCentPtCommand(r.p);
    EXPECT_EQ(r.Records().front().ref, (Point3{3, 4, 5}));
}

}  // namespace
}  // namespace tess
