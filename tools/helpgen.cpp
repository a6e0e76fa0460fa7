// Writes a help or tutor page file from readable page sources:
//
//   helpgen OUTPUT SOURCE...
//
// The sources hold the pages as text, one "@page N" before each page's
// lines, and "@entry" lines for the index (see help/page_file.h). A line
// that does not fit a page stops the tool with the file and line number.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "database/binfile.h"
#include "help/page_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: helpgen OUTPUT SOURCE...\n";
        return 2;
    }
    tess::PageBook book;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "helpgen: cannot read " << argv[i] << "\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!tess::ReadPageSource(text.str(), argv[i], book, error)) {
            std::cerr << error << "\n";
            return 1;
        }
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
