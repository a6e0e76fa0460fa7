// Contents of the drawing editor's side menu: eight rows of two headings,
// each heading with its help page and its sub-menu, each sub-menu item with
// the command it runs.
//
// To wire an item, put its command function in place of the nullptr on the
// item's line in side_menu_tables.cpp (and include the header declaring it).
// An item whose command is nullptr goes back to its sub-menu doing nothing.
#pragma once

#include <array>
#include <span>

namespace tess {

struct EditorContext;

// A command of the side menu. It runs to its end with the side-menu panel
// off the screen and reports only through the program state.
using SideCommand = void (*)(EditorContext&);

struct SideItem {
    const char* Name;  // at most 10 characters
    SideCommand Run;   // nullptr: not available yet
    // After the command the sub-menu is left and the headings are browsed
    // again (commands that change which window is current).
    bool LeavesSubMenu = false;
};

struct SideHeading {
    const char* Name;  // the word shown, 4 characters at most
    int HelpPage;      // stored as the context-help page when the heading runs
    std::span<const SideItem> Items;
    // Runs once each time the heading's sub-menu is entered (before the
    // first item); nullptr when the heading needs no set-up.
    SideCommand OnEnter;
};

inline constexpr int kSideMenuRows = 8;
inline constexpr int kSideHeadingCount = 2 * kSideMenuRows;

// The eight stored heading texts: left word in characters 1 to 4, right word
// in 7 to 10, then the end marker.
inline constexpr std::array<const char*, kSideMenuRows> kSideHeadingTexts{
    "Line  Curv\xFE", "Text  Dims\xFE", "Grup  Surf\xFE", "Colr  Layr\xFE",
    "Mdfy  Vars\xFE", "Zoom  Rdrw\xFE", "View  Wndw\xFE", "UCS   Exit\xFE"};

// Heading of a side-menu row (1..8) and column (2 left, 3 right).
const SideHeading& SideHeadingAt(int row, int column);

}  // namespace tess
