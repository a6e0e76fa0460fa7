// The bottom row of the main screen names the drawing in screen characters.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "shell/shell.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(MainStatus, ShowsTheDrawingPathInScreenCharacters) {
    test::ProgramRig r;
    r.p.drawing.DrawingPath = "C:\\\xC3\xBCmlaut.gvf";  // "ümlaut.gvf" as the host names it
    MainStatus(r.p);
    EXPECT_EQ(r.Row(60).substr(0, 24), " Drawing = C:\\\x81mlaut.gvf");
}

}  // namespace
}  // namespace tess
