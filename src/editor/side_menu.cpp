/*
 * Runs the editor's side menu: a panel with two columns of headings above a sub-menu area of up to
 * 12 items. RunDrawingEditor opens the panel and moves the heading highlight by keys, mouse clicks
 * and first letters. Enter or a second click runs a heading, which picks items with SubMenuSelect
 * and runs each through RunSideCommand. Around each command the panel is lifted off the drawing
 * and put back: DrawingUnder holds the pixels under the panel, Image holds the panel, and Shown
 * and Off record what is on screen. Highlights, frames and the shadow are drawn by inversion or
 * XOR, so repeating a toggle undoes it.
 */
#include "editor/side_menu.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "database/numerics.h"
#include "display/readout.h"
#include "display/status_line.h"
#include "editor/editor_context.h"
#include "ui/boxes.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Panel geometry in pixels. The outline leaves four pixels of the panel's
// box to the right and below for the shadow.
constexpr int kPanelX1 = 10, kPanelY1 = 8, kPanelX2 = 103, kPanelY2 = 191;
// The frame's outline ends four pixels inside the panel box, and the shadow fills that strip.
constexpr int kFrameX2 = kPanelX2 - 4, kFrameY2 = kPanelY2 - 4;
// Heading block: separator between the columns and the line closing it.
constexpr int kSeparatorX = 55, kSeparatorY1 = 13, kSeparatorY2 = 82;
constexpr int kBlockLineY = 84, kBlockLineX1 = 13, kBlockLineX2 = 97;
// Sub-menu area, room for 12 items.
constexpr int kSubX1 = 13, kSubY1 = 87, kSubX2 = 97, kSubY2 = 183;
constexpr int kTextColumn = 3;

// Two headings per row, with the left column at offset 0, so row 3 in the left column gives index
// 4.
int HeadingIndex(int row, int column) { return 2 * (row - 1) + (column - kSideLeftColumn); }

void Invert(Screen& s, int x1, int y1, int x2, int y2) {
    PixelBlock b = SaveBlock(s, x1, y1, x2, y2);
    PutBlock(s, b, x1, y1, PutMode::Invert);
}

void ToggleShadow(EditorContext& p) {
    Screen& s = p.m.screen;
    const int c = RoleColour(p, ColourRole::ShadowLine);
    // Two XOR strips, one to the right and one below, so a second call removes the shadow.
    FillBox(s, kFrameX2 + 1, kPanelY1 + 4, kPanelX2, kPanelY2, c, DrawMode::Xor);
    FillBox(s, kPanelX1 + 4, kFrameY2 + 1, kFrameX2, kPanelY2, c, DrawMode::Xor);
}

// The place of a heading's highlight and frame.
struct HeadingBox {
    int x1, y1, x2, y2;
};
HeadingBox HeadingPlace(int row, int column) {
    // Text row r covers pixel rows 8(r + 1)..8(r + 1) + 7, which matches DrawSideMenu writing
    // heading k on text row k + 2.
    const int y = 8 * (row + 1);
    return column == kSideLeftColumn ? HeadingBox{15, y, 47, y + 7} : HeadingBox{63, y, 95, y + 7};
}

void ToggleHeadingHighlight(EditorContext& p) {
    HeadingBox b = HeadingPlace(p.side.Row, p.side.Column);
    Invert(p.m.screen, b.x1, b.y1, b.x2, b.y2);
}

void ToggleHeadingFrame(EditorContext& p) {
    HeadingBox b = HeadingPlace(p.side.Row, p.side.Column);
    DrawBox(p.m.screen, b.x1, b.y1, b.x2, b.y2, RoleColour(p, ColourRole::MenuLine), DrawMode::Xor);
}

// Item k is on screen row k + 9 and text row k + 11.
void ToggleItemHighlight(EditorContext& p, int row) {
    const int y = 8 * (row + 1);
    Invert(p.m.screen, 15, y, 95, y + 7);
}

std::vector<const char*> ItemNames(const SideHeading& h) {
    std::vector<const char*> names;
    names.reserve(h.Items.size());
    for (const SideItem& it : h.Items) names.push_back(it.Name);
    return names;
}

const SideHeading& CurrentHeading(const EditorContext& p) {
    return SideHeadingAt(p.side.Row, p.side.Column);
}

// Each heading keeps its last item row, so coming back to it shows the earlier choice.
int& CurrentItemRow(EditorContext& p) { return p.side.ItemRow[HeadingIndex(p.side.Row, p.side.Column)]; }

void Preview(EditorContext& p) {
    std::vector<const char*> names = ItemNames(CurrentHeading(p));
    // With run false, SubMenuSelect only lists the items and leaves the row untouched.
    int row = CurrentItemRow(p);
    SubMenuSelect(p, names, row, false);
}

void MoveHeading(EditorContext& p, int row, int column) {
    // Staying on the same heading does nothing, so the preview is not redrawn.
    if (row == p.side.Row && column == p.side.Column) return;
    ToggleHeadingHighlight(p);
    p.side.Row = row;
    p.side.Column = column;
    ToggleHeadingHighlight(p);
    Preview(p);
}

// The bottom row while the editor is open: the coordinate read-out.
void DrawReadout(EditorContext& p) {
    Screen& s = p.m.screen;
    const int row = s.textRows;
    const int data = RoleColour(p, ColourRole::DataText);
    WriteText(s, row, 1, std::string(Screen::kTextCols, ' '), data);
    WriteText(s, row, 1, "X=", data);
    WriteText(s, row, 21, "Y=", data);
    WriteText(s, row, 41, "Z=", data);
    WriteText(s, row, 61, "D=", data);
    // Only the labels are written here; the values come from the read-out refresh for the last
    // point.
    RefreshCoordinateReadout(p, p.point.LastPoint);
}

// A heading's command loop: item after item until Esc.
void RunHeadingLoop(EditorContext& p) {
    const SideHeading& h = CurrentHeading(p);
    std::vector<const char*> names = ItemNames(h);
    p.ui.HelpTopic = h.HelpPage;
    // The heading's entry command, if there is one, runs once before the first item choice.
    if (h.OnEnter) RunSideCommand(p, h.OnEnter);
    for (;;) {
        int& row = CurrentItemRow(p);
        // Esc gives 0 and ends the heading; otherwise row holds the chosen screen row.
        if (SubMenuSelect(p, names, row, true) == 0) return;
        const SideItem& item = h.Items[row - kSubMenuFirstRow];
        // An item without a command does nothing, and the choice is asked again.
        if (item.Run == nullptr) continue;
        RunSideCommand(p, item.Run);
        if (item.LeavesSubMenu) return;
        // Commands with dialogues of their own may have moved the help page.
        p.ui.HelpTopic = h.HelpPage;
    }
}

// Runs the highlighted heading; false when it was Exit.
bool RunHeading(EditorContext& p) {
    const SideHeading& h = CurrentHeading(p);
    // A heading with no items counts as Exit and ends the editor loop; its help page is still set.
    if (h.Items.empty()) {
        p.ui.HelpTopic = h.HelpPage;
        return false;
    }
    // While Run is set, a redraw of the panel shows the heading's frame instead of its highlight.
    // The two toggles are undone in reverse order afterwards.
    p.side.Run = true;
    ToggleHeadingHighlight(p);
    ToggleHeadingFrame(p);
    RunHeadingLoop(p);
    ToggleHeadingFrame(p);
    ToggleHeadingHighlight(p);
    p.side.Run = false;
    return true;
}

}  // namespace

int HeadingHit(int x, int y, int& column) {
    // Only the heading block counts. The row is (y - 11) / 8 rounded, so y 27 gives row 2.
    if (!(y > 15 && y < 80 && x > 13 && x < 98)) return 0;
    const int row = Cint((y - 11) / 8.0);
    if (row < 1 || row > kSideMenuRows) return 0;
    // Points left of the separator at x 55 belong to the left column.
    column = x < kSeparatorX ? kSideLeftColumn : kSideRightColumn;
    return row;
}

int SubMenuHit(int x, int y, int n) {
    // Same row formula as the headings; a row past the n listed items is not a hit. For example, y
    // 100 gives row 11.
    if (!(y > 87 && y < 186 && x > 15 && x < 88)) return 0;
    const int row = Cint((y - 11) / 8.0);
    return row >= kSubMenuFirstRow && row <= n + kSubMenuFirstRow - 1 ? row : 0;
}

bool HeadingLetterJump(int ch, int& row, int& column) {
    const char want = static_cast<char>(std::toupper(ch));
    for (int step = 1; step <= kSideMenuRows; ++step) {
        // The search starts at the row after the current one and wraps, checking the current row
        // last, so repeated presses step through headings that share a letter. Within each row the
        // left heading is checked before the right.
        const int r = (row - 1 + step) % kSideMenuRows + 1;
        const char* text = kSideHeadingTexts[r - 1];
        // The left heading's letter is character 0 of the row text, and the right heading's is
        // character 6.
        if (text[0] == want) {
            row = r;
            column = kSideLeftColumn;
            return true;
        }
        if (text[6] == want) {
            row = r;
            column = kSideRightColumn;
            return true;
        }
    }
    return false;
}

void ListSubMenu(EditorContext& p, std::span<const char* const> items) {
    ViewportScope whole(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    ClearArea(s, kSubX1, kSubY1, kSubX2, kSubY2);
    const int colour = RoleColour(p, ColourRole::MenuText);
    // At most 12 items, with item k on text row k + 11.
    for (size_t k = 1; k <= items.size() && k <= 12; ++k)
        WriteText(s, static_cast<int>(k) + 11, kTextColumn, items[k - 1], colour);
}

int SubMenuSelect(EditorContext& p, std::span<const char* const> items, int& row, bool run) {
    if (!run) {
        ListSubMenu(p, items);
        return 0;
    }
    ViewportScope whole(p.m.screen, kWholeScreen);
    // Only the first 12 items can be chosen, the same ones ListSubMenu shows.
    const int n = static_cast<int>(std::min<size_t>(items.size(), 12));
    const int last = n + kSubMenuFirstRow - 1;
    // A remembered row outside the list starts at the first item.
    if (row < kSubMenuFirstRow || row > last) row = kSubMenuFirstRow;
    auto moveTo = [&](int r) {
        // Clamped, so moving past either end stays put instead of wrapping.
        r = std::clamp(r, kSubMenuFirstRow, last);
        if (r == row) return;
        ToggleItemHighlight(p, row);
        row = r;
        ToggleItemHighlight(p, row);
    };
    auto leave = [&](int result) {
        // The highlight is removed before returning, so the list is left unmarked.
        ToggleItemHighlight(p, row);
        return result;
    };
    ToggleItemHighlight(p, row);
    for (;;) {
        Event e = WaitEvent(p);
        if (IsKey(p, e.scan, KeyRole::Up)) {
            moveTo(row - 1);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            moveTo(row + 1);
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            return leave(1);
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            return leave(0);
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            RunHelpKey(p, e.scan);
        } else if (e.scan == kMouseClick) {
            const int r = SubMenuHit(e.x, e.y, n);
            if (r == 0) continue;
            // A click on the highlighted item chooses it; a click on another item only moves the
            // highlight there.
            if (r == row) return leave(1);
            moveTo(r);
        } else if (e.ch > 0) {
            // LetterJump works on a BoxRecord whose Selected is 1-based, and its result is turned
            // back into a screen row.
            BoxRecord b;
            b.ItemCount = static_cast<int16_t>(n);
            b.Selected = static_cast<int16_t>(row - kSubMenuFirstRow + 1);
            moveTo(LetterJump(b, items, e.ch) + kSubMenuFirstRow - 1);
        }
    }
}

int CurrentSideItem(const EditorContext& p) {
    const int row = p.side.ItemRow[HeadingIndex(p.side.Row, p.side.Column)];
    // Gives a 1-based item number; a row below the first item row counts as item 1.
    return row < kSubMenuFirstRow ? 1 : row - kSubMenuFirstRow + 1;
}

void RefreshEditorStatus(EditorContext& p) {
    ViewportScope whole(p.m.screen, kWholeScreen);
    DrawTopStatus(p);
    EditorStatus(p);
}

void DrawSideMenu(EditorContext& p) {
    ViewportScope whole(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    const int line = RoleColour(p, ColourRole::MenuLine);
    const int text = RoleColour(p, ColourRole::MenuText);
    ClearArea(s, kPanelX1, kPanelY1, kFrameX2, kFrameY2);
    DrawBox(s, kPanelX1, kPanelY1, kFrameX2, kFrameY2, line);
    for (int k = 1; k <= kSideMenuRows; ++k) WriteText(s, k + 2, kTextColumn, kSideHeadingTexts[k - 1], text);
    DrawLine(s, kSeparatorX, kSeparatorY1, kSeparatorX, kSeparatorY2, line);
    DrawLine(s, kBlockLineX1, kBlockLineY, kBlockLineX2, kBlockLineY, line);
    // A running heading shows its frame; otherwise it shows its highlight.
    if (p.side.Run) ToggleHeadingFrame(p);
    else ToggleHeadingHighlight(p);
    Preview(p);
}

void OpenSideMenu(EditorContext& p) {
    ViewportScope whole(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    SideMenuState& side = p.side;
    // The pixels under the whole panel box, shadow included, are saved before drawing, so
    // CloseSideMenu and TakeSideMenuOff can restore them.
    side.DrawingUnder = SaveBlock(s, kPanelX1, kPanelY1, kPanelX2, kPanelY2);
    side.Run = false;
    side.Off = false;
    DrawSideMenu(p);
    // The shadow is drawn after the panel. The saved Image stops at the frame, so PutSideMenuBack
    // draws the shadow again.
    ToggleShadow(p);
    side.Shown = true;
    RefreshEditorStatus(p);
    DrawReadout(p);
}

void CloseSideMenu(EditorContext& p) {
    SideMenuState& side = p.side;
    if (!side.Shown) return;
    ViewportScope whole(p.m.screen, kWholeScreen);
    // The drawing as it was when the panel last went up.
    PutBlock(p.m.screen, side.DrawingUnder, kPanelX1, kPanelY1);
    side.Shown = false;
    side.Off = false;
    side.DrawingUnder = {};
    side.Image = {};
}

void TakeSideMenuOff(EditorContext& p) {
    SideMenuState& side = p.side;
    if (!side.Shown || side.Off) return;
    ViewportScope whole(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    // The whole panel goes, frame and shadow included, so that nothing of it
    // stays over the drawing while the command runs.
    side.Image = SaveBlock(s, kPanelX1, kPanelY1, kFrameX2, kFrameY2);
    // DrawingUnder spans the whole panel box, so putting it back also covers the shadow strip.
    PutBlock(s, side.DrawingUnder, kPanelX1, kPanelY1);
    side.Off = true;
}

void PutSideMenuBack(EditorContext& p) {
    SideMenuState& side = p.side;
    if (!side.Shown || !side.Off) return;
    ViewportScope whole(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    // The pixels under the panel are saved again, because the command may have drawn there. Then
    // the panel and its shadow go back.
    side.DrawingUnder = SaveBlock(s, kPanelX1, kPanelY1, kPanelX2, kPanelY2);
    PutBlock(s, side.Image, kPanelX1, kPanelY1);
    ToggleShadow(p);
    side.Off = false;
}

void RunSideCommand(EditorContext& p, SideCommand command) {
    TakeSideMenuOff(p);
    command(p);
    // What the command accepted reaches the operating system before anything
    // else happens, so that a program stopped between commands loses nothing.
    if (p.db.file.IsOpen()) p.db.file.Flush();
    // The status rows are refreshed before the panel returns, since the command may have changed
    // the layer, counts or settings.
    RefreshEditorStatus(p);
    PutSideMenuBack(p);
}

void RunDrawingEditor(EditorContext& p) {
    if (!p.drawing.DrawingOpen) {
        ShowMessage(p, "No file open yet !");
        return;
    }
    OpenSideMenu(p);
    for (;;) {
        Event e = WaitEvent(p);
        SideMenuState& side = p.side;
        if (IsKey(p, e.scan, KeyRole::Up)) {
            // Up and Down stop at the first and last rows.
            MoveHeading(p, std::max(side.Row - 1, 1), side.Column);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            MoveHeading(p, std::min(side.Row + 1, kSideMenuRows), side.Column);
        } else if (IsKey(p, e.scan, KeyRole::Right)) {
            MoveHeading(p, side.Row, kSideRightColumn);
        } else if (IsKey(p, e.scan, KeyRole::Left)) {
            MoveHeading(p, side.Row, kSideLeftColumn);
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            if (!RunHeading(p)) break;
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            RunHelpKey(p, e.scan);
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            // There is no way back from the side menu but Exit.
        } else if (e.scan == kMouseClick) {
            int column = 0;
            const int row = HeadingHit(e.x, e.y, column);
            if (row == 0) continue;
            if (row == side.Row && column == side.Column) {
                // A click on the highlighted heading runs it, as Enter does.
                if (!RunHeading(p)) break;
            } else {
                MoveHeading(p, row, column);
            }
        } else if (e.ch > 0) {
            int row = side.Row, column = side.Column;
            if (HeadingLetterJump(e.ch, row, column)) MoveHeading(p, row, column);
        }
    }
    // After Exit, the drawing under the panel is put back.
    CloseSideMenu(p);
}

}  // namespace tess
