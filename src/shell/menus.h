// The menu bar's pull-downs and the small selection boxes of the System menu.
//
// A box is drawn with a frame and a shadow over a saved piece of the screen;
// its items move a highlight (drawn by inversion) by keys, first letters and
// the mouse; closing puts the screen back.
#pragma once

#include <span>
#include <string>

#include "shell/program.h"
#include "ui/boxes.h"

namespace tess {

// A command of a pull-down item.
using PullDownCommand = void (*)(Program&);

struct PullDownItem {
    const char* Name;     // the text listed
    PullDownCommand Run;  // nullptr: not available yet (the item does nothing)
};

struct PullDownMenu {
    const char* Title;  // as on the menu bar
    int HelpPage;       // context help while the pull-down is open
    std::span<const PullDownItem> Items;
};

// The five pull-downs in menu-bar order (menu 1 is File).
std::span<const PullDownMenu> PullDownMenus();
// The item of a pull-down by its title and name; nullptr when there is none.
const PullDownItem* FindPullDownItem(const char* title, const char* name);

// Geometry of every box, `Selected` 1.
void InitBoxes(ShellState& shell);

// Item texts of a box.
std::span<const char* const> BoxItems(BoxId id);

// The menu-bar title under a click on the top row (1..5), or 0.
int HitTitle(int x);
// One open pull-down (MenuIndex); true when an item was chosen.
bool PullDown(Program& p);
// Runs item `item` (1-based) of pull-down `menu` (1..5).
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
