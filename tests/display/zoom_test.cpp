#include "display/zoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/regen.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Window 1 full-screen in mode 12 (viewport 637 x 453 pixels) over a
// drawing that holds only its end, regenerated once so that it has a list.
struct ZoomRig : test::ProgramRig {
    ZoomRig() {
        PrepareRegenProbe();
        Regenerate(p, 1);
    }
    PlaneRect Plane() { return PlaneOf(Win()); }
};

void ExpectPlane(const PlaneRect& a, const PlaneRect& b, const char* what) {
    EXPECT_FLOAT_EQ(a.PlaneX1, b.PlaneX1) << what;
    EXPECT_FLOAT_EQ(a.PlaneY1, b.PlaneY1) << what;
    EXPECT_FLOAT_EQ(a.PlaneX2, b.PlaneX2) << what;
    EXPECT_FLOAT_EQ(a.PlaneY2, b.PlaneY2) << what;
}

TEST(ZoomRange, FromOneThousandthToSixteenMillionOverTheViewport) {
    ZoomRig r;
    const WindowRecord& w = r.Win();
    const float zmax = 1.6E7f / 637;  // the wider side limits it
    struct Case {
        float z;
        bool valid;
    } cases[] = {{0.0005f, false}, {0.001f, true}, {1, true}, {zmax, true},
                 {zmax * 1.001f, false}, {-2, false}, {std::nanf(""), false}};
    EXPECT_FLOAT_EQ(MaxZoom(w), zmax);
    for (const Case& c : cases) EXPECT_EQ(ZoomInRange(w, c.z), c.valid) << c.z;
}

TEST(ApplyZoom, CentresTheLimitsOnTheCurrentPointAndKeepsTwoStates) {
    ZoomRig r;
    WindowRecord& w = r.Win();
    WindowRecord fitted = w;
    FitLimits(fitted, r.p.windows.Limits);
    const float hx = (fitted.PlaneX2 - fitted.PlaneX1) / 2, hy = (fitted.PlaneY2 - fitted.PlaneY1) / 2;

    r.p.windows.CurrentPoint = {1, 2, 3};
    w.Zoom = 4;
    ApplyZoom(r.p, 1);
    ExpectPlane(r.Plane(), {1 - hx / 4, 2 - hy / 4, 1 + hx / 4, 2 + hy / 4}, "zoom 4 at (1, 2)");
    EXPECT_EQ(r.p.zoom.Current.Zoom, 4);
    EXPECT_EQ(r.p.zoom.Current.Point, (Point3{1, 2, 3}));
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 0) << "nothing before the first zoom";

    // Back to the limits: the whole square centred on the origin, zoom 1.
    ZoomToLimits(r.p, 1);
    ExpectPlane(r.Plane(), {-hx, -hy, hx, hy}, "limits");
    EXPECT_EQ(w.Zoom, 1);
    EXPECT_EQ(w.CursorOffset, (Point3{}));
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 4);

    // Previous toggles between the last two states.
    TakePreviousZoom(r.p, 1);
    EXPECT_EQ(w.Zoom, 4);
    EXPECT_EQ(r.p.windows.CurrentPoint, (Point3{1, 2, 3}));
    TakePreviousZoom(r.p, 1);
    EXPECT_EQ(w.Zoom, 1);
    ExpectPlane(r.Plane(), {-hx, -hy, hx, hy}, "previous twice");
}

TEST(ApplyZoom, PreviousWithAnEmptyHistoryGoesToTheOriginAtZoomOne) {
    ZoomRig r;
    WindowRecord& w = r.Win();
    r.p.windows.CurrentPoint = {3, 3, 0};
    w.Zoom = 5;
    ClearZoomHistory(r.p.zoom);
    TakePreviousZoom(r.p, 1);
    EXPECT_EQ(w.Zoom, 1);
    EXPECT_EQ(r.p.windows.CurrentPoint, (Point3{}));
    // The state it left is now the previous one.
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 5);
    EXPECT_EQ(r.p.zoom.Previous.Point, (Point3{3, 3, 0}));
}

TEST(ZoomForScale, PageWidthTimesScaleAcrossTheWindow) {
    const DrawingLimits l{-6, 6, -6, 6};
    struct Case {
        PlaneRect r;
        float page, scale, zoom;
    } cases[] = {
        {{0, 0, 24, 12}, 2, 3, 12 * 24 / (12 * 2 * 3.0f)},  // wider than high
        {{0, 0, 12, 24}, 2, 3, 12 / (2 * 3.0f)},            // higher than wide
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ZoomForScale(c.r, l, c.page, c.scale), c.zoom);
}

TEST(SettleCurrentView, CentresTheCurrentWindowOnItsCursorAtItsZoom) {
    ZoomRig r;
    WindowRecord& w = r.Win();
    w.UcsOrigin = {1, 0, 0};
    w.CursorOffset = {1, 1, 0};
    w.Zoom = 2;
    SettleCurrentView(r.p);
    ExpectPlane(r.Plane(), ZoomedRectangle(w, r.p.windows.Limits, {2, 1, 0}, 2), "settled");
    EXPECT_FLOAT_EQ((w.PlaneX1 + w.PlaneX2) / 2, 2);
    EXPECT_FLOAT_EQ((w.PlaneY1 + w.PlaneY2) / 2, 1);
}

TEST(ZoomHistory, ANewOrALoadedDrawingStartsWithoutOne) {
    test::ProgramRig r;
    const ZoomHistory used{{{1, 2, 3}, 2}, {{4, 5, 6}, 3}};
    r.p.zoom = used;
    r.NewDrawing("A");
    EXPECT_EQ(r.p.zoom.Current.Zoom, 0);
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 0);

    r.p.zoom = used;
    CloseDrawing(r.p);
    ASSERT_EQ(LoadDrawing(r.p, "A.GVF", DrawingKind::Drawing), 0);
    EXPECT_EQ(r.p.zoom.Current.Zoom, 0);
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 0);
}

}  // namespace
}  // namespace tess
