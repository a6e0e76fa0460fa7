// The help and tutor page files as the build ships them: their layout, the
// index and its links, and that every subject's pages are written, so that
// F1, the index and PgUp/PgDn never show a blank page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "database/numerics.h"
#include "editor/side_menu_tables.h"
#include "help/page_file.h"
#include "shell/menus.h"
#include "support/test_support.h"
#include "ui/ui_context.h"

namespace tess {
namespace {

std::string Shipped(const char* name) { return test::ReadHostFile(std::string(TESS_PROGRAM_DIR) + "/" + name); }

// Line l (1..21) of page n, 41 characters.
std::string Line(const std::string& f, int n, int l) {
    return f.substr(size_t(PageOffset(n) + (l - 1) * kLineBytes), kLineText);
}

bool Written(const std::string& f, int n) {
    for (int l = 1; l <= kShownLines; ++l)
        if (Line(f, n, l).find_first_not_of(' ') != std::string::npos) return true;
    return false;
}

// The shown lines of a page as one text, lines joined by a blank.
std::string PageText(const std::string& f, int n) {
    std::string t;
    for (int l = 1; l <= kShownLines; ++l) t += RTrim(Line(f, n, l)) + " ";
    return t;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A context page: the page F1 shows in one place of the program, and the
// name its title line carries.
struct Context {
    int page;
    std::string name;
};

// Every context page: the pull-downs' and side-menu headings' from the
// program's own tables, and those the other activities set.
std::vector<Context> ContextPages() {
    std::vector<Context> c = {{helptopic::MenuBar, "MENU BAR"},   {helptopic::PointTools, "POINT TOOLS"},
                              {helptopic::Touchup, "TOUCHUP"},    {99, "PRINTFILE EDITOR"},
                              {114, "PRINT DRIVER"},              {160, "PLOT"},
                              {78, "ZOOM"},                       {helptopic::CursorSpacing, "UCS"}};
    for (const PullDownMenu& m : PullDownMenus()) c.push_back({m.HelpPage, Upper(m.Title) + " MENU"});
    for (int row = 1; row <= kSideMenuRows; ++row)
        for (int col = 2; col <= 3; ++col) {
            const SideHeading& h = SideHeadingAt(row, col);
            if (!h.Items.empty()) c.push_back({h.HelpPage, Upper(h.Name)});
        }
    return c;
}

// First pages of the subjects: the first help page, then each context
// page; a subject runs to the page before the next one (or the user pages).
std::vector<int> SubjectStarts() {
    std::set<int> s = {kFirstShownPage};
    for (const Context& c : ContextPages()) s.insert(c.page);
    return {s.begin(), s.end()};
}

TEST(ShippedHelpPages, LayoutLinkTableAndLineMarkers) {
    for (const char* name : {"vexal.hlp", "vexal.tut"}) {
        SCOPED_TRACE(name);
        const std::string f = Shipped(name);
        ASSERT_EQ(f.size(), size_t(kPageFileBytes));
        for (int n = 0; n < kPageCount; ++n)
            for (int l = 1; l <= kPageLines; ++l) {
                const std::string line = f.substr(size_t(PageOffset(n) + (l - 1) * kLineBytes), kLineBytes);
                ASSERT_EQ(line.back(), char(254)) << "page " << n << " line " << l;
                ASSERT_TRUE(std::all_of(line.begin(), line.end() - 1, [](char c) { return c >= 32 && c <= 126; }))
                    << "page " << n << " line " << l;
            }
        EXPECT_EQ(f.find_first_not_of('\0', size_t(kSaveOffset)), std::string::npos) << "save area";
    }
    const std::string help = Shipped("vexal.hlp");
    for (int e = 0; e < kLinkCount; ++e) {
        const int to = test::I16At(help, size_t(LinkEntryOffset(e)));
        EXPECT_TRUE(to == 0 || (to >= kFirstShownPage && to <= kLastPage)) << "link " << e << " -> " << to;
    }
}

TEST(ShippedHelpPages, IndexEntriesOpenWrittenPagesInAlphabeticalOrder) {
    const std::string f = Shipped("vexal.hlp");
    std::vector<std::string> listed;
    for (int ip = 0; ip < kIndexPages; ++ip)
        for (int col = 1; col <= 2; ++col)
            for (int row = 1; row <= kEntryRows; ++row) {
                SCOPED_TRACE("index page " + std::to_string(ip) + " column " + std::to_string(col) + " row " +
                             std::to_string(row));
                const std::string text =
                    RTrim(Line(f, ip, row + 2).substr(size_t(EntryTextColumn(col) - 1), kEntryWidth));
                const int to = test::I16At(f, size_t(LinkEntryOffset(LinkEntry(ip, col, row))));
                // An entry that shows a text opens a written page; a link
                // without a text would open a page the user cannot choose.
                EXPECT_EQ(text.empty(), to == 0) << text;
                if (to != 0) {
                    EXPECT_TRUE(Written(f, to)) << text << " -> " << to;
                }
                if (ip < kUserIndexPage && !text.empty()) listed.push_back(Upper(text));
            }
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_GE(listed.size(), size_t(60));
}

TEST(ShippedHelpPages, ContextPagesCarryTheirNameAndEverySubjectIsWrittenThrough) {
    const std::string f = Shipped("vexal.hlp");
    for (const Context& c : ContextPages())
        EXPECT_NE(Upper(Line(f, c.page, 1)).find(c.name), std::string::npos)
            << "page " << c.page << " is the help of " << c.name << " but reads: " << Line(f, c.page, 1);
    // PgUp and PgDn from a written page land on a written page of the same
    // subject; so every page of a subject that has any text has text.
    const std::vector<int> starts = SubjectStarts();
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : kFirstUserPage;
        for (int n = starts[i]; n < end; ++n)
            EXPECT_TRUE(Written(f, n)) << "page " << n << " of the subject from page " << starts[i] << " is blank";
    }
}

TEST(ShippedHelpPages, EverySideMenuItemIsExplainedInItsHeadingsSubject) {
    const std::string f = Shipped("vexal.hlp");
    const std::vector<int> starts = SubjectStarts();
    for (int row = 1; row <= kSideMenuRows; ++row)
        for (int col = 2; col <= 3; ++col) {
            const SideHeading& h = SideHeadingAt(row, col);
            if (h.Items.empty()) continue;
            const auto next = std::upper_bound(starts.begin(), starts.end(), h.HelpPage);
            const int end = next == starts.end() ? kFirstUserPage : *next;
            std::string subject;
            for (int n = h.HelpPage; n < end; ++n) subject += PageText(f, n);
            for (const SideItem& item : h.Items)
                EXPECT_NE(subject.find(item.Name), std::string::npos)
                    << h.Name << ", " << item.Name << " is on none of pages " << h.HelpPage << ".." << end - 1;
        }
}

}  // namespace
}  // namespace tess
