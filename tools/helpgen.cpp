// Writes a help or tutor page file from readable page sources:
//
//   helpgen OUTPUT [--program DIR] SOURCE...
//
// The sources hold the pages as text, one "@page N" before each page's
// lines, and "@entry" lines for the index (see help/page_file.h). A line
// that does not fit a page stops the tool with the file and line number.
// With --program, every text a page quotes in double quotes must be part of
// a string literal of the C++ sources under DIR: a page that quotes a
// prompt or message the program does not have stops the tool, naming the
// file, line and text.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "database/binfile.h"
#include "help/page_file.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The string literals of every .cpp and .h file under `dir`.
bool ProgramStrings(const std::string& dir, std::vector<std::string>& strings) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& f = it->path();
        if (it->is_regular_file() && (f.extension() == ".cpp" || f.extension() == ".h")) files.push_back(f);
    }
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string text;
        if (!ReadText(f.string(), text)) return false;
        for (std::string& s : tess::StringLiterals(text)) strings.push_back(std::move(s));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: helpgen OUTPUT [--program DIR] SOURCE...\n";
        return 2;
    }
    int first = 2;
    bool checkQuotes = false;
    std::vector<std::string> strings;
    if (std::string(argv[2]) == "--program") {
        if (argc < 5) {
            std::cerr << "usage: helpgen OUTPUT [--program DIR] SOURCE...\n";
            return 2;
        }
        if (!ProgramStrings(argv[3], strings)) {
            std::cerr << "helpgen: cannot read the program's sources under " << argv[3] << "\n";
            return 1;
        }
        checkQuotes = true;
        first = 4;
    }
    tess::PageBook book;
    int unknown = 0;
    for (int i = first; i < argc; ++i) {
        std::string text;
        if (!ReadText(argv[i], text)) {
            std::cerr << "helpgen: cannot read " << argv[i] << "\n";
            return 1;
        }
        std::string error;
        if (!tess::ReadPageSource(text, argv[i], book, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        if (!checkQuotes) continue;
        for (const std::string& q : tess::UnknownQuotes(text, argv[i], strings)) {
            std::cerr << q << "\n";
            ++unknown;
        }
    }
    if (unknown > 0) {
        std::cerr << "helpgen: " << unknown << " quoted text(s) the program does not show\n";
        return 1;
    }
    if (const std::string bad = tess::CheckEntries(book); !bad.empty()) {
        std::cerr << "helpgen: " << bad << "\n";
        return 1;
    }
    tess::HostFile out;
    int err = out.OpenHost(argv[1], tess::OpenMode::Write);
    if (err == 0) {
        tess::BinFile f(std::move(out));
        f.WriteBytes(tess::EncodePageFile(book));
        f.Flush();
        err = f.error;
        const int closed = f.Close();
        if (err == 0) err = closed;
    }
    if (err != 0) {
        std::cerr << "helpgen: cannot write " << argv[1] << " (error " << err << ")\n";
        return 1;
    }
    return 0;
}
