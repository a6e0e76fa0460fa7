// The mouse pointer both window back ends draw over the picture (never into
// the screen's frame buffer): a small arrow, black with a white inside.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace tess {

// Draws the arrow with its tip at screen pixel (x, y) into `pixels` (one
// value per screen pixel, `rows` rows), writing `black` and `white`.
inline void DrawPointerSprite(std::vector<uint32_t>& pixels, int rows, int x, int y, uint32_t black,
                              uint32_t white) {
    static constexpr const char* kPointer[] = {
        "X.........", "XX........", "XWX.......", "XWWX......", "XWWWX.....", "XWWWWX....",
        "XWWWWWX...", "XWWWWWWX..", "XWWWWWWWX.", "XWWWWXXXXX", "XWXWWX....", "XX.XWWX...",
        "X...XWWX..", "....XWWX..", ".....XWWX.", ".....XXX..",
    };
    for (int r = 0; r < 16 && y + r < rows; ++r) {
        for (int c = 0; c < 10 && x + c < Screen::kWidth; ++c) {
            const char p = kPointer[r][c];
            uint32_t& at = pixels[static_cast<size_t>(y + r) * Screen::kWidth + x + c];
            if (p == 'X') at = black;
            if (p == 'W') at = white;
        }
    }
}

}  // namespace tess
