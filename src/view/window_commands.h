// The Wndw menu: up to four windows on the screen, each with a frame picked
// in screen pixels. Create opens the first closed window, Select makes
// another open window current, Close shuts one that is not current, Resize
// picks the current window's frame again (the other windows its old frame
// was cleared over are drawn again) and Aspect sets its pixel aspect.
// (Projection is with the view commands.)
#pragma once

#include <array>

#include "database/window_record.h"

namespace tess {

struct InputContext;

// Sets a window's frame, text cells and viewport from a frame picked in
// pixels (x1, y1 upper left, x2, y2 lower right, stored as given).
void SetWindowFrame(WindowRecord& w, const std::array<int, 4>& frame);

// A newly opened window's view: open, zoom 1, parallel, the database axes as
// UCS with the cursor at the origin, no rotation. Frame and aspect stay.
void ResetNewWindowView(WindowRecord& w);

// Create: asks the regeneration centre, takes the first closed window,
// picks its frame and regenerates it as the new current window.
// "Maximum of 4 windows !" when all four are open.
void OpenWindow(InputContext& p);

// Wndw side-menu items.
void SelectWindowItem(InputContext& p);
void CreateWindowItem(InputContext& p);
void CloseWindowItem(InputContext& p);
void ResizeWindowItem(InputContext& p);
void AspectItem(InputContext& p);

}  // namespace tess
