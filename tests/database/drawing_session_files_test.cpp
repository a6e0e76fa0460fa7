// The drawing files through whole sessions: a drawing created, the program
// quit through the menus and the drawing loaded again through the picker,
// with and without a working copy in the optimisation directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "database/record_reader.h"
#include "database/config.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// A new drawing: the header, the first object under construction, the 0 word.
constexpr size_t kEmptyDrawingBytes = kDrawingHeaderBytes + kElementHeaderBytes + 2;
constexpr size_t kLayerRecordBytes = 16;

// Each of these starts at the menu bar with the pull-down `from` open and
// leaves the pull-down of its last item open.

// File, Create, Drawing NAME, feet and inches, spacing 1, 1, 1.
std::string CreateDrawing(const char* from, const std::string& name) {
    return test::PullDownItem(from, "File", "Create") + "key Enter\ntype " + name +
           "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
}
// File, Load, Drawing, the only name listed.
std::string LoadOnlyDrawing(const char* from) {
    return test::PullDownItem(from, "File", "Load") + "key Enter\nkey Enter\n";
}
// File, Quit, Yes.
std::string Quit(const char* from) { return test::PullDownItem(from, "File", "Quit") + "key Y\nkey Enter\n"; }
// System, Optimize, Drawing, the path, leave.
std::string OptimizeDrawingsIn(const char* from, const std::string& path) {
    return test::PullDownItem(from, "System", "Optimize") + "key Enter\ntype " + path + "\nkey Enter\nkey Esc\n";
}
// Edit, CAD/CAM, Line, Rectangle from the cursor to two steps right and up;
// Exit.
std::string DrawRectangle(const char* from) {
    return test::PullDownItem(from, "Edit", "CAD/CAM") + test::SideMenuItem("Line", "Rectangle") +
           "key Enter\nkey Right\nkey Right\nkey Up\nkey Up\nkey Enter\n" + test::SideHeading("Exit");
}

std::string TextShot(const std::string& path) { return "text " + path + "\n"; }

std::vector<std::string> ShotLines(const std::string& path) {
    std::istringstream in(test::ReadHostFile(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::vector<int> RecordCodes(const std::string& hostPath) {
    BinFile f;
    EXPECT_EQ(f.Raw().OpenHost(hostPath, OpenMode::Read), 0);
    std::vector<int> codes;
    RecordReader r = StartReading(f);
    DbRecord rec;
    while (NextRecord(r, rec)) codes.push_back(rec.code);
    EXPECT_EQ(r.error, 0);
    return codes;
}

TEST(DrawingSessionFiles, CreatedDrawingOutlivesQuitAndLoadsThroughThePicker) {
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::HeadlessRig first(dir, "key Enter\n" + CreateDrawing("File", "PLAN") + Quit("File"));
    ASSERT_EQ(test::RunProgramScript(first), kExitQuit);
    EXPECT_EQ(fs::file_size(dir + "/PLAN.gvf"), kEmptyDrawingBytes);
    EXPECT_EQ(fs::file_size(dir + "/PLAN.lyr"), kLayerRecordBytes);
    EXPECT_EQ(test::ReadHostFile(dir + "/PLAN.lyr"), "No name        X");
    const std::string created = test::ReadHostFile(dir + "/PLAN.gvf");

    test::HeadlessRig again(dir, "key Enter\n" + LoadOnlyDrawing("File"));
    ASSERT_EQ(test::RunProgramScript(again), kExitScriptEnded);
    const Screen& s = again.machine->screen;
    EXPECT_EQ(ReadRow(s, s.textRows).rfind(" Drawing = C:\\PLAN.gvf ", 0), 0u) << ReadRow(s, s.textRows);
    // Loading alone changes nothing in the file.
    EXPECT_EQ(test::ReadHostFile(dir + "/PLAN.gvf"), created);
}

// With the optimisation directory set through System, Optimize, the drawing
// is edited in C:\WORK and goes home only when the save question is
// answered "Yes"; the working copy goes either way.
TEST(DrawingSessionFiles, WorkingCopyGoesHomeOnlyWhenTheEditsAreSaved) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "Yes" : "No");
        const std::string dir = test::FreshDir();
        const test::TempDir shots;
        test::WriteVgaSettings(dir);
        fs::create_directory(dir + "/WORK");

        // The new drawing is made in C:\WORK and saved home at quit.
        const std::string ask1 = shots.path + "/ask1.txt";
        test::HeadlessRig first(dir, "key Enter\n" + OptimizeDrawingsIn("File", "C:\\WORK") +
                                         CreateDrawing("System", "PLAN") + Quit("File") + TextShot(ask1) +
                                         "key Enter\n");
        ASSERT_EQ(test::RunProgramScript(first), kExitQuit);
        EXPECT_EQ(ShotLines(ask1).at(0).rfind("Save Current Edits ?", 0), 0u);
        EXPECT_EQ(fs::file_size(dir + "/PLAN.gvf"), kEmptyDrawingBytes);
        EXPECT_EQ(fs::file_size(dir + "/PLAN.lyr"), kLayerRecordBytes);
        EXPECT_FALSE(fs::exists(dir + "/WORK/PLAN.gvf"));
        EXPECT_FALSE(fs::exists(dir + "/WORK/PLAN.lyr"));
        const std::string home = test::ReadHostFile(dir + "/PLAN.gvf");

        // The setting was kept: loading copies the drawing to C:\WORK, a
        // rectangle is drawn there, and quitting asks what to do with it.
        const std::string loaded = shots.path + "/loaded.txt";
        const std::string ask2 = shots.path + "/ask2.txt";
        const std::string askedAgain = shots.path + "/again.txt";
        // Escape is no answer: the question comes again.
        const std::string answer =
            saved ? "key Enter\n" : "key Esc\n" + TextShot(askedAgain) + "key N\nkey Enter\n";
        test::HeadlessRig second(dir, "key Enter\n" + LoadOnlyDrawing("File") + TextShot(loaded) +
                                          DrawRectangle("File") + Quit("Edit") + TextShot(ask2) + answer);
        ASSERT_EQ(test::RunProgramScript(second), kExitQuit);
        const std::vector<std::string> shown = ShotLines(loaded);
        EXPECT_EQ(shown.back().rfind(" Drawing = C:\\WORK\\PLAN.gvf", 0), 0u) << shown.back();
        EXPECT_EQ(ShotLines(ask2).at(0).rfind("Save Current Edits ?", 0), 0u);
        if (!saved) {
            EXPECT_EQ(ShotLines(askedAgain).at(0).rfind("Save Current Edits ?", 0), 0u);
        }
        EXPECT_FALSE(fs::exists(dir + "/WORK/PLAN.gvf"));
        if (saved) {
            EXPECT_EQ(RecordCodes(dir + "/PLAN.gvf"),
                      (std::vector<int>{reccode::HeaderClosed, reccode::Polyline, reccode::EndClosed,
                                        reccode::HeaderBuilding}));
        } else {
            EXPECT_EQ(test::ReadHostFile(dir + "/PLAN.gvf"), home);
        }
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_NE(e.path().extension(), ".$$$") << e.path();
    }
}

}  // namespace
}  // namespace tess
