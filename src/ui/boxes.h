// Framed boxes: a list of items drawn with a frame and a shadow over a saved
// piece of the screen. The items move a highlight (drawn by inversion) by
// keys, first letters and the mouse; closing puts the screen back.
#pragma once

#include <span>

#include "ui/ui_context.h"

namespace tess {

// Draws a box with its items; the covered screen goes into `save`.
void DrawBox(UiContext& p, const BoxRecord& b, std::span<const char* const> items, PixelBlock& save,
             int shadowColour);
void CloseBox(UiContext& p, const BoxRecord& b, const PixelBlock& save, int shadowColour);
// Inverts the bar of item `Selected`.
void ToggleHighlight(UiContext& p, const BoxRecord& b);
// Moves the highlight to `item` (nothing outside 1..ItemCount).
void MoveHighlightTo(UiContext& p, BoxRecord& b, int item);
// The item under a click inside the box, or 0.
int HitItem(const BoxRecord& b, int x, int y);
// The next item after `Selected` (wrapping) whose first character is `ch`
// upper-cased; `Selected` itself when none.
int LetterJump(const BoxRecord& b, std::span<const char* const> items, int ch);
// Inverts a pixel rectangle of the screen.
void InvertStrip(Screen& s, int x1, int y1, int x2, int y2);

}  // namespace tess
