// Point input's part of the program: the display, picking, and the state
// of the point request, its rubber band and the UCS operations.
#pragma once

#include "input/point_input.h"
#include "input/rubber_band.h"
#include "input/ucs.h"
#include "picking/pick_context.h"

namespace tess {

struct InputContext : PickContext {
    using PickContext::PickContext;
    PointInputState point;
    BandState band;
    UcsState ucs;
};

}  // namespace tess
