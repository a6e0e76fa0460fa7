// How the window shows the screen: always on a 4:3 monitor; in whole
// multiples of the screen's pixels where that keeps its shape, otherwise
// smoothly filtered (never with some rows or columns doubled and others not).
#pragma once

namespace tess {

// True when a window whose drawing area is width x height pixels shows a
// screen of screenHeight rows in whole multiples, centred with black
// borders: the 640 x 480 screen (square pixels) in a window at least that
// large. The 200- and 350-row screens are stretched to 4:3 by a fraction
// and are always filtered.
inline bool WholeScaling(int width, int height, int screenHeight) {
    return screenHeight == 480 && width >= 640 && height >= 480;
}

}  // namespace tess
