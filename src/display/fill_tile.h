// The fill tiles: the fifteen system patterns and the fifteen user patterns
// painted in two colours.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace tess {

// Patterns 0 to 14 are built in; 15 to 29 are the user patterns 1 to 15.
constexpr int kSystemPatterns = 15;
constexpr int kLastPattern = 29;

using UserPatterns = std::array<std::array<int16_t, 8>, 15>;

// The tile of pattern p: pixels whose mask bit is set take colour c1, the
// others colour c2. A pattern number outside 0..29 gives the solid tile.
FillTilePattern FillTile(int pattern, int c1, int c2, const UserPatterns& user);

}  // namespace tess
