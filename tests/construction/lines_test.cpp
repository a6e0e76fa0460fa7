/*
 * Tests line and figure construction: points accepted into the drawing file and the display list,
 * closed figures with their centres, the geometric rules for the rubber band's box and projection,
 * and the band drawn on screen. The rig sets the construction state and current point directly and
 * calls CommitStep, as point input would. It then reads the records back and compares points
 * exactly. Display entries are compared as (code, A, B) triples; the views are unrotated, so A and
 * B are plane x and y. Buffer points are numbered from 1.
 */
#include "construction/commit.h"
#include "construction/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "attributes/attributes.h"
#include "display/regen.h"
#include "input/rubber_band.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A program with window 1 full-screen (unrotated, the limits fitted) and a
// new drawing: the 898-byte header and the first object under construction.
struct DrawingRig : test::ProgramRig {
    explicit DrawingRig(const std::string& script = "") : ProgramRig(script) { OpenScratchDrawing(true); }
    // The state tells CommitStep what to build from the series points and the current point.
    void Accept(int state, Point3 at) {
        p.point.ConstructionState = state;
        p.windows.CurrentPoint = at;
        CommitStep(p);
    }
};

// Exact comparisons are used, since every input is a whole number or a half.
void ExpectPoints(const std::vector<Point3>& got, const std::vector<Point3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].z, want[i].z) << i;
    }
}

void ExpectPoint(const Point3& got, const Point3& want) { ExpectPoints({got}, {want}); }

using Entry = std::tuple<int, float, float>;
// The range is inclusive, so `to` must be below the number of entries.
std::vector<Entry> Entries(const std::vector<DisplayEntry>& e, int from, int to) {
    std::vector<Entry> out;
    for (int i = from; i <= to; ++i) out.emplace_back(e[i].Code, e[i].A, e[i].B);
    return out;
}

TEST(LineSeries, StartAndThreeEndPointsMakeOnePolylineGrownInPlace) {
    DrawingRig r;
    Program& p = r.p;
    PointBuffer& sp = p.tables.SeriesPoints;
    // The nonzero z values of the last two points let the stored z be told apart from the display
    // entries, which keep only plane x and y.
    const std::vector<Point3> pts = {{0, 0, 0}, {1, 2, 0}, {3, -1, 0.5f}, {-2, 4, 1}};
    SetBufferPoint(sp, 1, pts[0]);
    r.Accept(cstate::FirstSegment, pts[1]);
    // StartSeries writes the record for the first segment; each ExtendSeries then grows that same
    // record by one point.
    ASSERT_EQ(StartSeries(p), 0);
    for (size_t k = 2; k < pts.size(); ++k) {
        // The previous end (point 2) becomes the start (point 1) of the next segment.
        SetBufferPoint(sp, 1, BufferPoint(sp, 2));
        r.Accept(cstate::NextSegment, pts[k]);
        ASSERT_EQ(ExtendSeries(p), 0);
    }
    // Four points are pending: the start and three ends.
    EXPECT_EQ(p.band.PendingCount, 4);

    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
    EXPECT_EQ(recs[1].code, reccode::Polyline);
    ExpectPoints(recs[1].points, pts);
    // The expected size is 30 for the header, 8 for the polyline and 12 per point (three 4-byte
    // floats): 4 points give 48.
    EXPECT_EQ(p.db.DataEnd, kFirstRecordPos + 30 + 8 + 4 * 12);

    // Each accepted segment was added to the display list behind the
    // object's five entries, in view-plane coordinates (an unrotated view).
    const std::vector<Entry> want = {{7, 0, 0}, {8, 1, 2},  {7, 1, 2},  {8, 3, -1},
                                     {7, 3, -1}, {8, -2, 4}, {-1, 0, 0}};
    // Entries 0 to 4 belong to the object. Each segment adds 7 at its start and 8 at its end, and
    // -1 ends the list: three segments give entries 5 to 10, plus 11.
    EXPECT_EQ(Entries(p.tables.DisplayList.Entries, 5, 11), want);
    EXPECT_EQ(p.tables.DisplayList.ElemCount, 11);
}

TEST(LineSeries, DrawnAndStoredInTheLineColourChosenBefore) {
    // Colr, Line Color: row 12; then Line with three typed points. The
    // object under construction was opened in colour 14, empty or holding a
    // series drawn before the colour was chosen.
    const std::string series = test::TypedPoint("-3", "-2", "0") + test::TypedPoint("3", "-2", "0") +
                               test::TypedPoint("0", "3", "0") + test::CancelPoint() + test::CancelPoint();
    // Twelve Downs and Enter choose row 12.
    const std::string colour12 = "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                                 "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n";
    for (const bool seriesBefore : {false, true}) {
        SCOPED_TRACE(seriesBefore ? "series drawn before" : "empty object");
        const std::string before = test::TypedPoint("-4", "-4", "0") + test::TypedPoint("4", "-4", "0") +
                                   test::CancelPoint() + test::CancelPoint();
        DrawingRig r((seriesBefore ? before : "") + colour12 + series);
        Program& p = r.p;
        p.UnitsMode = 36;
        p.cfg.Blipmode = 0;  // no marks at the points to tell the pictures apart
        // Drawing moves the current point, so it is put back at 717; otherwise the second
        // regeneration would centre elsewhere and the entries would differ.
        const Point3 centre = p.windows.CurrentPoint;
        Regenerate(p, 1);
        // This first LineCommand uses up the "before" part of the script and draws in colour 14.
        if (seriesBefore) LineCommand(p);
        ASSERT_EQ(r.Records()[0].LineColor, 14);
        LineColorItem(p, p.attributes);
        ASSERT_EQ(p.attrs.LineColor, 12);
        LineCommand(p);

        // The file holds the colour the series was drawn in ...
        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), seriesBefore ? 3u : 2u);
        EXPECT_EQ(recs[0].code, reccode::HeaderBuilding);
        // The header takes colour 12 even when a series drawn in 14 is already in the object.
        EXPECT_EQ(recs[0].LineColor, 12);
        // ... and the object's entries are the ones a regeneration makes
        // from the file (around the same centre) ...
        const std::vector<Entry> listed = Entries(p.tables.DisplayList.Entries, 0, 4);
        const std::vector<uint8_t> shown = p.m.screen.pixels;
        p.windows.CurrentPoint = centre;
        Regenerate(p, 1);
        EXPECT_EQ(Entries(p.tables.DisplayList.Entries, 0, 4), listed);
        // ... so the picture drawn as the series went is the one the file
        // shows (lines drawn before keep their look until the next redraw).
        if (!seriesBefore) {
            // An earlier series stays on screen in 14 while the regeneration draws it in 12, so
            // the pixels can only match for the empty object.
            EXPECT_TRUE(p.m.screen.pixels == shown);
        }
    }
}

TEST(SurfaceCommit, EachFigureBecomesAClosedObjectWithItsCentre) {
    struct Case {
        const char* name;
        int state;
        std::vector<Point3> preset;  // points 1.. as the command leaves them
        Point3 cursor;
        Point3 windowY;      // the window's UCS Y axis
        bool locked;         // a lock replaced the axes; LockBackup holds (0, 1, 0)
        std::vector<Point3> want;
        Point3 centre;
    };
    const Point3 o{0, 0, 0};
    // Each expected centre is the mean of points 1 to 4: triangle (0+4+0+0)/4 = 1 in x and in y,
    // rectangle (0+3+3+0)/4 = 1.5 in x and (0+5+5+0)/4 = 2.5 in z.
    const Case cases[] = {
        {"triangle", cstate::Triangle, {o, {4, 0, 0}, {4, 0, 0}, o}, {0, 4, 0}, {0, 1, 0}, false,
         {o, {4, 0, 0}, {0, 4, 0}, o}, {1, 1, 0}},
        {"rectangle", cstate::Rectangle, {o}, {3, 2, 5}, {0, 1, 0}, false,
         {o, {3, 0, 5}, {3, 2, 5}, {0, 2, 0}, o}, {1.5f, 1, 2.5f}},
        {"rectangle, UCS Y up the z axis", cstate::Rectangle, {o}, {3, 2, 5}, {0, 0, 1}, false,
         {o, {3, 2, 0}, {3, 2, 5}, {0, 0, 5}, o}, {1.5f, 1, 2.5f}},
        {"rectangle under a lock", cstate::Rectangle, {o}, {3, 2, 5}, {1, 0, 0}, true,
         {o, {3, 0, 5}, {3, 2, 5}, {0, 2, 0}, o}, {1.5f, 1, 2.5f}},
        {"parallelogram", cstate::Parallelogram, {o, {4, 0, 0}, {4, 0, 0}, o, o}, {5, 3, 0},
         {0, 1, 0}, false, {o, {4, 0, 0}, {5, 3, 0}, {1, 3, 0}, o}, {2.5f, 1.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingRig r;
        Program& p = r.p;
        p.windows.Window[0].UcsAxisY = c.windowY;
        // The locked case sets window Y to (1, 0, 0) yet expects the plain rectangle, so under a
        // lock the box follows the Y axis in LockBackup.
        p.cursor.LockActive = c.locked;
        p.cursor.LockBackup.UcsAxisY = {0, 1, 0};
        for (size_t i = 0; i < c.preset.size(); ++i)
            SetBufferPoint(p.tables.SeriesPoints, static_cast<int>(i + 1), c.preset[i]);
        r.Accept(c.state, c.cursor);
        // A commit error of 0 means the figure was written without failure.
        EXPECT_EQ(p.construction.CommitError, 0);
        ExpectPoint(p.windows.CurrentPoint, c.cursor);  // put back after the writing

        const std::vector<DbRecord> recs = r.Records();
        ASSERT_EQ(recs.size(), 4u);
        EXPECT_EQ(recs[0].code, reccode::HeaderClosed);
        ExpectPoint(recs[0].ref, c.centre);
        // The closed header links forward to the next header, that of the new object under
        // construction.
        EXPECT_EQ(recs[0].link, recs[3].pos);
        ExpectPoints(recs[1].points, c.want);
        EXPECT_EQ(recs[2].code, reccode::EndClosed);
        // The end record points back to its own header.
        EXPECT_EQ(recs[2].headerPos, recs[0].pos);
        EXPECT_EQ(recs[3].code, reccode::HeaderBuilding);
        EXPECT_EQ(p.db.Open.HeaderPos, recs[3].pos);
    }
}

TEST(SurfaceCommit, LinesDrawnBeforeATriangleAreClosedAsAnOpenObjectFirst) {
    DrawingRig r;
    Program& p = r.p;
    const std::vector<Point3> lines = {{-3, -3, 0}, {-2, -1, 0}, {-1, -3, 0}};
    ASSERT_EQ(AppendPolyline(p.db, lines), 0);
    PointBuffer& sp = p.tables.SeriesPoints;
    SetBufferPoint(sp, 1, {0, 0, 0});
    SetBufferPoint(sp, 2, {4, 0, 0});
    // Point 3 is left unset; the accepted cursor point (0, 4, 0) fills it.
    SetBufferPoint(sp, 4, {0, 0, 0});
    r.Accept(cstate::Triangle, {0, 4, 0});

    const std::vector<DbRecord> recs = r.Records();
    // The earlier lines close as an open object (31, 4, 34), then the triangle as a closed one
    // (30, 4, 33), then a new header (32) follows.
    const std::vector<int> codes = {31, 4, 34, 30, 4, 33, 32};
    ASSERT_EQ(recs.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(recs[i].code, codes[i]) << i;
    // The open object's header, written first, carries the triangle's centre.
    ExpectPoint(recs[0].ref, {1, 1, 0});  // the triangle's centre
    ExpectPoints(recs[1].points, lines);
    EXPECT_EQ(recs[0].link, recs[3].pos);
    // The headers chain forward through their links: open object, triangle, new object.
    EXPECT_EQ(recs[3].link, recs[6].pos);
}

TEST(SurfaceCommit, AFailedWriteIsReportedAndLeavesNoFigureBehind) {
    const std::string dir = test::FreshDir();  // the rig's directory
    // The script dumps the screen text into msg.txt while the error waits, and Enter then
    // dismisses it.
    DrawingRig r("text " + dir + "/msg.txt\nkey Enter\n");
    Program& p = r.p;
    ASSERT_EQ(AppendPolyline(p.db, std::vector<Point3>{{1, 1, 1}, {2, 2, 2}}), 0);
    p.db.file.Flush();
    const std::string before = test::ReadHostFile(r.dir + "/T.GVF");
    const int64_t end = p.db.DataEnd;
    p.db.file.Close();
    // Reopening the file read-only makes the figure's writes fail.
    ASSERT_EQ(p.db.file.Open(p.m.fs, "C:\\T.GVF", OpenMode::Read), 0);
    SetBufferPoint(p.tables.SeriesPoints, 1, {0, 0, 0});
    r.Accept(cstate::Rectangle, {3, 2, 5});
    EXPECT_NE(p.construction.CommitError, 0);
    EXPECT_NE(test::ReadHostFile(dir + "/msg.txt").find("File error ! #"), std::string::npos);
    EXPECT_EQ(test::ReadHostFile(r.dir + "/T.GVF"), before);
    EXPECT_EQ(p.db.DataEnd, end);
    // The object under construction is still the first one, and the lines in it are not closed
    // off.
    EXPECT_EQ(p.db.Open.HeaderPos, kFirstRecordPos);
}

TEST(BandRules, BoxFollowsTheAxesOfThePickRecord) {
    struct Case {
        Point3 x, y, z;
        Point3 p1, cursor;
        std::vector<Point3> want;  // points 2..5
    };
    // With database axes, point 2 takes the cursor's x and z and point 1's y, giving (3, 0, 5);
    // point 4 takes only the cursor's y, giving (0, 2, 0).
    const Case cases[] = {
        // Database axes: point 2 also takes the z of the cursor.
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {3, 2, 5},
         {{3, 0, 5}, {3, 2, 5}, {0, 2, 0}, {0, 0, 0}}},
        // The screen in pixels, y downwards.
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 0}, {10, 20, 0}, {30, 50, 0},
         {{30, 20, 0}, {30, 50, 0}, {10, 50, 0}, {10, 20, 0}}},
    };
    for (const Case& c : cases) {
        PointBuffer pts;
        SetBufferPoint(pts, 1, c.p1);
        // Points 2 to 5 are filled from point 1 and the cursor, and point 5 repeats point 1 to
        // close the box.
        ApplyBoxRule(pts, c.cursor, c.x, c.y, c.z);
        ExpectPoints({BufferPoint(pts, 2), BufferPoint(pts, 3), BufferPoint(pts, 4), BufferPoint(pts, 5)},
                     c.want);
    }
}

TEST(BandRules, ProjectionKeepsTheVisiblePiecesAsMovesAndDraws) {
    struct Case {
        const char* name;
        std::vector<Point3> pts;
        std::vector<Entry> want;
    };
    const Case cases[] = {
        {"inside", {{1, 1, 0}, {5, 5, 0}}, {{7, 1, 1}, {8, 5, 5}}},
        {"leaving", {{1, 1, 0}, {20, 1, 0}}, {{7, 1, 1}, {8, 10, 1}}},
        {"crossing", {{-5, 5, 0}, {15, 5, 0}}, {{7, 0, 5}, {8, 10, 5}}},
        {"outside", {{20, 20, 0}, {30, 30, 0}}, {}},
        {"out and back in",
         {{1, 1, 0}, {20, 1, 0}, {20, 5, 0}, {1, 5, 0}},
         {{7, 1, 1}, {8, 10, 1}, {7, 10, 5}, {8, 1, 5}}},
        {"a single point", {{1, 1, 0}}, {}},
    };
    // A 10 by 10 plane with the default view, so a point's x and y are its plane coordinates and
    // anything past 0 or 10 is clipped.
    const PlaneRect plane{0, 0, 10, 10};
    const ViewTransform view = MakeViewTransform(ViewParams{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointBuffer pts;
        for (size_t i = 0; i < c.pts.size(); ++i) SetBufferPoint(pts, static_cast<int>(i + 1), c.pts[i]);
        AuxDisplayList aux;
        // The count of entries is returned, and entry n must hold the -1 end: a piece leaving at
        // (20, 1) is cut at (10, 1), and a single point gives nothing.
        const int n = ProjectBand(aux, view, plane, pts, static_cast<int>(c.pts.size()));
        ASSERT_EQ(n, static_cast<int>(c.want.size()));
        EXPECT_EQ(Entries(aux.Entries, 0, n - 1), c.want);
        EXPECT_EQ(aux.Entries[n].Code, -1);
    }
}

// Pixels that differ from a saved screen inside a pixel rectangle.
int Changed(const Screen& s, const std::vector<uint8_t>& before, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            // Pixels are stored row by row, Screen::kWidth to a row.
            const size_t i = static_cast<size_t>(y) * Screen::kWidth + x;
            n += s.pixels[i] != before[i];
        }
    return n;
}

TEST(RubberBand, ExclusiveOrInEveryOpenWindowAndTwiceRemovesIt) {
    DrawingRig r;
    Program& p = r.p;
    WindowRecord& w2 = p.windows.Window[1];
    // Window 2 copies window 1, so it shows the same points in its own smaller port.
    w2 = p.windows.Window[0];
    w2.IsCurrent = 0;
    w2.PortX1 = 400, w2.PortY1 = 300, w2.PortX2 = 600, w2.PortY2 = 460;
    FitLimits(w2, p.windows.Limits);
    Screen& s = p.m.screen;
    // Every third row and fifth column is set to colour 9, so the exclusive-or is checked over a
    // drawing that is not empty.
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 5) SetPixel(s, x, y, 9);  // a drawing under the band
    ResetViewport(s);
    const std::vector<uint8_t> before = s.pixels;

    SetBufferPoint(p.tables.SeriesPoints, 1, {-4, -4, 0});
    p.windows.CurrentPoint = {4, 3, 0};
    p.point.ConstructionState = cstate::None;
    DrawRubberBand(p, bandaction::Xor);
    EXPECT_EQ(s.pixels, before);  // no band for a first point

    p.point.ConstructionState = cstate::FirstSegment;
    DrawRubberBand(p, bandaction::Xor);
    // The region counted for window 1 stops at 399 and 299, which keeps window 2's port out of it.
    EXPECT_GT(Changed(s, before, 1, 17, 399, 299), 50);     // window 1 only
    EXPECT_GT(Changed(s, before, 400, 300, 600, 460), 20);  // window 2
    EXPECT_EQ(s.viewX1, 0);  // the caller's viewport is left alone
    EXPECT_EQ(s.viewY2, 479);
    // A second exclusive-or of the same band restores every pixel.
    DrawRubberBand(p, bandaction::Xor);
    EXPECT_EQ(s.pixels, before);
}

TEST(RubberBand, BoxIsDrawnOnlyThroughThePickRecordWithYDownwards) {
    DrawingRig r;
    Program& p = r.p;
    WindowRecord& box = p.band.BoxWindow;
    box.PlaneX1 = 0, box.PlaneY1 = 8, box.PlaneX2 = 639, box.PlaneY2 = 471;
    // The plane matches the port, so plane coordinates are pixels, and the Y axis (0, -1, 0) runs
    // downwards.
    box.PortX1 = 0, box.PortY1 = 8, box.PortX2 = 639, box.PortY2 = 471;
    box.UcsAxisY = {0, -1, 0};
    box.UcsAxisZ = {0, 0, 0};
    p.band.BoxWindowYDown = true;
    // Window 1 gets a different plane, so the same points would land elsewhere in it.
    SetPlane(p.windows.Window[0], PlaneRect{0, 0, 640, 480});
    SetBufferPoint(p.tables.SeriesPoints, 1, {100, 100, 0});
    p.windows.CurrentPoint = {200, 150, 0};
    p.point.ConstructionState = cstate::BoxCorner;
    DrawRubberBand(p, bandaction::Final);

    const Screen& s = p.m.screen;
    // These are the midpoints of the four edges of the box from (100, 100) to (200, 150).
    for (auto [x, y] : {std::pair{150, 100}, {150, 150}, {100, 125}, {200, 125}})
        EXPECT_EQ(GetPixel(s, x, y), p.attrs.LineColor) << x << "," << y;
    // Only the box's outline: the open window, whose view would show the
    // same points elsewhere, draws nothing.
    int lit = 0;
    for (uint8_t px : s.pixels) lit += px != 0;
    // The top and bottom edges have 101 pixels each (x 100 to 200) and the sides 51 each (y 100 to
    // 150), with the four corners counted twice: 202 + 102 - 4 = 300; every other pixel must stay
    // 0.
    EXPECT_EQ(lit, 2 * 101 + 2 * 51 - 4);
}

}  // namespace
}  // namespace tess
