// Stretch: every point of the drawing shown inside a box on the screen
// moves by one offset, in the drawing file and in the display list; points
// outside stay, so elements that cross the box's edge are stretched.
#pragma once

#include "database/drawing_db.h"
#include "display/projection.h"

namespace tess {

struct EditContext;

// Mdfy, Stretch on the current window: "Corner @" and "Opposite corner @"
// pick the box in the window's screen plane, "Stretch origin @" and
// "Stretch offset @" give the offset, then " < Redraw > < RegenAll >".
void StretchCommand(EditContext& p);

// Moves by `offset` every stored point whose vertex in the current window's
// display list lies strictly inside `box` (view-plane coordinates), and the
// centre of every closed object shown inside it. A vertex is matched to the
// stored point of its object that comes at its place in the object's
// points or later and projects exactly onto it; the entry then shows the
// moved point. The file position is kept. Answers 0 or the file error (not
// yet shown); what was moved before an error stays moved.
int StretchPoints(EditContext& p, const PlaneRect& box, const Point3& offset);

}  // namespace tess
