#include "help/page_file.h"

#include <sstream>

namespace tess {
namespace {

constexpr char kMarker = static_cast<char>(254);

bool Blank(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

bool ParseInts(std::istringstream& in, int* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> v[i])) return false;
    return true;
}

}  // namespace

std::string PageLineText(std::string_view text) {
    std::string t(text.substr(0, kLineText));
    t.resize(kLineText, ' ');
    return t;
}

std::string EncodePage(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve(kPageBytes);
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
    out.resize(size_t(kLinkOffset), '\0');
    for (int16_t l : b.links) {
        const uint16_t u = uint16_t(l);
        out += char(u & 0xFF);
        out += char(u >> 8);
    }
    out.resize(size_t(kPageFileBytes), '\0');
    return out;
}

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
            t = t.substr(std::min(t.size(), t.find_first_not_of(' ')));
            if (t.empty() || int(t.size()) > kEntryWidth) return fail("@entry: a text of 1 to 17 characters");
            auto& lines = b.pages[size_t(ip)];
            if (lines.size() < size_t(row + 2)) lines.resize(size_t(row + 2));
            std::string& l = lines[size_t(row + 1)];
            l = PageLineText(l);
            l.replace(size_t(EntryTextColumn(col) - 1), t.size(), t);
            b.links[size_t(LinkEntry(ip, col, row))] = int16_t(to);
            continue;
        }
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

}  // namespace tess
