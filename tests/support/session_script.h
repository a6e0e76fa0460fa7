// Script lines that drive the whole program through its menus, for tests of
// whole sessions. The keys are computed from the menu tables, so a test
// reaches the item it names or fails: an unknown title, heading or item
// throws std::invalid_argument.
//
// The keys reach an item whichever item of its list was highlighted last:
// Up stops at the first item and Down at the last, so the highlight is first
// taken up to the top and then down to the item.
#pragma once

#include <string>
#include <string_view>

namespace tess::test {

// From the menu bar with the pull-down `present` open (File after start-up;
// after an item's command the main loop opens that item's pull-down again):
// Left or Right the shorter way round to the pull-down `title`, its item
// `item` highlighted and run.
std::string PullDownItem(std::string_view present, std::string_view title, std::string_view item);

// From the drawing editor's side menu, browsing the headings or in a
// sub-menu whose command has ended: Esc back to the headings, the highlight
// up to the first row, down to the heading's row and across to its column,
// Enter. The heading's sub-menu is then running; Exit leaves the editor.
std::string SideHeading(std::string_view heading);
// In the running sub-menu of `heading`: its item `item` highlighted and run.
// When the item's command ends the same sub-menu waits again.
std::string SubMenuItem(std::string_view heading, std::string_view item);
// SideHeading, then SubMenuItem.
std::string SideMenuItem(std::string_view heading, std::string_view item);

// While a command asks for a point: Esc opens the point tools, Coords with
// AbsUCS asks for the three coordinates, which are typed as given (in the
// drawing's units). The point is accepted.
std::string TypedPoint(std::string_view x, std::string_view y, std::string_view z);
// The same with Coords, DBase: the coordinates are database coordinates,
// whatever the window's UCS.
std::string TypedDbPoint(std::string_view x, std::string_view y, std::string_view z);
// While a command asks for a point: the point tools' Exit cancels the request.
std::string CancelPoint();

}  // namespace tess::test
