#include "view/readout.h"

namespace tess {

// The read-out needs the windows and the point cursor; until a point can be
// asked for there is nothing to show.
void RefreshCoordinateReadout(Program&) {}

}  // namespace tess
