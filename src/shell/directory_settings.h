// The System menu's directory dialogues.
#pragma once

namespace tess {

struct Program;

// System menu: Directry and Optimize.
void DirectorySettings(Program& p);
void OptimizeSettings(Program& p);

}  // namespace tess
