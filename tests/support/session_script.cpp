#include "support/session_script.h"

#include <algorithm>
#include <stdexcept>

#include "editor/side_menu.h"
#include "shell/menus.h"
#include "shell/program.h"

namespace tess::test {
namespace {

std::string Keys(std::string_view name, int count = 1) {
    std::string s;
    for (int i = 0; i < count; ++i) s.append("key ").append(name).append("\n");
    return s;
}

// Highlights item `index` (1-based) of a list of `count` items and presses
// Enter, whichever item was highlighted before.
std::string ChooseInList(int index, int count) {
    return Keys("Up", count - 1) + Keys("Down", index - 1) + Keys("Enter");
}

[[noreturn]] void Unknown(std::string_view what, std::string_view name) {
    throw std::invalid_argument("no " + std::string(what) + " \"" + std::string(name) + "\"");
}

int PullDownIndex(std::string_view title) {
    const auto menus = PullDownMenus();
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i].Title == title) return static_cast<int>(i);
    Unknown("pull-down", title);
}

struct HeadingPlace {
    int row, column;
};

HeadingPlace FindHeading(std::string_view name) {
    for (int row = 1; row <= kSideMenuRows; ++row)
        for (int column : {kSideLeftColumn, kSideRightColumn})
            if (SideHeadingAt(row, column).Name == name) return {row, column};
    Unknown("side-menu heading", name);
}

// The point tools menu lists fifteen tools, Coords seventh and Exit last,
// and opens on the tool used last.
constexpr int kPointTools = 15, kCoordsTool = 7;

// Esc, Coords, the entry the keys choose, then the three coordinates.
std::string CoordsPoint(const std::string& choice, std::string_view x, std::string_view y,
                        std::string_view z) {
    std::string s = Keys("Esc") + ChooseInList(kCoordsTool, kPointTools) + choice;
    for (std::string_view v : {x, y, z}) s.append("type ").append(v).append("\n").append(Keys("Enter"));
    return s;
}

}  // namespace

std::string PullDownItem(std::string_view present, std::string_view title, std::string_view item) {
    const auto menus = PullDownMenus();
    const int n = static_cast<int>(menus.size());
    const int from = PullDownIndex(present), to = PullDownIndex(title);
    const int right = (to - from + n) % n;
    std::string s = right <= n - right ? Keys("Right", right) : Keys("Left", n - right);
    // The highlight moves over the items the pull-down's box was laid out for.
    ShellState shell;
    InitBoxes(shell);
    const int listed = shell.Boxes[static_cast<size_t>(to)].ItemCount;
    const auto items = menus[static_cast<size_t>(to)].Items;
    for (int i = 0; i < std::min(listed, static_cast<int>(items.size())); ++i)
        if (items[static_cast<size_t>(i)].Name == item) return s + ChooseInList(i + 1, listed);
    Unknown(std::string(title) + " item", item);
}

std::string SideHeading(std::string_view heading) {
    const HeadingPlace at = FindHeading(heading);
    return Keys("Esc") + Keys("Up", kSideMenuRows - 1) + Keys("Down", at.row - 1) +
           Keys(at.column == kSideLeftColumn ? "Left" : "Right") + Keys("Enter");
}

std::string SubMenuItem(std::string_view heading, std::string_view item) {
    const HeadingPlace at = FindHeading(heading);
    const auto items = SideHeadingAt(at.row, at.column).Items;
    // A sub-menu lists twelve items at most.
    const int listed = static_cast<int>(std::min<size_t>(items.size(), 12));
    for (int i = 0; i < listed; ++i)
        if (items[static_cast<size_t>(i)].Name == item) return ChooseInList(i + 1, listed);
    Unknown(std::string(heading) + " item", item);
}

std::string SideMenuItem(std::string_view heading, std::string_view item) {
    return SideHeading(heading) + SubMenuItem(heading, item);
}

std::string TypedPoint(std::string_view x, std::string_view y, std::string_view z) {
    return CoordsPoint(Keys("Enter"), x, y, z);  // AbsUCS, the first choice
}

std::string TypedDbPoint(std::string_view x, std::string_view y, std::string_view z) {
    return CoordsPoint(Keys("D") + Keys("Enter"), x, y, z);  // the letter jumps to DBase
}

std::string CancelPoint() { return Keys("Esc") + Keys("Down", kPointTools - 1) + Keys("Enter"); }

}  // namespace tess::test
