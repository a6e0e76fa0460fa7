#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "database/numerics.h"
#include "help/help.h"
#include "help/page_file.h"
#include "support/session_script.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// A page file whose page n says "Page n" on its first line.
PageBook NumberedBook() {
    PageBook b;
    for (int n = 0; n < kPageCount; ++n) b.pages[size_t(n)] = {"Page " + std::to_string(n)};
    return b;
}

// An index entry: its text where the viewer shows it, and its link.
void PutEntry(PageBook& b, int page, int column, int row, const std::string& text, int16_t to) {
    auto& lines = b.pages[size_t(page)];
    lines.resize(size_t(row + 2));
    std::string& l = lines[size_t(row + 1)];
    l = PageLineText(l);
    l.replace(size_t(EntryTextColumn(column) - 1), text.size(), text);
    b.links[size_t(LinkEntry(page, column, row))] = to;
}

// Line r (1-based) of a text dump of the screen (UTF-8).
std::string DumpRow(const std::string& path, int r) {
    std::istringstream in(test::ReadHostFile(path));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
}

// A dump row from text column `col` on, without trailing blanks.
std::string DumpFrom(const std::string& row, int col) {
    size_t at = 0;
    for (int c = 1; c < col && at < row.size(); ++c)
        do ++at;
        while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80);
    return RTrim(row.substr(at));
}

// A program with the page files of a book in its current directory (C:)
// and no shipped files beside it.
struct HelpRig : test::ProgramRig {
    explicit HelpRig(const std::string& script, const PageBook& b = NumberedBook()) : ProgramRig(script) {
        test::WriteHostFile(dir + "/vexal.hlp", EncodePageFile(b));
        test::WriteHostFile(dir + "/vexal.tut", EncodePageFile(b));
        p.m.programDir = shipped.path;
        p.m.ports.startDir = dir;
    }
    std::string File(const char* name = "vexal.hlp") { return test::ReadHostFile(dir + "/" + name); }
    // The screen's first shown page line (text row 3) in a dump.
    std::string ShownTitle(const char* dump) { return DumpFrom(DumpRow(dir + "/" + dump, 3), 21); }
    test::TempDir shipped;
    HelpState s;
};

std::string Title(int n) { return "Page " + std::to_string(n); }

TEST(PageViewer, PagesStayWithin3To199AndTheScreenComesBack) {
    const struct {
        int start;
        const char* keys;
        int end;
    } cases[] = {
        {199, "key PgDn\n", 199}, {3, "key PgUp\n", 3},  {0, "", 3},
        {250, "", 3},  {100, "key PgDn\nkey PgDn\nkey PgUp\n", 101}, {50, "key Tab\nkey F1\n", 50},
    };
    for (const auto& c : cases) {
        HelpRig r(std::string(c.keys) + "text $D/shown.txt\nkey Esc\n");
        WriteText(r.p.m.screen, 10, 30, "under the box", 7);
        const PixelBlock before = SaveBlock(r.p.m.screen, 0, 0, 639, 479);
        const std::string file = r.File("vexal.tut");
        r.p.cfg.TutorPage = int16_t(c.start);
        TutorViewer(r.p, r.s);
        EXPECT_EQ(r.p.cfg.TutorPage, c.end) << c.start << " " << c.keys;
        EXPECT_EQ(r.ShownTitle("shown.txt"), Title(c.end)) << c.start << " " << c.keys;
        const PixelBlock after = SaveBlock(r.p.m.screen, 0, 0, 639, 479);
        EXPECT_TRUE(before.pixels == after.pixels && before.chars == after.chars) << c.start;
        EXPECT_EQ(r.File("vexal.tut"), file);  // viewing writes nothing
    }
}

TEST(PageViewer, ButtonsTakeClicksAndF3PrintsThePage) {
    // Pointer mouse: a click on PgDn, one beside the buttons (ignored), F3
    // and its message, then a click on Escape.
    HelpRig r("click 350 180\nclick 250 180\nkey F3\nkey Enter\ntext $D/shown.txt\nclick 420 180\n");
    r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
    r.p.cfg.TutorPage = 40;
    TutorViewer(r.p, r.s);
    EXPECT_EQ(r.p.cfg.TutorPage, 41);
    EXPECT_EQ(r.ShownTitle("shown.txt"), Title(41));
    EXPECT_EQ(DumpFrom(DumpRow(r.dir + "/shown.txt", 23), 21),
              "  \u00abPrPgF3\u00bb   \u00abPgUp\u00bb   \u00abPgDn\u00bb   \u00abEscape\u00bb");
    std::string printed = PageLineText(Title(41)) + "\r\n";
    for (int i = 1; i < kShownLines; ++i) printed += std::string(41, ' ') + "\r\n";
    EXPECT_EQ(test::ReadHostFile(r.dir + "/lpt1.out"), printed);
}

TEST(HelpDialogue, ContextShowsTheTopicsPageAndKeepsTheTopic) {
    HelpRig r("text $D/choice.txt\nkey Enter\ntext $D/shown.txt\nkey Esc\nkey Esc\n");
    r.p.ui.HelpTopic = 46;
    HelpDialogue(r.p, r.s);
    EXPECT_EQ(DumpRow(r.dir + "/choice.txt", 1).substr(0, 36), "Help  < Context > < Index > < Exit >");
    EXPECT_EQ(r.ShownTitle("shown.txt"), Title(46));
    EXPECT_EQ(r.p.ui.HelpTopic, 46);
}

TEST(HelpDialogue, AMissingPageFileIsReported) {
    HelpRig r("text $D/m.txt\nkey Enter\n");
    std::filesystem::remove(r.dir + "/vexal.hlp");
    r.p.ui.HelpTopic = 9;
    HelpDialogue(r.p, r.s);
    EXPECT_EQ(DumpRow(r.dir + "/m.txt", 1).substr(0, 29), "File error #53 ! < Continue >");
    EXPECT_EQ(r.p.ui.HelpTopic, 9);
}

TEST(TutorDialogue, LessonChoicesMoveTheCurrentPage) {
    // Lesson k is pages 14(k-1)+2 .. 14k+1. Next goes to 14k+2, and from
    // lesson 14 on (past page 197) back to 3; Previous to 14(k-2)+2, and
    // from lessons 1 and 2 to 3.
    const struct {
        int start;
        int lesson;          // shown on the choice line
        const char* choice;  // letter of the choice, "" for Current
        int page;
    } cases[] = {
        {10, 1, "N", 16},  {15, 1, "N", 16},   {16, 2, "N", 30},  {183, 13, "N", 184}, {184, 14, "N", 3},
        {197, 14, "N", 3}, {198, 15, "N", 3},  {16, 2, "P", 3},   {29, 2, "P", 3},     {30, 3, "P", 16},
        {44, 4, "P", 30},  {198, 15, "P", 184}, {3, 1, "P", 3},   {50, 4, "F", 3},     {60, 5, "", 60},
        {0, 1, "", 3},
    };
    for (const auto& c : cases) {
        const std::string pick = *c.choice ? std::string("key ") + c.choice + "\n" : "";
        HelpRig r("text $D/choice.txt\n" + pick + "key Enter\ntext $D/shown.txt\nkey Esc\nkey Esc\n");
        r.p.cfg.TutorPage = int16_t(c.start);
        RunHelp(r.p, r.s, HelpMode::Tutor);
        const std::string label = std::to_string(c.start) + c.choice;
        EXPECT_EQ(r.p.cfg.TutorPage, c.page) << label;
        EXPECT_EQ(r.ShownTitle("shown.txt"), Title(c.page)) << label;
        EXPECT_EQ(DumpRow(r.dir + "/choice.txt", 1).rfind("Tutor lesson =" + StrInt(c.lesson) + "  < Current >", 0),
                  0u)
            << label;
    }
}

TEST(IndexViewer, LettersFindEntriesAndEnterOpensTheirLinks) {
    PageBook b = NumberedBook();
    PutEntry(b, 0, 1, 1, "Apple", 10);
    PutEntry(b, 0, 1, 2, "berry", 11);
    PutEntry(b, 0, 2, 1, "Banana", 12);
    PutEntry(b, 0, 1, 3, "Cherry", 250);  // outside the pages: the first help page
    PutEntry(b, 2, 1, 3, "Mine", 170);
    // B: down the column to berry; B: the other column, Banana; Enter.
    // Left, C, Enter: Cherry. PgDn twice: the user's index page, Enter.
    HelpRig r("key B\nkey B\nkey Enter\ntext $D/a.txt\nkey Esc\ntext $D/index.txt\n"
              "key Left\nkey C\nkey Enter\ntext $D/b.txt\nkey Esc\n"
              "key PgDn\nkey PgDn\nkey Enter\ntext $D/c.txt\nkey Esc\nkey Esc\n",
              b);
    RunHelp(r.p, r.s, HelpMode::Index);
    EXPECT_EQ(r.ShownTitle("a.txt"), Title(12));
    EXPECT_EQ(r.ShownTitle("index.txt"), Title(0));  // back in the same index page
    EXPECT_EQ(r.ShownTitle("b.txt"), Title(3));
    EXPECT_EQ(r.ShownTitle("c.txt"), Title(170));
}

TEST(IndexViewer, AClickHighlightsAndASecondClickOpens) {
    PageBook b = NumberedBook();
    PutEntry(b, 0, 2, 4, "Target", 77);
    // Column 2 row 4: x 320..495, y 56..63.
    HelpRig r("click 400 60\nclick 400 60\ntext $D/a.txt\nkey Esc\nkey Esc\n", b);
    r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
    RunHelp(r.p, r.s, HelpMode::Index);
    EXPECT_EQ(r.ShownTitle("a.txt"), Title(77));
}

TEST(HelpEdit, APageOutsideTheUsersPagesEditsNothing) {
    HelpRig r("key Enter\ntype 50\nkey Enter\nkey Enter\ntype 4\nkey Enter\nkey Esc\n");
    const std::string file = r.File();
    RunHelp(r.p, r.s, HelpMode::Edit);
    EXPECT_EQ(r.File(), file);
}

TEST(HelpEdit, TypedTextIsStoredPageByPage) {
    PageBook b = NumberedBook();
    b.pages[170].resize(kPageLines);
    b.pages[170][20] = "line 21 is not shown";
    // Page 171: X over the first character, PgDn; page 172: Y, Esc. Then
    // Edit again offers 172, the page edited last.
    HelpRig r("key Enter\ntype 171\nkey Enter\ntype X\nkey PgDn\ntype Y\nkey Esc\n"
              "key Enter\ntext $D/again.txt\nkey Esc\nkey Esc\n",
              b);
    const std::string before = r.File();
    RunHelp(r.p, r.s, HelpMode::Edit);
    const std::string after = r.File();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(size_t(PageOffset(170)), 42), PageLineText("Xage 170") + char(254));
    EXPECT_EQ(after.substr(size_t(PageOffset(171)), 42), PageLineText("Yage 171") + char(254));
    // Everything else as it was, line 21 of page 170 too.
    std::string expected = before;
    expected.replace(size_t(PageOffset(170)), 1, "X");
    expected.replace(size_t(PageOffset(171)), 1, "Y");
    EXPECT_TRUE(after == expected);
    EXPECT_EQ(r.s.EditPage, 171);
    EXPECT_EQ(DumpRow(r.dir + "/again.txt", 1).rfind("Page (3, 171-200) = 172", 0), 0u);
}

TEST(HelpEdit, LinkWritesOneEntryOfTheUsersIndexPage) {
    // Column 2, row 5, page 4; then a column out of range writes nothing;
    // then the index shows the linked page from the user's index page.
    HelpRig r("key L\nkey Enter\ntype 2\nkey Enter\ntype 5\nkey Enter\ntype 4\nkey Enter\n"
              "key L\nkey Enter\ntype 3\nkey Enter\nkey Esc\n"
              "key PgDn\nkey PgDn\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
              "text $D/a.txt\nkey Esc\nkey Esc\n",
              [] {
                  PageBook b = NumberedBook();
                  b.links[size_t(LinkEntry(2, 2, 5))] = 100;  // replaced by the link
                  return b;
              }());
    const std::string before = r.File();
    RunHelp(r.p, r.s, HelpMode::Edit);
    const std::string after = r.File();
    const int e = LinkEntry(2, 2, 5);
    EXPECT_EQ(test::I16At(after, size_t(LinkEntryOffset(e))), 3);
    std::string expected = before;
    expected.replace(size_t(LinkEntryOffset(e)), 2, std::string("\x03\x00", 2));
    ASSERT_NE(before, expected);
    EXPECT_TRUE(after == expected);
    EXPECT_EQ(r.s.LinkColumn, "3");  // the answer is offered again
    RunHelp(r.p, r.s, HelpMode::Index);
    EXPECT_EQ(r.ShownTitle("a.txt"), Title(3));
}

TEST(HelpEdit, EditsGoToACopyBesideTheDrawingsNotToTheShippedFile) {
    HelpRig r("key Enter\ntype 200\nkey Enter\ntype Z\nkey Esc\nkey Esc\n"
              "key Enter\ntext $D/shown.txt\nkey Esc\nkey Esc\n");
    std::filesystem::remove(r.dir + "/vexal.hlp");
    const std::string shipped = EncodePageFile(NumberedBook());
    test::WriteHostFile(r.shipped.path + "/vexal.hlp", shipped);
    std::filesystem::permissions(r.shipped.path + "/vexal.hlp", std::filesystem::perms::owner_read);
    RunHelp(r.p, r.s, HelpMode::Edit);
    EXPECT_EQ(test::ReadHostFile(r.shipped.path + "/vexal.hlp"), shipped);
    const std::string copy = r.File();
    ASSERT_EQ(copy.size(), shipped.size());
    EXPECT_EQ(copy.substr(size_t(PageOffset(199)), 9), "Zage 199 ");
    // Viewing now reads the user's copy.
    r.p.ui.HelpTopic = 199;
    HelpDialogue(r.p, r.s);
    EXPECT_EQ(r.ShownTitle("shown.txt"), "Zage 199");
}

TEST(HelpEdit, ViewingUsesTheShippedFileAndLeavesNoCopy) {
    HelpRig r("key Enter\ntext $D/shown.txt\nkey Esc\nkey Esc\n");
    std::filesystem::remove(r.dir + "/vexal.hlp");
    test::WriteHostFile(r.shipped.path + "/vexal.hlp", EncodePageFile(NumberedBook()));
    r.p.ui.HelpTopic = 60;
    HelpDialogue(r.p, r.s);
    EXPECT_EQ(r.ShownTitle("shown.txt"), Title(60));
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/vexal.hlp"));
}

TEST(PageEditorWordWrap, AWordPastTheLineMovesDownAndABlankPutsItBack) {
    const std::string a35(35, 'a');
    const struct {
        int row;
        std::string typed;
        int endRow, endCol;
        std::string line0, line1;  // the typing row and the next, trimmed
    } cases[] = {
        // The word that crosses column 41 moves to the next line.
        {0, a35 + " wordy", 1, 5, a35, "wordy"},
        // A blank at once afterwards: it ended exactly there; back it goes.
        {0, a35 + " wordy ", 1, 0, a35 + " wordy", ""},
        // Typing on after the wrap keeps the word below.
        {0, a35 + " wordys", 1, 6, a35, "wordys"},
        // No blank on the line: the cursor goes to the next line only.
        {0, std::string(41, 'b') + "c", 1, 1, std::string(41, 'b'), "c"},
        // A blank at the start of the line is no place to break.
        {0, " " + std::string(40, 'd'), 1, 0, " " + std::string(40, 'd'), ""},
        // The last row does not wrap and stays the last.
        {19, a35 + " wordy", 19, 0, a35 + " wordy", ""},
    };
    for (const auto& c : cases) {
        PageGrid g;
        g.row = c.row;
        for (char ch : c.typed) TypeCharacter(g, ch);
        EXPECT_EQ(g.row, c.endRow) << c.typed;
        EXPECT_EQ(g.col, c.endCol) << c.typed;
        EXPECT_EQ(Trim(RTrim(g.rows[c.row])), Trim(c.line0)) << c.typed;
        if (c.row < 19) {
            EXPECT_EQ(Trim(g.rows[c.row + 1]), c.line1) << c.typed;
        }
    }
}

TEST(HelpMenu, ItemsAndTheHelpKeysOpenTheShippedPages) {
    // Sign-on; Help, Index; F1 in the Help pull-down, Context; F2 there;
    // Help, HelpEdit and its Exit.
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::HeadlessRig rig(dir, "key Enter\n" + test::PullDownItem("File", "Help", "Index") +
                                   "text $D/index.txt\nkey Esc\n"
                                   "key F1\nkey Enter\ntext $D/f1.txt\nkey Esc\nkey Esc\n"
                                   "key F2\ntext $D/f2.txt\nkey Esc\n" +
                                   test::PullDownItem("Help", "Help", "HelpEdit") + "text $D/edit.txt\nkey Esc\n");
    rig.machine->programDir = TESS_PROGRAM_DIR;
    EXPECT_EQ(test::RunProgramScript(rig), kExitScriptEnded);
    auto title = [&](const char* dump) { return Trim(DumpFrom(DumpRow(dir + "/" + dump, 3), 21)); };
    EXPECT_EQ(title("index.txt").rfind("HELP INDEX", 0), 0u);
    EXPECT_EQ(title("f1.txt"), "HELP MENU");
    EXPECT_EQ(title("f2.txt").rfind("LESSON 1", 0), 0u);
    EXPECT_EQ(DumpRow(dir + "/edit.txt", 1).rfind(" < Edit > < Link > < Exit >", 0), 0u);
    // HelpEdit made the user's own copy beside the drawings.
    EXPECT_EQ(test::ReadHostFile(dir + "/vexal.hlp"), test::ReadHostFile(std::string(TESS_PROGRAM_DIR) + "/vexal.hlp"));
}

// The pages shipped with the program.
std::string Shipped(const char* name) { return test::ReadHostFile(std::string(TESS_PROGRAM_DIR) + "/" + name); }

bool BlankPage(const std::string& file, int n) {
    for (int l = 0; l < kShownLines; ++l)
        if (file.substr(size_t(PageOffset(n) + l * kLineBytes), kLineText).find_first_not_of(' ') !=
            std::string::npos)
            return false;
    return true;
}

TEST(ShippedPages, TheTutorHasWholeLessons) {
    // Lessons are 14 pages from page 2 on; lesson 1 is read from page 3.
    const std::string tut = Shipped("vexal.tut");
    ASSERT_EQ(tut.size(), size_t(kPageFileBytes));
    int lessons = 0;
    while (lessons < 14 && !BlankPage(tut, ShownPage(LessonStart(lessons + 1)))) ++lessons;
    EXPECT_GE(lessons, 2);
    for (int n = kFirstShownPage; n < LessonStart(lessons + 1); ++n) EXPECT_FALSE(BlankPage(tut, n)) << n;
    for (int n = LessonStart(lessons + 1); n <= kLastPage; ++n) EXPECT_TRUE(BlankPage(tut, n)) << n;
}

}  // namespace
}  // namespace tess
