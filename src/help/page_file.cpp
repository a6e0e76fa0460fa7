/*
 * Builds page files from a text source and checks them. ReadPageSource fills a PageBook from page
 * text and @page, @entry and @@ lines, and CheckEntries then makes sure every index link leads to
 * a page with text. EncodePageFile lays the book out as fixed-size lines each ended by a marker
 * byte, zeros up to kLinkOffset, the link table as 16-bit little-endian values, and zeros up to
 * kPageFileBytes. StringLiterals collects the string literals of C++ source, joining adjacent ones
 * as the compiler does, and UnknownQuotes checks that every quoted text on a page appears among
 * such known texts.
 */
#include "help/page_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tess {
namespace {

// Written after each 41-character line of an encoded page.
constexpr char kMarker = static_cast<char>(254);

// A page that was never given has no lines and counts as blank, as does a page of blanks only.
bool Blank(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

// Reads n whitespace-separated integers and answers false at the first one missing or malformed,
// leaving the earlier values set.
bool ParseInts(std::istringstream& in, int* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> v[i])) return false;
    return true;
}

}  // namespace

// Cuts text to 41 characters and pads it with blanks (Hi becomes Hi and 39 blanks), so every line
// in a file has one size.
std::string PageLineText(std::string_view text) {
    std::string t(text.substr(0, kLineText));
    t.resize(kLineText, ' ');
    return t;
}

std::string EncodePage(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve(kPageBytes);
    // Exactly kPageLines lines are written whatever the page holds; missing lines are written as
    // blanks.
    for (int i = 0; i < kPageLines; ++i) {
        out += PageLineText(i < int(lines.size()) ? std::string_view(lines[size_t(i)]) : std::string_view());
        out += kMarker;
    }
    return out;
}

std::string EncodePageFile(const PageBook& b) {
    std::string out;
    out.reserve(size_t(kPageFileBytes));
    for (const auto& page : b.pages) out += EncodePage(page);
    // Zero bytes pad the pages out to the link table's offset.
    out.resize(size_t(kLinkOffset), '\0');
    // Each link is stored low byte first as an unsigned 16-bit value: 171 gives the bytes 171, 0
    // and -1 gives 255, 255.
    for (int16_t l : b.links) {
        const uint16_t u = uint16_t(l);
        out += char(u & 0xFF);
        out += char(u >> 8);
    }
    out.resize(size_t(kPageFileBytes), '\0');
    return out;
}

// Each line has trailing carriage returns and blanks removed, and lines starting with @@ are
// comments. An error stops the reading at once and comes back as name:line: reason; the book keeps
// whatever was read before.
bool ReadPageSource(std::string_view text, const std::string& name, PageBook& b, std::string& error) {
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0, page = -1;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        for (unsigned char c : line)
            if (c < 32 || c > 126) return fail("only printable ASCII characters can stand on a page");
        if (line.rfind("@@", 0) == 0) continue;
        const std::string word = line.substr(0, line.find(' '));
        if (word == "@page") {
            // substr(5) skips the directive word; the page chosen stays current for the text lines
            // that follow.
            std::istringstream d(line.substr(5));
            if (!ParseInts(d, &page, 1) || page < 0 || page >= kPageCount) return fail("@page needs a page 0..199");
            if (!b.pages[size_t(page)].empty()) return fail("page " + std::to_string(page) + " is given twice");
            continue;
        }
        if (word == "@entry") {
            std::istringstream d(line.substr(6));
            int v[4];
            if (!ParseInts(d, v, 4)) return fail("@entry needs INDEX COLUMN ROW PAGE TEXT");
            const int ip = v[0], col = v[1], row = v[2], to = v[3];
            if (ip < 0 || ip >= kIndexPages || col < 1 || col > 2 || row < 1 || row > kEntryRows)
                return fail("@entry: index page 0..2, column 1..2, row 1..17");
            if (to < kFirstShownPage || to > kLastPage) return fail("@entry: the page must be 3..199");
            std::string t;
            std::getline(d, t);
            // find_first_not_of gives npos when the rest is all blanks; min turns that into an
            // empty text, which the next check refuses.
            t = t.substr(std::min(t.size(), t.find_first_not_of(' ')));
            if (t.empty() || int(t.size()) > kEntryWidth) return fail("@entry: a text of 1 to 17 characters");
            auto& lines = b.pages[size_t(ip)];
            // The page grows so line row + 1 exists, and that line is padded to 41 before the text
            // is laid over it, which keeps the other column's entry on the same line.
            if (lines.size() < size_t(row + 2)) lines.resize(size_t(row + 2));
            std::string& l = lines[size_t(row + 1)];
            l = PageLineText(l);
            l.replace(size_t(EntryTextColumn(col) - 1), t.size(), t);
            b.links[size_t(LinkEntry(ip, col, row))] = int16_t(to);
            continue;
        }
        // Any other @ line is an error. Plain text needs a current page and may hold at most 41
        // characters per line and 20 lines per page.
        if (line.rfind("@", 0) == 0) return fail("unknown directive");
        if (page < 0) return fail("text before the first @page");
        if (int(line.size()) > kLineText)
            return fail("the line has " + std::to_string(line.size()) + " characters; at most 41 fit");
        auto& lines = b.pages[size_t(page)];
        if (int(lines.size()) >= kShownLines) return fail("a page holds at most 20 lines");
        lines.push_back(line);
    }
    return true;
}

// Walks the link table, where 0 means no entry. An entry number splits into index page, column and
// row at 34 entries a page and 17 a column: e = 40 is index page 1, column 1, row 7. The first
// link outside 3..199 or to a blank page is described; an empty string means none was found.
std::string CheckEntries(const PageBook& b) {
    for (int e = 0; e < kLinkCount; ++e) {
        const int to = b.links[size_t(e)];
        if (to == 0) continue;
        const int ip = e / (2 * kEntryRows), column = e % (2 * kEntryRows) / kEntryRows + 1,
                  row = e % kEntryRows + 1;
        if (to < kFirstShownPage || to > kLastPage || Blank(b.pages[size_t(to)]))
            return "index page " + std::to_string(ip) + " column " + std::to_string(column) + " row " +
                   std::to_string(row) + " leads to page " + std::to_string(to) + ", which is blank";
    }
    return "";
}

namespace {

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the body of an ordinary literal from just after its opening quote
// up to the closing one (or the end of the line), resolving escapes;
// `i` ends after the closing quote.
std::string LiteralBody(std::string_view s, size_t& i, char close) {
    std::string out;
    while (i < s.size() && s[i] != close && s[i] != '\n') {
        char c = s[i++];
        if (c != '\\' || i >= s.size()) {
            out += c;
            continue;
        }
        c = s[i++];
        switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            // Takes up to three octal digits, so \101 gives 65; hex takes every hex digit that
            // follows, and the value is cast to char.
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                int v = c - '0';
                for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
                out += static_cast<char>(v);
                break;
            }
            case 'x': {
                int v = 0;
                while (i < s.size() && HexValue(s[i]) >= 0) v = v * 16 + HexValue(s[i++]);
                out += static_cast<char>(v);
                break;
            }
            case '\n': break;  // a line continued
            default: out += c; break;  // \" \\ \' \? and the rest stand for themselves
        }
    }
    // An unclosed literal stops at the line end, and i is left there.
    if (i < s.size() && s[i] == close) ++i;
    return out;
}

}  // namespace

// Literals separated only by blanks and comments become one text: "Page " and "=" with a comment
// between them give Page =. Character literals are skipped whole, so a quote inside one is not
// taken as a string, and they stop any joining. An unclosed block comment or raw literal ends the
// scan with what was found so far.
std::vector<std::string> StringLiterals(std::string_view s) {
    std::vector<std::string> out;
    bool joinable = false;  // only blanks and comments since the last literal
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string_view::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 2;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '\'') {
            ++i;
            LiteralBody(s, i, '\'');
            joinable = false;
            continue;
        }
        if (c == '"') {
            // A raw literal: R"delimiter( ... )delimiter".
            std::string text;
            // A quote right after R opens a raw literal. Its end is ) then the delimiter then the
            // quote, and its body is taken as it stands, without escapes.
            if (i > 0 && s[i - 1] == 'R') {
                const size_t open = s.find('(', i + 1);
                if (open == std::string_view::npos) break;
                std::string close(1, ')');
                close.append(s.substr(i + 1, open - i - 1));
                close += '"';
                const size_t end = s.find(close, open + 1);
                if (end == std::string_view::npos) break;
                text = std::string(s.substr(open + 1, end - open - 1));
                i = end + close.size();
            } else {
                ++i;
                text = LiteralBody(s, i, '"');
            }
            if (joinable && !out.empty()) out.back() += text;
            else out.push_back(text);
            joinable = true;
            continue;
        }
        // Any other token ends the joining; an identifier or number is
        // passed whole, so that a prefix such as u8 or R stays with its
        // literal and does not join two literals around it.
        if (IdentifierChar(c)) {
            while (i < s.size() && IdentifierChar(s[i])) ++i;
            // A prefix before a quote leaves joinable as it was, so a prefixed literal still joins
            // the one before it.
            if (i < s.size() && s[i] == '"') continue;  // a literal's prefix
        } else {
            ++i;
        }
        joinable = false;
    }
    return out;
}

// Scans the page source line by line, skipping @@ comments. Every other directive line ends the
// page and reports a quote still open there, so quotes never run across pages. A quote may span
// text lines and is reported on the line where it opened.
std::vector<std::string> UnknownQuotes(std::string_view source, const std::string& name,
                                       const std::vector<std::string>& known) {
    std::vector<std::string> out;
    std::istringstream in{std::string(source)};
    std::string line, quote;
    int lineNo = 0, openedOn = 0;
    bool open = false;
    auto closeQuote = [&] {
        open = false;
        // "..." stands for what the program fills in (a number, a name):
        // each piece around it must be a text of the program.
        bool all = true;
        // Pieces are the trimmed texts between the ... marks, and each non-empty piece must be a
        // substring of some known text. Page ... of ... needs Page and of somewhere in the
        // program's texts; an empty quote always passes.
        for (size_t from = 0; all && from <= quote.size();) {
            size_t to = quote.find("...", from);
            if (to == std::string::npos) to = quote.size();
            std::string piece = quote.substr(from, to - from);
            piece.erase(0, std::min(piece.size(), piece.find_first_not_of(' ')));
            while (!piece.empty() && piece.back() == ' ') piece.pop_back();
            from = to + 3;
            if (piece.empty()) continue;
            all = std::any_of(known.begin(), known.end(),
                              [&](const std::string& k) { return k.find(piece) != std::string::npos; });
        }
        if (all) return;
        out.push_back(name + ":" + std::to_string(openedOn) + ": \"" + quote + "\" is not a text of the program");
    };
    auto endOfPage = [&] {
        if (open) out.push_back(name + ":" + std::to_string(openedOn) + ": the quote is not closed");
        open = false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.rfind("@@", 0) == 0) continue;
        if (line.rfind("@", 0) == 0) {
            endOfPage();
            continue;
        }
        size_t i = 0;
        if (open) {
            // The line end and the blanks that start this line are one blank.
            i = std::min(line.size(), line.find_first_not_of(' '));
            if (i < line.size()) quote += ' ';
        }
        for (; i < line.size(); ++i) {
            if (line[i] != '"') {
                if (open) quote += line[i];
                continue;
            }
            if (open) {
                closeQuote();
            } else {
                open = true;
                openedOn = lineNo;
                quote.clear();
            }
        }
    }
    endOfPage();
    return out;
}

}  // namespace tess
