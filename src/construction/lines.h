// Straight-line geometry: the commands of the "Line" sub-menu and the
// working state that the rubber band and the commit step share with them.
//
// A Line command makes one polyline record per unbroken chain of segments
// inside the object under construction and grows it in place point by point.
// Triangle, Rectangle and Prllogram each become a closed object of their own,
// written by the commit step of their last point request (commit.h).
#pragma once

#include "database/drawing_db.h"
#include "input/rubber_band.h"

namespace tess {

struct EditContext;

// Working state of the construction commands, scratch between the prompts
// of one command, except the spline hook, which the command using it sets
// and clears.
struct ConstructionData {
    // The spline step that follows the commit of state SplinePoint.
    void (*SplineStep)(EditContext&) = nullptr;
    // Error of the last commit step that wrote the drawing file (0 none). It
    // has been shown; the command that asked for the point stops on it.
    int CommitError = 0;
};

// Side-menu commands of the "Line" sub-menu.
void LineCommand(EditContext& p);
void TriangleCommand(EditContext& p);
void RectangleCommand(EditContext& p);
void PrllogramCommand(EditContext& p);

// The two file steps of Line: a new polyline record of points 1 and 2 of
// SeriesPoints, and growing it in place by point 2. Both answer 0 or the
// file error (not yet shown).
int StartSeries(EditContext& p);
int ExtendSeries(EditContext& p);

// Asks for a point the way every command does: the prompt pushed, the
// state set, the last point set to the current point, the request, the
// prompt popped. True when a point was given (and no commit step failed).
bool AskPoint(EditContext& p, const char* prompt, int state);

// True when a body record of `bytes` fits in the font character being
// edited (always for a drawing); otherwise "Character storage full !" is
// shown and the commit stops.
bool CheckFontRoom(EditContext& p, int64_t bytes);

// Makes sure the drawing ends with an object under construction (after a
// failed write there may be none) that holds the current attributes: every
// command that writes starts here, so attributes chosen since the object
// was opened are the ones its new lines are drawn in and stored with.
// Answers 0 or the error (not shown).
int EnsureOpenObject(EditContext& p);
// OpenObject after a close: opens the next object under construction.
// When that fails the close is undone (ReopenLastClosed): the closed object
// is under construction again, as it was. When even that fails no object
// counts as open, so that nothing is appended to the closed one; the next
// EnsureOpenObject tries again.
int OpenNextObject(EditContext& p);

// CommitError of a commit step stopped by a message of its own (a font
// character's storage is full).
inline constexpr int kCommitStopped = -1;

}  // namespace tess
