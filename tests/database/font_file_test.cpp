/*
 * Drives font drawings through a Program rig whose script feeds typed text and keys to the
 * prompts, then checks the bytes of the .fnt file on the host. A font file holds the drawing
 * header, the storage per character at offset 898 and the character count at 900, then one slot
 * per character from offset 902, each twice the storage in bytes. In a new font slot 0 gets an
 * object header at once and the other slots start with a 0 word. Key presses pick the slot on
 * load, and room checks, purges and messages all act on the same Program state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/file_commands.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "database/directories.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

struct Rig : test::ProgramRig {
    explicit Rig(const std::string& script = "") : ProgramRig(script) { ComputeDrawingDir(p); }
    std::string Bytes(const std::string& name) const { return test::ReadHostFile(dir + "/" + name); }
    // Only the first line of a captured screen file, which is where the tests look for a message.
    std::string Row1(const std::string& shot) const {
        std::string t = test::ReadHostFile(dir + "/" + shot);
        return t.substr(0, t.find('\n'));
    }
};

// Makes a new font in the same order of steps as the create dialog; an ASSERT failing here returns
// from this helper only, not from the test.
void NewFont(Program& p, const std::string& name, int16_t w, int16_t n) {
    ASSERT_EQ(CheckNewName(p, DrawingKind::Font, name), 0);
    ResetViewForNewDrawing(p);
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Font, name), 0);
    ASSERT_EQ(LayOutNewFont(p, {w, n}), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
}

TEST(FontFile, NewFontHasEverySlotEndedAndAnObjectInSlotZero) {
    // Name, units (cancelled), three spacings, a storage below 100 that is
    // asked again, then the defaults 300 and 96.
    Rig r("type FNT\nkey Enter\nkey Esc\nkey Enter\nkey Enter\nkey Enter\n"
          "type 50\nkey Enter\nkey Enter\nkey Enter\n");
    RunCreateItem(r.p, 2);
    ASSERT_TRUE(r.p.drawing.DrawingOpen);
    const std::string b = r.Bytes("FNT.fnt");
    // 57904 is 902 + 95 × 600 + 2: the file ends with the 0 word at the start of the last slot,
    // slot 95.
    ASSERT_EQ(b.size(), 57904u);
    EXPECT_EQ(test::I16At(b, 898), 300);
    EXPECT_EQ(test::I16At(b, 900), 96);
    EXPECT_EQ(test::I16At(b, 902), reccode::HeaderBuilding);
    EXPECT_EQ(test::I16At(b, 904), 903);  // its link: its own position
    // Offset 932 is 902 plus the 30-byte object header: the 0 word that ends the data in slot 0.
    EXPECT_EQ(test::I16At(b, 932), 0);
    // Slots 1 to 95 hold only a 0 word at their first byte.
    for (int k = 1; k < 96; ++k) EXPECT_EQ(test::I16At(b, 902 + 600 * k), 0) << k;
    // Positions count from one: the header at byte offset 902 is position 903, which is also where
    // the drawing's records start.
    EXPECT_EQ(r.p.drawing.RecordStart, 903);
    EXPECT_EQ(r.Bytes("FNT.lyr"), std::string("No name        X"));
}

TEST(FontFile, SizeAnswers) {
    struct Case {
        const char* text;
        bool storage;
        int16_t w;
        bool count;
        int16_t n;
    };
    // Each text goes to both parsers, and the value is compared only when the answer is accepted.
    // Per the table, 99.6 rounds to 100 and passes both, a count must lie from 2 to 223, and 1.4
    // passes neither.
    const Case cases[] = {
        {"50", false, 0, true, 50},     {"32100", true, 100, false, 0},
        {"99.6", true, 100, true, 100}, {"abc", false, 0, false, 0},
        {"2", false, 0, true, 2},       {"223", true, 223, true, 223},
        {"224", true, 224, false, 0},   {"1.4", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        int16_t w = 0, n = 0;
        EXPECT_EQ(ParseFontStorage(c.text, w), c.storage) << c.text;
        if (c.storage) {
            EXPECT_EQ(w, c.w) << c.text;
        }
        EXPECT_EQ(ParseFontCount(c.text, n), c.count) << c.text;
        if (c.count) {
            EXPECT_EQ(n, c.n) << c.text;
        }
    }
}

TEST(FontFile, LoadingSelectsTheSlotOfThePressedKey) {
    Rig r("key A\n");
    NewFont(r.p, "FNT", 300, 96);
    CloseDrawing(r.p);
    ASSERT_EQ(LoadDrawing(r.p, "FNT.fnt", DrawingKind::Font), 0);
    // The slot is the pressed key's code minus 32: "A" is 65, so slot 33, at 902 + 33 × 600 + 1 =
    // 20703 in one-based positions.
    const int64_t slot = 902 + 33 * 600 + 1;
    EXPECT_EQ(r.p.drawing.FontSlot, 33);
    EXPECT_EQ(r.p.drawing.RecordStart, slot);
    // The empty slot got its first object.
    EXPECT_EQ(r.p.db.Open.HeaderPos, slot);
    // The object header was written at the slot start, so the data end right after it.
    EXPECT_EQ(r.p.db.DataEnd, slot + kElementHeaderBytes);
    // Flushed so that buffered writes show in the host file before it is read.
    r.p.db.file.Flush();
    EXPECT_EQ(test::I16At(r.Bytes("FNT.fnt"), slot - 1), reccode::HeaderBuilding);
}

TEST(FontFile, KeysOutsideTheFontAreRefused) {
    struct Case {
        const char* keys;
        bool open;
    };
    // A font of two characters: space and "!".
    const Case cases[] = {{"key A\ntext msg.txt\nkey Enter\nkey !\n", true}, {"key Esc\n", false}};
    // With A the refusal message is captured, Enter dismisses it and "!" (code 33) picks slot 1;
    // with Esc the load is given up and no drawing is open.
    for (const Case& c : cases) {
        const std::string dir = test::FreshDir();
        std::string script = c.keys;
        // The fresh directory is put in front of the capture file name, so each case writes its
        // own msg.txt.
        if (size_t at = script.find("msg.txt"); at != std::string::npos) script.insert(at, dir + "/");
        Rig r(script);
        NewFont(r.p, "TWO", 100, 2);
        CloseDrawing(r.p);
        LoadDrawing(r.p, "TWO.fnt", DrawingKind::Font);
        EXPECT_EQ(r.p.drawing.DrawingOpen, c.open) << c.keys;
        if (c.open) {
            EXPECT_EQ(r.Row1("msg.txt").rfind("Character not in font ! < Continue >", 0), 0u);
            EXPECT_EQ(r.p.drawing.FontSlot, 1);
        }
    }
}

TEST(FontFile, AppendsStopAtTheEndOfTheCharacterSlot) {
    const std::string dir = test::FreshDir();
    Rig r("text " + dir + "/full.txt\nkey Enter\n");
    NewFont(r.p, "SMALL", 100, 3);  // slots of 200 bytes
    // Slot 0 holds its 30-byte header; a body must leave room for the
    // object's end, the next header and the 0 word.
    EXPECT_TRUE(CheckFontRoom(r.p, 8 + 12 * 10));
    const std::string before = r.Bytes("SMALL.fnt");
    // 11 points would need 210 bytes; the refusal shows a message and leaves the file as it was.
    EXPECT_FALSE(CheckFontRoom(r.p, 8 + 12 * 11));
    EXPECT_EQ(r.Row1("full.txt").rfind("Character storage full ! < Continue >", 0), 0u);
    EXPECT_EQ(r.Bytes("SMALL.fnt"), before);
}

TEST(FontFile, PurgeIsRefusedForFonts) {
    const std::string dir = test::FreshDir();
    Rig r("text " + dir + "/msg.txt\nkey Enter\n");
    NewFont(r.p, "FNT", 100, 4);
    r.p.db.file.Flush();
    const std::string before = r.Bytes("FNT.fnt");
    // The file, the message and the open drawing are all checked, so the refusal has to come
    // before anything is written.
    PurgeDrawing(r.p);
    EXPECT_EQ(r.Row1("msg.txt").rfind("Cannot purge font file ! < Continue >", 0), 0u);
    EXPECT_EQ(r.Bytes("FNT.fnt"), before);
    EXPECT_TRUE(r.p.drawing.DrawingOpen);
}

}  // namespace
}  // namespace tess
