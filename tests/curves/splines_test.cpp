#include "curves/splines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/geometry.h"
#include "database/record_reader.h"
#include "input/rubber_band.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

void ExpectNear(const Point3& got, const Point3& want, float tol = 2e-6f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

PointBuffer Controls(const std::vector<Point3>& pts) {
    PointBuffer b;
    for (size_t i = 0; i < pts.size(); ++i) SetBufferPoint(b, static_cast<int>(i + 1), pts[i]);
    return b;
}

TEST(FitSpline, ThroughItsControlPoints) {
    // Three collinear points equally spaced, 8 chords: 17 points on the line,
    // a sixteenth of its length apart.
    PointBuffer curve;
    ASSERT_EQ(FitSpline(Controls({{0, 0, 0}, {8, 4, 2}, {16, 8, 4}}), 3, 8, false, curve), 17);
    for (int k = 1; k <= 17; ++k) ExpectNear(BufferPoint(curve, k), (float(k - 1) / 16) * Point3{16, 8, 4}, 1e-5f);

    // A bent curve passes through every control point at each joint, and
    // with the other order through start, end, then the middle.
    const std::vector<Point3> bent{{0, 0, 0}, {2, 3, 1}, {5, 1, -1}, {7, 4, 0}};
    ASSERT_EQ(FitSpline(Controls(bent), 4, 5, false, curve), 16);
    for (int k = 0; k < 4; ++k) ExpectNear(BufferPoint(curve, 1 + 5 * k), bent[static_cast<size_t>(k)], 1e-5f);
    ASSERT_EQ(FitSpline(Controls({{0, 0, 0}, {4, 4, 0}, {8, 0, 0}}), 3, 4, true, curve), 9);
    ExpectNear(BufferPoint(curve, 5), {8, 0, 0}, 1e-5f);
    ExpectNear(BufferPoint(curve, 9), {4, 4, 0}, 1e-5f);
    // The ends are relaxed: the curve leaves the first point towards the
    // second's side and bends smoothly (no kink at the joint).
    ASSERT_EQ(FitSpline(Controls({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 3, 8, false, curve), 17);
    const Point3 before = BufferPoint(curve, 9) - BufferPoint(curve, 8);
    const Point3 after = BufferPoint(curve, 10) - BufferPoint(curve, 9);
    EXPECT_NEAR(before.y, -after.y, 1e-5f);
    EXPECT_GT(BufferPoint(curve, 9).y, 0.99f);
}

TEST(SplineSettings, RangesAndTheLimitOnCurvePoints) {
    struct Case {
        int points, chords, wantPoints, wantChords;
    };
    const Case cases[] = {{3, 1, 3, 8}, {40, 100, 32, 64}, {2, 2, 3, 2}, {32, 64, 32, 64}};
    for (const Case& c : cases) {
        CurveSettings s;
        s.SplinePoints = c.points;
        s.SplineChords = c.chords;
        SettleSplineSettings(s);
        EXPECT_EQ(s.SplinePoints, c.wantPoints) << c.points;
        EXPECT_EQ(s.SplineChords, c.wantChords) << c.chords;
    }
}

struct CurveRig : test::ProgramRig {
    explicit CurveRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 36;
        OpenScratchDrawing(true);
    }
};

// Keys that answer a settings line entry: its first letter, Enter, the text.
std::string Set(char letter, const std::string& text) {
    return std::string("key ") + letter + "\nkey Enter\ntype " + text + "\nkey Enter\n";
}

TEST(SplineCommands, PtSplineAsksItsPointsAndWritesOneCurve) {
    // 32 points with 9 chords are refused; with 8 accepted (8 x 32 = 256).
    // Points 3 and then 2 chords; point 2 first given on point 1.
    std::string script = Set('P', "32") + Set('C', "9") + "key Enter\ntext $D/limit.txt\nkey Enter\n" +
                         Set('C', "8") + "text $D/line.txt\n" + Set('P', "3") + Set('C', "2") + "key Enter\n" +
                         test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "0") +
                         "text $D/repeat.txt\nkey Enter\n" + test::TypedPoint("1", "1", "0") +
                         "text $D/third.txt\n" + test::TypedPoint("2", "0", "0");
    CurveRig r(script);
    Program& p = r.p;
    p.curves.AltSpline = true;  // PtSpline clears it
    PtSplineCommand(p, p.curves);
    auto shown = [&](const char* f) { return test::ReadHostFile(r.dir + "/" + f); };
    EXPECT_NE(shown("limit.txt").find("Chords multiplied by points must be less than 256 !"), std::string::npos);
    EXPECT_NE(shown("line.txt").find(" < Continue > < Chords > = 8 < Points > = 32"), std::string::npos);
    EXPECT_NE(shown("repeat.txt").find("Invalid Point !"), std::string::npos);
    EXPECT_NE(shown("third.txt").find("Point # 3 of 3 @"), std::string::npos);
    EXPECT_FALSE(p.curves.AltSpline);

    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].code, reccode::Curve);
    EXPECT_EQ(recs[1].n, 5);
    EXPECT_EQ(recs[1].curveParam, 3);
    ExpectNear(recs[1].points[0], {0, 0, 0});
    ExpectNear(recs[1].points[2], {1, 1, 0}, 1e-5f);
    ExpectNear(recs[1].points[4], {2, 0, 0}, 1e-5f);
    EXPECT_EQ(p.db.DataEnd, recs[1].pos + 10 + 12 * 5);
    EXPECT_EQ(p.point.ConstructionState, cstate::None);
}

TEST(SplineCommands, ThirtyTwoPointsOfEightChordsAreAccepted) {
    // 8 x 32 = 256: the points are asked; the first one cancelled ends the
    // command with nothing written.
    CurveRig r(Set('P', "32") + Set('C', "8") + "key Enter\ntext $D/first.txt\n" + test::CancelPoint());
    Program& p = r.p;
    const int64_t end = p.db.DataEnd;
    PtSplineCommand(p, p.curves);
    EXPECT_NE(test::ReadHostFile(r.dir + "/first.txt").find("Point # 1 of 32 @"), std::string::npos);
    EXPECT_EQ(p.band.PendingCount, 31 * 8 + 1);
    EXPECT_EQ(p.db.DataEnd, end);
}

TEST(SplineCommands, AnchrSplinDragsItsMiddlePoint) {
    // Start (0,0,0), end (4,0,0); the cursor starts on the midpoint (2,0,0)
    // and drags the middle up to (2,2,0), left to (0,2,0), down to (0,1,0)
    // and onto the start, where the middle stays at (0,1,0); accepted there.
    std::string script = "key Enter\n" + test::TypedPoint("0", "0", "0") + test::TypedPoint("4", "0", "0") +
                         "key Up\nkey Up\nkey Left\nkey Left\nkey Down\nkey Down\nkey Enter\n";
    CurveRig r(script);
    Program& p = r.p;
    p.drawing.CursorSpacing = {1, 1, 1};
    AnchrSplinCommand(p, p.curves);
    const std::vector<DbRecord> recs = r.Records();
    ASSERT_EQ(recs.size(), 2u);
    ASSERT_EQ(recs[1].code, reccode::Curve);
    EXPECT_EQ(recs[1].n, 17);
    EXPECT_EQ(recs[1].curveParam, 3);
    ExpectNear(recs[1].points[0], {0, 0, 0});
    ExpectNear(recs[1].points[8], {0, 1, 0}, 1e-5f);
    ExpectNear(recs[1].points[16], {4, 0, 0}, 1e-5f);
    EXPECT_EQ(p.band.BandFigure, nullptr);
}

}  // namespace
}  // namespace tess
