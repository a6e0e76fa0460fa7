// Writes a print driver file from a readable description:
//
//   printdriver SOURCE.txt OUTPUT.prd
//
// The description holds one field a line, NAME = VALUE: name (at most 8
// characters), family (the name code: EPSON, IBM, TANDY or HP), the codes
// setup, linestart, tail, crlf and formfeed as byte values in decimal
// separated by blanks (setup at most 20 bytes, the others 10), and the
// numbers pins, columns, columnsperinch and rowsperinch. Lines starting
// with "#" and blank lines are ignored. Every field must be there.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "description.h"
#include "printing/print_format.h"

namespace {

// Byte values as a code; false for anything but numbers 0..255, a code too
// long for its field, or one that begins or ends with a blank (which the
// program would drop).
bool Code(const std::string& text, size_t width, std::string& code) {
    std::istringstream in(text);
    std::string word;
    code.clear();
    while (in >> word) {
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0' || v < 0 || v > 255) return false;
        code += static_cast<char>(v);
    }
    return code.size() <= width && (code.empty() || (code.front() != ' ' && code.back() != ' '));
}

bool Number(const std::string& text, int16_t& v) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 0 || n > 32767) return false;
    v = static_cast<int16_t>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: printdriver SOURCE.txt OUTPUT.prd\n";
        return 2;
    }
    std::map<std::string, std::string> fields;
    if (!tools::ReadDescription("printdriver", argv[1], fields)) return 1;
    for (const char* name : {"name", "family", "setup", "linestart", "tail", "crlf", "formfeed", "pins", "columns",
                             "columnsperinch", "rowsperinch"})
        if (!fields.count(name)) {
            std::cerr << argv[1] << ": the field " << name << " is missing\n";
            return 1;
        }
    tess::PrintDriver d;
    if (fields["name"].empty() || fields["name"].size() > 8) {
        std::cerr << argv[1] << ": the name has 1 to 8 characters\n";
        return 1;
    }
    d.Name = tess::FixedField(fields["name"], 8);
    d.NameCode = tess::FixedField(fields["family"], 10);
    struct CodeField {
        const char* name;
        std::string* field;
        size_t width;
    };
    for (const CodeField& c : {CodeField{"setup", &d.SetupCode, 20}, CodeField{"linestart", &d.LineStartCode, 10},
                               CodeField{"tail", &d.TailCode, 10}, CodeField{"crlf", &d.CrlfCode, 10},
                               CodeField{"formfeed", &d.FormFeedCode, 10}}) {
        std::string code;
        if (!Code(fields[c.name], c.width, code)) {
            std::cerr << argv[1] << ": " << c.name << " is at most " << c.width
                      << " byte values 0..255, not starting or ending with 32\n";
            return 1;
        }
        *c.field = tess::FixedField(code, c.width);
    }
    if (!Number(fields["pins"], d.Pins) || !Number(fields["columns"], d.TotalPinColumns) ||
        !Number(fields["columnsperinch"], d.ColumnsPerInch) || !Number(fields["rowsperinch"], d.RowsPerInch)) {
        std::cerr << argv[1] << ": pins, columns, columnsperinch and rowsperinch are whole numbers\n";
        return 1;
    }
    tess::PrintLayout probe;
    if (tess::ComputePrintLayout(d, 1, 0, 0, 639, 479, 1, 1, probe) == tess::LayoutError::BadDriver) {
        std::cerr << argv[1] << ": no printfile can be made with these pins, columns and resolutions\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << tess::EncodePrintDriver(d);
    out.close();
    if (!out) {
        std::cerr << "printdriver: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
