// Many files converted at once from the command line (drawings made from
// DXF files, pictures of drawings): one file per worker at a time, as many
// workers as the machine has cores, and every conversion with a machine and
// program state of its own. A file that fails is reported and the rest go
// on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exporting/export.h"

namespace tess {

// What one file becomes: answers 0, or 1 with a one-line reason in
// `message`; `note` gets a line worth showing after a success ("" for
// none). `workDir` is a host directory of the worker's own for scratch
// files (display list pages), "" when none could be made.
using Conversion = std::function<int(const std::string& input, const std::string& output,
                                     const std::string& workDir, std::string& message, std::string& note)>;

struct BatchFile {
    std::string input, output;
};

// The files of a batch: each input with its output in `dir`, named as the
// input with `extension` (".gvf", ".svg") in place of its own. An input
// whose output an earlier input already has is left out with a line in
// `refused`, so no file overwrites another's result.
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const std::string& extension, std::vector<std::string>& refused);

struct BatchProgress {
    int done = 0, total = 0;
    std::string current;        // the file started last
    double secondsLeft = -1;    // below 0 until a file has finished
};

// "[  3/120] plan.dxf  0:42 left": the line a terminal shows while a batch
// runs.
std::string ProgressLine(const BatchProgress& p);

struct BatchEvents {
    std::function<void(const std::string& line)> failure;  // why a file failed
    std::function<void(const std::string& line)> note;     // a note on a file made
    std::function<void(const BatchProgress&)> progress;   // none: nothing shown
};

// The workers of a batch: `asked` (0 for one per core of the machine), no
// more than there are files and at least one.
int BatchWorkers(int asked, size_t files);

// Converts every file with `workers` workers; the events come one at a
// time. Answers how many files failed.
int RunBatch(const std::vector<BatchFile>& files, int workers, const Conversion& convert,
             const BatchEvents& events);

// The conversions of the command line: a drawing made from a DXF file
// (`units` as --units gives them), and a picture of a drawing.
Conversion ImportConversion(const std::string& units);
Conversion ExportConversion(const ExportOptions& options, int64_t listMemory);

}  // namespace tess
