/*
 * Drives the DOS utility lines through a scripted rig. Each script picks a main-line choice with
 * Right steps and Enter, answers edit lines with typed text, saves the prompt row to a file with a
 * text step and leaves with Esc. The tests read back the first line of that saved row, and check
 * host files, to see both the line's wording and what each file command did to the rig's
 * directory.
 */
#include "utilities/dos_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

// The main line's choices: Directory, Copy, Delete, MkDir, Diskspace, MemLeft.
std::string MainChoice(int rightSteps) {
    // Right steps count from the first choice, so 0 gives Directory and 5 gives MemLeft;
    // Diskspace, at 4, has no constant.
    std::string keys;
    for (int i = 0; i < rightSteps; ++i) keys += "key Right\n";
    return keys + "key Enter\n";
}
const std::string kDirectory = MainChoice(0), kCopy = MainChoice(1), kDelete = MainChoice(2),
                  kMkDir = MainChoice(3), kMemLeft = MainChoice(5);

// A typed answer to an edit line.
std::string Typed(const std::string& text) { return "type " + text + "\nkey Enter\n"; }

struct DosRig : test::ProgramRig {
    using ProgramRig::ProgramRig;
    // The prompt row as the script saved it in a text file.
    std::string PromptRow(const std::string& file) {
        // A dump holds the whole screen as text; its first line is the prompt row.
        const std::string shown = test::ReadHostFile(dir + "/" + file);
        return shown.substr(0, shown.find('\n'));
    }
    // Names a file inside the rig's directory, where the typed names land.
    std::string Host(const std::string& name) { return dir + "/" + name; }
};

TEST(DosCommands, DirectoryLineKeepsItsSettingsAndEscGoesBackOneLevel) {
    const std::string longDir = "C:\\" + std::string(46, 'A');
    // The first dump shows the typed C:\SUB with a backslash added and the mask still at *.*.
    DosRig r(kDirectory + "key Right\nkey Right\nkey Enter\n" + Typed("C:\\SUB") +  // Directory
             "text $D/short.txt\n" +
             "key Right\nkey Enter\n" + Typed("*.GVF") +  // Mask
             "key Right\nkey Right\nkey Enter\n" + Typed(longDir) + "text $D/long.txt\n" +
             "key Esc\ntext $D/main.txt\n" +  // back to the main line
             "key Esc\n");                    // and out
    DosCommands(r.p);                         // returns: the last Esc left the utilities
    EXPECT_EQ(r.PromptRow("short.txt"), " < Cont > < Mask > =*.* < Directory > =C:\\SUB\\");
    // The long directory is cut with the line at 80 characters.
    const std::string cut = r.PromptRow("long.txt");
    // The prefix is 41 characters and longDir is 49, so the 90-character line loses its last 10.
    EXPECT_EQ(cut, (" < Cont > < Mask > =*.GVF < Directory > =" + longDir).substr(0, 80));
    EXPECT_EQ(r.PromptRow("main.txt").substr(0, 24), " < Directory > < Copy > ");
}

TEST(DosCommands, StartsAfreshWithTheCurrentDirectoryAndAllFiles) {
    DosRig r(kDirectory + "key Right\nkey Enter\n" + Typed("*.X") + "key Esc\nkey Esc\n" +
             kDirectory + "text $D/again.txt\nkey Esc\nkey Esc\n");
    DosCommands(r.p);
    DosCommands(r.p);
    EXPECT_EQ(r.PromptRow("again.txt"), " < Cont > < Mask > =*.* < Directory > =C:\\");
}

TEST(DosCommands, FileCommandsAndTheirFailures) {
    struct Case {
        const char* name;
        std::string script;
        const char* message;  // "" when none is shown
    };
    const Case cases[] = {
        {"copy", kCopy + Typed("A.TXT") + Typed("B.TXT"), ""},
        {"copy of a missing file", kCopy + Typed("NONE.TXT") + Typed("C.TXT"), "Command failure ! # 53"},
        {"copy abandoned at the source", kCopy + "key Enter\n", ""},
        {"copy abandoned at the target", kCopy + Typed("A.TXT") + "key Esc\n", ""},
        {"copy over the open drawing", kCopy + Typed("A.TXT") + Typed("part.gvf"),
         "Command failure ! # 70"},
        {"delete of a missing file", kDelete + Typed("NOPE.TXT"), "Command failure ! # 53"},
        {"delete by a pattern taking in the drawing", kDelete + Typed("*.*"),
         "Command failure ! # 70"},
        {"delete by a pattern", kDelete + Typed("D?.TXT"), ""},
        {"make directory", kMkDir + Typed("NEWDIR"), ""},
        {"make an existing directory", kMkDir + Typed("SUB"), "Command failure ! # 58"},
        // Typed paths stay inside the drives: ".." stops at the drive root.
        {"make a directory above the drive", kMkDir + Typed("..\\..\\UP"), ""},
        {"make a directory on an unmapped drive", kMkDir + Typed("Q:\\UP"), "Command failure ! # 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends on the main line: its text, then Esc leaves.
        DosRig r(c.script + "text $D/after.txt\n" + (*c.message ? "key Enter\n" : "") + "key Esc\n");
        // PART.gvf is open during the commands; copying over it or deleting it by *.* must fail,
        // and its saved bytes are compared afterwards.
        r.NewDrawing("PART");
        test::WriteHostFile(r.Host("A.TXT"), "copied bytes");
        test::WriteHostFile(r.Host("D1.TXT"), "1");
        test::WriteHostFile(r.Host("D2.TXT"), "2");
        std::filesystem::create_directory(r.Host("SUB"));
        const std::string drawing = test::ReadHostFile(r.Host("PART.gvf"));
        ASSERT_FALSE(drawing.empty());
        DosCommands(r.p);
        const std::string row = r.PromptRow("after.txt");
        // rfind with position 0 matches only at the start, so this is a prefix test.
        if (*c.message) EXPECT_EQ(row.rfind(c.message, 0), 0u) << row;
        else EXPECT_EQ(row.rfind(" < Directory >", 0), 0u) << row;
        // The open drawing is never touched.
        EXPECT_EQ(test::ReadHostFile(r.Host("PART.gvf")), drawing);
        if (std::string(c.name) == "copy") {
            EXPECT_EQ(test::ReadHostFile(r.Host("B.TXT")), "copied bytes");
        }
        if (std::string(c.name) == "delete by a pattern") {
            EXPECT_FALSE(std::filesystem::exists(r.Host("D1.TXT")));
            EXPECT_FALSE(std::filesystem::exists(r.Host("D2.TXT")));
            EXPECT_TRUE(std::filesystem::exists(r.Host("A.TXT")));
        }
        if (std::string(c.name) == "make directory") {
            EXPECT_TRUE(std::filesystem::is_directory(r.Host("NEWDIR")));
        }
        if (std::string(c.name) == "make a directory above the drive") {
            EXPECT_TRUE(std::filesystem::is_directory(r.Host("UP")));
        }
        // Checked in every case: typed ".." never reaches above the rig's directory, which serves
        // as the drive root.
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/../UP"));
    }
}

TEST(DosCommands, MemLeftShowsNoExpandedMemory) {
    DosRig r(kMemLeft + "text $D/mem.txt\nkey Enter\nkey Esc\n");
    DosCommands(r.p);
    const std::string row = r.PromptRow("mem.txt");
    // Two blanks follow "=" because each number is printed with a leading blank.
    EXPECT_EQ(row.rfind("Memory =  ", 0), 0u) << "numbers carry their leading blank: " << row;
    EXPECT_NE(row.find(" Stack = "), std::string::npos) << row;
    EXPECT_NE(row.find(" Expanded = None < Continue >"), std::string::npos) << row;
}

}  // namespace
}  // namespace tess
