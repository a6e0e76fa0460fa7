// Plot drivers: the description of a pen plotter, one per ".PLD" file.
//
// A driver holds the codes sent before and after a drawing, the paper size
// and the plotter step in drawing units, and how many pens and line styles
// the plotter has. The file is 124 bytes, little-endian:
//
//   offset  width  field
//        0     54  initialization codes, blank-padded
//       54    f32  plot width
//       58    f32  plot length
//       62    f32  step size (drawing units per plotter step)
//       66    i16  number of pens, 1..15
//       68    i16  number of line styles, 1..15
//       70     54  finished codes, blank-padded
//
// Codes are sent exactly as typed; blanks around them are not part of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

class BinFile;

inline constexpr int kPlotDriverBytes = 124;
inline constexpr int kPlotCodeBytes = 54;
inline constexpr int kMaxPens = 15, kMaxPlotStyles = 15;
// What a pen or style count outside 1..15 becomes.
inline constexpr int kDefaultPens = 8, kDefaultPlotStyles = 6;

struct PlotDriver {
    std::string InitCodes;    // without surrounding blanks
    std::string FinishCodes;  // without surrounding blanks
    float Width = 0;          // paper, drawing units
    float Length = 0;
    float Step = 0;           // drawing units per plotter step
    int16_t Pens = kDefaultPens;
    int16_t Styles = kDefaultPlotStyles;
};

// A typed or stored pen count: 1..15, anything else 8.
int16_t PenCount(long long typed);
// A typed or stored style count: 1..15, anything else 6.
int16_t StyleCount(long long typed);

// The 124 bytes of the file. Codes longer than 54 bytes are cut.
std::string EncodePlotDriver(const PlotDriver& d);
// The driver from the 124 bytes of a file (shorter input reads as blanks
// and zeros): the codes trimmed, the pen and style counts brought into
// 1..15 as the driver dialogue does.
PlotDriver DecodePlotDriver(std::string_view bytes);

// Reads a driver from the start of an open file; 0 or the read error (62
// for a file shorter than a driver).
int ReadPlotDriver(BinFile& f, PlotDriver& d);

// The most plotter steps the paper may measure each way: a plotter
// coordinate stays a whole number a single holds exactly, far beyond any
// real plotter, so a step too small for its paper is refused instead of
// sending coordinates no plotter takes.
inline constexpr float kMostPlotSteps = 16777216;  // 2^24

// True when the paper and step describe a plot: all three positive and
// finite, and the paper from one to kMostPlotSteps steps across each way.
bool UsablePlotDriver(const PlotDriver& d);

}  // namespace tess
