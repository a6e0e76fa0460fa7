// A choice line or message owns the whole prompt row while it is shown;
// the row comes back as it was afterwards.
#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "support/test_support.h"
#include "ui/prompt.h"

namespace tess {
namespace {

TEST(PromptRow, MessageHidesTheOldRowAndPutsItBack) {
    test::ProgramRig r("text $D/row.txt\nkey Enter\n");
    const std::string old = "  File    Edit   Output  System   Help    F1 for help   F2 for tutor";
    WriteText(r.p.m.screen, 1, 1, old, 14);
    const std::string before = r.Row(1);
    ShowFileError(r.p, 53);
    const std::string dump = test::ReadHostFile(r.dir + "/row.txt");
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "File error ! #53 < Continue >");
    EXPECT_EQ(r.Row(1), before);
}

TEST(PromptRow, ChoicesOfTheOldRowAreNotOffered) {
    // "Z" would find the old row's "< Zed >" if it were still on the line.
    test::ProgramRig r("key Z\nkey Enter\n");
    WriteText(r.p.m.screen, 1, 50, "< Zed >", 3);
    EXPECT_EQ(AskChoice(r.p, "Pick < Alpha > < Beta >"), "Alpha");
    EXPECT_EQ(r.Row(1).substr(49, 7), "< Zed >");
}

}  // namespace
}  // namespace tess
