// A drawing and a font of one name share the layer file: creating either
// refuses a name the other has, so that the other's layers stay.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/drawing_file.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

TEST(CreateName, ADrawingOrAFontOfTheNameKeepsItsLayerFile) {
    struct Case {
        const char* name;
        int box;  // the drawing-or-font answer: 1 drawing, 2 font
        const char* existing;
        const char* wouldMake;
    };
    const Case cases[] = {
        {"font over a drawing", 2, "PART.gvf", "PART.fnt"},
        {"drawing over a font", 1, "PART.fnt", "PART.gvf"},
    };
    const std::string layers = "Walls          XRoof           -";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir shots;
        test::ProgramRig r("type PART\nkey Enter\ntext " + shots.path + "/msg.txt\nkey Enter\nkey Esc\n");
        test::WriteHostFile(r.dir + "/" + c.existing, "keep me");
        test::WriteHostFile(r.dir + "/PART.lyr", layers);
        RunCreateItem(r.p, c.box);
        const std::string shown = test::ReadHostFile(shots.path + "/msg.txt");
        EXPECT_EQ(shown.rfind("Duplicate drawing name ! < Continue >", 0), 0u) << shown;
        EXPECT_EQ(test::ReadHostFile(r.dir + "/PART.lyr"), layers);
        EXPECT_EQ(test::ReadHostFile(r.dir + "/" + c.existing), "keep me");
        EXPECT_FALSE(fs::exists(r.dir + "/" + c.wouldMake));
        EXPECT_FALSE(r.p.drawing.DrawingOpen);
    }
}

}  // namespace
}  // namespace tess
