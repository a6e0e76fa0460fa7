// The two commands of the "Mdfy" sub-menu that move one stored point in
// place: Move Point moves a vertex of an existing element, MoveCentPt the
// reference point (centre) of an object. Each picks the point on the
// screen, asks for its new place, rewrites the drawing file where the point
// is stored and, for a vertex, patches the current window's display list so
// that a redraw shows the change without a regeneration. They go on until
// the user chooses how the screen is refreshed.
#pragma once

#include <cstdint>

#include "database/drawing_db.h"

namespace tess {

struct EditContext;

// Side-menu commands.
void MovePointCommand(EditContext& p);
void MoveCentPtCommand(EditContext& p);

// From the object's start entry (index, page) of the current display list,
// counts the move and draw entries up to the first one at (vx, vy) and moves
// that entry to (nx, ny). The walk ends at the next object's start or the
// end of the list. Answers the count, the matching entry included; 0 when
// no entry of the object matched (nothing is changed then).
int PatchVertexEntry(EditContext& p, int index, int page, float vx, float vy, float nx, float ny);

// Rewrites, in the object whose header is at `header`, the first stored
// point equal to `v` whose number (from 1, across the object's body records)
// is at least `from`, with `n`. Answers 0 or the file error; `changed` tells
// whether a point was written.
int MoveStoredVertex(BinFile& f, int64_t header, const Point3& v, const Point3& n, int from, bool& changed);

}  // namespace tess
