/*
 * Tests the offset solids (Thickness, Extrude, CutatPlane), Join, Revolve and RadArray by
 * scripting each command's prompts in SolidRig and reading back every object written. Objects()
 * groups each body record under the header that precedes it, so tests can check object counts,
 * header codes, points and reference points. Listed() collects the headers that Start entries of
 * the window's display list carry. Face builds the expected closed quad between one profile edge
 * and the same edge of the offset copy, and Moved gives that copy. Each test adds the profile and
 * calls Regenerate before running the command.
 */
#include "solids/solids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/object_writer.h"
#include "display/regen.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

using Pts = std::vector<Point3>;

// One object of the drawing as read back: header code, reference point and
// the points of each body record.
struct Obj {
    int code = 0;
    // The header record's file position, which is the same value that display list Start entries
    // carry in B.
    int64_t header = 0;
    Point3 ref;
    std::vector<Pts> bodies;
};

// A new drawing in plain-number units (window 1 unrotated, showing -6..6,
// the cursor at the origin) fed by a script. Profiles picked with the
// cursor where it stands start at the origin.
struct SolidRig : test::ProgramRig {
    explicit SolidRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
    }
    std::vector<Obj> Objects() {
        std::vector<Obj> out;
        for (const DbRecord& rec : Records()) {
            if (rec.kind == RecordKind::Header) out.push_back({rec.code, rec.pos, rec.ref, {}});
            // Relies on the first record being a header; a body before any header would have no
            // object to join.
            if (rec.kind == RecordKind::Body) out.back().bodies.push_back(rec.points);
        }
        return out;
    }
    // The headers the current window's display list starts an object for.
    std::vector<int64_t> Listed() {
        std::vector<int64_t> out;
        WalkDisplayList(p, {}, [&](const DisplayEntry& e, ListPosition) {
            if (e.Code == dispcode::Start) out.push_back(static_cast<int64_t>(e.B));
            return true;
        });
        return out;
    }
};

// Closed unit square in the XY plane; the first point is repeated at the end to close it.
const Pts kSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
const std::string kPick = "key Enter\nkey Enter\n";  // the point where the cursor is, the object there

Pts Moved(const Pts& a, Point3 v) {
    Pts out;
    for (const Point3& q : a) out.push_back(q + v);
    return out;
}

// The face between a[i], a[i+1] and their offsets, as written.
Pts Face(const Pts& a, const Pts& b, size_t i) { return {a[i], a[i + 1], b[i + 1], b[i], a[i]}; }

// The UCS Z axis is -Y, so a thickness of 2 offsets by (0, -2, 0). The first face spans (0,0,0),
// (1,0,0), (1,-2,0), (0,-2,0), giving a middle of (0.5, -1, 0). The top spans y from -2 to -1,
// giving (0.5, -1.5, 0). Seven objects result: the profile, four faces, the top, and the empty
// object the command leaves open.
TEST(OffsetSolids, ThicknessAlongTheUcsZWritesClosedFacesAndAClosedTop) {
    SolidRig r(kPick + "type 2\nkey Enter\n");
    // A front UCS: its Z axis is -Y.
    r.Win().UcsAxisY = {0, 0, 1};
    r.Win().UcsAxisZ = {0, -1, 0};
    r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
    Regenerate(r.p, 1);
    const Point3 before = r.p.windows.CurrentPoint;
    ThicknessCommand(r.p);

    const std::vector<Obj> o = r.Objects();
    ASSERT_EQ(o.size(), 7u);  // profile, 4 faces, top, the empty open object
    const Pts top = Moved(kSquare, {0, -2, 0});
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o[1 + i].code, reccode::HeaderClosed);
        ASSERT_EQ(o[1 + i].bodies.size(), 1u);
        EXPECT_EQ(o[1 + i].bodies[0], Face(kSquare, top, i));
    }
    EXPECT_EQ(o[1].ref, (Point3{0.5f, -1, 0}));  // the middle of the first face
    EXPECT_EQ(o[5].code, reccode::HeaderClosed);
    EXPECT_EQ(o[5].bodies, std::vector<Pts>{top});
    EXPECT_EQ(o[5].ref, (Point3{0.5f, -1.5f, 0}));
    EXPECT_EQ(o[0].bodies[0], kSquare);
    EXPECT_EQ(o[6].code, reccode::HeaderBuilding);
    EXPECT_TRUE(o[6].bodies.empty());
    // Every new object is in the window's list; the current point is back.
    std::vector<int64_t> headers;
    for (const Obj& x : o) headers.push_back(x.header);
    EXPECT_EQ(r.Listed(), headers);
    EXPECT_EQ(r.p.windows.CurrentPoint, before);
}

// The typed points (1,1,0) and (1,2,3) give an offset of (0, 1, 3). An open three-point polyline
// yields two faces and an open top. The top's reference point moves by the same offset: (4,4,4)
// becomes (4,5,7).
TEST(OffsetSolids, ExtrudeOfAnOpenPolylineWritesTwoFacesAndAnOpenTop) {
    const Pts line{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    SolidRig r(kPick + test::TypedPoint("1", "1", "0") + test::TypedPoint("1", "2", "3"));
    r.AddObject({line}, false, {4, 4, 4});
    Regenerate(r.p, 1);
    ExtrudeCommand(r.p);

    const std::vector<Obj> o = r.Objects();
    ASSERT_EQ(o.size(), 5u);
    const Pts top = Moved(line, {0, 1, 3});
    EXPECT_EQ(o[1].bodies[0], Face(line, top, 0));
    EXPECT_EQ(o[2].bodies[0], Face(line, top, 1));
    EXPECT_EQ(o[3].code, reccode::HeaderOpen);
    EXPECT_EQ(o[3].bodies, std::vector<Pts>{top});
    EXPECT_EQ(o[3].ref, (Point3{4, 5, 7}));
}

TEST(OffsetSolids, ATopCopiesCurvesAndArcsWithTheirFixedFields) {
    SolidRig r(kPick + "type 1\nkey Enter\n");
    const Pts arc{{0, 0, 0}, {1, 1, 0}}, curve{{1, 1, 0}, {2, 0, 0}};
    // The profile is built record by record, then closed and followed by a new open object. The
    // top copies only the points. The arc's centre (9,8,7), its float 2.5 (read 16 bytes into its
    // record) and the curve's 6 all carry over unchanged.
    ASSERT_EQ(AppendArc(r.p.db, {9, 8, 7}, arc, 2.5f), 0);
    ASSERT_EQ(AppendCurve(r.p.db, 6, curve), 0);
    ASSERT_EQ(CloseObject(r.p.db, r.p.tables.DisplayList, false, {}, r.p.attrs), 0);
    ASSERT_EQ(OpenNextObject(r.p), 0);
    Regenerate(r.p, 1);
    ThicknessCommand(r.p);

    std::vector<DbRecord> bodies;
    for (const DbRecord& rec : r.Records())
        if (rec.kind == RecordKind::Body) bodies.push_back(rec);
    // The profile's two records, two faces, the top's two records.
    ASSERT_EQ(bodies.size(), 6u);
    EXPECT_EQ(bodies[4].code, reccode::Arc);
    EXPECT_EQ(bodies[4].centre, (Point3{9, 8, 7}));
    EXPECT_EQ(bodies[4].points, Moved(arc, {0, 0, 1}));
    EXPECT_EQ(bodies[5].code, reccode::Curve);
    EXPECT_EQ(bodies[5].curveParam, 6);
    EXPECT_EQ(bodies[5].points, Moved(curve, {0, 0, 1}));
    r.p.db.file.Seek(bodies[4].pos + 16);
    EXPECT_EQ(r.p.db.file.ReadF32(), 2.5f);
}

// Here s is the profile point, c its offset point, o a point on the plane and n the plane's
// normal. When the plane lies between s and c, the result is where the segment meets it: (0,0,0)
// to (2,0,2) against z = 1 gives (1,0,1). Otherwise c is returned unchanged. Reversing the normal
// gives the same result.
TEST(CutToPlane, OffsetPointsEndOnThePlaneOnlyWhenItLiesBetween) {
    struct Case {
        const char* name;
        Point3 s, c, o, n, want;
    };
    const Case cases[] = {
        {"plane between", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
        {"normal reversed", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}},
        {"origin elsewhere in the plane", {1, 2, 0}, {1, 2, 4}, {7, -3, 3}, {0, 0, 1}, {1, 2, 3}},
        {"plane beyond the offset", {0, 0, 0}, {0, 0, 2}, {0, 0, 5}, {0, 0, 1}, {0, 0, 2}},
        {"plane behind the profile", {0, 0, 0}, {0, 0, 2}, {0, 0, -1}, {0, 0, 1}, {0, 0, 2}},
        {"slanted offset", {0, 0, 0}, {2, 0, 2}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3 got = CutToPlane(c.s, c.c, c.o, c.n);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
    }
}

// A thickness of 2 would reach z = 2. The three typed points define the plane z = 1, so each face
// ends there instead. No top is written, leaving six objects. Defining the plane must not change
// the window's UCS.
TEST(OffsetSolids, CutatPlaneEndsTheFacesOnThePlaneAndWritesNoTop) {
    SolidRig r(kPick + "type 2\nkey Enter\n" + test::TypedPoint("0", "0", "1") + test::TypedPoint("1", "0", "1") +
               test::TypedPoint("0", "1", "1"));
    r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
    Regenerate(r.p, 1);
    CutatPlaneCommand(r.p);

    const std::vector<Obj> o = r.Objects();
    ASSERT_EQ(o.size(), 6u);  // profile, 4 faces, the open object
    const Pts top = Moved(kSquare, {0, 0, 1});
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(o[1 + i].bodies[0], Face(kSquare, top, i)) << i;
    // The window keeps its own UCS.
    EXPECT_EQ(r.Win().UcsAxisZ, (Point3{0, 0, 1}));
}

// Points are paired by index, so the number of faces is the shorter count minus one: 4 and 6
// points give 3 faces. Each face runs from the second object's points to the first's. A 257-point
// object is refused with a message, and no face is written. The typed point (3, 0, 2) is the
// second object's first point.
TEST(Join, PairsPointsByOrderUpToTheShorterObjectAndRefusesLongOnes) {
    struct Case {
        const char* name;
        size_t first, second;  // points of the two objects
        size_t faces;
        bool refused;
    };
    const Case cases[] = {
        {"4 and 6 points", 4, 6, 3, false},
        {"6 and 4 points", 6, 4, 3, false},
        {"257 points", 257, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidRig r(kPick + test::TypedPoint("3", "0", "2") + "key Enter\ntext $D/msg.txt\nkey Enter\n");
        Pts a, b;
        // Spacing of 1/100 keeps even 257 points inside the window's -6..6 range.
        for (size_t i = 0; i < c.first; ++i) a.push_back({static_cast<float>(i) / 100, 0, 0});
        for (size_t i = 0; i < c.second; ++i) b.push_back({3, static_cast<float>(i), 2});
        r.AddObject({a}, false);
        r.AddObject({b}, false);
        Regenerate(r.p, 1);
        JoinCommand(r.p);

        const std::vector<Obj> o = r.Objects();
        ASSERT_EQ(o.size(), 3 + c.faces);
        for (size_t i = 0; i < c.faces; ++i) EXPECT_EQ(o[2 + i].bodies[0], Face(b, a, i)) << i;
        const std::string shown = test::ReadHostFile(r.dir + "/msg.txt");
        EXPECT_EQ(shown.find("Too many extrusion points ! < Continue >") != std::string::npos, c.refused);
    }
}

// The Revolve and RadArray settings: Sides typed, End Angle typed, Continue.
std::string Settings(const std::string& sides, const std::string& angle) {
    return "key Right\nkey Enter\ntype " + sides + "\nkey Enter\nkey Right\nkey Right\nkey Enter\ntype " + angle +
           "\nkey Enter\nkey Enter\n";
}
// An axis from the origin to (0, 0, 1), which is the Z axis.
const std::string kZAxis = test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "1");

// Each of the 4 steps writes four faces from the previous copy to its quarter turn, then the
// turned copy: 1 + 4 × 5 + 1 = 22 objects. A quarter turn about Z maps (1,0) to (0,1) and the
// reference point (0.5, 0.5) to (-0.5, 0.5). The fourth copy, o[20], lands back on the profile. An
// end angle of -360 must write the same bodies as 360.
TEST(Revolve, FourSidesOfAClosedSquareWriteSixteenFacesAndFourClosedCopies) {
    std::vector<Obj> runs[2];
    const char* angles[2] = {"360", "-360"};  // a negative angle turns the same way
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(angles[k]);
        SolidRig r(Settings("4", angles[k]) + kPick + kZAxis);
        r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
        Regenerate(r.p, 1);
        RevolveCommand(r.p, r.p.solids);
        EXPECT_EQ(r.p.solids.RevolveSides, 4);

        runs[k] = r.Objects();
        const std::vector<Obj>& o = runs[k];
        ASSERT_EQ(o.size(), 1u + 4 * (4 + 1) + 1);
        // Each step: four faces from the last copy to its quarter turn, then the turn.
        const Pts turned{{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {0, 0, 0}};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(o[1 + i].bodies[0], Face(kSquare, turned, i)) << i;
        EXPECT_EQ(o[5].bodies[0], turned);
        for (size_t step = 0; step < 4; ++step) EXPECT_EQ(o[5 + 5 * step].code, reccode::HeaderClosed);
        EXPECT_EQ(o[5].ref, (Point3{-0.5f, 0.5f, 0}));
        // The last copy lies on the profile.
        EXPECT_EQ(o[20].bodies[0], kSquare);
        EXPECT_EQ(o[20].ref, (Point3{0.5f, 0.5f, 0}));
    }
    for (size_t i = 0; i < runs[0].size() && i < runs[1].size(); ++i) EXPECT_EQ(runs[0][i].bodies, runs[1][i].bodies);
}

// Sides below 1 become 16 and an end angle of 0 becomes 360. Every run must therefore write 1 + 16
// × 5 + 1 = 82 objects, with bodies matching the first run, which typed 16 and 360 explicitly.
TEST(Revolve, SidesBelowOneAndAnAngleOfZeroTakeTheirDefaultsBeforeAnyPointIsAsked) {
    // Each run is compared with the defaults typed out: 16 sides, 360 degrees.
    const char* settings[][2] = {{"16", "360"}, {"0", "0"}, {"-5", "0"}, {"0", "360"}};
    std::vector<Obj> reference;
    for (const auto& typed : settings) {
        SCOPED_TRACE(std::string(typed[0]) + " " + typed[1]);
        SolidRig r(Settings(typed[0], typed[1]) + kPick + kZAxis);
        r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
        Regenerate(r.p, 1);
        RevolveCommand(r.p, r.p.solids);
        EXPECT_EQ(r.p.solids.RevolveSides, 16);
        EXPECT_EQ(r.p.solids.RevolveAngle, 360);
        const std::vector<Obj> o = r.Objects();
        ASSERT_EQ(o.size(), 1u + 16 * (4 + 1) + 1);
        if (reference.empty()) reference = o;
        for (size_t i = 0; i < o.size(); ++i) EXPECT_EQ(o[i].bodies, reference[i].bodies) << i;
    }
}

// An open two-point profile swept in 6 sides puts all its copies into one object, which holds 6
// records: the profile, that object and the open one make 3 objects. A closed profile in 3 sides
// gives each copy its own one-record object: 1 + 3 + 1 = 5.
TEST(RadArray, OpenProfilesShareOneObjectClosedOnesGetOneEach) {
    struct Case {
        const char* name;
        bool closed;
        const char* sides;
        size_t objects;  // with the profile and the open object at the end
        size_t recordsOfFirstCopy;
    };
    const Case cases[] = {
        {"open, 6 sides", false, "6", 3, 6},
        {"closed, 3 sides", true, "3", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidRig r(Settings(c.sides, "360") + kPick + kZAxis);
        r.AddObject({{{0, 0, 0}, {2, 0, 0}}}, c.closed, {1, 0, 0});
        Regenerate(r.p, 1);
        RadArrayCommand(r.p, r.p.solids);

        const std::vector<Obj> o = r.Objects();
        ASSERT_EQ(o.size(), c.objects);
        EXPECT_EQ(o[1].code, c.closed ? reccode::HeaderClosed : reccode::HeaderOpen);
        EXPECT_EQ(o[1].bodies.size(), c.recordsOfFirstCopy);
        // The last copy lies on the profile.
        EXPECT_NEAR(o[o.size() - 2].bodies.back()[1].x, 2, 1e-5f);
        EXPECT_NEAR(o[o.size() - 2].bodies.back()[1].y, 0, 1e-5f);
    }
}

// A side count of 9e9 is refused with a message, and the 2 typed next is taken with an end angle
// of 180. Two equal axis points bring a message and a new second point, (1, 0, 0). The result is 1
// + 2 × 5 + 1 = 13 objects. In the second block, Esc at the first menu leaves the point status
// Cancelled and writes nothing.
TEST(Revolve, RefusedSidesAndAZeroLengthAxisAreAskedAgainALeftChoiceWritesNothing) {
    {
        // Sides 9e9 is refused with a message (it would sweep until the disk
        // is full), 2 taken.
        SolidRig r("key Right\nkey Enter\ntype 9e9\nkey Enter\ntext $D/sides.txt\nkey Enter\ntype 2\nkey Enter\n"
                   "key Right\nkey Right\nkey Enter\ntype 180\nkey Enter\nkey Enter\n" + kPick + test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "0") +
                   "text $D/msg.txt\nkey Enter\n" + test::TypedPoint("1", "0", "0"));
        r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
        Regenerate(r.p, 1);
        RevolveCommand(r.p, r.p.solids);
        EXPECT_NE(test::ReadHostFile(r.dir + "/msg.txt").find("First and second points must be different ! < Continue >"),
                  std::string::npos);
        EXPECT_NE(test::ReadHostFile(r.dir + "/sides.txt").find("Invalid value ! < Continue >"), std::string::npos);
        EXPECT_EQ(r.p.solids.RevolveSides, 2);
        EXPECT_EQ(r.Objects().size(), 1u + 2 * (4 + 1) + 1);
    }
    {
        SolidRig r("key Esc\n");
        r.AddObject({kSquare}, true, {0.5f, 0.5f, 0});
        const size_t before = r.Objects().size();
        RevolveCommand(r.p, r.p.solids);
        EXPECT_EQ(r.p.point.PointStatus, PointOutcome::Cancelled);
        EXPECT_EQ(r.Objects().size(), before);
    }
}

}  // namespace
}  // namespace tess
