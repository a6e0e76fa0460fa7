// The drawing editor: the two-column side menu and its sub-menus.
//
// The panel at the left edge shows eight rows of two headings; below them
// the sub-menu of the highlighted heading is listed. Browsing moves an
// inverted highlight over the headings and previews their sub-menus; running
// a heading frames it and lets the user pick items of its sub-menu, each of
// which runs a command (side_menu_tables.h) with the panel off the screen.
//
// Screen rows: heading k on text row k + 2, sub-menu item k on text row
// k + 11; a sub-menu's highlighted item is kept as its screen row (item k on
// row k + 9), 0 meaning the first item.
#pragma once

#include <array>
#include <span>

#include "editor/side_menu_tables.h"
#include "platform/screen.h"

namespace tess {

struct EditorContext;

inline constexpr int kSideLeftColumn = 2, kSideRightColumn = 3;
inline constexpr int kSubMenuFirstRow = 10;  // screen row of item 1

// Kept for the whole run of the program, across uses of the editor.
struct SideMenuState {
    int Row = 1;                     // highlighted heading row 1..8
    int Column = kSideLeftColumn;    // 2 left word, 3 right word
    // Per heading (2 * (row - 1) + column - 2): the highlighted screen row.
    std::array<int, kSideHeadingCount> ItemRow{};
    bool Run = false;    // a heading's sub-menu is being worked in
    bool Shown = false;  // the panel is on the screen
    bool Off = false;    // the panel is taken off while a command runs
    PixelBlock DrawingUnder;  // the drawing under the whole panel, shadow included
    PixelBlock Image;         // the panel, frame included, while it is off
};

// Edit, CAD/CAM: runs the side-menu loop until Exit. Without an open drawing
// it only says "No file open yet !".
void RunDrawingEditor(EditorContext& p);

// Puts the panel on the screen (saving what it covers), with the status
// line and the coordinate read-out, and the heading and sub-menu as the
// state says.
void OpenSideMenu(EditorContext& p);
// Takes the panel down and puts back the screen under it.
void CloseSideMenu(EditorContext& p);
// While the panel is on the screen: draws its contents again (outline,
// headings, separators, the heading's highlight, or its frame while
// running, and its sub-menu listing).
void DrawSideMenu(EditorContext& p);

// Runs one command with the panel off the screen, then redraws the status
// line and puts the panel back over the drawing as it now is.
void RunSideCommand(EditorContext& p, SideCommand command);
// Takes the panel off (its image kept, the drawing under it shown) and puts
// it back; both do nothing when there is nothing to do.
void TakeSideMenuOff(EditorContext& p);
void PutSideMenuBack(EditorContext& p);

// The status line of the editor (after every command).
void RefreshEditorStatus(EditorContext& p);

// Sub-menu selection over items 1..n (n at most 12). With `run` false it only
// lists the items. Otherwise it highlights `row` (0 becomes the first item)
// and moves it until Enter or a click on it (answers 1, `row` the chosen
// item's row) or Esc (answers 0); the highlight is removed on return.
int SubMenuSelect(EditorContext& p, std::span<const char* const> items, int& row, bool run);
// Clears the sub-menu area and lists the items in it.
void ListSubMenu(EditorContext& p, std::span<const char* const> items);

// Item number (1-based) highlighted in the running heading's sub-menu.
int CurrentSideItem(const EditorContext& p);

// Hit tests of a click (pixels). HeadingHit answers the heading row 1..8 and
// sets `column`, or 0 outside the headings; SubMenuHit answers the screen
// row of an item 1..n, or 0.
int HeadingHit(int x, int y, int& column);
int SubMenuHit(int x, int y, int n);

// The first-letter jump of the headings: searching the rows below `row` to
// 8, then rows 1 to `row`, each row's left word before its right word.
// Answers true and sets row and column on a match.
bool HeadingLetterJump(int ch, int& row, int& column);

}  // namespace tess
