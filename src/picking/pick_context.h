// Picking's part of the program: the display and the state of the last pick.
#pragma once

#include "display/display_context.h"
#include "picking/pick.h"

namespace tess {

struct PickContext : DisplayContext {
    using DisplayContext::DisplayContext;
    PickState pick;
};

}  // namespace tess
