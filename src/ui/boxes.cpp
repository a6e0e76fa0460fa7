/*
 * Draws framed item boxes and moves their highlight. DrawBox saves the covered screen, clears it,
 * frames it, XORs a shadow and writes the items; CloseBox XORs the shadow away and puts the saved
 * screen back. The highlight is an inversion of one item's 8-pixel bar, so toggles must come in
 * pairs to leave the screen as it was.
 */
#include "ui/boxes.h"

#include <algorithm>
#include <cctype>

#include "database/numerics.h"

namespace tess {
namespace {

void ShadowOf(Screen& s, const BoxRecord& b, int colour) {
    // XOR makes a second call erase the shadow; its strips reach the bottom rows and right columns
    // that the saved block leaves out, which is why CloseBox repeats this call before restoring.
    FillBox(s, b.Left + 8, b.Bottom - 3, b.Right - 4, b.Bottom, colour, DrawMode::Xor);
    FillBox(s, b.Right - 3, b.Top + 6, b.Right, b.Bottom, colour, DrawMode::Xor);
}

}  // namespace

void InvertStrip(Screen& s, int x1, int y1, int x2, int y2) {
    PixelBlock b = SaveBlock(s, x1, y1, x2, y2);
    PutBlock(s, b, x1, y1, PutMode::Invert);
}

void DrawBox(UiContext& p, const BoxRecord& b, std::span<const char* const> items, PixelBlock& save,
             int shadowColour) {
    Screen& s = p.m.screen;
    save = SaveBlock(s, b.Left + 4, b.Top, b.Right - 4, b.Bottom - 4);
    ClearArea(s, b.Left + 4, b.Top, b.Right - 4, b.Bottom - 4);
    DrawBox(s, b.Left + 4, b.Top + 2, b.Right - 4, b.Bottom - 4, RoleColour(p, ColourRole::MenuLine));
    ShadowOf(s, b, shadowColour);
    for (size_t i = 0; i < items.size(); ++i)
        WriteText(s, static_cast<int>(i) + 1 + b.RowOffset, b.TextCol, items[i],
                  RoleColour(p, ColourRole::MenuText));
}

void CloseBox(UiContext& p, const BoxRecord& b, const PixelBlock& save, int shadowColour) {
    ShadowOf(p.m.screen, b, shadowColour);
    PutBlock(p.m.screen, save, b.Left + 4, b.Top);
}

void ToggleHighlight(UiContext& p, const BoxRecord& b) {
    const int i = b.Selected;
    // Item i sits on the 8-pixel text row starting at Top + 8i.
    InvertStrip(p.m.screen, b.Left + 8, b.Top + 8 * i, b.Right - 8, b.Top + 8 * i + 7);
}

void MoveHighlightTo(UiContext& p, BoxRecord& b, int item) {
    if (item < 1 || item > b.ItemCount || item == b.Selected) return;
    ToggleHighlight(p, b);
    b.Selected = static_cast<int16_t>(item);
    ToggleHighlight(p, b);
}

int HitItem(const BoxRecord& b, int x, int y) {
    if (x <= b.Left + 7 || x >= b.Right - 7 || y <= b.Top + 8 || y >= b.Bottom - 8) return 0;
    // With Top = 48, a click at y = 60 gives (60 - 51) / 8 = 1.125, which rounds to item 1.
    int item = Cint((y - b.Top - 3) / 8.0);
    return item >= 1 && item <= b.ItemCount ? item : 0;
}

int LetterJump(const BoxRecord& b, std::span<const char* const> items, int ch) {
    const char want = static_cast<char>(std::toupper(ch));
    const int n = std::min<int>(b.ItemCount, static_cast<int>(items.size()));
    // Searches after the highlight first and then wraps from item 1; first characters are compared
    // as stored against the upper-cased key.
    for (int i = b.Selected + 1; i <= n; ++i)
        if (items[i - 1][0] == want) return i;
    for (int i = 1; i <= std::min<int>(b.Selected, n); ++i)
        if (items[i - 1][0] == want) return i;
    return b.Selected;
}

}  // namespace tess
