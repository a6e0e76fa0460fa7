#include "view/view_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "display/regen.h"
#include "support/screen_image.h"
#include "support/test_support.h"
#include "display/projection.h"
#include "display/screen_pick.h"

namespace tess {
namespace {

// Mode 12, plain numbers as units, window 1 full-screen and current over a
// drawing file that holds only its end, so a regeneration can run. The
// window's rectangle is set to a marker that any regeneration replaces.
struct ViewRig : test::ProgramRig {
    explicit ViewRig(const std::string& script = "") : ProgramRig(script) { PrepareRegenProbe(); }
    ProjectedPoint Project(const Point3& pt) { return ProjectPoint(MakeViewTransform(ViewParamsOf(Win())), pt); }
};

void ExpectAngles(const WindowRecord& w, float x, float y, float z, const std::string& what) {
    EXPECT_EQ(w.AngleX, x) << what;
    EXPECT_EQ(w.AngleY, y) << what;
    EXPECT_EQ(w.AngleZ, z) << what;
    EXPECT_EQ(w.SinX, ViewSine(x)) << what;
    EXPECT_EQ(w.CosX, ViewCosine(x)) << what;
    EXPECT_EQ(w.SinY, ViewSine(y)) << what;
    EXPECT_EQ(w.CosY, ViewCosine(y)) << what;
    EXPECT_EQ(w.SinZ, ViewSine(z)) << what;
    EXPECT_EQ(w.CosZ, ViewCosine(z)) << what;
}

TEST(RotateXYZ, TypedAnglesAreNormalisedAndTheWindowRegenerated) {
    struct Case {
        const char* script;
        float x, y, z;
    };
    const Case cases[] = {
        {"type 450\nkey Enter\ntype -30\nkey Enter\ntype 359.6\nkey Enter\n", 90, -30, -0.4f},
        {"key Enter\nkey Enter\nkey Enter\n", 10, 20, 30},  // the present angles are the defaults
        {"type abc\nkey Enter\ntype 180\nkey Enter\ntype 270\nkey Enter\n", 0, 180, 270},
    };
    for (const Case& c : cases) {
        ViewRig r(c.script);
        WindowRecord& w = r.Win();
        w.AngleX = 10, w.AngleY = 20, w.AngleZ = 30;
        SetViewSinesCosines(w);
        w.UcsOrigin = {1, 2, 3};
        w.CursorOffset = {1, 1, 1};
        RotateXYZItem(r.p);
        ExpectAngles(w, c.x, c.y, c.z, c.script);
        EXPECT_TRUE(r.Regenerated()) << c.script;
        EXPECT_EQ(r.p.windows.CurrentPoint, (Point3{2, 3, 4}));
    }
}

TEST(RotateXYZ, CancelKeepsTheAnglesEnteredSoFarWithoutRegenerating) {
    ViewRig r("type 90\nkey Enter\nkey Esc\n");
    WindowRecord& w = r.Win();
    w.AngleX = 10, w.AngleY = 20, w.AngleZ = 30;
    SetViewSinesCosines(w);
    RotateXYZItem(r.p);
    ExpectAngles(w, 90, 20, 30, "cancelled at Y");
    EXPECT_FALSE(r.Regenerated());
}

TEST(PlanViews, AnglesAndWhatTheyShow) {
    struct Case {
        void (*item)(InputContext&);
        float x, y, z;
        float px, py;  // where the point (1, 2, 3) lands on the view plane
    };
    const Case cases[] = {
        {TopPlanItem, 0, 0, 0, 1, 2},     {BottomPlanItem, 180, 0, 0, 1, -2},
        {FrontPlanItem, 270, 0, 0, 1, 3}, {BackPlanItem, 90, 0, 180, -1, 3},
        {RightPlanItem, 270, 270, 0, 2, 3}, {LeftPlanItem, 270, 90, 0, -2, 3},
    };
    for (const Case& c : cases) {
        ViewRig r("type N\nkey Enter\n");
        WindowRecord& w = r.Win();
        w.AngleX = 11, w.AngleY = 22, w.AngleZ = 33;
        SetViewSinesCosines(w);
        c.item(r.p);
        const std::string what = std::to_string(c.x) + " " + std::to_string(c.y);
        ExpectAngles(w, c.x, c.y, c.z, what);
        EXPECT_TRUE(r.Regenerated()) << what;
        const ProjectedPoint q = r.Project({1, 2, 3});
        EXPECT_EQ(q.x, c.px) << what;
        EXPECT_EQ(q.y, c.py) << what;
        EXPECT_EQ(w.UcsAxisZ, (Point3{0, 0, 1})) << "No leaves the UCS";
    }
}

TEST(PlanViews, YesSetsTheUcsToTheView) {
    ViewRig r("type Y\nkey Enter\n");
    r.p.windows.CurrentPoint = {5, 6, 7};
    r.Win().CursorOffset = {1, 1, 1};
    FrontPlanItem(r.p);
    const WindowRecord& w = r.Win();
    // Looking from -Y: screen right is +X, screen up is +Z, the viewer at -Y.
    EXPECT_EQ(w.UcsAxisX, (Point3{1, 0, 0}));
    EXPECT_EQ(w.UcsAxisY, (Point3{0, 0, 1}));
    EXPECT_EQ(w.UcsAxisZ, (Point3{0, -1, 0}));
    EXPECT_EQ(w.UcsOrigin, (Point3{5, 6, 7}));
    EXPECT_EQ(w.CursorOffset, (Point3{}));
    EXPECT_EQ(w.CursorUcs, (Point3{}));
}

TEST(ViewtoUCS, LooksDownTheUcsZAxis) {
    // A UCS set to a view, then the view reset: ViewtoUCS finds the view again.
    const float views[][3] = {{30, 45, 60}, {300, 20, 100}, {0, 0, 30}};
    for (const auto& v : views) {
        ViewRig r;
        WindowRecord& w = r.Win();
        w.AngleX = v[0], w.AngleY = v[1], w.AngleZ = v[2];
        SetViewSinesCosines(w);
        UcsToView(w, {});
        w.AngleX = w.AngleY = w.AngleZ = 0;
        SetViewSinesCosines(w);
        ViewtoUCSItem(r.p);
        EXPECT_NEAR(w.AngleX, v[0], 1E-3) << v[0];
        EXPECT_NEAR(w.AngleY, v[1], 1E-3) << v[0];
        EXPECT_NEAR(w.AngleZ, v[2], 1E-3) << v[0];
        EXPECT_EQ(w.SinX, ViewSine(w.AngleX));
        EXPECT_TRUE(r.Regenerated());
        // The UCS axes now lie along the screen's axes.
        const ProjectedPoint ux = r.Project(w.UcsAxisX), uy = r.Project(w.UcsAxisY);
        EXPECT_NEAR(ux.x, 1, 1E-4);
        EXPECT_NEAR(ux.y, 0, 1E-4);
        EXPECT_NEAR(uy.x, 0, 1E-4);
        EXPECT_NEAR(uy.y, 1, 1E-4);
    }
}

TEST(ProjectionItem, ParallelClearsThePerspective) {
    ViewRig r("key Enter\nkey Enter\n");  // Parallel, then Auto centre
    WindowRecord& w = r.Win();
    w.Projection = 2, w.VanishX = 1, w.VanishY = 2, w.ViewDistance = 50;
    w.ClipDistance = 5, w.NearZ = 45;
    ProjectionItem(r.p);
    EXPECT_EQ(w.Projection, 1);
    EXPECT_EQ(w.VanishX, 0);
    EXPECT_EQ(w.VanishY, 0);
    EXPECT_EQ(w.ViewDistance, 0);
    EXPECT_TRUE(r.Regenerated());
}

TEST(ProjectionItem, PerspectiveDistancesAndVanishingPoint) {
    struct Case {
        int units;
        const char *view, *clip;
        float distance, clipping;
    };
    const Case cases[] = {
        {43, "-100", "0", 100, 1E-8f},   // magnitudes; the clipping minimum
        {43, "0", "5", 1E-7f, 5},         // the viewing minimum
        {0, "1'6", "3", 18, 3},           // read with units
    };
    for (const Case& c : cases) {
        // Perspective, the vanishing point accepted at the cursor, two distances.
        ViewRig r(std::string("key Right\nkey Enter\nkey Enter\ntype ") + c.view + "\nkey Enter\ntype " +
                  c.clip + "\nkey Enter\nkey Enter\n");
        r.p.UnitsMode = c.units;
        SetUnits(c.units, r.p.cfg.Units);
        WindowRecord& w = r.Win();
        w.AngleX = 90;
        SetViewSinesCosines(w);
        w.CursorOffset = {3, 4, 5};
        ProjectionItem(r.p);
        EXPECT_EQ(w.Projection, 2) << c.view;
        EXPECT_EQ(w.VanishX, 3) << c.view;  // (3, 4, 5) as the view shows it
        EXPECT_EQ(w.VanishY, -5) << c.view;
        EXPECT_EQ(w.ViewDistance, c.distance) << c.view;
        EXPECT_EQ(w.ClipDistance, c.clipping) << c.view;
        EXPECT_EQ(w.NearZ, c.distance - c.clipping) << c.view;
        EXPECT_TRUE(r.Regenerated()) << c.view;
    }
}

TEST(ProjectionItem, CancelledDistanceChangesNothing) {
    // The vanishing point cancelled (Exit of the point tools), the clipping
    // distance cancelled, the choice cancelled.
    for (const char* script : {"key Right\nkey Enter\nkey Esc\nkey E\nkey Enter\n",
                               "key Right\nkey Enter\nkey Enter\ntype 10\nkey Enter\nkey Esc\n", "key Esc\n"}) {
        ViewRig r(script);
        ProjectionItem(r.p);
        EXPECT_EQ(r.Win().Projection, 1) << script;
        EXPECT_EQ(r.Win().ViewDistance, 0) << script;
        EXPECT_FALSE(r.Regenerated()) << script;
    }
}

TEST(ProjectionItem, PerspectivePictureOfABox) {
    // Perspective, the vanishing point at the cursor (the origin), viewing
    // distance 12, clipping distance 1, Auto centre.
    test::ProgramRig r("key Right\nkey Enter\nkey Enter\ntype 12\nkey Enter\ntype 1\nkey Enter\nkey Enter\n");
    r.NewDrawing("BOX");
    // A cube of side 4 on the origin: bottom and top faces and the four
    // uprights, and a square of ground around it.
    const float s = 2;
    r.AddObject({{{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}, {-s, -s, 0}}}, true, {0, 0, 0});
    r.AddObject({{{-s, -s, 2 * s}, {s, -s, 2 * s}, {s, s, 2 * s}, {-s, s, 2 * s}, {-s, -s, 2 * s}}}, true,
                {0, 0, 2 * s});
    r.AddObject({{{-s, -s, 0}, {-s, -s, 2 * s}}, {{s, -s, 0}, {s, -s, 2 * s}},
                 {{s, s, 0}, {s, s, 2 * s}}, {{-s, s, 0}, {-s, s, 2 * s}}},
                false);
    r.p.attrs.LineColor = 10;
    r.AddObject({{{-3 * s, -3 * s, 0}, {3 * s, -3 * s, 0}, {3 * s, 3 * s, 0}, {-3 * s, 3 * s, 0},
                  {-3 * s, -3 * s, 0}}},
                false);
    WindowRecord& w = r.Win();
    w.AngleX = 300;  // seen from the front, above
    SetViewSinesCosines(w);
    RegenerateAllWindows(r.p);
    ProjectionItem(r.p);
    EXPECT_EQ(w.Projection, kPerspective);
    EXPECT_TRUE(test::ScreenMatchesImage(r.p.m.screen, "box_vanishing_point"));
}

TEST(ScreenPickWindow, ViewPlaneIsTheScreenInPixels) {
    const std::pair<int, float> modes[] = {{8, 191}, {9, 335}, {12, 471}};
    for (auto [mode, bottom] : modes) {
        const WindowRecord w = MakeScreenPickWindow(mode);
        EXPECT_EQ(PlaneOf(w).PlaneX2, 639);
        EXPECT_EQ(w.PlaneY1, 8);
        EXPECT_EQ(w.PlaneY2, bottom) << mode;
        EXPECT_EQ(w.PortY2, bottom) << mode;
        EXPECT_EQ(w.UcsAxisY, (Point3{0, -1, 0}));
        EXPECT_EQ(w.UcsAxisZ, (Point3{0, 0, 0}));
        const ProjectedPoint q = ProjectPoint(MakeViewTransform(ViewParamsOf(w)), {100, 50, 7});
        EXPECT_EQ(q.x, 100);
        EXPECT_EQ(q.y, 50);
        const WindowScale s = ComputeWindowScale(PlaneOf(w), PortOf(w), 8);
        EXPECT_EQ(s.UnitsPerPixelX, 1);
        EXPECT_EQ(s.UnitsPerPixelY, 1);
    }
}

}  // namespace
}  // namespace tess
