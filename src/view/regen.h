// Regeneration of the windows' display lists from the drawing file.
#pragma once

namespace tess {

struct Program;

// Rebuilds every open window, the current one last.
void RegenerateAllWindows(Program& p);

}  // namespace tess
