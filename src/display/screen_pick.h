// The screen-pick window: a fifth window record whose view plane is the
// screen itself in pixels, so that points picked in it are pixel positions
// (window corners, zoom boxes, selection boxes).
#pragma once

#include "database/window_record.h"

namespace tess {

struct DisplayContext;

// The record for a screen mode (8, 9 or 12; others as 8): view plane x 0 to
// 639 and y 8 to the last pixel row above the bottom text row, the same
// viewport, zoom 1, parallel, identity view, UCS X (1, 0, 0) and Y (0, -1, 0)
// so that the Up key moves up the screen, Z (0, 0, 0).
WindowRecord MakeScreenPickWindow(int videoMode);

// Sets the program's screen-pick window for the configured screen mode
// (called whenever the screen mode is applied).
void SetUpScreenPickWindow(DisplayContext& p);

}  // namespace tess
