/*
 * Wires the File menu's Load and Create items to the drawing-or-font box.
 */
#include "shell/file_menu.h"

#include "database/drawing_file.h"
#include "shell/menus.h"

namespace tess {

void LoadItem(Program& p) { RunLoadItem(p, DrawingOrFontBox(p)); }
void CreateItem(Program& p) { RunCreateItem(p, DrawingOrFontBox(p)); }

}  // namespace tess
