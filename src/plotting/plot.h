// Output, Plot: the drawing as the current window shows it, in HP-GL, to a
// printer or serial port or into a ".HPG" file, through a plot driver that
// the same command makes.
//
// The command shows one choice line: the port (stepping Lpt1..Lpt3,
// Com1..Com4, File), the two mirror flags, MakeDriver and Plot. The port
// and the flags are kept until the program ends.
#pragma once

#include <string>

#include "plotting/hpgl.h"
#include "plotting/plot_driver.h"

namespace tess {

struct DisplayContext;

// Port choices: 1..3 printer ports, 4..7 serial ports, 8 a file.
inline constexpr int kPlotPortFile = 8;

struct PlotSettings {
    int Port = 1;
    int MirrorX = 0;  // 1: x is measured from the right edge
    int MirrorY = 0;  // 1: y is measured from the top edge
};

// The port's name on the choice line: "Lpt1".."Lpt3", "Com1".."Com4", "File".
std::string PlotPortText(int port);
// The next port choice, after File back to Lpt1.
int NextPlotPort(int port);
// The choice line for the present settings, end marker included.
std::string PlotChoiceLine(const PlotSettings& s);
// A typed file name as it is stored: blanks trimmed, its first eight
// characters, then the extension (".PLD", ".HPG").
std::string PlotFileName(const std::string& typed, const char* extension);

// The Plot command of the Output menu.
void PlotCommand(DisplayContext& p, PlotSettings& s);
// The driver dialogue: asks for every field and writes NAME.PLD in the
// current directory. Nothing is written when a prompt is cancelled.
void MakePlotDriver(DisplayContext& p);

// Lists window w for its present view-plane rectangle and writes it as
// HP-GL to `out`: the initialization codes, the drawing, the finished codes.
// A driver without initialization codes writes nothing. The display list
// then covers exactly that rectangle. Answers 0 or the first write error
// (the output is abandoned there); a damaged drawing plots what comes
// before the damage and answers the reading error in `readError`.
int PlotWindow(DisplayContext& p, int w, const PlotDriver& d, bool mirrorX, bool mirrorY,
               const PlotSink& out, int& readError);

}  // namespace tess
