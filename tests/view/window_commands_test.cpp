#include "view/window_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "database/drawing_file.h"
#include "display/regen.h"
#include "display/screen_pick.h"
#include "editor/side_menu.h"
#include "platform/host.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// Mode 12, window 1 full-screen and current over a drawing that holds only
// its end, plain numbers as units.
struct WindowRig : test::ProgramRig {
    explicit WindowRig(const std::string& script) : ProgramRig(script) {
        PrepareRegenProbe();
        SetUpScreenPickWindow(p);
        Regenerate(p, 1);
    }
    // Opens window n with a frame, as Create would have left it.
    void Open(int n, std::array<int, 4> frame) {
        SetWindowFrame(Win(n), frame);
        ResetNewWindowView(Win(n));
    }
};

// Auto as the regeneration centre, then both frame corners where the
// cursor starts: (320, 104), and 63 right and 47 down from there.
const std::string kCreateAtStart = "key Enter\nkey Enter\nkey Enter\n";

TEST(OpenWindow, PicksAFrameInPixelsAndMakesTheNewWindowCurrent) {
    struct Case {
        std::string script;
        std::array<int16_t, 4> frame, text, port;
    } cases[] = {
        {kCreateAtStart, {320, 104, 383, 151}, {40, 13, 48, 19}, {321, 113, 382, 150}},
        // Steps of 8 pixels: one left and up for the first corner, one right
        // for the second.
        {"key Enter\nkey Left\nkey Up\nkey Enter\nkey Right\nkey Enter\n",
         {312, 96, 383, 143}, {39, 12, 48, 18}, {313, 105, 382, 142}},
    };
    for (const Case& c : cases) {
        WindowRig r(c.script);
        r.Win(1).Zoom = 3;
        r.Win(2).Aspect = 1.5f;
        r.Win(2).AngleX = 30;
        OpenWindow(r.p);
        const WindowRecord& w = r.Win(2);
        EXPECT_EQ(r.p.windows.CurrentWindow, 2);
        EXPECT_EQ(w.IsOpen, 1);
        EXPECT_EQ(w.IsCurrent, 1);
        EXPECT_EQ(r.Win(1).IsCurrent, 0);
        EXPECT_EQ((std::array<int16_t, 4>{w.FrameX1, w.FrameY1, w.FrameX2, w.FrameY2}), c.frame);
        EXPECT_EQ((std::array<int16_t, 4>{w.TextLeft, w.TextTop, w.TextRight, w.TextBottom}), c.text);
        EXPECT_EQ((std::array<int16_t, 4>{w.PortX1, w.PortY1, w.PortX2, w.PortY2}), c.port);
        // Its own defaults, the aspect kept; window 1 untouched.
        EXPECT_EQ(w.Zoom, 1);
        EXPECT_EQ(w.AngleX, 0);
        EXPECT_EQ(w.CosX, 1);
        EXPECT_EQ(w.Aspect, 1.5f);
        EXPECT_EQ(r.Win(1).Zoom, 3);
        // Regenerated: the rectangle centred on the limits' centre.
        EXPECT_FLOAT_EQ(w.PlaneX1 + w.PlaneX2, 0);
        EXPECT_FLOAT_EQ(w.PlaneY1 + w.PlaneY2, 0);
    }
}

TEST(OpenWindow, RefusedWithFourOpenOrWhenACornerIsCancelled) {
    const std::string cases[] = {
        "key Enter\nkey Enter\n",  // Auto, then the message answered
        "key Enter\nkey Esc\n",    // Auto, then the first corner cancelled
    };
    for (size_t i = 0; i < 2; ++i) {
        WindowRig r(cases[i]);
        if (i == 0)
            for (int n = 2; n <= 4; ++n) r.Open(n, {0, 8 * n, 100, 8 * n + 60});
        const auto before = r.p.windows.Window;
        OpenWindow(r.p);
        EXPECT_EQ(r.p.windows.CurrentWindow, 1) << cases[i];
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(r.Win(n).IsOpen, before[n - 1].IsOpen) << cases[i];
            EXPECT_EQ(r.Win(n).FrameX2, before[n - 1].FrameX2) << cases[i];
        }
    }
}

TEST(SelectWindow, OnlyAnotherOpenWindowBecomesCurrent) {
    struct Case {
        const char* script;
        int current;
        bool perspective = false;  // window 1 in perspective
    } cases[] = {
        {"key Right\nkey Enter\n", 2},             // Window 2
        {"key Right\nkey Right\nkey Enter\n", 1},  // Window 3 is closed
        {"key Enter\n", 1},                        // Window 1 is current already
        {"key Esc\n", 1},
        // Leaving a perspective asks where it is centred: Auto, or Esc.
        {"key Right\nkey Enter\nkey Enter\n", 2, true},
        {"key Right\nkey Enter\nkey Esc\n", 1, true},
    };
    for (const Case& c : cases) {
        WindowRig r(c.script);
        r.Open(2, {320, 104, 639, 300});
        if (c.perspective) r.Win(1).Projection = kPerspective;
        r.Win(1).CursorOffset = {3, 3, 0};
        SelectWindowItem(r.p);
        EXPECT_EQ(r.p.windows.CurrentWindow, c.current) << c.script;
        EXPECT_EQ(r.Win(c.current).IsCurrent, 1) << c.script;
        EXPECT_EQ(r.Win(3 - c.current).IsCurrent, 0) << c.script;
        if (c.current == 2 && !c.perspective) {
            // The parallel window left has its cursor at its centre.
            EXPECT_EQ(r.Win(1).CursorOffset, (Point3{})) << c.script;
        }
    }
}

TEST(CloseWindow, ClosesAWindowThatIsNotCurrent) {
    WindowRig r("key Enter\n");  // the only choice, Window 3
    r.Open(3, {320, 104, 639, 300});
    CloseWindowItem(r.p);
    EXPECT_EQ(r.Win(3).IsOpen, 0);
    EXPECT_EQ(r.Win(1).IsOpen, 1);

    // Only the current window is left: the message, and nothing closes.
    WindowRig alone("key Enter\n");
    CloseWindowItem(alone.p);
    EXPECT_EQ(alone.Win(1).IsOpen, 1);
}

TEST(ResizeWindow, NewFrameSameView) {
    WindowRig r(kCreateAtStart);
    WindowRecord& w = r.Win(1);
    w.Zoom = 2;
    w.AngleZ = 30;
    ResizeWindowItem(r.p);
    EXPECT_EQ(w.FrameX1, 320);
    EXPECT_EQ(w.FrameY2, 151);
    EXPECT_EQ(w.PortY1, 113);
    EXPECT_EQ(w.Zoom, 2);
    EXPECT_EQ(w.AngleZ, 30);
    EXPECT_EQ(w.IsCurrent, 1);
    // The rectangle fits the new viewport: 61 x 37 pixels at the same
    // units per pixel both ways (aspect 1).
    EXPECT_NEAR((w.PlaneX2 - w.PlaneX1) / 61, (w.PlaneY2 - w.PlaneY1) / 37, 1E-5);
}

// Window 1 (full screen, unrotated) shows a line at pixel row 128, far
// beyond the limits both ways; window 2 is then created where the cursor
// starts, (320, 104)-(383, 151), over the line.
void OpenWindowTwoOverALine(WindowRig& r, const std::string& drawing) {
    r.NewDrawing(drawing);
    Regenerate(r.p, 1);
    const WindowRecord& w1 = r.Win(1);
    const float y = w1.PlaneY2 - (128.5f - w1.PortY1) * (w1.PlaneY2 - w1.PlaneY1) / (w1.PortY2 - w1.PortY1);
    r.AddObject({{{-1E4f, y, 0}, {1E4f, y, 0}}}, false);
    Regenerate(r.p, 1);
    OpenWindow(r.p);
    ASSERT_EQ(r.p.windows.CurrentWindow, 2);
}

// True when window 1's line shows where window 2's first frame was.
bool LineShowsWhereWindowTwoWas(const Screen& s) {
    const int background = GetPixel(s, 350, 200);
    for (int row = 126; row <= 130; ++row)
        if (GetPixel(s, 340, row) != background && GetPixel(s, 370, row) != background) return true;
    return false;
}

TEST(ResizeWindow, WindowsUnderTheOldFrameAreDrawnAgain) {
    // Window 2 resized 20 steps to the left, clear of its old frame.
    WindowRig r(kCreateAtStart + "key Enter\n" + [] {
        std::string left;
        for (int i = 0; i < 20; ++i) left += "key Left\n";
        return left;
    }() + "key Enter\nkey Enter\n");
    OpenWindowTwoOverALine(r, "R");
    EXPECT_FALSE(LineShowsWhereWindowTwoWas(r.p.m.screen));  // window 2 covers it

    ResizeWindowItem(r.p);
    const WindowRecord& w2 = r.Win(2);
    EXPECT_EQ(w2.FrameX1, 160);
    EXPECT_EQ(w2.FrameX2, 223);
    EXPECT_TRUE(LineShowsWhereWindowTwoWas(r.p.m.screen));  // window 1 drawn again
    EXPECT_EQ(r.p.windows.CurrentWindow, 2);
    EXPECT_EQ(r.Win(1).IsCurrent, 0);
    // Window 2 was regenerated last: the list holds the line clipped to its
    // rectangle, not window 1's wider one.
    const DisplayList& list = r.p.tables.DisplayList;
    int draw = 0;
    while (draw < list.ElemCount && list.Entries[draw].Code != dispcode::DrawTo) ++draw;
    ASSERT_LT(draw, list.ElemCount);
    EXPECT_FLOAT_EQ(list.Entries[draw].A, r.p.regen.RegenExtent[1].PlaneX2);
    EXPECT_NE(r.p.regen.RegenExtent[1].PlaneX2, r.p.regen.RegenExtent[0].PlaneX2);
}

TEST(CloseWindow, WindowsUnderTheClosedOneAreDrawnAgain) {
    // Window 1 made current again, then window 2 closed.
    WindowRig r(kCreateAtStart + "key Enter\n");
    OpenWindowTwoOverALine(r, "C");
    EXPECT_FALSE(LineShowsWhereWindowTwoWas(r.p.m.screen));
    r.Win(2).IsCurrent = 0;
    r.Win(1).IsCurrent = 1;
    r.p.windows.CurrentWindow = 1;

    CloseWindowItem(r.p);  // " < Window 2 >" is the only choice
    EXPECT_EQ(r.Win(2).IsOpen, 0);
    EXPECT_TRUE(LineShowsWhereWindowTwoWas(r.p.m.screen));
    EXPECT_EQ(r.p.regen.RegenExtent[0].PlaneX2, r.Win(1).PlaneX2);  // window 1's list
}

TEST(AspectItem, BetweenOneTenthAndTen) {
    struct Case {
        const char* script;
        float aspect;
    } cases[] = {
        {"type 2.5\nkey Enter\nkey Enter\n", 2.5f},
        // Two refused, each message answered, then the smallest.
        {"type 0.05\nkey Enter\nkey Enter\ntype 11\nkey Enter\nkey Enter\n"
         "type 0.1\nkey Enter\nkey Enter\n",
         0.1f},
        {"key Enter\nkey Enter\n", 1},  // the present aspect is the default
        {"key Esc\n", 1},
    };
    for (const Case& c : cases) {
        WindowRig r(c.script);
        r.Win().PlaneX2 = 1;  // a marker that a regeneration replaces
        AspectItem(r.p);
        EXPECT_EQ(r.Win().Aspect, c.aspect) << c.script;
        EXPECT_EQ(r.Win().PlaneX2 != 1, std::string(c.script) != "key Esc\n") << c.script;
    }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Arrow key presses moving the cursor n steps along one direction (Shift
// makes ten steps at once).
std::string Steps(const char* key, int n) {
    std::string s;
    for (; n >= 10; n -= 10) s += std::string("key Shift+") + key + "\n";
    for (; n > 0; --n) s += std::string("key ") + key + "\n";
    return s;
}

// Moves by (dx, dy) steps, right and down positive.
std::string Move(int dx, int dy) {
    return Steps(dx < 0 ? "Left" : "Right", std::abs(dx)) + Steps(dy < 0 ? "Up" : "Down", std::abs(dy));
}

// A frame whose first corner lies (dx, dy) steps of 8 pixels from where the
// cursor starts, (320, 104), and whose second corner ends 319 x 231 pixels
// further: a quarter of the screen.
std::string QuarterFrame(int dx, int dy) {
    return Move(dx, dy) + "key Enter\n" + Move(32, 23) + "key Enter\n";
}

float F32At(const std::string& bytes, size_t at) {
    float v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A drawing of a box and a diagonal, made in the rig's directory.
void MakeBoxDrawing(test::ProgramRig& r) {
    Program& p = r.p;
    ASSERT_EQ(WriteConfigFile(p.m.fs, kConfigFileName, p.cfg), 0);
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Drawing, "BOX"), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
    const float x0 = -2, x1 = 2, y0 = -1.5f, y1 = 1.5f, z1 = 2;
    auto face = [&](Point3 a, Point3 b, Point3 c, Point3 d) {
        r.AddObject({{a, b, c, d, a}}, true, 0.5f * (a + c));
    };
    face({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0});
    face({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    face({x0, y0, 0}, {x1, y0, 0}, {x1, y0, z1}, {x0, y0, z1});
    face({x0, y1, 0}, {x1, y1, 0}, {x1, y1, z1}, {x0, y1, z1});
    r.AddObject({{{-5, -5, 0}, {5, 5, 3}}}, false, {0, 0, 0});
    WriteDrawingHeader(p);
    CloseDrawingFile(p);
}

TEST(WindowMenu, SelectAndCreateLeaveTheMenuTheOthersStay) {
    struct Case {
        const char* item;
        const char* answers;
        bool stays;
    } cases[] = {
        {"Create", "key Enter\nkey Enter\nkey Enter\n", false},
        {"Select", "key Esc\n", false},
        {"Resize", "key Enter\nkey Enter\nkey Enter\n", true},
        {"Aspect", "key Esc\n", true},
    };
    for (const Case& c : cases) {
        WindowRig r(test::SideMenuItem("Wndw", c.item) + c.answers);
        r.p.drawing.DrawingOpen = true;
        EXPECT_THROW(RunDrawingEditor(r.p), ScriptExhausted) << c.item;
        EXPECT_EQ(r.p.side.Run, c.stays) << c.item;
    }
}

TEST(WindowSession, FourWindowsThroughTheMenusAndTheirHeaderAtQuit) {
    test::ProgramRig r;
    MakeBoxDrawing(r);
    const std::string d = r.dir + "/";
    const std::string script =
        "key Enter\n" + test::PullDownItem("File", "File", "Load") + "key Enter\nkey Enter\n" +
        test::PullDownItem("File", "Edit", "CAD/CAM") +
        // Close with only the current window open.
        test::SideMenuItem("Wndw", "Close") + "text " + d + "close.txt\nkey Enter\n" +
        // A zoom level below the range, then the question left.
        test::SideMenuItem("Zoom", "ZoomLevel") + "type 0.0005\nkey Enter\ntext " + d + "level.txt\n" +
        "key Enter\nkey Esc\n" +
        // Window 1 into the upper left quarter, Auto centre.
        test::SideMenuItem("Wndw", "Resize") + "key Enter\n" + QuarterFrame(-40, -12) +
        // Window 2 upper right, turned.
        test::SubMenuItem("Wndw", "Create") + "key Enter\n" + QuarterFrame(0, -12) +
        test::SideMenuItem("View", "RotateXYZ") +
        "type 60\nkey Enter\ntype 0\nkey Enter\ntype 30\nkey Enter\n" +
        // Window 3 lower left, seen from the front.
        test::SideMenuItem("Wndw", "Create") + "key Enter\n" + QuarterFrame(-40, 17) +
        test::SideMenuItem("View", "Front Plan") + "key Right\nkey Enter\n" +
        // Window 4 lower right, zoomed in twice around the origin.
        test::SideMenuItem("Wndw", "Create") + "key Enter\n" + QuarterFrame(0, 17) +
        test::SideMenuItem("Zoom", "ZoomFactor") + "type 2\nkey Enter\nkey Enter\n" +
        "shot " + d + "four_windows.png\n" +
        // A fifth is refused.
        test::SideMenuItem("Wndw", "Create") + "key Enter\ntext " + d + "fifth.txt\nkey Enter\n" +
        // The picture of window 4 pulled two steps right, then quit.
        test::SideMenuItem("Zoom", "PullPan") + "key Enter\nkey Right\nkey Right\nkey Enter\n" +
        test::SideHeading("Exit") + test::PullDownItem("Edit", "File", "Quit") + "key Right\nkey Enter\n";
    test::HeadlessRig run(r.dir, script);
    ASSERT_EQ(test::RunProgramScript(run), kExitQuit);

    auto firstRow = [&](const char* file) {
        const std::string t = test::ReadHostFile(d + file);
        return t.substr(0, t.find('\n'));
    };
    EXPECT_NE(firstRow("close.txt").find("At least one window must be open ! < Continue >"),
              std::string::npos);
    EXPECT_NE(firstRow("level.txt").find("Invalid level ! < Continue >"), std::string::npos);
    EXPECT_NE(firstRow("fifth.txt").find("Maximum of 4 windows ! < Continue >"), std::string::npos);

    // The header holds the four quarter frames, window 4 current.
    const std::string h = test::ReadHostFile(d + "BOX.gvf");
    ASSERT_GE(h.size(), 898u);
    const int frames[4][4] = {{0, 8, 319, 239}, {320, 8, 639, 239}, {0, 240, 319, 471}, {320, 240, 639, 471}};
    for (int n = 0; n < 4; ++n) {
        const size_t at = 206 * static_cast<size_t>(n);
        EXPECT_EQ(test::I16At(h, at + 16), 1) << "window " << n + 1 << " open";
        EXPECT_EQ(test::I16At(h, at + 18), n == 3 ? 1 : 0) << "window " << n + 1 << " current";
        for (int k = 0; k < 4; ++k) EXPECT_EQ(test::I16At(h, at + 32 + 2 * k), frames[n][k]) << n + 1;
    }
    // Window 4 at zoom 2, its rectangle settled on its cursor (which the pan
    // left at the window centre, two units left of the origin).
    const size_t w4 = 3 * 206;
    EXPECT_EQ(F32At(h, w4 + 122), 2);
    const float cx = F32At(h, w4 + 84) + F32At(h, w4 + 126);
    EXPECT_FLOAT_EQ(cx, -2);
    EXPECT_FLOAT_EQ((F32At(h, w4 + 0) + F32At(h, w4 + 8)) / 2, cx);
}

}  // namespace
}  // namespace tess
