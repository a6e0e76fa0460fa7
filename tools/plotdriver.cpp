// Writes a plot driver file from a readable description:
//
//   plotdriver SOURCE.txt OUTPUT.PLD
//
// The description holds one field a line, NAME = VALUE, for the names
// initialization, finished, width, length, step, pens and styles; lines
// starting with "#" and blank lines are ignored. Every field must be there.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "description.h"
#include "plotting/plot_driver.h"

namespace {

// Parses the whole of text with strtod and succeeds only if text is not empty and every character
// was used, so "12.5" passes while "12cm" fails with end on 'c'; v is written even when the answer
// is false.
bool Number(const std::string& text, double& v) {
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 for any bad description or write failure, and 0 once
// the file is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: plotdriver SOURCE.txt OUTPUT.PLD\n";
        return 2;
    }
    std::map<std::string, std::string> fields;
    if (!tools::ReadDescription("plotdriver", argv[1], fields)) return 1;

    tess::PlotDriver d;
    double width = 0, length = 0, step = 0, pens = 0, styles = 0;
    const char* missing = nullptr;
    // The loop does not stop at the first gap, so missing ends as the last absent name in this
    // order, e.g. pens when both width and pens are absent.
    for (const char* name : {"initialization", "finished", "width", "length", "step", "pens", "styles"})
        if (!fields.count(name)) missing = name;
    if (missing) {
        std::cerr << argv[1] << ": the field " << missing << " is missing\n";
        return 1;
    }
    d.InitCodes = fields["initialization"];
    d.FinishCodes = fields["finished"];
    // Code lengths are checked here, before encoding, against kPlotCodeBytes.
    if (d.InitCodes.size() > tess::kPlotCodeBytes || d.FinishCodes.size() > tess::kPlotCodeBytes) {
        std::cerr << argv[1] << ": codes hold at most " << tess::kPlotCodeBytes << " characters\n";
        return 1;
    }
    if (!Number(fields["width"], width) || !Number(fields["length"], length) || !Number(fields["step"], step) ||
        !Number(fields["pens"], pens) || !Number(fields["styles"], styles)) {
        std::cerr << argv[1] << ": width, length, step, pens and styles are numbers\n";
        return 1;
    }
    d.Width = static_cast<float>(width);
    d.Length = static_cast<float>(length);
    d.Step = static_cast<float>(step);
    // The cast to long long drops any fraction.
    d.Pens = tess::PenCount(static_cast<long long>(pens));
    d.Styles = tess::StyleCount(static_cast<long long>(styles));
    // Comparing with the parsed doubles rejects values the conversion changed, such as a fraction
    // dropped above.
    if (d.Pens != pens || d.Styles != styles || !tess::UsablePlotDriver(d)) {
        std::cerr << argv[1] << ": pens and styles are 1 to 15; paper and step are positive\n";
        return 1;
    }

    const std::string bytes = tess::EncodePlotDriver(d);
    // With trunc, an existing output file is replaced.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // One check after close covers a failed open, write or close, since each leaves the stream
    // failed.
    if (!out) {
        std::cerr << "plotdriver: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
