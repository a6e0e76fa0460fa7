/*
 * Tests zooming a window: the valid zoom range from the viewport size, a zoom centred on the
 * current point, and the two-entry history that limits and Previous update and swap. They also
 * cover the zoom for a page scale, a closed drawing reopening on the view it showed, and a new or
 * loaded drawing starting with an empty history. ZoomRig regenerates once on construction so zoom
 * calls find a list. Other tests use a plain ProgramRig with a new drawing.
 */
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
        // The probe is prepared before the first regeneration of window 1.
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
    // 1.6E7 over the 637-pixel width gives about 25118.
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
    // A copy fitted to the limits gives the zoom 1 half-widths without changing the real window.
    WindowRecord fitted = w;
    FitLimits(fitted, r.p.windows.Limits);
    const float hx = (fitted.PlaneX2 - fitted.PlaneX1) / 2, hy = (fitted.PlaneY2 - fitted.PlaneY1) / 2;

    r.p.windows.CurrentPoint = {1, 2, 3};
    w.Zoom = 4;
    ApplyZoom(r.p, 1);
    // Zoom 4 divides the half-widths by 4 around the current point's x and y; its z plays no part
    // in the plane.
    ExpectPlane(r.Plane(), {1 - hx / 4, 2 - hy / 4, 1 + hx / 4, 2 + hy / 4}, "zoom 4 at (1, 2)");
    EXPECT_EQ(r.p.zoom.Current.Zoom, 4);
    EXPECT_EQ(r.p.zoom.Current.Point, (Point3{1, 2, 3}));
    EXPECT_EQ(r.p.zoom.Previous.Zoom, 0) << "nothing before the first zoom";

    // Back to the limits: the whole square centred on the origin, zoom 1.
    ZoomToLimits(r.p, 1);
    ExpectPlane(r.Plane(), {-hx, -hy, hx, hy}, "limits");
    EXPECT_EQ(w.Zoom, 1);
    // Going to the limits also clears the cursor offset and moves the zoom 4 state into Previous.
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
    // With both entries empty, Previous falls back to zoom 1 at the origin and still records the
    // state it left.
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

// A drawing closed with its cursor away from the centre of a panned view
// reopens on the view it showed, in parallel and in perspective.
TEST(SettleCurrentView, ADrawingReopensOnTheViewItShowed) {
    struct Case {
        const char* name;
        float angleX, angleZ;
        bool perspective;
        float zoom, panX, panY;
        Point3 cursor;
    };
    const Case cases[] = {
        {"cursor moved only", 0, 0, false, 1, 0, 0, {6, 4, 0}},
        {"turned, zoomed and panned", -60, 30, false, 2, 3.5f, -1.25f, {-2, 5, 3}},
        {"perspective, panned", -30, 20, true, 1.5f, -2, 1, {4, -3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramRig r;
        r.NewDrawing("A");
        WindowRecord& w = r.Win();
        w.AngleX = c.angleX;
        w.AngleZ = c.angleZ;
        // Sines and cosines are recomputed from the new angles before the regeneration uses them.
        SetViewSinesCosines(w);
        if (c.perspective) {
            w.Projection = kPerspective;
            w.ViewDistance = 40;
            w.ClipDistance = 1;
            // 39 is the viewing distance of 40 less the clipping distance of 1.
            w.NearZ = 39;
        }
        w.Zoom = c.zoom;
        RegenerateAroundCursor(r.p);
        PanRectangle(w, c.panX, c.panY);
        // The cursor moves on its own, the view stays.
        w.CursorOffset = c.cursor - w.UcsOrigin;
        r.p.windows.CurrentPoint = c.cursor;
        const PlaneRect shown = PlaneOf(w);

        CloseDrawing(r.p);
        ASSERT_EQ(LoadDrawing(r.p, "A.GVF", DrawingKind::Drawing), 0);
        const PlaneRect back = PlaneOf(r.Win());
        // The tolerance scales with the shown width, so views zoomed in and out are held to the
        // same relative accuracy.
        const float tolerance = 1E-4f * (shown.PlaneX2 - shown.PlaneX1);
        EXPECT_NEAR(back.PlaneX1, shown.PlaneX1, tolerance);
        EXPECT_NEAR(back.PlaneY1, shown.PlaneY1, tolerance);
        EXPECT_NEAR(back.PlaneX2, shown.PlaneX2, tolerance);
        EXPECT_NEAR(back.PlaneY2, shown.PlaneY2, tolerance);
    }
}

TEST(ZoomHistory, ANewOrALoadedDrawingStartsWithoutOne) {
    test::ProgramRig r;
    // Both entries have a non-zero zoom, so each clearing can be seen as zoom 0.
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
