// The menu bar's pull-downs and the small selection boxes of the System menu.
//
// A box is drawn with a frame and a shadow over a saved piece of the screen;
// its items move a highlight (drawn by inversion) by keys, first letters and
// the mouse; closing puts the screen back.
#pragma once

#include <span>
#include <string>

#include "shell/program_state.h"

namespace tess {

// Geometry of every box, `Selected` 1.
void InitBoxes(ShellState& shell);

// Item texts of a box.
std::span<const char* const> BoxItems(BoxId id);

// Draws a box with its items; the covered screen goes into `save`.
void DrawBox(Program& p, const BoxRecord& b, std::span<const char* const> items, PixelBlock& save,
             int shadowColour);
void CloseBox(Program& p, const BoxRecord& b, const PixelBlock& save, int shadowColour);
// Inverts the bar of item `Selected`.
void ToggleHighlight(Program& p, const BoxRecord& b);
// The item under a click inside the box, or 0.
int HitItem(const BoxRecord& b, int x, int y);
// The menu-bar title under a click on the top row (1..5), or 0.
int HitTitle(int x);
// The next item after `Selected` (wrapping) whose first character is `ch`
// upper-cased; `Selected` itself when none.
int LetterJump(const BoxRecord& b, std::span<const char* const> items, int ch);

// One open pull-down (MenuIndex); true when an item was chosen.
bool PullDown(Program& p);
// Runs the chosen item of the open pull-down.
void RunMenuItem(Program& p, int menu, int item);

// Selection boxes; `firstRun` makes Escape count as acceptance. True when accepted.
bool ScreenModeBox(Program& p, bool firstRun);
bool MouseBox(Program& p);
bool KeyboardBox(Program& p);
void ColourRolesBox(Program& p);
// 1 drawing, 2 font, 4 cancelled.
int DrawingOrFontBox(Program& p);

// Help menu, Rescue: default palette, colour roles, attributes and display settings.
void Rescue(Program& p);

// The Edit menu's Touchup mode: additions behind the end of the drawing data.
void TouchupMode(Program& p);

}  // namespace tess
