// Straight-line geometry: the commands of the "Line" sub-menu and the
// working state that the rubber band and the commit step share with them.
//
// A Line command makes one polyline record per unbroken chain of segments
// inside the object under construction and grows it in place point by point.
// Triangle, Rectangle and Prllogram each become a closed object of their own,
// written by the commit step of their last point request (rubber_band.h).
#pragma once

#include "database/drawing_db.h"
#include "view/window_record.h"

namespace tess {

struct Program;

// Construction states of the line and surface commands (others belong to the
// commands that use them).
namespace cstate {
inline constexpr int None = 1;             // a first point: no rubber band
inline constexpr int ThreePointCurve = 3;  // third point of a circle or arc
inline constexpr int FirstSegment = 4;     // "End point @" of a new series
inline constexpr int NextSegment = 5;      // "End point @" of a growing series
inline constexpr int Segment = 7;          // a segment from point 1, nothing written
inline constexpr int Parallelogram = 8;    // "Third corner @": writes the parallelogram
inline constexpr int ParallelBand = 9;     // the parallelogram band, nothing written
inline constexpr int SplinePoint = 10;     // a spline point: band, then the spline step
inline constexpr int Triangle = 11;        // "Last point @": writes the triangle
inline constexpr int Rectangle = 14;       // "Opposite corner @": writes the rectangle
inline constexpr int CircleEdge = 15;      // edge of a circle
inline constexpr int SplineFinal = 16;     // the finished spline in its final look
inline constexpr int EllipseEdge = 17;     // edge of an ellipse
inline constexpr int BoxCorner = 21;       // opposite corner of a box on the screen
inline constexpr int BoxFirstCorner = 22;  // first corner of such a box: no band
}  // namespace cstate

// Working state of the construction commands. Its points live in
// tables.SeriesPoints; everything here is scratch between the prompts of one
// command, except the hooks, which the command using them sets and clears.
struct ConstructionData {
    // Points of the polyline being drawn, and of the curve rubber bands.
    int PendingCount = 0;
    // The scratch window record through which the box rubber band (state 21)
    // is drawn: the box commands put a copy of the window they pick in here,
    // or the pixel-space pick window, whose drawing window has y downwards.
    WindowRecord BoxWindow;
    bool BoxWindowYDown = false;
    // Computes SeriesPoints 1..PendingCount from CurrentPoint for the curve
    // states (3, 10, 15, 16, 17) before their band is drawn; none: the
    // points stand as they are.
    void (*BandFigure)(Program&) = nullptr;
    // The spline step that follows the commit of state 10.
    void (*SplineStep)(Program&) = nullptr;
    // Error of the last commit step that wrote the drawing file (0 none). It
    // has been shown; the command that asked for the point stops on it.
    int CommitError = 0;
};

// Side-menu commands of the "Line" sub-menu.
void LineCommand(Program& p);
void TriangleCommand(Program& p);
void RectangleCommand(Program& p);
void PrllogramCommand(Program& p);

// The two file steps of Line: a new polyline record of points 1 and 2 of
// SeriesPoints, and growing it in place by point 2. Both answer 0 or the
// file error (not yet shown).
int StartSeries(Program& p);
int ExtendSeries(Program& p);

// Asks for a point the way every command does: the prompt pushed, the
// state set, the last point set to the current point, the request, the
// prompt popped. True when a point was given (and no commit step failed).
bool AskPoint(Program& p, const char* prompt, int state);

// Makes sure the drawing ends with an object under construction (after a
// failed write there may be none). Answers 0 or the error (not shown).
int EnsureOpenObject(Program& p);
// Operation 1 after a close: opens the next object under construction.
// When that fails no object counts as open, so that nothing is appended to
// the closed one; the next EnsureOpenObject tries again.
int OpenNextObject(Program& p);

// CommitError of a commit step stopped by a message of its own (a font
// character's storage is full).
inline constexpr int kCommitStopped = -1;

}  // namespace tess
