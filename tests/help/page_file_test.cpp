#include <gtest/gtest.h>

#include "help/page_file.h"
#include "support/test_support.h"

namespace tess {
namespace {

int16_t LinkAt(const std::string& file, int e) { return test::I16At(file, size_t(LinkEntryOffset(e))); }

TEST(PageFile, LayoutOfPagesLinksAndSaveArea) {
    PageBook b;
    b.pages[3] = {"first help page", std::string(45, 'x')};
    b.pages[199] = {"", "", "last"};
    b.links[size_t(LinkEntry(2, 2, 17))] = 199;
    const std::string f = EncodePageFile(b);
    ASSERT_EQ(f.size(), size_t(209739));
    // Every line of every page is 41 characters and the end marker; line 21 too.
    for (int n : {0, 3, 199})
        for (int l = 0; l < kPageLines; ++l)
            EXPECT_EQ(f[size_t(PageOffset(n) + l * kLineBytes + kLineText)], char(254)) << n << " " << l;
    EXPECT_EQ(f.substr(size_t(PageOffset(3)), 41), PageLineText("first help page"));
    EXPECT_EQ(f.substr(size_t(PageOffset(3) + 42), 41), std::string(41, 'x'));  // cut to the line
    EXPECT_EQ(f.substr(size_t(PageOffset(199) + 84), 4), "last");
    EXPECT_EQ(LinkEntry(2, 2, 17), 101);
    EXPECT_EQ(LinkAt(f, 101), 199);
    EXPECT_EQ(f.find_first_not_of('\0', size_t(kSaveOffset)), std::string::npos);  // save area zeros
}

TEST(PageFile, LessonsAreFourteenPagesFromPageTwo) {
    // Lesson k is pages 14(k-1)+2 .. 14k+1: lesson 1 shows 3..15 (page 2 is
    // never shown), lesson 14 is 184..197, and 198, 199 lie past it. Pages
    // outside 3..199 count as page 3.
    const int cases[][2] = {{3, 1},    {15, 1},   {16, 2},  {29, 2},  {30, 3}, {183, 13},
                            {184, 14}, {197, 14}, {198, 15}, {0, 1},  {2, 1},  {250, 1}};
    for (const auto& c : cases) EXPECT_EQ(TutorLesson(c[0]), c[1]) << c[0];
    for (const int k : {1, 2, 14}) EXPECT_EQ(TutorLesson(LessonStart(k + 1) - 1), k) << k;
    EXPECT_EQ(LessonStart(2), 16);
    EXPECT_EQ(LessonStart(14), 184);
}

TEST(PageSource, PagesAndIndexEntries) {
    PageBook b;
    std::string error;
    ASSERT_TRUE(ReadPageSource("@@ a comment\n@page 0\n   INDEX\n@entry 0 2 3 9 Menu bar\n@page 9\n Menu bar  \n"
                               " second line\n",
                               "a.txt", b, error))
        << error;
    ASSERT_EQ(b.pages[9].size(), size_t(2));
    EXPECT_EQ(b.pages[9][0], " Menu bar");  // trailing blanks go
    EXPECT_EQ(b.pages[0][0], "   INDEX");
    // Column 2, row 3 is page line 5 from character 23.
    EXPECT_EQ(PageLineText(b.pages[0][4]).substr(22, 8), "Menu bar");
    EXPECT_EQ(b.links[size_t(LinkEntry(0, 2, 3))], 9);
    EXPECT_EQ(CheckEntries(b), "");
}

TEST(PageSource, RefusesWhatDoesNotFitWithFileAndLine) {
    const std::string twenty = "@page 5\n" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "line\n";
        return s;
    }();
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"@page 4\n" + std::string(42, 'a') + "\n", "p.txt:2: the line has 42 characters; at most 41 fit"},
        {twenty + "one more\n", "p.txt:22: a page holds at most 20 lines"},
        {"text\n", "p.txt:1: text before the first @page"},
        {"@page 4\nx\n@page 4\n", "p.txt:3: page 4 is given twice"},
        {"@page 200\n", "p.txt:1: @page needs a page 0..199"},
        {"@entry 0 3 1 9 X\n", "p.txt:1: @entry: index page 0..2, column 1..2, row 1..17"},
        {"@entry 0 1 1 2 X\n", "p.txt:1: @entry: the page must be 3..199"},
        {"@entry 0 1 1 9 eighteen-letters!!\n", "p.txt:1: @entry: a text of 1 to 17 characters"},
        {"@page 4\ncaf\xc3\xa9\n", "p.txt:2: only printable ASCII characters can stand on a page"},
        {"@pages 4\n", "p.txt:1: unknown directive"},
    };
    for (const auto& c : cases) {
        PageBook b;
        std::string error;
        EXPECT_FALSE(ReadPageSource(c.text, "p.txt", b, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // An index entry that opens a page without text.
    PageBook b;
    std::string error;
    ASSERT_TRUE(ReadPageSource("@entry 1 2 4 50 Nowhere\n", "p.txt", b, error));
    EXPECT_EQ(CheckEntries(b), "index page 1 column 2 row 4 leads to page 50, which is blank");
}

}  // namespace
}  // namespace tess
