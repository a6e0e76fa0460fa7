// Drawings made from DXF files, without a screen: the entities of model
// space (blocks expanded) written through the object writer into a new
// drawing with its header, a window fitted to the drawing and its layer
// file.
#pragma once

#include <string>

namespace tess {

struct ImportJob {
    std::string Input;   // the DXF file (a host path)
    std::string Output;  // NAME.gvf (a host path); NAME.lyr is made beside it
    std::string Units;   // "" (the file's own), inch, foot, mm, cm, m or none
    // The stroke font texts are drawn in (a host path); "" for the simplex
    // font shipped beside the program.
    std::string Font;
};

// Where the simplex font shipped with the program lies, relative to the
// program's directory.
inline constexpr const char* kShippedTextFont = "data/fonts/simplex.fnt";

// The measurement (UnitsMode) for a units name of the command line, -1 for
// an unknown name.
int UnitsModeOfName(const std::string& units);

// Answers 0 when the drawing was written, otherwise 1 with a one-line
// reason in `message`; then no drawing or layer file of that name is left
// (an existing one is never replaced). `leftOut` gets the summary of what
// the drawing could not hold ("" when everything was taken).
int ImportDxfFile(const ImportJob& job, std::string& message, std::string& leftOut);

}  // namespace tess
