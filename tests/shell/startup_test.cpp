#include <gtest/gtest.h>

#include <filesystem>

#include "shell/menus.h"
#include "shell/program.h"
#include "ui/prompt.h"
#include "shell/shell.h"
#include "support/screen_image.h"
#include "support/session_script.h"
#include "support/test_support.h"
#include "support/window_like_host.h"

namespace tess {
namespace {

std::string Row(test::HeadlessRig& rig, int row) { return ReadRow(rig.machine->screen, row); }

TEST(StartUp, FirstRunAsksTheModeAndEscapeStillWritesAndRestarts) {
    std::string dir = test::FreshDir();
    // Sign-on, then Escape in the video box, then the sign-on of the restart.
    test::HeadlessRig rig(dir, "key Enter\nkey Esc\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_NE(Row(rig, 7).find("Tessarine-3D V 1.02"), std::string::npos);
    EXPECT_NE(Row(rig, 8).find("CoPr=N EMS=N 286=N Emu=N"), std::string::npos);
    std::string cfg = test::ReadHostFile(dir + "/vexal.def");
    ASSERT_EQ(cfg.size(), 786u);
    EXPECT_EQ(cfg[18], 8);  // VideoMode stays at the default
    EXPECT_EQ(rig.machine->screen.textRows, 25);
}

TEST(StartUp, ChoosingVgaRestartsWithSixtyRows) {
    std::string dir = test::FreshDir();
    test::HeadlessRig rig(dir, "key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    EXPECT_EQ(rig.machine->screen.textRows, 60);
    EXPECT_EQ(Row(rig, 1).substr(0, 40), "  File    Edit   Output  System   Help  ");
    EXPECT_EQ(Row(rig, 60).substr(0, 14), " Drawing = C:\\");
    EXPECT_EQ(test::ReadHostFile(dir + "/vexal.def")[18], 12);
}

TEST(StartUp, ClosingTheWindowKeepsTheSettingsOnlyOnceTheModeIsChosen) {
    struct Case {
        const char* script;
        bool kept;
    } cases[] = {
        {"key Enter\n", false},                            // closed in the first run's screen-mode box
        {"key Enter\nkey Enter\nkey Enter\n", true},  // closed at the menus after the restart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        test::TempDir dir;
        test::HeadlessRig rig(dir.path, c.script);
        test::WindowLikeHost closing(*rig.host, true);
        EXPECT_EQ(test::RunProgramScript(rig, closing), kExitQuit);
        EXPECT_EQ(std::filesystem::exists(dir.path + "/vexal.def"), c.kept);
    }
}

TEST(StartUp, QuitAsksAndNoGoesBack) {
    std::string dir = test::FreshDir();
    // First run to VGA, then File, Quit: No; Quit again: Yes.
    const std::string quit = test::PullDownItem("File", "File", "Quit");
    test::HeadlessRig rig(dir, "key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n" + quit + "key Enter\n" +
                                   quit + "key Right\nkey Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitQuit);
    EXPECT_EQ(test::ReadHostFile(dir + "/vexal.def").size(), 786u);
}

TEST(StartUp, SignOnThenTheMenuBar) {
    // Stopped at the sign-on box; after a key, with the File pull-down open.
    const std::pair<const char*, const char*> stops[] = {{"", "sign_on"}, {"key Enter\n", "menu_bar"}};
    for (auto [script, image] : stops) {
        std::string dir = test::FreshDir();
        test::WriteVgaSettings(dir);
        test::HeadlessRig rig(dir, script);
        EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
        EXPECT_TRUE(test::ScreenMatchesImage(rig.machine->screen, image));
    }
}

TEST(StartUp, UnreadableSettingsEndTheProgramWithTheNumber) {
    std::string dir = test::FreshDir();
    std::filesystem::create_directory(dir + "/vexal.def");  // a directory cannot be read as a file
    test::HeadlessRig rig(dir, "text " + dir + "/msg.txt\nkey Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), 1);
    EXPECT_NE(test::ReadHostFile(dir + "/msg.txt").find("< Continue >"), std::string::npos);
}

// A program past start-up with the built-in settings and the menu bar, for the menus.
struct MenuRig : test::ProgramRig {
    explicit MenuRig(const std::string& script) : ProgramRig(script) { DrawMenuBar(p); }
};

TEST(PullDown, ArrowsWrapAroundTheMenuBar) {
    MenuRig r("key Left\nkey Right\nkey Esc\n");
    EXPECT_FALSE(PullDown(r.p));
    EXPECT_EQ(r.p.shell.MenuIndex, 5);
    EXPECT_FALSE(PullDown(r.p));
    EXPECT_EQ(r.p.shell.MenuIndex, 1);
    EXPECT_FALSE(PullDown(r.p));  // Escape leaves the same pull-down
    EXPECT_EQ(r.p.shell.MenuIndex, 1);
    EXPECT_EQ(r.p.ui.HelpTopic, 37);
}

TEST(PullDown, LettersJumpAndWrap) {
    // System with Colors highlighted: "P" moves to Palette, again stays there.
    MenuRig r("key Down\nkey p\nkey P\nkey Enter\n");
    r.p.shell.MenuIndex = 4;
    EXPECT_TRUE(PullDown(r.p));
    EXPECT_EQ(r.p.shell.Boxes[static_cast<int>(BoxId::System)].Selected, 3);
}

TEST(PullDown, ClicksOnTitlesAndItems) {
    EXPECT_EQ(HitTitle(319), 5);
    EXPECT_EQ(HitTitle(320), 0);
    EXPECT_EQ(HitTitle(0), 1);
    EXPECT_EQ(HitTitle(95), 2);  // (190 + 65) / 128 = 1.99
    // File box (top 8): the item is (y - 11) / 8 to the nearest, halves to even.
    MenuRig r("click 30 36\nclick 30 36\n");
    BoxRecord file = r.p.shell.Boxes[0];
    EXPECT_EQ(HitItem(file, 30, 31), 2);  // 2.5
    EXPECT_EQ(HitItem(file, 30, 39), 4);  // 3.5
    EXPECT_EQ(HitItem(file, 30, 55), 0);  // on the bottom edge band
    EXPECT_EQ(HitItem(file, 7, 36), 0);
    // The first click moves the highlight, the second on it chooses.
    r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
    EXPECT_TRUE(PullDown(r.p));
    EXPECT_EQ(r.p.shell.Boxes[0].Selected, 3);
}

TEST(PullDown, DownStopsAtTheLastItem) {
    MenuRig r("key Down\nkey Down\nkey Down\nkey Enter\n");
    r.p.shell.MenuIndex = 2;  // Edit: three items
    EXPECT_TRUE(PullDown(r.p));
    EXPECT_EQ(r.p.shell.Boxes[1].Selected, 3);
}

TEST(MenuBar, DarkLettersOnTheTopTextBar) {
    MenuRig r("");
    const Screen& s = r.p.m.screen;
    // Column 3 holds "F": its cell has both the bar colour and colour 0.
    int bar = 0, dark = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 24; ++x) (GetPixel(s, x, y) == 14 ? bar : dark) += 1;
    EXPECT_GT(bar, 0);
    EXPECT_GT(dark, 0);
    EXPECT_EQ(GetPixel(s, 0, 0), 14);  // a blank cell of the bar
    EXPECT_EQ(ReadRow(s, 1).substr(0, 7), "  File ");
    EXPECT_EQ(ReadRow(s, 1).substr(40, 28), "  F1 for help   F2 for tutor");
}

TEST(MainStatus, ShowsTheLast48CharactersOfThePath) {
    MenuRig r("");
    r.p.drawing.DrawingPath = "C:\\" + std::string(60, 'A') + "\\PART.GVF";
    MainStatus(r.p);
    std::string row = ReadRow(r.p.m.screen, 60);
    EXPECT_EQ(row.substr(0, 11), " Drawing = ");
    EXPECT_EQ(row.substr(11, 48), std::string(39, 'A') + "\\PART.GVF");
}

}  // namespace
}  // namespace tess
