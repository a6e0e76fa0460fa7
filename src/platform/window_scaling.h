// How the window shows the screen: always on a 4:3 monitor, as large as the
// window allows, scaled sharply: the screen is first enlarged by whole
// multiples (each pixel a block of equal pixels) to at least the picture's
// size and then reduced smoothly to it, so every screen pixel stays a sharp
// block and only the edges between blocks are blended. Where the picture is
// a whole multiple of the screen, it is the screen's pixels exactly.
#pragma once

#include <algorithm>

namespace tess {

struct WindowPicture {
    int x = 0, y = 0, width = 0, height = 0;  // the picture in the window's drawing area
    int wholeX = 1, wholeY = 1;               // the whole-multiple enlargement before the reduction
};

// The picture of a screen of 640 x screenRows pixels in a drawing area of
// width x height pixels: 4:3, centred, filling the area one way (black bars
// the other way when the area is not 4:3). Empty in an empty area.
inline WindowPicture PlacePicture(int width, int height, int screenRows) {
    WindowPicture p;
    if (width < 1 || height < 1 || screenRows < 1) return p;
    if (width * 3 <= height * 4) {
        p.width = width;
        p.height = std::max(1, width * 3 / 4);
    } else {
        p.height = height;
        p.width = std::max(1, height * 4 / 3);
    }
    p.x = (width - p.width) / 2;
    p.y = (height - p.height) / 2;
    p.wholeX = std::max(1, (p.width + 639) / 640);
    p.wholeY = std::max(1, (p.height + screenRows - 1) / screenRows);
    return p;
}

}  // namespace tess
