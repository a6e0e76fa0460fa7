/*
 * Fills a window record whose view-plane and viewport rectangles coincide at zoom 1, so each
 * picked point is a screen pixel, and stores it in the program status.
 */
#include "display/screen_pick.h"

#include "display/display_context.h"

namespace tess {

WindowRecord MakeScreenPickWindow(int videoMode) {
    // Only the bottom edge depends on the screen mode; x always spans 0 to 639.
    const int16_t bottom = VideoModeSettings(videoMode).BottomRow;
    WindowRecord w;
    w.PlaneX1 = 0;
    w.PlaneX2 = 639;
    w.PlaneY1 = 8;
    w.PlaneY2 = bottom;
    w.PortX1 = 0;
    w.PortX2 = 639;
    w.PortY1 = 8;
    w.PortY2 = bottom;
    w.Zoom = 1;
    w.RegenZoom = 1;
    w.Projection = 1;
    w.UcsAxisX = {1, 0, 0};
    w.UcsAxisY = {0, -1, 0};
    w.UcsAxisZ = {0, 0, 0};
    return w;
}

void SetUpScreenPickWindow(DisplayContext& p) {
    p.status.ScreenPickWindow = MakeScreenPickWindow(p.cfg.Units.VideoMode);
}

}  // namespace tess
