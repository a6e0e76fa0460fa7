// Point input's part of the program: the display, picking, and the state
// of the point request and its rubber band.
#pragma once

#include "input/point_input.h"
#include "input/rubber_band.h"
#include "picking/pick_context.h"

namespace tess {

struct InputContext : PickContext {
    using PickContext::PickContext;
    PointInputState point;
    BandState band;
};

}  // namespace tess
