#include "curves/circles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "input/ucs.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

constexpr float kTol = 2e-6f;

void ExpectNear(const Point3& got, const Point3& want, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

float Degrees(float radians) { return radians * 57.29578f; }

// The figure's points, computed for a cursor point in a plane.
std::vector<Point3> Figure(CircleFigure& f, const FigurePlane& plane, const Point3& cursor) {
    PointBuffer pts;
    EXPECT_TRUE(ComputeFigure(f, plane, cursor, pts));
    std::vector<Point3> out;
    for (int k = 1; k <= f.Sides + 1; ++k) out.push_back(BufferPoint(pts, k));
    return out;
}

TEST(CircleFigures, CentrePointGroupSweepsCounterClockwiseFromStart) {
    const FigurePlane xy;
    // A hexagon from 0 to 360: seven points, the last back on the first.
    CircleFigure hex = StartFigure(CircleKind::PtRad, {6, 0, 360});
    hex.First = {1, 2, 3};
    const std::vector<Point3> h = Figure(hex, xy, {3, 2, 3});
    ASSERT_EQ(h.size(), 7u);
    ExpectNear(h[0], {3, 2, 3});
    ExpectNear(h[1], {2, 2 + std::sqrt(3.0f), 3}, 4e-6f);
    ExpectNear(h[3], {-1, 2, 3}, 4e-6f);
    ExpectNear(h[6], h[0], 4e-6f);
    EXPECT_TRUE(FigureIsWhole(hex));
    EXPECT_EQ(hex.Centre, (Point3{1, 2, 3}));

    // Start 300, end 60: 240 degrees from 300 through 0 to 180.
    CircleFigure part = StartFigure(CircleKind::PtRad, {4, 300, 60});
    EXPECT_NEAR(Degrees(part.Sweep), 240, 1e-3);
    const std::vector<Point3> a = Figure(part, xy, {1, 0, 0});
    // 300, 360, 60, 120, 180 degrees.
    ExpectNear(a[0], {0.5f, -std::sqrt(3.0f) / 2, 0});
    ExpectNear(a[1], {1, 0, 0}, 4e-6f);
    ExpectNear(a[2], {0.5f, std::sqrt(3.0f) / 2, 0}, 4e-6f);
    ExpectNear(a[4], {-1, 0, 0}, 4e-6f);
    EXPECT_FALSE(FigureIsWhole(part));

    // 2PtCirc: the centre halfway along the diameter.
    CircleFigure two = StartFigure(CircleKind::TwoPt, {4, 0, 360});
    two.First = {0, 0, 0};
    const std::vector<Point3> t = Figure(two, xy, {4, 0, 0});
    EXPECT_EQ(two.Centre, (Point3{2, 0, 0}));
    ExpectNear(t[1], {2, 2, 0});
}

TEST(CircleFigures, ThreePointFiguresFindTheirCentre) {
    const FigurePlane xy;
    // The arc through (0,0), (1,1), (2,0): centre (1,0), radius 1; it starts
    // at the third point and sweeps 180 degrees through (1,1).
    CircleFigure arc = StartFigure(CircleKind::ThreePtArc, {4, 0, 0});
    ASSERT_TRUE(SetChord(arc, 0, 0, 1, 1));
    const std::vector<Point3> a = Figure(arc, xy, {2, 0, 0});
    ExpectNear(arc.Centre, {1, 0, 0});
    EXPECT_NEAR(Degrees(arc.A0), 0, 1e-4);
    EXPECT_NEAR(Degrees(arc.Sweep), 180, 1e-4);
    ExpectNear(a[0], {2, 0, 0});
    ExpectNear(a[2], {1, 1, 0}, 4e-6f);
    ExpectNear(a[4], {0, 0, 0}, 4e-6f);
    EXPECT_FALSE(FigureIsWhole(arc));

    // The other way round the arc starts at the first point.
    CircleFigure back = StartFigure(CircleKind::ThreePtArc, {4, 0, 0});
    ASSERT_TRUE(SetChord(back, 2, 0, 1, 1));
    const std::vector<Point3> b = Figure(back, xy, {0, 0, 0});
    ExpectNear(b[0], {2, 0, 0});
    ExpectNear(b[4], {0, 0, 0}, 4e-6f);

    // 3PtCirc with start 90 and end 0 sweeps -90 degrees (clockwise).
    CircleFigure cw = StartFigure(CircleKind::ThreePtCirc, {2, 90, 0});
    EXPECT_NEAR(Degrees(cw.Sweep), -90, 1e-4);
    ASSERT_TRUE(SetChord(cw, 0, 0, 1, 1));
    const std::vector<Point3> c = Figure(cw, xy, {2, 0, 0});
    ExpectNear(c[0], {1, 1, 0}, 4e-6f);
    ExpectNear(c[2], {2, 0, 0}, 4e-6f);
    EXPECT_FALSE(FigureIsWhole(cw));
    CircleFigure full = StartFigure(CircleKind::ThreePtCirc, {8, 0, 360});
    EXPECT_TRUE(FigureIsWhole(full));

    // A chord a hair off the X axis (as rounding leaves it) moves the centre
    // no more than that.
    CircleFigure hair = StartFigure(CircleKind::ThreePtCirc, {4, 0, 360});
    ASSERT_TRUE(SetChord(hair, 0, 0, 1, 1));
    Figure(hair, xy, {2, -1.2e-7f, 0});
    ExpectNear(hair.Centre, {1, 0, 0});

    // Coincident first points are refused; three points on one line give no
    // circle and leave the last figure as it was.
    EXPECT_FALSE(SetChord(arc, 1, 1, 1, 1));
    PointBuffer pts;
    SetBufferPoint(pts, 1, {7, 7, 7});
    CircleFigure line = StartFigure(CircleKind::ThreePtCirc, {4, 0, 360});
    ASSERT_TRUE(SetChord(line, 0, 0, 1, 1));
    EXPECT_FALSE(ComputeFigure(line, xy, {2, 2, 0}, pts));
    CircleFigure flat = StartFigure(CircleKind::ThreePtCirc, {4, 0, 360});
    ASSERT_TRUE(SetChord(flat, 0, 0, 1, 0));
    EXPECT_FALSE(ComputeFigure(flat, xy, {2, 0, 0}, pts));
    EXPECT_FALSE(ComputeFigure(flat, xy, {0, 0, 5}, pts));  // on the first point, off the plane
    EXPECT_EQ(BufferPoint(pts, 1), (Point3{7, 7, 7}));
}

TEST(CircleFigures, BuiltInTheUcsPlane) {
    // A UCS standing on the XZ plane, its origin off the database origin:
    // X along x, Y along z, Z along -y.
    const FigurePlane standing{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    CircleFigure c = StartFigure(CircleKind::PtRad, {4, 0, 360});
    c.First = {1, 2, 3};
    const std::vector<Point3> pc = Figure(c, standing, {3, 2, 3});
    ExpectNear(pc[1], {1, 2, 5}, 4e-6f);

    // The three-point centre lies at the third point's height over the plane.
    CircleFigure arc = StartFigure(CircleKind::ThreePtArc, {4, 0, 0});
    ASSERT_TRUE(SetChord(arc, 0, 0, 1, 1));
    Figure(arc, standing, {3, 0, 3});  // plane (2, 0), 2 along the plane's Z
    ExpectNear(arc.Centre, {2, 0, 3});

    // The ellipse's semi-axes come from the plane coordinates; an edge point
    // straight above the centre collapses it onto a line along Y.
    CircleFigure e = StartFigure(CircleKind::Ellipse, {4, 0, 360});
    e.First = {1, 2, 3};
    e.FirstInPlane = PlaneCoordinates(standing, e.First);
    const std::vector<Point3> pe = Figure(e, standing, {4, 7, 5});
    ExpectNear(pe[0], {4, 2, 3});
    ExpectNear(pe[1], {1, 2, 5}, 4e-6f);
    const std::vector<Point3> up = Figure(e, standing, {1, 2, 6});
    for (const Point3& q : up) EXPECT_NEAR(q.x, 1, 4e-6f);
}

TEST(CircleFigures, ALockKeepsThePlaneOfTheWindowsOwnAxes) {
    test::ProgramRig r("");
    WindowRecord& w = r.Win();
    w.UcsOrigin = {1, 2, 3};
    w.UcsAxisY = {0, 0, 1};
    w.UcsAxisZ = {0, -1, 0};
    r.p.cursor.LockBackup = w;
    r.p.cursor.LockActive = true;
    w.UcsAxisX = w.UcsAxisY = w.UcsAxisZ = {0.6f, 0.8f, 0};
    const FigurePlane plane = CurrentPlane(r.p);
    EXPECT_EQ(plane.Origin, (Point3{1, 2, 3}));
    EXPECT_EQ(plane.X, (Point3{1, 0, 0}));
    EXPECT_EQ(plane.Y, (Point3{0, 0, 1}));
    EXPECT_EQ(plane.Z, (Point3{0, -1, 0}));
}

TEST(CircleParameters, SidesAndTheShownLine) {
    struct Case {
        CircleKind kind;
        const char* typed;
        int sides;
    };
    const Case cases[] = {
        {CircleKind::PtRad, "6", 6},         {CircleKind::PtRad, "6.5", 6},
        {CircleKind::PtRad, "300", 255},     {CircleKind::TwoPt, "256", 255},
        {CircleKind::ThreePtCirc, "300", 44}, {CircleKind::ThreePtArc, "-20.6", 21},
        {CircleKind::ThreePtCirc, "256", 0}, {CircleKind::Ellipse, "5000", 255},
        {CircleKind::Ellipse, "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SidesFromText(c.kind, c.typed), c.sides);
    }

    CircleParams centre;
    EXPECT_EQ(ParameterLine(CircleKind::PtRad, centre), " < Continue > < Sides > = 16 < Start > = 0 < End > = 360");
    CircleParams three{0, 90, 0};
    EXPECT_EQ(ParameterLine(CircleKind::ThreePtCirc, three), " < Continue > < Sides > = 16 < Start > = 90 < End > = 0");
    EXPECT_EQ(three.Sides, 16);
    CircleParams arc{2, 0, 0};
    EXPECT_EQ(ParameterLine(CircleKind::ThreePtArc, arc), " < Continue > < Sides > = 16");
    EXPECT_EQ(arc.End, 360);
    CircleParams ellipse{5, -45.5f, 0};
    EXPECT_EQ(ParameterLine(CircleKind::Ellipse, ellipse), " < Continue > < Sides > = 5 < Start > =-45.5 < End > = 360");
}

// A program with window 1 unrotated, plain-number units and a new drawing
// whose first object is under construction.
struct CurveRig : test::ProgramRig {
    explicit CurveRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 36;
        OpenScratchDrawing(true);
    }
};

std::vector<int> Codes(const std::vector<DbRecord>& recs) {
    std::vector<int> out;
    for (const DbRecord& r : recs) out.push_back(r.code);
    return out;
}

TEST(CircleCommands, WholeFigureIsAClosedObjectWithItsCentre) {
    // Lines drawn before close as an open object first. Sides 6; centre
    // (1, 1, 0) typed, edge (3, 1, 0).
    CurveRig r("key S\nkey Enter\ntype 6\nkey Enter\nkey Enter\n" + test::TypedPoint("1", "1", "0") +
               test::TypedPoint("3", "1", "0"));
    Program& p = r.p;
    const std::vector<Point3> line{{-3, -3, 0}, {-2, -1, 0}};
    ASSERT_EQ(AppendPolyline(p.db, line), 0);
    PtRadCircCommand(p, p.curves);
    EXPECT_EQ(p.curves.CentrePoint.Sides, 6);
    EXPECT_EQ(p.point.ConstructionState, 1);
    EXPECT_EQ(p.windows.CurrentPoint, (Point3{3, 1, 0}));  // back on the accepted point

    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(Codes(recs), (std::vector<int>{31, 4, 34, 30, 11, 33, 32}));
    EXPECT_EQ(recs[0].ref, (Point3{1, 1, 0}));
    EXPECT_EQ(recs[3].ref, (Point3{1, 1, 0}));
    EXPECT_EQ(recs[4].centre, (Point3{1, 1, 0}));
    ASSERT_EQ(recs[4].n, 7);
    ExpectNear(recs[4].points[0], {3, 1, 0});
    ExpectNear(recs[4].points[6], {3, 1, 0}, 4e-6f);
    EXPECT_EQ(recs[5].headerPos, recs[3].pos);
    EXPECT_EQ(recs[6].ref, (Point3{1, 1, 0}));
    // The figure is listed: its move and six draws.
    const auto& e = p.tables.DisplayList.Entries;
    int draws = 0;
    for (int i = 0; i < p.tables.DisplayList.ElemCount; ++i) draws += e[i].Code == dispcode::DrawTo;
    EXPECT_EQ(draws, 6);
}

TEST(CircleCommands, ArcJoinsTheObjectUnderConstruction) {
    // 3PtArc through (0,0), (1,1), (2,0); the second point first given on
    // the first, and the third first on the line through the first two:
    // both refused with their message and asked again.
    CurveRig r("key Enter\n" + test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "0") +
               "text $D/second.txt\nkey Enter\n" + test::TypedPoint("1", "1", "0") +
               test::TypedPoint("3", "3", "0") + "text $D/third.txt\nkey Enter\n" +
               test::TypedPoint("2", "0", "0"));
    Program& p = r.p;
    ThreePtArcCommand(p, p.curves);
    EXPECT_NE(test::ReadHostFile(r.dir + "/second.txt").find("Second point must be different than first ! < Continue >"),
              std::string::npos);
    EXPECT_NE(test::ReadHostFile(r.dir + "/third.txt").find("Points must not lie on one line ! < Continue >"),
              std::string::npos);

    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(Codes(recs), (std::vector<int>{32, 11}));
    ASSERT_EQ(recs[1].n, 17);
    ExpectNear(recs[1].centre, {1, 0, 0});
    ExpectNear(recs[1].points[0], {2, 0, 0});
    ExpectNear(recs[1].points[8], {1, 1, 0}, 4e-6f);
    ExpectNear(recs[1].points[16], {0, 0, 0}, 4e-6f);
    EXPECT_EQ(p.db.DataEnd, recs[1].pos + 24 + 12 * 17);

    // The arc was listed as a regeneration lists it.
    const DisplayList listed = p.tables.DisplayList;
    Regenerate(p, 1);
    const DisplayList& regenerated = p.tables.DisplayList;
    ASSERT_EQ(regenerated.ElemCount, listed.ElemCount);
    for (int i = 0; i <= listed.ElemCount; ++i) {
        EXPECT_EQ(regenerated.Entries[i].Code, listed.Entries[i].Code) << i;
        EXPECT_EQ(regenerated.Entries[i].A, listed.Entries[i].A) << i;
        EXPECT_EQ(regenerated.Entries[i].B, listed.Entries[i].B) << i;
    }
}

TEST(CircleCommands, ThreePointFiguresInAThreePointUcs) {
    // A UCS with its origin at (1, 1, 0), made by 3Point from database
    // points; the figure's three points typed in database coordinates. The
    // 3Point axes carry rounding, so a chord along X comes out a hair off it.
    struct Case {
        const char* name;
        void (*command)(EditContext&, CurveSettings&);
        const char *ucsX, *ucsY;  // the 3Point X and Y points: "x y"
        Point3 first, second, third, centre;
    };
    const Case cases[] = {
        {"3PtCirc, database directions", ThreePtCircCommand, "2 1", "1 2", {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {2, 1, 0}},
        {"3PtArc, database directions", ThreePtArcCommand, "2 1", "1 2", {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {2, 1, 0}},
        {"3PtCirc, turned a quarter", ThreePtCircCommand, "1 2", "0 1", {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {2, 1, 0}},
        {"3PtArc, off the origin", ThreePtArcCommand, "2 1", "1 2", {4, 0, 0}, {5, 1, 0}, {6, 0, 0}, {5, 0, 0}},
    };
    auto typed = [](const Point3& q) {
        return test::TypedDbPoint(std::to_string(q.x), std::to_string(q.y), std::to_string(q.z));
    };
    auto split = [](const char* xy) {
        const std::string s(xy);
        const size_t blank = s.find(' ');
        return test::TypedDbPoint(s.substr(0, blank), s.substr(blank + 1), "0");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveRig r(test::TypedDbPoint("1", "1", "0") + split(c.ucsX) + split(c.ucsY) + "key Enter\n" +
                   typed(c.first) + typed(c.second) + typed(c.third));
        Program& p = r.p;
        ThreePointItem(p);
        ASSERT_EQ(r.Win().UcsOrigin, (Point3{1, 1, 0}));
        c.command(p, p.curves);
        const std::vector<DbRecord> recs = r.Records();
        const DbRecord* arc = nullptr;
        for (const DbRecord& rec : recs)
            if (rec.code == reccode::Arc) arc = &rec;
        ASSERT_NE(arc, nullptr);
        ExpectNear(arc->centre, c.centre, 4e-6f);
        for (const Point3& q : arc->points) EXPECT_NEAR(PointDistance(q, c.centre), 1, 4e-6f);
    }
}

TEST(CircleCommands, EscapeWritesNothing) {
    const std::string cases[] = {
        "key Esc\n",                                         // the parameter line
        "key S\nkey Enter\nkey Esc\n",                       // the sides question
        "key Enter\n" + test::CancelPoint(),                 // the centre
        "key Enter\nkey Enter\n" + test::CancelPoint(),      // the edge
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(script);
        CurveRig r(script);
        const int64_t end = r.p.db.DataEnd;
        PtRadCircCommand(r.p, r.p.curves);
        EXPECT_EQ(r.p.db.DataEnd, end);
        EXPECT_EQ(r.p.point.ConstructionState, 1);
    }
}

}  // namespace
}  // namespace tess
