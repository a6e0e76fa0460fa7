// HP-GL from a window's display list.
//
// The window's view-plane rectangle is fitted onto the paper with one scale
// for x and y: by its width when it is relatively wider than the paper,
// otherwise by its height. Plotter coordinates are whole steps measured
// from the reference corner of the rectangle, the lower left one unless a
// mirror flag moves it to the opposite edge.
//
// Display entries become HP-GL: a line look (4) selects a pen and a line
// type, a move (7) lifts the pen and lowers it at the new place, a draw (8)
// draws to a point; a skip mark (9) passes over its object. Only PU, PD,
// PA, SP and LT are written, with no separators but their own ";" and ",".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "database/drawing_db.h"
#include "display/projection.h"
#include "plotting/plot_driver.h"

namespace tess {

// Where and how large a window lands on the paper.
struct PlotFrame {
    float X0 = 0, Y0 = 0;  // view-plane reference corner: plotter (0, 0)
    float J = 0;           // plotter steps per view-plane unit
};

// The frame of a rectangle on a driver's paper. The driver must be usable
// (UsablePlotDriver) and the rectangle at least a little wide and high.
PlotFrame FitPlot(const PlaneRect& r, const PlotDriver& d, bool mirrorX, bool mirrorY);
// A view-plane coordinate in plotter steps from the reference corner.
int32_t PlotterStep(float v, float origin, float J);
// The pen of a line colour: its nearest integer, at most the pen count.
int PenOf(float colour, int pens);
// The line type of a style mask: its index among kLineStyles, 15 for a
// mask not there, at most the style count less one.
int LineTypeOf(float mask, int styles);

// Takes the written text; answers 0 or the write error.
using PlotSink = std::function<int(std::string_view)>;

// Turns display entries into HP-GL and hands the text on in blocks.
class HpglWriter {
public:
    HpglWriter(const PlotFrame& frame, const PlotDriver& driver, PlotSink sink);
    // Codes of the driver, written as they are.
    void Raw(std::string_view codes);
    // One display entry; false once the list has ended (code 0 or -1).
    bool Take(const DisplayEntry& e);
    // Hands on what is still held; answers the first write error.
    int Finish();
    // The first write error so far (0 none); after one nothing more is written.
    int Error() const { return error_; }

private:
    void Put(std::string_view text);
    void Number(int32_t v);
    // The point of a move or draw entry in plotter steps: "x,y".
    void Steps(const DisplayEntry& e);
    void Flush();

    PlotFrame frame_;
    int pens_, styles_;
    PlotSink sink_;
    std::string held_;
    bool skipping_ = false;  // passing over an object up to the next start entry
    int error_ = 0;
};

}  // namespace tess
