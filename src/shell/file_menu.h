// File menu: Load and Create of drawings and fonts.
#pragma once

#include "shell/program_state.h"

namespace tess {

void LoadItem(Program& p);
void CreateItem(Program& p);

}  // namespace tess
