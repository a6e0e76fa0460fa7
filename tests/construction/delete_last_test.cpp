/*
 * Tests DeleteLast and the two commands built on it (DeleteLastCommand and SurfLastCommand)
 * against a scratch drawing. Each test builds records through the rig, runs a deletion and reads
 * the records back. DeleteWhat::Line takes one point from the last record, Series takes the whole
 * last record, and Surface takes the whole last object; once the object under construction is
 * empty, each kind reaches back into closed objects. The tests also check what must stay
 * unchanged: earlier chains, extra record fields, the file bytes when nothing is deleted or a
 * write fails, the data end and the file position.
 */
#include "construction/modify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/lines.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A program with window 1 full-screen and a new drawing (the 898-byte
// header and the first object under construction), fed by a script.
struct DrawingRig : test::ProgramRig {
    // Every test starts from a fresh drawing, so the records read back begin with the header of
    // the object under construction.
    explicit DrawingRig(const std::string& script = "") : ProgramRig(script) { OpenScratchDrawing(true); }
    // Adds a polyline of n points (k, 2k, 3k) to the object under construction.
    void Lines(int n, float k = 1) {
        std::vector<Point3> pts;
        // The x of point i is k*i, which later checks rely on: n = 3, k = 10 gives (10, 20, 30),
        // (20, 40, 60), (30, 60, 90).
        for (int i = 1; i <= n; ++i) pts.push_back({k * i, 2 * k * i, 3 * k * i});
        ASSERT_EQ(AppendPolyline(p.db, pts), 0);
    }
    // Closes the object under construction and opens the next; answers the
    // closed object's header.
    int64_t Close(bool closed) {
        // The header position is read before closing, because OpenNextObject moves Open.HeaderPos
        // on to the new object.
        const int64_t h = p.db.Open.HeaderPos;
        EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, closed, {7, 8, 9}, p.attrs), 0);
        EXPECT_EQ(OpenNextObject(p), 0);
        return h;
    }
    // Record codes in file order, compared against whole code sequences.
    std::vector<int> Codes() {
        std::vector<int> c;
        for (const DbRecord& rec : Records()) c.push_back(rec.code);
        return c;
    }
    std::string Bytes() {
        // The buffered writes are flushed first, so the host file's bytes match the drawing before
        // they are compared.
        p.db.file.Flush();
        return test::ReadHostFile(dir + "/T.GVF");
    }
};

TEST(DeleteLast, LineTakesOnePointAndSeriesTheRecord) {
    struct Case {
        DeleteWhat what;
        int n;
        int left;  // points left in the record, 0: the record is gone
    };
    // Line on a two-point record expects no record at all (left 0), so a one-point record is not
    // kept; Series always removes the whole record.
    const Case cases[] = {
        {DeleteWhat::Line, 5, 4}, {DeleteWhat::Line, 3, 2}, {DeleteWhat::Line, 2, 0},
        {DeleteWhat::Series, 5, 0}, {DeleteWhat::Series, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " left " << c.left);
        DrawingRig r;
        r.Lines(2, 10);  // an earlier chain that stays
        r.Lines(c.n);
        ASSERT_EQ(DeleteLast(r.p, c.what), 0);
        const std::vector<DbRecord> recs = r.Records();
        // Three records are the header, the earlier chain and the shortened chain; with nothing
        // left, the last one is gone.
        ASSERT_EQ(recs.size(), c.left ? 3u : 2u);
        EXPECT_EQ(recs[1].n, 2);
        if (c.left) {
            // The reader checks that the leading and trailing counts agree.
            ASSERT_EQ(recs[2].n, c.left);
            // With k = 1 the x of point i is i, so a record left with 4 points must end at x 4.
            EXPECT_EQ(recs[2].points.back().x, float(c.left));
        }
        // The points taken are read into the current point, the last one last.
        EXPECT_EQ(r.p.windows.CurrentPoint, (Point3{float(c.n), 2.0f * c.n, 3.0f * c.n}));
        // The file must stand at the data end afterwards, where the next append is written.
        EXPECT_EQ(r.p.db.file.Pos(), r.p.db.DataEnd);
    }
}

TEST(DeleteLast, LineShortensCurvesAndArcsKeepingTheirExtraFields) {
    // The curve's 6 and the arc's centre are fields beyond the points, and they must survive the
    // shortening.
    for (int16_t code : {reccode::Polyline, reccode::Curve, reccode::Arc}) {
        SCOPED_TRACE(code);
        DrawingRig r;
        std::vector<Point3> pts;
        for (int i = 1; i <= 5; ++i) pts.push_back({float(i), 0, 0});
        if (code == reccode::Polyline) {
            ASSERT_EQ(AppendPolyline(r.p.db, pts), 0);
        }
        if (code == reccode::Curve) {
            ASSERT_EQ(AppendCurve(r.p.db, 6, pts), 0);
        }
        if (code == reccode::Arc) {
            ASSERT_EQ(AppendArc(r.p.db, {9, 8, 7}, pts), 0);
        }
        ASSERT_EQ(DeleteLast(r.p, DeleteWhat::Line), 0);
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(recs[1].code, code);
        ASSERT_EQ(recs[1].n, 4);
        // Point 5 (x 5) is gone, and the new last point is the fourth.
        EXPECT_EQ(recs[1].points[3].x, 4);
        if (code == reccode::Curve) {
            EXPECT_EQ(recs[1].curveParam, 6);
        }
        if (code == reccode::Arc) {
            EXPECT_EQ(recs[1].centre, (Point3{9, 8, 7}));
        }
    }
}

TEST(DeleteLast, LineOrSeriesAfterAClosedSurfaceReopensIt) {
    for (DeleteWhat what : {DeleteWhat::Line, DeleteWhat::Series}) {
        DrawingRig r;
        r.Lines(4);
        const int64_t h = r.Close(true);
        // Colour and layer change after closing, so the checks show that reopening writes the
        // current attributes into the header, not the ones it was closed with.
        r.p.attrs.LineColor = 3;
        r.p.attrs.CurLayer = 2;
        ASSERT_EQ(DeleteLast(r.p, what), 0);

        const std::vector<DbRecord> recs = r.Records();
        // Line keeps three of the four points; Series removes the record and leaves only the
        // header.
        ASSERT_EQ(recs.size(), what == DeleteWhat::Line ? 2u : 1u);
        EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
        EXPECT_EQ(recs[0].link, h);
        EXPECT_EQ(recs[0].LineColor, 3);
        EXPECT_EQ(recs[0].layer, 2);
        if (what == DeleteWhat::Line) {
            EXPECT_EQ(recs[1].n, 3);
        }
        // The reopened object is the one at h, which is again the object under construction.
        EXPECT_EQ(r.p.db.Open.HeaderPos, h);
    }
}

TEST(DeleteLast, NothingToDeleteChangesNothing) {
    for (DeleteWhat what : {DeleteWhat::Line, DeleteWhat::Series, DeleteWhat::Surface}) {
        DrawingRig r;
        // A fresh drawing has an empty object under construction and no object behind it, so every
        // kind must return 0 and write nothing.
        const std::string before = r.Bytes();
        const int64_t end = r.p.db.DataEnd;
        ASSERT_EQ(DeleteLast(r.p, what), 0);
        EXPECT_EQ(r.Bytes(), before);
        EXPECT_EQ(r.p.db.DataEnd, end);
    }
}

TEST(DeleteLast, SurfaceRemovesTheLastObjectAndItsGroupEntry) {
    DrawingRig r;
    r.Lines(3);
    const int64_t open = r.Close(false);
    r.Lines(5);
    const int64_t closed = r.Close(true);
    GroupTable& g = r.p.tables.GroupSet;
    // Row 2 of each group column holds an object's header position as a float; the deletion finds
    // the removed object's entry there.
    g(1, 1) = 1, g(2, 1) = float(open);
    g(1, 2) = 1, g(2, 2) = float(closed);

    ASSERT_EQ(DeleteLast(r.p, DeleteWhat::Surface), 0);
    // Only the open object (31, 4, 34) remains before the header of the object under construction
    // (32).
    EXPECT_EQ(r.Codes(), (std::vector<int>{31, 4, 34, 32}));
    EXPECT_EQ(r.p.db.Open.HeaderPos, closed);
    // The new header stands at the removed object's position and ends the data 30 bytes later, the
    // size of an empty header.
    EXPECT_EQ(r.p.db.DataEnd, closed + 30);
    EXPECT_EQ(g(2, 1), float(open));
    // Only the removed object's entry becomes -1.
    EXPECT_EQ(g(2, 2), -1.0f);

    // With lines in the object under construction, those go first.
    r.Lines(2);
    // With lines under construction, Surface removes them instead of reaching back, so the codes
    // stay the same.
    ASSERT_EQ(DeleteLast(r.p, DeleteWhat::Surface), 0);
    EXPECT_EQ(r.Codes(), (std::vector<int>{31, 4, 34, 32}));
}

TEST(DeleteLast, ReachingBackPassesOverDeletedObjects) {
    for (DeleteWhat what : {DeleteWhat::Line, DeleteWhat::Surface}) {
        DrawingRig r;
        r.Lines(3);
        const int64_t first = r.Close(true);
        r.Lines(4);
        const int64_t deleted = r.Close(true);
        // The group Delete raises a header's code by 30.
        BinFile& f = r.p.db.file;
        f.Seek(deleted);
        f.WriteI16(reccode::SkipClosed);
        // The position goes back to the data end, where the rig leaves it before any deletion.
        f.Seek(r.p.db.DataEnd);

        ASSERT_EQ(DeleteLast(r.p, what), 0);
        const std::vector<DbRecord> recs = r.Records();
        // Both kinds pass over the object marked SkipClosed and land on the first one.
        EXPECT_EQ(r.p.db.Open.HeaderPos, first);
        ASSERT_FALSE(recs.empty());
        EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
        if (what == DeleteWhat::Line) {
            // The first object reopened, cut behind its own last record.
            ASSERT_EQ(recs.size(), 2u);
            // The reopened first object loses one of its three points.
            EXPECT_EQ(recs[1].n, 2);
        } else {
            // Surface removes the first object too, and its place holds the new header.
            EXPECT_EQ(recs.size(), 1u);
        }
    }
}

TEST(DeleteLast, AFailedWriteLeavesTheDrawingAsItWas) {
    struct Case {
        const char* name;
        DeleteWhat what;
        bool closeFirst;  // reach back into a closed surface
    };
    const Case cases[] = {
        {"point", DeleteWhat::Line, false},    {"record", DeleteWhat::Series, false},
        {"object", DeleteWhat::Surface, false}, {"reopen", DeleteWhat::Line, true},
        {"reach back", DeleteWhat::Surface, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingRig r;
        r.Lines(5);
        // With the object closed, the object under construction is empty, so the deletion has to
        // reach back.
        if (c.closeFirst) r.Close(true);
        const std::string before = r.Bytes();
        const int64_t end = r.p.db.DataEnd;
        const int64_t open = r.p.db.Open.HeaderPos;
        BinFile& f = r.p.db.file;
        f.Close();
        // Reopened read-only, the drawing still reads but every write the deletion tries fails.
        ASSERT_EQ(f.Open(r.p.m.fs, "C:\\T.GVF", OpenMode::Read), 0);
        // A nonzero result must come with no change at all, not even to the file position.
        EXPECT_NE(DeleteLast(r.p, c.what), 0);
        EXPECT_EQ(r.Bytes(), before);
        EXPECT_EQ(r.p.db.DataEnd, end);
        EXPECT_EQ(r.p.db.Open.HeaderPos, open);
        EXPECT_EQ(f.Pos(), end);
    }
}

TEST(DeleteLastCommand, AsksAgainAfterEachDeletionAndRegeneratesOnlyWhenAsked) {
    // Line twice, then Esc: the regeneration question is then cancelled.
    DrawingRig r("key L\nkey Enter\nkey L\nkey Enter\nkey Esc\nkey Esc\n");
    r.Lines(5);
    DeleteLastCommand(r.p);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 2u);
    // Two Line deletions from five points leave three.
    EXPECT_EQ(recs[1].n, 3);
    // The construction state is reset when the command ends.
    EXPECT_EQ(r.p.point.ConstructionState, cstate::None);
}

TEST(SurfLastCommand, ClosesWhatWasDrawnWithTheCentreGiven) {
    {
        // "Closed Surface", then the centre where the cursor stands.
        DrawingRig r("key Enter\nkey Enter\n");
        // The cursor offset is where the centre is taken from, and it is checked as the header's
        // ref below.
        r.p.windows.Window[0].CursorOffset = {2, 3, 4};
        r.Lines(3);
        SurfLastCommand(r.p);
        EXPECT_EQ(r.Codes(), (std::vector<int>{30, 4, 33, 32}));
        EXPECT_EQ(r.Records()[0].ref, (Point3{2, 3, 4}));
    }
    // Nothing drawn since the last surface: nothing happens.
    DrawingRig r("key Enter\nkey Enter\n");
    const std::string before = r.Bytes();
    SurfLastCommand(r.p);
    EXPECT_EQ(r.Bytes(), before);
}

}  // namespace
}  // namespace tess
