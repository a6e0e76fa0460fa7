// The point-tools menu opened by Esc during a point request: snaps, locks,
// typed coordinates, cursor spacing, redraw and the window read-out.
#pragma once

#include "database/drawing_db.h"

namespace tess {

struct InputContext;

// Runs the menu; -1 cancels the request, 0 goes on, 1 accepts the point.
int PointToolsMenu(InputContext& p);
// Runs the operation of EntryMode on the current window; -1 means go on,
// anything else accept.
int EntryStep(InputContext& p);
// The cursor spacing questions ("X axis spacing =" and so on), each stored
// at once; a cancelled one ends the dialogue.
void CursorSpacingDialogue(InputContext& p);
// Foot of the perpendicular from `from` onto the line through a and b (on
// its extension when it falls outside); false for a line of length 0.
bool PerpendicularFoot(const Point3& from, const Point3& a, const Point3& b, Point3& foot);

}  // namespace tess
