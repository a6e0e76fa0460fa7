// The disk utilities of the File menu: list a directory, copy, delete, make
// a directory, show the free disk space and the free memory, all on the
// prompt line and without touching the drawing.
#pragma once

#include "ui/ui_context.h"

namespace tess {

// Runs the utilities until the user leaves them.
void DosCommands(UiContext& p);

}  // namespace tess
