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

TEST(PageSource, StringLiteralsOfAProgramSource) {
    const struct {
        const char* source;
        std::vector<std::string> literals;
    } cases[] = {
        {"ShowMessage(p, \"Bad filename !\");", {"Bad filename !"}},
        {R"(x = "a\"b\\c\x41\101\n";)", {"a\"b\\cAA\n"}},
        // Neighbours join as the compiler joins them, over line ends and
        // comments; a comma or an operator keeps them apart.
        {"\"Zoom \"\n  /* c */ \"factor =\"", {"Zoom factor ="}},
        {"f(\"a\", \"b\") + \"c\"", {"a", "b", "c"}},
        {"// \"not\"\n/* \"nor\" */ \"yes\"", {"yes"}},
        {"c == '\"' ? \"q\" : u8\"p\"", {"q", "p"}},
        {"R\"(a \"b\")\" R\"x(c)\")x\"", {"a \"b\"c)\""}},
    };
    for (const auto& c : cases) EXPECT_EQ(StringLiterals(c.source), c.literals) << c.source;
}

TEST(PageSource, QuotesMustBeTextsOfTheProgram) {
    const std::vector<std::string> known = {"Set UCS To View < Yes > < No >", "Zoom center @",
                                            "Filesize =", "k  Redraws ="};
    const struct {
        const char* source;
        std::vector<std::string> unknown;
    } cases[] = {
        {"@page 4\nSay \"Zoom center @\" or \"Set UCS To View\".\n", {}},
        {"@page 4\n\"Set UCS To View ?\"\n", {"p.txt:2: \"Set UCS To View ?\" is not a text of the program"}},
        // A quote over a line end: the end and the next line's blanks are one blank.
        {"@page 4\nthen \"Set UCS To View < Yes >\n    < No >\" and\n", {}},
        {"@page 4\n\"Set UCS To View  < Yes > < No >\"\n",
         {"p.txt:2: \"Set UCS To View  < Yes > < No >\" is not a text of the program"}},
        // Three dots stand for what the program fills in.
        {"@page 4\n\"Filesize = ... Redraws = ...\"\n", {}},
        {"@page 4\n\"Filesize = ... Pages = ...\"\n",
         {"p.txt:2: \"Filesize = ... Pages = ...\" is not a text of the program"}},
        // A quote does not run on into the next page; comments and
        // directives are not looked at.
        {"@page 4\n\"Zoom center @\nmore\n@page 5\n\"Zoom center @\"\n",
         {"p.txt:2: the quote is not closed"}},
        {"@@ \"anything\"\n@entry 0 1 1 9 \"Menu\"\n@page 4\nplain\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(UnknownQuotes(c.source, "p.txt", known), c.unknown) << c.source;
}

}  // namespace
}  // namespace tess
