/*
 * Tests the view maths and the window geometry. It covers angle normalisation and exact
 * quarter-turn sines, ProjectPoint under plan-view rotations and perspective, 2-D segment clipping
 * and its result codes, and view-segment clipping at the near plane. It also checks that angles
 * are recovered from a UCS, and how the view plane maps to screen pixels, fits drawing limits and
 * sets window scale. The helpers Angles and Perspective fill a ViewParams, and each test then
 * builds a ViewTransform from it with MakeViewTransform before projecting or clipping.
 */
#include "display/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/screen.h"
#include "database/window_record.h"

namespace tess {
namespace {

// Derives the sines and cosines from the three angles after setting them. Every other field keeps
// its default, which the tests here treat as a parallel projection.
ViewParams Angles(float ax, float ay, float az) {
    ViewParams v;
    v.AngleX = ax;
    v.AngleY = ay;
    v.AngleZ = az;
    SetViewSinesCosines(v);
    return v;
}

// Angles stay at zero, so there is no rotation. NearZ is placed clipDistance in front of the eye:
// with 100 and 10 the near plane is z = 90.
ViewParams Perspective(float viewDistance, float clipDistance, float vx = 0, float vy = 0) {
    ViewParams v;
    v.Projection = kPerspective;
    v.ViewDistance = viewDistance;
    v.ClipDistance = clipDistance;
    v.NearZ = viewDistance - clipDistance;
    v.VanishX = vx;
    v.VanishY = vy;
    return v;
}

TEST(ProjectionAngles, NormaliseTurnsAndThousandths) {
    const struct {
        float in, out;
    } cases[] = {
        {450, 90},      {-450, -90},    {359.6f, -0.4f}, {-359.6f, 0.4f}, {720, 0},
        {540, 180},     {180.5f, 180.5f},  // 180.5 rounds to the even 180: no turn
        {0.12345f, 0.123f}, {0.0625f, 0.062f}, {0.1875f, 0.188f},  // halves to even
        {30, 30},
        {3E9f, 120},    {-3E9f, -120},  {1E10f, 280},  // beyond 32-bit turns
    };
    // Worked: 450 less one turn gives 90, and 3E9 is 8 333 333 whole turns plus 120. Results are
    // compared exactly, after rounding to thousandths.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormaliseAngle(c.in), c.out);
    }
}

TEST(ProjectionAngles, QuarterTurnsAreExact) {
    const struct {
        float a, s, c;
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}};
    // The quarter turns must come out exact, while 30 and −60 need only come within 2e-7 of one
    // half.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.a);
        EXPECT_EQ(ViewSine(k.a), k.s);
        EXPECT_EQ(ViewCosine(k.a), k.c);
    }
    EXPECT_NEAR(ViewSine(30), 0.5f, 2e-7f);
    EXPECT_NEAR(ViewCosine(-60), 0.5f, 2e-7f);
}

// The plan views, projected in parallel: where the database point (1, 2, 3)
// lands on the view plane and how near it is to the viewer.
TEST(ProjectPointTest, PlanViews) {
    const struct {
        const char* name;
        float ax, ay, az;
        float px, py, z;
    } cases[] = {
        {"Top", 0, 0, 0, 1, 2, 3},        {"Bottom", 180, 0, 0, 1, -2, -3},
        {"Front", 270, 0, 0, 1, 3, -2},   {"Back", 90, 0, 180, -1, 3, 2},
        {"Right", 270, 270, 0, 2, 3, 1},  {"Left", 270, 90, 0, -2, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewParams v = Angles(c.ax, c.ay, c.az);
        v.ClipDistance = 7;
        const ViewTransform t = MakeViewTransform(v);
        const ProjectedPoint p = ProjectPoint(t, {1, 2, 3});
        // Worked: the Front view (x at 270) sends (1, 2, 3) to view (1, 3) with a rotated z of −2,
        // so the database y becomes depth. Top leaves the point as it is.
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
        EXPECT_EQ(p.depth, 7);  // parallel: the clipping distance
        EXPECT_EQ(RotatePoint(t, {1, 2, 3}).z, c.z);
    }
}

// AngleX is still 0, so the stored SinX and CosX must have no effect. The large z must not leak
// into x or y either.
TEST(ProjectPointTest, ZeroAngleSkipsItsRotationWhateverItsStoredSine) {
    ViewParams v;
    v.SinX = 0.5f;  // stale values from a file
    v.CosX = 0.25f;
    const ProjectedPoint p = ProjectPoint(MakeViewTransform(v), {1.5f, -2.25f, 1e6f});
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, -2.25f);
}

TEST(ProjectPointTest, Perspective) {
    const struct {
        float vx, vy;
        Point3 in;
        float px, py, depth;
    } cases[] = {
        {0, 0, {10, 20, -100}, 5, 10, 200},  // twice as far: half the size
        {0, 0, {10, 20, 50}, 20, 40, 50},    // nearer: larger
        {3, 4, {10, 20, 0}, 10, 20, 100},    // the plane z = 0 keeps its place
        {3, 4, {-7, 4, -300}, 0.5f, 4, 400},
        {0, 0, {1, 1, 90}, 10, 10, 10},      // on the near plane: depth = ClipDistance
    };
    // The cases fit x' = VanishX + (x − VanishX) · D / (D − z), where D is the view distance.
    // Worked: with vanishing point (3, 4) and z = −300, the point is 400 from the eye, the scale
    // is 0.25, and x' = 3 + (−10) · 0.25 = 0.5. The depth is D − z.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.z);
        const ViewTransform t = MakeViewTransform(Perspective(100, 10, c.vx, c.vy));
        const ProjectedPoint p = ProjectPoint(t, c.in);
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
        EXPECT_EQ(p.depth, c.depth);
    }
    // At the eye the depth becomes 1E-10 instead of dividing by zero.
    const ProjectedPoint eye = ProjectPoint(MakeViewTransform(Perspective(100, 10)), {1, 0, 100});
    EXPECT_EQ(eye.depth, 1E-10f);
    EXPECT_TRUE(std::isfinite(eye.x));
}

TEST(ClipSegmentTest, UnitSquare) {
    const PlaneRect r{0, 0, 1, 1};
    const struct {
        float x1, y1, x2, y2;
        int result;
        float ex1, ey1, ex2, ey2;
    } cases[] = {
        {-1, 0.5f, 2, 0.5f, 3, 0, 0.5f, 1, 0.5f},        // crosses the whole rectangle
        {0.2f, 0.3f, 0.8f, 0.9f, 0, 0.2f, 0.3f, 0.8f, 0.9f},
        {0, 0, 1, 0, 0, 0, 0, 1, 0},                     // the edges belong to it
        {-1, 0.5f, 0.5f, 0.5f, 1, 0, 0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f, 2, 2, 0.5f, 0.5f, 0.5f, 1},   // order kept after the exchange
        {-1, -1, 2, 2, 3, 0, 0, 1, 1},                   // through two corners
        {2, 2, -1, -1, 3, 1, 1, 0, 0},
        {-2, 0, -1, 1, 4, -2, 0, -1, 1},                 // both left
        {0.2f, 1.5f, 0.8f, 3, 4, 0.2f, 1.5f, 0.8f, 3},   // both above
        {-1, 0.5f, 0.5f, 2, 4, -1, 0.5f, 0.5f, 2},       // passes outside the corner
    };
    // Result codes as the cases show them: 0 unchanged, 1 first end moved, 2 second end moved, 3
    // both ends moved, 4 wholly outside with the ends left as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        // ClipSegment writes the clipped ends back through its arguments, so it works on copies.
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegment(r, x1, y1, x2, y2), c.result);
        EXPECT_EQ(x1, c.ex1);
        EXPECT_EQ(y1, c.ey1);
        EXPECT_EQ(x2, c.ex2);
        EXPECT_EQ(y2, c.ey2);
    }
}

// Perspective with the eye at 100 and the near plane at z = 90.
TEST(ClipViewSegmentTest, NearPlane) {
    const ViewTransform t = MakeViewTransform(Perspective(100, 10));
    const PlaneRect wide{-1000, -1000, 1000, 1000};
    const struct {
        const char* what;
        Point3 a, b;
        int result;
        float x1, y1, x2, y2;
    } cases[] = {
        {"both in front", {10, 20, -100}, {10, 20, 50}, 0, 5, 10, 20, 40},
        {"both behind", {10, 20, 95}, {1, 2, 99}, 4, 0, 0, 0, 0},
        {"first behind", {0, 20, 95}, {195, 20, -100}, 1, 50, 200, 97.5f, 10},
        {"second behind", {195, 20, -100}, {0, 20, 95}, 2, 97.5f, 10, 50, 200},
        // The near plane moves the second end, the rectangle the first: both.
        {"merged", {-3000, 0, -100}, {3020, 40, 280}, 3, -1000, 62.5f, 100, 200},
    };
    // Worked, for first behind: z goes from 95 to −100 and meets 90 at 5 / 195 of the way, at x =
    // 5. Ten units from the eye the scale is 10, giving (50, 200). The far end, 200 away, scales
    // by 0.5 to (97.5, 10).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ClippedSegment s = ClipViewSegment(t, wide, c.a, c.b);
        EXPECT_EQ(s.Result, c.result);
        // A rejected segment has no ends worth checking.
        if (c.result == 4) continue;
        EXPECT_FLOAT_EQ(s.X1, c.x1);
        EXPECT_FLOAT_EQ(s.Y1, c.y1);
        EXPECT_FLOAT_EQ(s.X2, c.x2);
        EXPECT_FLOAT_EQ(s.Y2, c.y2);
    }
}

// With a parallel view the z values of ±500 do not trigger any near-plane clipping. Only the
// rectangle cuts x to 0..1, so the result is 3.
TEST(ClipViewSegmentTest, ParallelIgnoresDepth) {
    const ViewTransform t = MakeViewTransform(ViewParams{});
    const ClippedSegment s = ClipViewSegment(t, {0, 0, 1, 1}, {-1, 0.5f, 500}, {2, 0.5f, -500});
    EXPECT_EQ(s.Result, 3);
    EXPECT_EQ(s.X1, 0);
    EXPECT_EQ(s.X2, 1);
}

// The view angles recovered from a UCS equal to the view rotation.
TEST(ViewAnglesFromUcsTest, RoundTrip) {
    const struct {
        float ax, ay, az;
    } cases[] = {{0, 0, 0}, {270, 0, 0}, {90, 0, 180}, {30, 20, 10}, {200, 340, 300}, {270, 270, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << " " << c.ay << " " << c.az);
        const ViewParams v = Angles(c.ax, c.ay, c.az);
        const ViewTransform t = MakeViewTransform(v);
        // Columns of the rotation are the images of the unit vectors; the
        // UCS axes are its rows.
        const Point3 c0 = RotatePoint(t, {1, 0, 0}), c1 = RotatePoint(t, {0, 1, 0}),
                     c2 = RotatePoint(t, {0, 0, 1});
        // The cases include plan-view triples and arbitrary ones such as (200, 340, 300), each
        // compared exactly.
        const auto a = ViewAnglesFromUcs({c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}, v);
        EXPECT_EQ(a[0], c.ax);
        EXPECT_EQ(a[1], c.ay);
        EXPECT_EQ(a[2], c.az);
    }
}

TEST(WindowGeometryTest, PlaneToScreenCornersAndOverflow) {
    const PlaneRect r{-10, -5, 10, 5};
    const PortRect p{1, 17, 638, 470};
    // Screen y runs downwards, so the lowest plane corner lands on the bottom pixel row, 470.
    // Far-off values give no pixel at all rather than an overflowing coordinate.
    EXPECT_EQ(PlaneToScreen(r, p, -10, -5), (std::array<int, 2>{1, 470}));
    EXPECT_EQ(PlaneToScreen(r, p, 10, 5), (std::array<int, 2>{638, 17}));
    EXPECT_FALSE(PlaneToScreen(r, p, 1e6f, 0).has_value());
    EXPECT_FALSE(PlaneToScreen(r, p, 0, -1e6f).has_value());
}

// The computed pixel must be the one the display draws through.
TEST(WindowGeometryTest, PlaneToScreenMatchesDisplayMapping) {
    const PlaneRect r{-3.7f, 12.25f, 250.3f, 99.5f};
    const PortRect p{321, 250, 638, 470};
    Screen s;
    SetScreenMode(s, 12);
    SetViewport(s, p.PortX1, p.PortY1, p.PortX2, p.PortY2);
    SetWorldMapping(s, r.PlaneX1, r.PlaneY1, r.PlaneX2, r.PlaneY2);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-400, 600), y(-100, 300);
    for (int i = 0; i < 1000; ++i) {
        const float px = x(rng), py = y(rng);
        // Random points, seeded and partly outside the rectangle, must agree with the screen's own
        // MapToPixel after the same viewport and world mapping.
        EXPECT_EQ(PlaneToScreen(r, p, px, py), MapToPixel(s, px, py)) << px << "," << py;
    }
}

TEST(WindowGeometryTest, FitLimits) {
    const struct {
        const char* what;
        PortRect port;
        float aspect;
        bool ySpansLimits;
    } cases[] = {
        {"mode 8 full screen", {1, 17, 638, 190}, 2.1f, true},
        {"mode 12 full screen", {1, 17, 638, 470}, 1.0f, true},
        {"mode 12 narrow window", {1, 17, 318, 470}, 1.0f, false},
    };
    // Worked: the mode 8 port is 637 by 173 pixels. With y spanning 200 units, down = 0.865 pixels
    // per unit, so across must be 2.1 × 0.865 = 1.8165. That makes the x span 637 / 1.8165 ≈ 350.7
    // and PlaneX2 ≈ 250.7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlaneRect r = FitLimits(-100, 100, -100, 100, c.port, c.aspect);
        EXPECT_EQ(r.PlaneX1, -100);
        EXPECT_EQ(r.PlaneY1, -100);
        if (c.ySpansLimits) {
            EXPECT_EQ(r.PlaneY2, 100);
            EXPECT_GT(r.PlaneX2, 100);
        } else {
            EXPECT_EQ(r.PlaneX2, 100);
            EXPECT_GT(r.PlaneY2, 100);
        }
        // One view-plane unit spans `aspect` times more pixels across than down.
        const double across = (c.port.PortX2 - c.port.PortX1) / double(r.PlaneX2 - r.PlaneX1);
        const double down = (c.port.PortY2 - c.port.PortY1) / double(r.PlaneY2 - r.PlaneY1);
        EXPECT_NEAR(across / down, c.aspect, 1e-5);
    }
}

TEST(WindowGeometryTest, ComputeWindowScale) {
    // The plane is 100 by 50 on a port of 200 by 100 pixels, which gives 0.5 units per pixel each
    // way. An aperture of 8 pixels is then 4 world units.
    const WindowScale s = ComputeWindowScale({-50, 10, 50, 60}, {0, 100, 200, 200}, 8);
    EXPECT_EQ(s.UnitsPerPixelX, 0.5f);
    EXPECT_EQ(s.UnitsPerPixelY, 0.5f);
    EXPECT_EQ(s.ApertureWorld, 4.0f);
}

// The adapters read a window record's own fields.
TEST(WindowGeometryTest, WindowRecordAdapters) {
    WindowRecord w;
    w.AngleX = 270;  // front view
    SetViewSinesCosines(w);
    w.Projection = kPerspective;
    w.ViewDistance = 100;
    w.ClipDistance = 10;
    w.NearZ = 90;
    w.VanishX = 2;
    w.VanishY = 4;
    // Worked: the front view turns (10, 100, 20) into (10, 20) at z = −100, which is 200 from the
    // eye and so scaled by 0.5. That gives x = 2 + 8 × 0.5 = 6 and y = 4 + 16 × 0.5 = 12.
    const ProjectedPoint p = ProjectPoint(MakeViewTransform(ViewParamsOf(w)), {10, 100, 20});
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 12);
    EXPECT_EQ(p.depth, 200);

    w.PortX1 = 1, w.PortY1 = 17, w.PortX2 = 638, w.PortY2 = 190, w.Aspect = 2.1f;
    const DrawingLimits limits{-6, 6, -6, 6};
    SetPlane(w, FitLimits(limits.XMin, limits.XMax, limits.YMin, limits.YMax, PortOf(w), w.Aspect));
    // The record form of FitLimits must give the same plane as the free form fed with PortOf(w)
    // and w.Aspect.
    WindowRecord expected = w;
    FitLimits(expected, limits);
    const PlaneRect a = PlaneOf(w), b = PlaneOf(expected);
    EXPECT_EQ(a.PlaneX1, b.PlaneX1);
    EXPECT_EQ(a.PlaneY1, b.PlaneY1);
    EXPECT_EQ(a.PlaneX2, b.PlaneX2);
    EXPECT_EQ(a.PlaneY2, b.PlaneY2);
}

}  // namespace
}  // namespace tess
