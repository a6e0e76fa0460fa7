// A printfile as a picture: the dots its byte stream prints, decoded through
// its own driver record, as a PNG of black dots on white paper. Used by the
// command line to show what a printfile will print.
#pragma once

#include <string>

namespace tess {

struct PrintfileRenderJob {
    std::string Printfile;  // host path of the ".pfl"
    std::string Output;     // host path of the PNG, replaced whole
};

// Answers 0 when the picture was written, otherwise 1 with a one-line reason
// in `message`. Dots that are not square (a driver with different column
// and row resolutions) are drawn at the column resolution both ways, so the
// picture keeps the printed proportions.
int RenderPrintfile(const PrintfileRenderJob& job, std::string& message);

}  // namespace tess
