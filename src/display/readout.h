// The coordinate read-out on the status line while a point is asked for.
#pragma once

#include "database/drawing_db.h"

namespace tess {

struct DisplayContext;

// Shows the cursor position on the bottom text row (relative coordinates and
// the distance are measured from `lastPoint`).
void RefreshCoordinateReadout(DisplayContext& p, const Point3& lastPoint);

}  // namespace tess
