// Settings files that would leave the program unusable: a key table whose
// essential keys are missing or coincide, text roles in the background's
// colour.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "database/config.h"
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

TEST(ConfigGuard, TextRolesInTheBackgroundColourFallBack) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        std::array<int16_t, 10> roles;
    };
    const Case cases[] = {
        // Lines, shadows and the cursor are no text: they keep their colour 0.
        {"all zero", [](std::string& b) { b.assign(786, '\0'); }, {14, 3, 10, 2, 4, 0, 7, 0, 0, 0}},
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
}

}  // namespace
}  // namespace tess
