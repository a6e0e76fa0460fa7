// Settings files that would leave the program unusable: a key table whose
// essential keys are missing or coincide, colour roles in the background's
// colour, directories that are no text.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "database/config.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

void PutI16(std::string& b, size_t off, int v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string BuiltInBytes() {
    ConfigFile c;
    ConfigDefaults(c);
    const std::vector<uint8_t> v = SerializeConfig(c);
    return std::string(v.begin(), v.end());
}

ConfigFile Guarded(const std::string& bytes) {
    ConfigFile c;
    ConfigDefaults(c);
    DeserializeConfig({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, c);
    GuardConfig(c);
    return c;
}

KeyCodes StandardKeys() {
    KeyCodes k;
    SetStandardKeyCodes(k);
    return k;
}

constexpr size_t kKeys = 32, kRoles = 214, kPalette = 722;
size_t KeyAt(KeyRole r) { return kKeys + 2 * static_cast<size_t>(r); }

TEST(ConfigGuard, UnusableKeyTablesAreReplacedByTheStandardOne) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool replaced;
    };
    const Case cases[] = {
        {"all zero", [](std::string& b) { b.assign(786, '\0'); }, true},
        {"all 0xFF", [](std::string& b) { b.assign(786, '\xFF'); }, true},
        {"no Escape", [](std::string& b) { PutI16(b, KeyAt(KeyRole::Escape), 0); }, true},
        {"Enter is Escape", [](std::string& b) { PutI16(b, KeyAt(KeyRole::Enter), 1); }, true},
        {"Up is Down", [](std::string& b) { PutI16(b, KeyAt(KeyRole::Up), 80); }, true},
        {"Right no scan code", [](std::string& b) { PutI16(b, KeyAt(KeyRole::Right), 300); }, true},
        {"other keys are the user's", [](std::string& b) {
             PutI16(b, KeyAt(KeyRole::KpMinus), 83);
             PutI16(b, KeyAt(KeyRole::KpPlus), 85);
             PutI16(b, KeyAt(KeyRole::F10), 0);
             PutI16(b, kKeys, 1);  // a reserved word
         }, false},
    };
    for (const Case& c : cases) {
        std::string b = BuiltInBytes();
        c.damage(b);
        const ConfigFile got = Guarded(b);
        KeyCodes want = StandardKeys();
        if (!c.replaced) want[KeyRole::KpMinus] = 83, want[KeyRole::KpPlus] = 85, want[KeyRole::F10] = 0;
        // Words 0 to 5 are reserved and stay as read.
        for (int w = 6; w < 32; ++w) EXPECT_EQ(got.Keys.Words[w], want.Words[w]) << c.what << ", word " << w;
        EXPECT_EQ(got.Keys.Words[0], test::I16At(b, kKeys)) << c.what;
    }
}

TEST(ConfigGuard, ColourRolesInTheBackgroundColourFallBack) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        std::array<int16_t, 10> roles;
    };
    const Case cases[] = {
        // Frames, shadows and the cursor would vanish like text.
        {"all zero", [](std::string& b) { b.assign(786, '\0'); }, {14, 3, 10, 2, 4, 4, 7, 10, 8, 2}},
        {"user colours kept", [](std::string& b) {
             for (int i = 0; i < 10; ++i) PutI16(b, kRoles + 2 * i, 1 + i);
         }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Mode 12 with attribute 0 saved white: white text and colour 0 vanish.
        {"white background", [](std::string& b) {
             PutI16(b, 18, 12);
             PutI16(b, kPalette, 0x3F3F);
             PutI16(b, kPalette + 2, 0x3F);
             PutI16(b, kRoles, 0);        // Top Text in attribute 0
             PutI16(b, kRoles + 2, 15);   // Menu Text white
             PutI16(b, kRoles + 4, 7);    // Data Text light grey: visible
         }, {14, 3, 7, 2, 4, 4, 7, 10, 8, 2}},
    };
    for (const Case& c : cases) {
        std::string b = BuiltInBytes();
        c.change(b);
        EXPECT_EQ(Guarded(b).Colours.Colours, c.roles) << c.what;
    }
}

TEST(ConfigGuard, DirectoriesThatAreNoTextFallBackToTheirDefault) {
    constexpr size_t kBlock1 = 510, kBlock2 = 616;
    struct Case {
        const char* what;
        size_t at;         // the path (50 bytes) and its switch (3 bytes) behind it
        std::string path;  // blank-padded to 50
        std::string sw;
        bool kept;         // false: 50 blanks and "Off"
    };
    const Case cases[] = {
        {"drawing directory of zeros", kBlock1, std::string(50, '\0'), "On ", false},
        {"a control character", kBlock2, "D:\\OPT\tX", "On ", false},
        {"the end marker", kBlock2 + 53, "D:\\PAGES\xFE", "On ", false},
        {"a typed path", kBlock1, "C:\\DRAW\\\x84T\xC9", "On ", true},
        {"a switch of zeros", kBlock1, "C:\\DRAW", std::string(3, '\0'), true},
    };
    for (const Case& c : cases) {
        std::string b = BuiltInBytes();
        std::string path = c.path;
        path.resize(50, ' ');
        b.replace(c.at, 50, path);
        b.replace(c.at + 50, 3, c.sw);
        const std::vector<uint8_t> v = SerializeConfig(Guarded(b));
        const std::string got(v.begin() + static_cast<std::ptrdiff_t>(c.at),
                              v.begin() + static_cast<std::ptrdiff_t>(c.at + 53));
        const std::string sw = c.sw == "On " ? c.sw : "Off";
        EXPECT_EQ(got, c.kept ? path + sw : std::string(50, ' ') + "Off") << c.what;
    }
}

TEST(ConfigGuard, AllZeroSettingsFileStillLetsTheUserQuitAndIsRepaired) {
    const std::string dir = test::FreshDir();
    test::WriteHostFile(dir + "/vexal.def", std::string(786, '\0'));
    // Sign-on, File, Quit, Yes.
    test::HeadlessRig rig(dir, "key Enter\n" + test::PullDownItem("File", "File", "Quit") + "key Right\nkey Enter\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitQuit);
    const std::string b = test::ReadHostFile(dir + "/vexal.def");
    ASSERT_EQ(b.size(), 786u);
    const KeyCodes standard = StandardKeys();
    for (int w = 6; w < 32; ++w) EXPECT_EQ(test::I16At(b, kKeys + 2 * w), standard.Words[w]) << "key word " << w;
    EXPECT_EQ(test::I16At(b, kRoles), 14);      // Top Text
    EXPECT_EQ(test::I16At(b, kRoles + 2), 3);   // Menu Text
    EXPECT_EQ(test::I16At(b, kRoles + 18), 2);  // Cursor
    EXPECT_EQ(b.substr(510, 53), std::string(50, ' ') + "Off");  // the drawing directory
}

// The drawing directory of an all-zero file is the start directory: the
// bottom row names it and Load lists the drawings in it.
TEST(ConfigGuard, AllZeroSettingsFileLeavesDrawingsInTheStartDirectory) {
    std::string dir;
    {
        test::ProgramRig maker;
        maker.NewDrawing("PART");
        CloseDrawing(maker.p);
        dir = maker.dir;
    }
    test::WriteHostFile(dir + "/vexal.def", std::string(786, '\0'));
    const test::TempDir shots;
    // Sign-on, then File, Load, Drawing: the picker lists the drawing.
    test::HeadlessRig rig(dir, "key Enter\ntext " + shots.path + "/menu.txt\n" +
                                   test::PullDownItem("File", "File", "Load") + "key Enter\ntext " +
                                   shots.path + "/picker.txt\n");
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    const std::string menu = test::ReadHostFile(shots.path + "/menu.txt");
    EXPECT_NE(menu.find(" Drawing = C:\\No File"), std::string::npos) << menu;
    EXPECT_NE(test::ReadHostFile(shots.path + "/picker.txt").find("PART.gvf"), std::string::npos)
        << test::ReadHostFile(shots.path + "/picker.txt");
}

}  // namespace
}  // namespace tess
