// The point-tools menu opened by Esc during a point request: snaps, locks,
// typed coordinates, cursor spacing, redraw and the window read-out.
#pragma once

namespace tess {

struct Program;

// Runs the menu; -1 cancels the request, 0 goes on, 1 accepts the point.
int PointToolsMenu(Program& p);
// Runs the operation of EntryMode on the current window; -1 means go on,
// anything else accept.
int EntryStep(Program& p);

}  // namespace tess
