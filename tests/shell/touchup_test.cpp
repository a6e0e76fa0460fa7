#include <gtest/gtest.h>

#include "shell/file_commands.h"
#include "database/drawing_file.h"
#include "shell/menus.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(Touchup, AdditionsStayBehindTheEndOfTheData) {
    // Touchup, Continue; Line: start at the cursor, one end point, then the
    // next end point and the next start cancelled; leave the editor. Then
    // Touchup again and straight out.
    const std::string exitEditor = test::SideHeading("Exit");
    test::ProgramRig r("key Enter\n" + test::SideMenuItem("Line", "Line") + "key Enter\nkey Right\nkey Enter\n" +
                       test::CancelPoint() + test::CancelPoint() + exitEditor + "key Enter\n" + exitEditor);
    Program& p = r.p;
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Drawing, "TU"), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
    const int64_t end = p.db.DataEnd;

    TouchupMode(p);
    EXPECT_TRUE(p.shell.TouchupActive);
    EXPECT_EQ(p.db.DataEnd, end);  // readers see the drawing as it was
    p.db.file.Seek(end);
    EXPECT_EQ(p.db.file.ReadI16(), 0);
    EXPECT_GT(p.touchup.AdditionsEnd, end);
    EXPECT_EQ(p.touchup.SetAsideWord, 4);  // the line's record begins there

    TouchupMode(p);  // the additions come back while the mode runs, and go again
    EXPECT_EQ(p.db.DataEnd, end);
    p.db.file.Seek(end);
    EXPECT_EQ(p.db.file.ReadI16(), 0);
    EXPECT_EQ(p.touchup.SetAsideWord, 4);
}

TEST(Touchup, AFailedWriteWhenLeavingIsReportedAndTheAdditionsStay) {
    test::ProgramRig r("key Enter\n" + test::SideHeading("Exit") + "text $D/message.txt\nkey Enter\n");
    Program& p = r.p;
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Drawing, "TU"), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
    const int64_t end = p.db.DataEnd;
    // The drawing can no longer be written: hiding the additions fails.
    p.db.file.Close();
    ASSERT_EQ(p.db.file.Open(p.m.fs, p.drawing.DrawingPath, OpenMode::Read), 0);

    TouchupMode(p);
    const std::string shown = test::ReadHostFile(r.dir + "/message.txt");
    EXPECT_EQ(shown.substr(0, 14), "File error ! #") << shown;
    EXPECT_FALSE(p.shell.TouchupActive);
    EXPECT_EQ(p.db.DataEnd, end);
}

}  // namespace
}  // namespace tess
