// Every tutor lesson played as a user reads it: the script beside the
// lesson's pages (data/help/tutor/lessonN.tss) holds the keys the pages
// name, in their order, from a freshly started program to its quit. A step
// that no longer works as the pages say ends the script elsewhere: the
// program does not quit, the drawing holds other objects, or the picture
// at the lesson's end differs from the stored one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/record_reader.h"
#include "shell/program.h"
#include "support/screen_image.h"
#include "support/test_support.h"

namespace tess {
namespace {

struct Lesson {
    int number;
    const char* drawing;             // the drawing the lesson makes
    std::vector<const char*> files;  // files the lesson asks to copy in
    const char* codes;               // its records' codes, in file order
    std::vector<int> counts;         // points of its body records
    // A text dump the script takes, a row of it (1-based), and how the row
    // starts.
    const char* dump;
    int row;
    const char* shown;
    std::vector<const char*> made = {};  // other files it writes, none of them empty
};

// The lesson's script with the files it writes (shot, text) put into the
// test's directory; when `untilShot` is set, it stops before its first shot.
std::string LessonScript(int number, bool untilShot) {
    std::istringstream in(
        test::ReadHostFile(std::string(TESS_TUTOR_SOURCES) + "/lesson" + std::to_string(number) + ".tss"));
    std::string out, line;
    while (std::getline(in, line)) {
        const bool writes = line.rfind("shot ", 0) == 0 || line.rfind("text ", 0) == 0;
        if (untilShot && line.rfind("shot ", 0) == 0) break;
        out += writes ? line.substr(0, 5) + "$D/" + line.substr(5) : line;
        out += "\n";
    }
    return out;
}

// A fresh directory with the settings of an earlier VGA run and the files
// the lesson copies in; the tutor's pages lie beside the program.
std::string LessonDir(const Lesson& l, const char* part) {
    const std::string dir = test::FreshDir() + "/lesson" + std::to_string(l.number) + part;
    std::filesystem::create_directories(dir);
    test::WriteVgaSettings(dir);
    for (const char* f : l.files)
        std::filesystem::copy_file(f, dir + "/" + std::filesystem::path(f).filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    return dir;
}

// Plays a script on the whole program in a directory; the shipped pages
// lie beside the program.
std::unique_ptr<test::HeadlessRig> Play(const std::string& dir, const std::string& script, int& exitCode) {
    auto rig = std::make_unique<test::HeadlessRig>(dir, script);
    rig->machine->programDir = TESS_PROGRAM_DIR;
    exitCode = test::RunProgramScript(*rig);
    return rig;
}

// Record codes (space-separated) and the point counts of the body records.
void ReadShape(const std::string& path, std::string& codes, std::vector<int>& counts) {
    BinFile f;
    ASSERT_EQ(f.Raw().OpenHost(path, OpenMode::Read), 0) << path;
    RecordReader r = StartReading(f);
    DbRecord rec;
    while (NextRecord(r, rec)) {
        if (!codes.empty()) codes += ' ';
        codes += std::to_string(rec.code);
        if (rec.kind == RecordKind::Body) counts.push_back(rec.n);
    }
    EXPECT_EQ(r.error, 0) << path;
}

std::string DumpRow(const std::string& path, int r) {
    std::istringstream in(test::ReadHostFile(path));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
}

const Lesson kLessons[] = {
    // A rectangle (a closed surface), a series of two lines and a circle of
    // 16 sides, drawn with the cursor keys.
    {1,
     "LESSON1",
     {},
     "30 4 33 31 4 34 30 11 33 32",
     {5, 3, 17},
     "lesson1-corner.txt",
     60,
     "X=- 4\"              Y=- 3\""},
    // A square plate and a pole along Z from its middle, seen turned and
    // zoomed in.
    {2, "LESSON2", {}, "30 4 33 32 4", {5, 2}, "lesson2-pole.txt", 60, "X=0                 Y=0                 Z=3\""},
    // The rectangle picked as a surface and made a block two inches thick:
    // its four sides and its top, seen turned with hidden lines.
    {3,
     "LESSON3",
     {},
     "30 4 33 30 4 33 30 4 33 30 4 33 30 4 33 30 4 33 32",
     {5, 5, 5, 5, 5, 5},
     "lesson3-surface.txt",
     1,
     "This Surface ? < Snap > < MoveTo > < Next > < Exit >"},
    // A circle of 24 sides, an open arc through three points and a spline
    // through four, its points asked one by one.
    {4, "LESSON4", {}, "30 11 33 32 11 10", {25, 17, 25}, "lesson4-spline.txt", 1, "Point # 1 of 4 @"},
    // A square with a circle in it, both picked into a group and copied;
    // the copied circle changed to the new colour and layer.
    {5,
     "LESSON5",
     {},
     "30 4 33 30 11 33 30 4 33 30 4 33 32",
     {5, 17, 17, 5},
     "lesson5-group.txt",
     1,
     "Set size = 2  < Add > < Subtract > < BoxAdd > < Finish >"},
    // A bar stretched by a screen box around its right end, and the top of
    // a roof of two lines moved up: both lines follow it.
    {6,
     "LESSON6",
     {},
     "30 4 33 32 4",
     {5, 3},
     "lesson6-point.txt",
     1,
     "This Point ? < Snap > < MoveTo > < Next > < Exit >"},
    // A title fitted to a box and a line centred on a point, in the shipped
    // simplex font copied in beside the drawing.
    {7,
     "LESSON7",
     {TESS_SHIPPED_FONTS "/simplex.fnt", TESS_SHIPPED_FONTS "/duplex.fnt", TESS_SHIPPED_FONTS "/HERSHEY.TXT"},
     "31 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 34 31 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 34 32",
     {2, 2, 2, 2, 2, 10, 2, 20, 2, 2, 2, 2, 2, 2, 2, 21, 21, 2, 10, 2, 2, 10, 2, 2, 2, 2, 2, 2, 2, 2, 4, 5, 5, 14, 17},
     "lesson7-font.txt",
     1,
     "            UCS La=No name         Els=5        Surfs=0      Font=simplex.fnt"},
    // A rectangle measured by a horizontal and a vertical dimension, their
    // lengths written in the shipped font.
    {8,
     "LESSON8",
     {TESS_SHIPPED_FONTS "/simplex.fnt", TESS_SHIPPED_FONTS "/duplex.fnt", TESS_SHIPPED_FONTS "/HERSHEY.TXT"},
     "30 4 33 31 4 4 4 4 4 4 34 31 4 4 34 31 4 4 4 34 31 4 4 4 4 4 4 34 31 4 4 34 31 4 4 4 4 34 32",
     {5, 2, 2, 2, 2, 2, 2, 2, 2, 29, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2},
     "lesson8-vertical.txt",
     1,
     "First point @"},
    // A rectangle made a printfile through the sample 9-pin driver copied in,
    // and the printfile sent to the unmapped first printer port.
    {9,
     "LESSON9",
     {TESS_PRINT_DRIVERS "/DOT9.prd"},
     "30 4 33 32",
     {5},
     "lesson9-size.txt",
     1,
     "Filesize = 49k  Redraws = 2 < TouchUp > < Continuous> < Abort >",
     {"LESSON9.pfl", "lpt1.out"}},
    // A rectangle and a circle plotted through the sample A3 driver copied
    // in, the port stepped on to File.
    {10,
     "LESSON10",
     {TESS_PLOT_DRIVERS "/A3PEN8.PLD"},
     "30 4 33 30 11 33 32",
     {5, 17},
     "lesson10-name.txt",
     1,
     "Name for HP plotter file >",
     {"LESSON10.HPG"}},
    // A rectangle under a grid of dots, a line from the middle of its top
    // side snapped to its centre, and a circle built upright in a UCS of three
    // points on its front side, seen turned.
    {11,
     "LESSON11",
     {},
     "30 4 33 31 4 34 30 11 33 32",
     {5, 2, 17},
     "lesson11-centre.txt",
     1,
     "Center of This Surface ? < Snap > < MoveTo > < Next > < Exit >"},
    // A rectangle made a printfile through the 9-pin driver, and a line drawn
    // into the printfile's dots under it.
    {12,
     "LESSON12",
     {TESS_PRINT_DRIVERS "/DOT9.prd"},
     "30 4 33 32",
     {5},
     "lesson12-tools.txt",
     1,
     " < Draw > < Line > < Blot > < Fill > < BitPan > < Reload > < Exit >",
     {"LESSON12.pfl"}},
    // A rectangle; with DosComs a directory made, the drawing copied into it
    // and the drawings listed by a mask; the menu bar given another colour.
    {13, "LESSON13", {}, "30 4 33 32", {5}, "lesson13-list.txt", 7, "      LESSON13.gvf", {"OLD/LESSON13.GVF"}},
    // A rectangle in window 1 made the left half of the screen, window 2 on
    // the right half turned, and a pole drawn in window 1 after switching back.
    {14,
     "LESSON14",
     {},
     "30 4 33 32 4",
     {5, 2},
     "lesson14-select.txt",
     1,
     " < Window 1 > < Window 2 > < Window 3 > < Window 4 >"},
};

TEST(TutorLessons, EachLessonsScriptDoesWhatItsPagesPromise) {
    for (const Lesson& l : kLessons) {
        SCOPED_TRACE("lesson " + std::to_string(l.number));
        int exitCode = -1;
        // The picture at the lesson's end, where its script takes it.
        auto rig = Play(LessonDir(l, "-picture"), LessonScript(l.number, true), exitCode);
        ASSERT_EQ(exitCode, kExitScriptEnded);
        EXPECT_TRUE(test::ScreenMatchesImage(rig->machine->screen, "tutor_lesson" + std::to_string(l.number)));
        // The whole lesson ends with a quit and leaves its drawing.
        const std::string dir = LessonDir(l, "");
        rig = Play(dir, LessonScript(l.number, false), exitCode);
        ASSERT_EQ(exitCode, kExitQuit);
        std::string codes;
        std::vector<int> counts;
        ReadShape(dir + "/" + l.drawing + ".gvf", codes, counts);
        EXPECT_EQ(codes, l.codes);
        EXPECT_EQ(counts, l.counts);
        const std::string row = DumpRow(dir + "/" + l.dump, l.row);
        EXPECT_EQ(row.rfind(l.shown, 0), 0u) << row;
        for (const char* f : l.made) EXPECT_FALSE(test::ReadHostFile(dir + "/" + f).empty()) << f;
    }
}

}  // namespace
}  // namespace tess
