/*
 * Exercises the group editing operations on a drawing file: the member table with its add,
 * subtract and size limit, then moving, recolouring, relayering, opening or closing, deleting and
 * copying members, picking objects by box, the scripted dialogues, and the journal that undoes a
 * group edit cut short. Most tests build squares through GroupRig, pass their header positions to
 * one operation, and check the result by reading records back or by comparing the file's bytes
 * before and after. The journal tests copy the drawing's files aside and load them in a fresh
 * program to see the rollback.
 */
#include "groups/groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/journal.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A new drawing D.gvf in plain-number units (window 1 unrotated, showing
// -6..6, the cursor at the origin) fed by a script.
struct GroupRig : test::ProgramRig {
    // Blips are turned off and the plain-number units chosen before the drawing D is made; the
    // script feeds keys to any dialogue the test runs.
    explicit GroupRig(const std::string& script = "") : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
    }
    // A closed square of side s at (x, y) with its centre; answers its header.
    int64_t Square(float x, float y, float s) {
        // The header position is read before AddObject because the square being added is the
        // object open now; afterwards HeaderPos is that of the next open object.
        const int64_t h = p.db.Open.HeaderPos;
        AddObject({{{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}, {x, y, 0}}}, true,
                  {x + s / 2, y + s / 2, 0});
        return h;
    }
    std::string Bytes() {
        // Flushing first makes the host file hold every write made through the database file.
        p.db.file.Flush();
        return test::ReadHostFile(dir + "/D.gvf");
    }
    DbRecord HeaderAt(int64_t h) {
        RecordReader r = StartReading(p.db.file, h);
        DbRecord rec;
        // A header that can't be read fails the test here but still answers a default record.
        EXPECT_TRUE(NextRecord(r, rec));
        return rec;
    }
    std::vector<Point3> PointsOf(int64_t h) {
        std::vector<Point3> pts;
        RecordReader r = StartReading(p.db.file, h);
        DbRecord rec;
        // The first record is the header and is passed over; collecting stops at the first record
        // that is not a body, such as the object's end.
        NextRecord(r, rec);
        while (NextRecord(r, rec) && rec.kind == RecordKind::Body)
            pts.insert(pts.end(), rec.points.begin(), rec.points.end());
        return pts;
    }
};

TEST(GroupSet, EntriesKeepTheirOrderAndSubtractRemovesTheFirstMatchOnly) {
    GroupTable set;
    int next = 1;
    // Duplicates are allowed: 900 is added twice and Members lists both, in the order they were
    // added.
    ASSERT_TRUE(AddMember(set, next, 900));
    ASSERT_TRUE(AddMember(set, next, 1000));
    ASSERT_TRUE(AddMember(set, next, 900));
    EXPECT_EQ(Members(set, next), (std::vector<int64_t>{900, 1000, 900}));

    EXPECT_TRUE(SubtractMember(set, next, 900));
    EXPECT_EQ(next, 4);  // the removed entry keeps its place and counts in the size
    EXPECT_EQ(set(2, 1), kRemovedMember);
    // Members skips removed entries, so the second 900 is still listed.
    EXPECT_EQ(Members(set, next), (std::vector<int64_t>{1000, 900}));
    // A header that is not in the set is refused and changes nothing.
    EXPECT_FALSE(SubtractMember(set, next, 1234));

    // 256 entries are accepted, a 257th is not.
    while (next <= kGroupSlots) ASSERT_TRUE(AddMember(set, next, 5000));
    // The loop stops once next passes kGroupSlots, leaving the set full; the refused add leaves
    // next alone.
    EXPECT_EQ(next, 257);
    EXPECT_FALSE(AddMember(set, next, 6000));
    EXPECT_EQ(next, 257);
}

TEST(GroupMove, MovesPointsAndCentreOncePerEntryAndLeavesFixedFields) {
    GroupRig r;
    const int64_t a = r.Square(0, 0, 1);
    // An object with an arc and a curve record: their centre and parameter stay.
    const int64_t b = r.p.db.Open.HeaderPos;
    const std::vector<Point3> arc{{2, 0, 0}, {3, 1, 0}}, curve{{4, 4, 1}, {5, 5, 1}};
    ASSERT_EQ(AppendArc(r.p.db, {9, 9, 9}, arc), 0);
    ASSERT_EQ(AppendCurve(r.p.db, 7, curve), 0);
    ASSERT_EQ(CloseObject(r.p.db, r.p.tables.DisplayList, false, {1, 1, 1}, r.p.attrs), 0);
    ASSERT_EQ(OpenNextObject(r.p), 0);
    const int64_t c = r.Square(4, 4, 1);  // not a member

    const std::string before = r.Bytes();
    const std::vector<Point3> cBefore = r.PointsOf(c);
    // a is listed twice and b once, so a moves by 2 × (1, 2, 3): its centre (0.5, 0.5, 0) becomes
    // (2.5, 4.5, 6) and its third point (1, 1, 0) becomes (3, 5, 6).
    ASSERT_EQ(MoveMembers(r.p, {a, b, a}, {1, 2, 3}), 0);

    EXPECT_EQ(r.HeaderAt(a).ref, (Point3{2.5f, 4.5f, 6}));
    EXPECT_EQ(r.PointsOf(a)[2], (Point3{3, 5, 6}));
    // b moves once: its centre (1, 1, 1) plus (1, 2, 3).
    EXPECT_EQ(r.HeaderAt(b).ref, (Point3{2, 3, 4}));
    const std::vector<DbRecord> recs = r.Records();
    for (const DbRecord& rec : recs) {
        // The arc's second point (3, 1, 0) moves to (4, 3, 3) while its centre keeps (9, 9, 9);
        // the curve's first point (4, 4, 1) moves to (5, 6, 4) and its parameter keeps 7.
        if (rec.code == reccode::Arc) {
            EXPECT_EQ(rec.centre, (Point3{9, 9, 9}));
            EXPECT_EQ(rec.points[1], (Point3{4, 3, 3}));
        }
        if (rec.code == reccode::Curve) {
            EXPECT_EQ(rec.curveParam, 7);
            EXPECT_EQ(rec.points[0], (Point3{5, 6, 4}));
        }
    }
    EXPECT_EQ(r.PointsOf(c), cBefore);
    // The file keeps its size: the move changes the records where they lie.
    EXPECT_EQ(r.Bytes().size(), before.size());
    // The journal is gone once the edit is on the disk.
    EXPECT_FALSE(FileExists(r.p.m.fs, "C:\\D.gvj"));
}

TEST(GroupAttributes, ChangeColrAndChangeLayrRewriteOnlyTheirFields) {
    struct Case {
        const char* name;
        int (*op)(EditContext&, const std::vector<int64_t>&);
        size_t from, to;  // the header bytes that change
    };
    const Case cases[] = {
        {"colours", ChangeColrMembers, 20, 30},
        {"layer", ChangeLayrMembers, 6, 8},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        GroupRig r;
        const int64_t a = r.Square(0, 0, 1);
        const int64_t b = r.Square(2, 2, 1);
        // These attributes, set after both squares exist, are the values each operation writes:
        // layer 7 for ChangeLayr, the line and fill values for ChangeColr.
        r.p.attrs = {7, 3, static_cast<int16_t>(0xF0F0), 5, 6, 17};
        std::string want = r.Bytes();
        const std::string before = want;
        ASSERT_EQ(cs.op(r.p, {b}), 0);
        const std::string after = r.Bytes();
        // Everything outside b's changed field is as it was, byte for byte.
        for (size_t i = cs.from; i < cs.to; ++i) want[size_t(b - 1) + i] = after[size_t(b - 1) + i];
        EXPECT_EQ(after, want);
        EXPECT_NE(after, before);
        const DbRecord h = r.HeaderAt(b);
        if (cs.from == 20) {
            EXPECT_EQ(h.LineColor, 3);
            EXPECT_EQ(h.LineStyle, static_cast<int16_t>(0xF0F0));
            EXPECT_EQ(h.FillColor, 5);
            EXPECT_EQ(h.FillColor2, 6);
            EXPECT_EQ(h.FillPattern, 17);
        } else {
            EXPECT_EQ(h.layer, 7);
        }
        // a was never passed, so it keeps layer 1 in both cases.
        EXPECT_EQ(r.HeaderAt(a).layer, 1);
    }
}

TEST(GroupSurfaces, OpenAndCloseRewriteHeaderAndEndAndLeaveTheObjectUnderConstruction) {
    GroupRig r;
    const int64_t a = r.Square(0, 0, 1);
    const int64_t building = r.p.db.Open.HeaderPos;
    // The object under construction is listed too, yet its header stays HeaderBuilding; a's header
    // and end are both rewritten, record 1 being its body.
    ASSERT_EQ(OpenCloseMembers(r.p, {a, building}, false), 0);
    std::vector<DbRecord> recs = r.Records();
    EXPECT_EQ(recs[0].code, reccode::HeaderOpen);
    EXPECT_EQ(recs[2].code, reccode::EndOpen);  // the reader checks the repeated code
    EXPECT_EQ(recs[3].code, reccode::HeaderBuilding);
    ASSERT_EQ(OpenCloseMembers(r.p, {a, building}, true), 0);
    recs = r.Records();
    EXPECT_EQ(recs[0].code, reccode::HeaderClosed);
    EXPECT_EQ(recs[2].code, reccode::EndClosed);
    EXPECT_EQ(recs[3].code, reccode::HeaderBuilding);

    // A link that does not lead just past the object's own end: nothing is
    // written where it points.
    r.p.db.file.Seek(a + 2);
    r.p.db.file.WriteI32(static_cast<int32_t>(a + 40));
    const std::string before = r.Bytes();
    ASSERT_EQ(OpenCloseMembers(r.p, {a}, false), 0);
    EXPECT_EQ(r.Bytes(), before);
}

TEST(GroupDelete, MembersBecomeSkipRecordsAndTheObjectUnderConstructionIsEmptied) {
    GroupRig r;
    const int64_t a = r.Square(0, 0, 1);
    const int64_t b = r.Square(2, 2, 1);
    const int64_t building = r.p.db.Open.HeaderPos;
    ASSERT_EQ(AppendPolyline(r.p.db, std::vector<Point3>{{0, 0, 0}, {1, 1, 1}}), 0);
    GroupTable& set = r.p.tables.GroupSet;
    // a and the object still being built form the set; b stays out.
    AddMember(set, r.p.groups.GroupNext, a);
    AddMember(set, r.p.groups.GroupNext, building);

    ASSERT_EQ(DeleteMembers(r.p, r.p.groups, Members(set, r.p.groups.GroupNext)), 0);
    // Deleting empties the set, so its next index is back to 1.
    EXPECT_EQ(r.p.groups.GroupNext, 1);
    // The building object is cut back to its header alone, dropping the polyline appended to it.
    EXPECT_EQ(r.p.db.DataEnd, building + kElementHeaderBytes);
    // Every reader passes over the deleted object: only b and an empty object are read.
    const std::vector<DbRecord> recs = r.Records();
    // One skip record for a, then b's header, body and end, then the emptied header.
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[0].kind, RecordKind::Skip);
    EXPECT_EQ(recs[0].code, reccode::SkipClosed);
    EXPECT_EQ(recs[1].pos, b);
    EXPECT_EQ(recs[4].code, reccode::HeaderBuilding);
    // After a regen only b is drawn.
    Regenerate(r.p, 1);
    EXPECT_EQ(r.p.tables.DisplayList.SurfCount, 1);
}

TEST(GroupCopy, EachEntryIsCopiedAsPolylinesWithTheCurrentAttributes) {
    GroupRig r;
    const int64_t a = r.Square(0, 0, 1);
    const int64_t b = r.p.db.Open.HeaderPos;
    ASSERT_EQ(AppendArc(r.p.db, {9, 9, 9}, std::vector<Point3>{{2, 0, 0}, {3, 1, 0}}), 0);
    ASSERT_EQ(CloseObject(r.p.db, r.p.tables.DisplayList, false, {1, 1, 1}, r.p.attrs), 0);
    ASSERT_EQ(OpenNextObject(r.p), 0);
    r.p.attrs.LineColor = 2;
    // The count includes the building object's header, which stays the last record.
    const size_t before = r.Records().size();

    // a is listed twice, so it is copied twice; every copy is shifted by (10, 0, 0).
    ASSERT_EQ(CopyMembers(r.p, {a, a, b}, {10, 0, 0}), 0);
    const std::vector<DbRecord> recs = r.Records();
    // Three copies of three records each, and the object under construction.
    ASSERT_EQ(recs.size(), before + 9);
    // Copies start where the building header stood, at before - 1, three records apart: a's at
    // before - 1 and before + 2, b's at before + 5. a's centre (0.5, 0.5, 0) becomes (10.5, 0.5,
    // 0) and its second point (1, 0, 0) becomes (11, 0, 0), each with line colour 2.
    for (size_t k : {before - 1, before + 2}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(recs[k].code, reccode::HeaderClosed);
        EXPECT_EQ(recs[k].ref, (Point3{10.5f, 0.5f, 0}));
        EXPECT_EQ(recs[k].LineColor, 2);
        EXPECT_EQ(recs[k + 1].points[1], (Point3{11, 0, 0}));
    }
    // b was made with false passed to CloseObject and its copy carries HeaderOpen; its arc point
    // (2, 0, 0) lands at (12, 0, 0).
    EXPECT_EQ(recs[before + 5].code, reccode::HeaderOpen);
    EXPECT_EQ(recs[before + 6].code, reccode::Polyline);  // the arc's centre is dropped
    EXPECT_EQ(recs[before + 6].points[0], (Point3{12, 0, 0}));
    EXPECT_EQ(recs.back().code, reccode::HeaderBuilding);
}

TEST(GroupBox, TakesObjectsWhollyInsideTheBoxEdgeIncluded) {
    GroupRig r;
    const int64_t inside = r.Square(0, 0, 1);
    const int64_t touching = r.Square(1, 1, 1);  // its far corner lies on the box corner (2, 2)
    r.Square(1.5f, -0.5f, 1);                    // crosses the box's right edge
    const int64_t twice = r.Square(-1, -1, 0.5f);
    Regenerate(r.p, 1);
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        std::vector<int64_t> want;
    };
    const Case cases[] = {
        {"box 0..2", 0, 0, 2, 2, {inside, touching}},
        {"box -1..2", -1, -1, 2, 2, {inside, touching, twice}},
        {"empty area", 3, 3, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results come in file order, and the square reaching x = 2.5 past the right edge is left
        // out of every box.
        EXPECT_EQ(ObjectsInsideBox(r.p, c.x1, c.y1, c.x2, c.y2), c.want);
    }
}

// Repeats one scripted key press n times.
std::string Keys(const char* name, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string("key ") + name + "\n";
    return s;
}

TEST(GroupDialogue, AddTwiceSubtractOnceThenMoveMovesTheObjectOnce) {
    // The square at the origin is picked with the cursor there: Add, Add,
    // Subtract, then Finish and the two points of Move, and Auto.
    const std::string pick = "key Enter\nkey Enter\n";
    GroupRig r("key Enter\n" + ("key Enter\n" + pick) + ("key Enter\n" + pick) +
               ("key Right\nkey Enter\n" + pick) + "text $D/size.txt\n" + Keys("Right", 3) + "key Enter\n" +
               test::TypedPoint("0", "0", "0") + test::TypedPoint("1", "0", "0") + "key Enter\n");
    const int64_t a = r.Square(0, 0, 1);
    Regenerate(r.p, 1);
    // Add, Add, Subtract leave one live entry for a, so the Move shifts a once by the typed (1, 0,
    // 0) minus (0, 0, 0).
    GroupDialogue(r.p, r.p.groups, GroupOp::Move);
    EXPECT_NE(test::ReadHostFile(r.dir + "/size.txt").find("Set size = 2  < Add >"), std::string::npos);
    EXPECT_EQ(r.p.groups.GroupNext, 3);  // the removed entry still counts
    // a's first point (0, 0, 0) and centre (0.5, 0.5, 0) each move one unit in x.
    EXPECT_EQ(r.PointsOf(a)[0], (Point3{1, 0, 0}));
    EXPECT_EQ(r.HeaderAt(a).ref, (Point3{1.5f, 0.5f, 0}));
}

TEST(GroupDialogue, BoxAddOnTheScreenThenChangeLayr) {
    // Corners a few pixels below left of the origin and 80 pixels up and right
    // of that: the unit square lies inside, the square at (3, 3) does not.
    GroupRig r("key Enter\n" + Keys("Right", 2) + "key Enter\n" + Keys("Left", 3) + Keys("Down", 3) +
               "key Enter\n" + Keys("Shift+Right", 8) + Keys("Shift+Up", 8) + "key Enter\n" +
               "text $D/size.txt\n" + Keys("Right", 3) + "key Enter\nkey Enter\n");
    const int64_t a = r.Square(0, 0, 1);
    const int64_t b = r.Square(3, 3, 1);
    Regenerate(r.p, 1);
    // The current layer is the value ChangeLayr writes into the picked member.
    r.p.attrs.CurLayer = 5;
    GroupDialogue(r.p, r.p.groups, GroupOp::ChangeLayr);
    EXPECT_NE(test::ReadHostFile(r.dir + "/size.txt").find("Set size = 1 "), std::string::npos);
    EXPECT_EQ(r.HeaderAt(a).layer, 5);
    // b lies outside the dragged box and keeps layer 1.
    EXPECT_EQ(r.HeaderAt(b).layer, 1);
}

TEST(GroupDialogue, AimSelectionFillsItsOwnSetAndAnswersItsNextIndex) {
    struct Case {
        const char* name;
        std::string keys;
        int answer;
    };
    const Case cases[] = {
        {"Add then Finish", "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + Keys("Right", 3) + "key Enter\n", 2},
        {"left in the set loop", "key Enter\nkey Esc\n", 0},
        {"left at New or Previous", "key Esc\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupRig r(c.keys);
        const int64_t a = r.Square(0, 0, 1);
        Regenerate(r.p, 1);
        // A member placed in the operations' set beforehand shows that SelectAimGroup leaves it
        // alone.
        AddMember(r.p.tables.GroupSet, r.p.groups.GroupNext, 999);
        // The answer is the aim set's next index, 2 after one member is added, or 0 when Esc ends
        // the dialogue; ConstructionState takes the same value.
        EXPECT_EQ(SelectAimGroup(r.p, r.p.groups), c.answer);
        EXPECT_EQ(r.p.point.ConstructionState, c.answer);
        if (c.answer) {
            EXPECT_EQ(Members(r.p.tables.AimGroupSet, r.p.groups.AimGroupNext), std::vector<int64_t>{a});
        }
        // The operations' set is a set of its own.
        EXPECT_EQ(Members(r.p.tables.GroupSet, r.p.groups.GroupNext), std::vector<int64_t>{999});
    }
}

TEST(GroupJournal, AMoveStoppedHalfwayIsRolledBackWhenTheDrawingIsOpened) {
    test::TempDir kept;
    const char* const files[] = {"D.gvf", "D.lyr", "D.gvj"};
    {
        GroupRig r;
        const int64_t a = r.Square(0, 0, 1);
        const int64_t b = r.Square(2, 2, 1);
        test::WriteHostFile(kept.path + "/before", r.Bytes());
        // The move is journalled, then stopped after the first of its two members.
        Journal j;
        // The regions RegionsToKeep picks for a move of a and b go into the journal before any
        // member is written.
        ASSERT_EQ(BeginJournal(r.p.m.fs, r.p.db.file, r.p.drawing.DrawingPath,
                               RegionsToKeep(r.p, {a, b}, GroupOp::Move), j),
                  0);
        // Only a is moved and the journal is never ended, which leaves the files as a stop partway
        // through would.
        ASSERT_EQ(MoveOneMember(r.p.db.file, a, {5, 5, 5}), 0);
        EXPECT_NE(r.Bytes(), test::ReadHostFile(kept.path + "/before"));
        // Both files are closed so their contents are complete on the host before they are copied
        // aside.
        r.p.db.file.Close();
        r.p.drawing.LayerFile.Close();
        for (const char* f : files) test::WriteHostFile(kept.path + "/" + f, test::ReadHostFile(r.dir + "/" + f));
    }
    // Loading the drawing again says what it did.
    test::ProgramRig again("text $D/msg.txt\nkey Enter\n");
    for (const char* f : files) test::WriteHostFile(again.dir + "/" + f, test::ReadHostFile(kept.path + "/" + f));
    ComputeDrawingDir(again.p);
    ASSERT_EQ(LoadDrawing(again.p, "D.gvf", DrawingKind::Drawing), 0);
    EXPECT_TRUE(again.p.drawing.JournalRolledBack);
    EXPECT_NE(test::ReadHostFile(again.dir + "/msg.txt").find("Unfinished group edit undone !"), std::string::npos);
    // Flushing before the read makes the comparison see what the rollback wrote.
    again.p.db.file.Flush();
    // The rolled-back file equals the bytes saved before the journal began.
    EXPECT_EQ(test::ReadHostFile(again.dir + "/D.gvf"), test::ReadHostFile(kept.path + "/before"));
    EXPECT_FALSE(FileExists(again.p.m.fs, "C:\\D.gvj"));
}

TEST(GroupJournal, AJournalCutWhileWrittenIsDroppedAndTheDrawingLeftAlone) {
    test::TempDir t;
    DosFileSystem fs = MakeFileSystem(t.path);
    const std::string drawing(100, 'd');
    // The drawing is 100 bytes of 'd', so any write by a rollback would show.
    test::WriteHostFile(t.path + "/X.GVF", drawing);
    struct Case {
        const char* name;
        std::string journal;
    };
    // A whole journal of 4 bytes at position 11, then cuts and damage of it.
    test::Le whole;
    whole.s = "TSJ1";
    whole.i32(100).i32(1).i32(11).i32(4);
    whole.s += "abcd";
    // The 14-byte cut keeps the four-byte tag, the next two numbers and half of the third.
    const Case cases[] = {
        {"cut before its end", whole.s},
        {"no region fits", whole.s.substr(0, 14)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteHostFile(t.path + "/X.GVJ", c.journal);
        JournalOutcome out = JournalOutcome::None;
        // RollBackJournal answers 0 in every case; the outcome, not the return value, says the
        // journal was thrown away.
        ASSERT_EQ(RollBackJournal(fs, "C:\\X.GVF", out), 0);
        EXPECT_EQ(out, JournalOutcome::Dropped);
        EXPECT_EQ(test::ReadHostFile(t.path + "/X.GVF"), drawing);
        // A dropped journal is deleted as well.
        EXPECT_FALSE(FileExists(fs, "C:\\X.GVJ"));
    }
}

}  // namespace
}  // namespace tess
