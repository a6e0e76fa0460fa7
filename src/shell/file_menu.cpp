#include "shell/file_menu.h"

#include "shell/menus.h"

namespace tess {

// Drawings and fonts are chosen here; opening them comes with the drawing file.
void LoadItem(Program& p) { DrawingOrFontBox(p); }
void CreateItem(Program& p) { DrawingOrFontBox(p); }

}  // namespace tess
