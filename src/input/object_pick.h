// Picking an object with the cursor: the point request with the pick's
// prompt, then the pick at the point given.
#pragma once

#include "picking/pick.h"

namespace tess {

struct InputContext;

// Asks for a point (" Select surface @" and the like) and picks there;
// answers the pick's status (kPickNone when the request was cancelled).
int PickObject(InputContext& p, PickKind kind);

}  // namespace tess
