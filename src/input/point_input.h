// Point input: the one way a command obtains a 3-D point.
//
// RequestPoint shows the 3-D cursor in the current window, moves it by keys
// and mouse, draws the rubber band of ConstructionState, and returns when
// the user accepts a position (PointStatus Given, the point in CurrentPoint)
// or cancels (PointStatus Cancelled). Esc opens the point-tools menu of
// snaps, locks and typed coordinates. The request never writes the drawing:
// the command that asked commits what the point completes.
#pragma once

#include <array>

#include "database/drawing_db.h"

namespace tess {

struct InputContext;

// Outcome of the last point request.
enum class PointOutcome { Cancelled = 0, Given = 1 };

// How deep point requests are nested.
enum class Nesting {
    Command = 0,    // a command asks: Esc opens the point tools
    PointTool = 1,  // a point tool asks: Esc cancels
    Ucs = 2,        // a UCS is being defined
};

// State of the point request.
struct PointInputState {
    int ConstructionState = 0;  // which rubber band follows the cursor (cstate)
    PointOutcome PointStatus = PointOutcome::Cancelled;
    Point3 LastPoint;         // start of rubber bands and of relative and polar entry
    int EntryMode = 0;        // snap, lock or typed entry a point tool runs (entrymode)
    Nesting NestingLevel = Nesting::Command;
    int HighlightedTool = 1;  // of the point-tools menu, kept between openings
};

void RequestPoint(InputContext& p);
// The blip that marks an accepted point (when Blipmode is on), drawn by
// exclusive-or in every open window: drawing it again removes it.
void ToggleBlip(InputContext& p);
// LastPoint := CurrentPoint.
void SetLastPoint(InputContext& p);
// Gives the window its axes back from LockBackup when a lock is active.
void ClearLock(InputContext& p);

}  // namespace tess
