#include "construction/side_menu.h"

namespace tess {

void RunDrawingEditor(Program&) {}

}  // namespace tess
