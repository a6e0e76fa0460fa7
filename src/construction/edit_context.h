// The construction commands' part of the program: everything below them
// and their own working state.
#pragma once

#include "construction/lines.h"
#include "input/input_context.h"

namespace tess {

struct EditContext : InputContext {
    using InputContext::InputContext;
    ConstructionData construction;
};

}  // namespace tess
