// The display: regeneration of the windows' display lists, their redraw,
// the title bars and status lines, and the cursor's marks. DisplayContext is
// the part of the program that drawing the windows uses.
#pragma once

#include "display/cursor.h"
#include "display/grid.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "display/zoom.h"
#include "ui/ui_context.h"

namespace tess {

struct DisplayContext : UiContext {
    using UiContext::UiContext;
    RegenState regen;
    StatusState status;
    CursorState cursor;
    ZoomHistory zoom;
    GridState grid;
};

}  // namespace tess
