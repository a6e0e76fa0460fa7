// The drawing editor: the two-column side menu and its sub-menus.
#pragma once

namespace tess {

struct Program;

// Edit, CAD/CAM: runs the side-menu loop until Exit.
void RunDrawingEditor(Program& p);

}  // namespace tess
