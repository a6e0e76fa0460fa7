// The help and tutor page files: 200 pages of 21 lines, the link table of
// the index, and the screen save area, at fixed offsets.
//
// A page line is 41 characters of text and the end marker. Pages 0 to 2 of
// the help file are the index (two columns of 17 entries each); the link
// table says which page each index entry opens. The save area is kept in
// the file's length but never written by the viewer: the screen under the
// help box is kept in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

inline constexpr int kPageCount = 200;
inline constexpr int kPageLines = 21;      // lines stored per page
inline constexpr int kShownLines = 20;     // lines 1 to 20 are shown
inline constexpr int kLineText = 41;       // characters of text per line
inline constexpr int kLineBytes = 42;      // text and the end marker
inline constexpr int kPageBytes = kPageLines * kLineBytes;  // 882
inline constexpr int64_t kLinkOffset = 177699;  // 0-based
inline constexpr int kLinkCount = 102;
inline constexpr int64_t kSaveOffset = 177999;  // 0-based
inline constexpr int kSaveBytes = 23 * 1380;
inline constexpr int64_t kPageFileBytes = kSaveOffset + kSaveBytes;

// Index pages, user pages and the pages a viewer may show.
inline constexpr int kIndexPages = 3;
inline constexpr int kEntryRows = 17;
inline constexpr int kFirstShownPage = 3;
inline constexpr int kLastPage = kPageCount - 1;
inline constexpr int kUserIndexPage = 2;
inline constexpr int kFirstUserPage = 170;

// Offset of page n (0-based) and of link entry e in the file.
constexpr int64_t PageOffset(int n) { return int64_t(n) * kPageBytes; }
constexpr int64_t LinkEntryOffset(int e) { return kLinkOffset + 2 * int64_t(e); }
// Link entry of an index page (0..2), column (1..2) and row (1..17).
constexpr int LinkEntry(int indexPage, int column, int row) {
    return indexPage * 2 * kEntryRows + (column - 1) * kEntryRows + (row - 1);
}
// A page number as a viewer shows it: outside 3..199 it is 3.
constexpr int ShownPage(int n) { return n < kFirstShownPage || n > kLastPage ? kFirstShownPage : n; }
// Text column (1-based, within a page line) of an index entry's column.
constexpr int EntryTextColumn(int column) { return column == 1 ? 3 : 23; }
inline constexpr int kEntryWidth = 17;

// Tutor lessons are 14 pages: lesson k is pages 14(k-1)+2 .. 14k+1, so that
// lesson 14 ends on page 197. Page 2 is never shown, and lesson 1 is read
// from page 3 on. A page outside 3..199 counts as page 3.
inline constexpr int kLessonPages = 14;
inline constexpr int kLastLessonPage = 197;
constexpr int TutorLesson(int n) { return (ShownPage(n) - 2) / kLessonPages + 1; }
constexpr int LessonStart(int k) { return kLessonPages * (k - 1) + 2; }

// 41 characters of text: cut or padded with blanks.
std::string PageLineText(std::string_view text);
// The 882 stored bytes of a page of up to 21 lines.
std::string EncodePage(const std::vector<std::string>& lines);

struct PageBook {
    std::array<std::vector<std::string>, kPageCount> pages;  // text lines as written
    std::array<int16_t, kLinkCount> links{};
};
// A whole page file: pages, link table, and the save area as zeros.
std::string EncodePageFile(const PageBook& b);

// Reads a readable page source:
//   @page N        the lines that follow (at most 20) are page N (0-based,
//                  as the program counts pages)
//   @entry I C R N TEXT
//                  index page I, column C, row R shows TEXT and opens page N
//   @@ ...         a comment
// Any other line is a line of the current page. A line longer than 41
// characters, a character outside printable ASCII, a 21st line, a page
// given twice or a bad directive is an error: "NAME:LINE: why" in `error`,
// and false. Several sources may go into one book.
bool ReadPageSource(std::string_view text, const std::string& name, PageBook& b, std::string& error);
// "" when every index entry opens a page with text; else what is wrong.
std::string CheckEntries(const PageBook& b);

// The texts of the string literals of a C++ source, escapes resolved, in
// order; literals that stand next to each other are joined as the compiler
// joins them. Comments and character literals are passed over.
std::vector<std::string> StringLiterals(std::string_view cpp);

// The texts a page source quotes in double quotes that are part of none of
// `known`: each as NAME:LINE: "TEXT" is not a text of the program, with the
// line the quote opens on. A quote may run on over a line end of the same
// page; the line end and the blanks that start the next line count as one
// blank. Three dots in a quote stand for what the program fills in (a
// number, a name): the pieces around them are looked up one by one, without
// their outer blanks. A quote left open at the end of a page is reported as
// well ("NAME:LINE: the quote is not closed"). Directives and comments are
// not looked at.
std::vector<std::string> UnknownQuotes(std::string_view source, const std::string& name,
                                       const std::vector<std::string>& known);

}  // namespace tess
