// The hiding operations' own state.
#pragma once

#include <cstdint>

namespace tess {

struct HidingState {
    // Seed of the sort's random pivots. Every sort starts from it, so the
    // same drawing and view always give the same picture, also where keys
    // are equal (a printfile hidden tile by tile has no seams).
    uint32_t PivotSeed = 0x2545F491u;
};

}  // namespace tess
