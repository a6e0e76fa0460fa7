// The coordinate read-out on the status line while a point is asked for.
#pragma once

namespace tess {

struct Program;

// Shows the cursor position on the bottom text row.
void RefreshCoordinateReadout(Program& p);

}  // namespace tess
