// The read-outs that keep the user informed, and the "Vars" settings.
//
// Each window's title bar shows its number and, as the read-out level rises,
// its zoom, projection, view angles, view-plane size and viewport size. The
// top status line shows the current fill pattern, line sample, coordinate
// mode and layer. The coordinate read-out of the bottom row is in
// view/readout.h. The Vars items are side-menu commands.
#pragma once

#include <string>

#include "database/config.h"
#include "database/window_record.h"

namespace tess {

struct DisplayContext;

inline constexpr int kMaxReadoutLevel = 5;
// The character that brackets a title read-out (a diamond).
inline constexpr char kTitleDiamond = 4;

// View read-out state kept for the run of the program (not saved).
struct StatusState {
    int ReadoutLevel = 0;  // 0..5: how much of the title read-out is shown
    // A fifth window record whose view plane is the screen in pixels, used to
    // pick screen positions (see view/screen_pick.h).
    WindowRecord ScreenPickWindow;
};

// The title text of window `n` (1..4) at a read-out level, fitted to the
// frame's width and ended by a diamond and the end marker.
std::string TitleBarText(const WindowRecord& w, int n, int level, int unitsMode,
                         const UnitsAndScreen& units);
// Draws the title bar of window w (1..4): the line under the title, the
// frame, the title text, highlighted when the window is current.
void DrawTitleBar(DisplayContext& p, int w);

// Row 1 from column 36 in the editor: display-list and surface counts and
// the font.
void EditorStatus(DisplayContext& p);

// The top status line (row 1, columns 1..35): fill pattern and line
// samples, coordinate mode and the current layer's name.
void DrawTopStatus(DisplayContext& p);

// The Vars side-menu items.
void AbsRelDbasItem(DisplayContext& p);
void ApertureItem(DisplayContext& p);
void CursorTypeItem(DisplayContext& p);
void BlipmodeItem(DisplayContext& p);
void DragLevelItem(DisplayContext& p);
void LimitsItem(DisplayContext& p);
void WindwRdOutItem(DisplayContext& p);
void AutoSizeItem(DisplayContext& p);

// The limits question alone ("Area? Length of longest side ="), asked until
// a non-zero length is given; sets the drawing limits and fits them in the
// current window without regenerating.
void AskDrawingLimits(DisplayContext& p);

// Drawing units per pixel across the current window.
float CurrentUnitsPerPixelX(const DisplayContext& p);

}  // namespace tess
