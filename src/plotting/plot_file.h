// Plotting a drawing file without a screen: window 1 of the drawing, as its
// header stores it, through a plot driver file into an HP-GL file. Used by
// the command line's plot mode. Files are named by host paths; the drawing
// and its layer file are only read.
#pragma once

#include <string>

namespace tess {

struct Machine;

struct PlotFileJob {
    std::string Drawing;  // the ".gvf" file; its ".lyr" beside it, when there, hides layers
    std::string Driver;   // the ".PLD" file
    std::string Output;   // the HP-GL file, created or emptied
    bool MirrorX = false, MirrorY = false;
};

// Answers 0 when the plot was written, otherwise 1 with a one-line reason
// in `message`.
int PlotDrawingFile(Machine& m, const PlotFileJob& job, std::string& message);

}  // namespace tess
