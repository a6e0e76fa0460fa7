/*
 * Builds a fill tile as a list of rows, each split into four colour-plane bytes from one row mask.
 * The masks come either from a built-in table or from the low bytes of a user pattern.
 */
#include "display/fill_tile.h"

#include <initializer_list>
#include <vector>

namespace tess {

namespace {

// Row masks, top to bottom; bit 7 is the leftmost pixel.
const std::vector<uint8_t>& SystemMasks(int p) {
    // Patterns list between one and eight rows, and the tile gets exactly the rows its pattern
    // lists.
    static const std::vector<uint8_t> kMasks[kSystemPatterns] = {
        {0xFF},
        {0xAA, 0x55},
        {0xAA},
        {0x99},
        {0x88},
        {0x81},
        {0x80},
        {0x00, 0xAA},
        {0x00, 0x00, 0x11, 0x00},
        {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0xFF},
        {0x00, 0x00, 0xFF, 0xFF},
        {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
        {0x00, 0x00, 0xFF, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},
    };
    return kMasks[p];
}

// For each plane k, a set mask bit takes bit k of c1 and a clear bit takes bit k of c2. For
// example, c1 5 and c2 2 give planes 0 and 2 the mask, plane 1 its complement, and plane 3 zero.
std::array<uint8_t, 4> PlaneRow(uint8_t mask, int c1, int c2) {
    std::array<uint8_t, 4> row{};
    for (int k = 0; k < 4; ++k) {
        const uint8_t set = (c1 >> k & 1) ? mask : 0;
        const uint8_t clear = (c2 >> k & 1) ? static_cast<uint8_t>(~mask) : 0;
        row[k] = static_cast<uint8_t>(set | clear);
    }
    return row;
}

}  // namespace

FillTilePattern FillTile(int pattern, int c1, int c2, const UserPatterns& user) {
    FillTilePattern tile;
    // A pattern number outside 0..29 falls back to pattern 0.
    if (pattern < 0 || pattern > kLastPattern) pattern = 0;
    if (pattern < kSystemPatterns) {
        for (uint8_t m : SystemMasks(pattern)) tile.rows.push_back(PlaneRow(m, c1, c2));
    } else {
        // All eight user rows are taken, and only the low byte of each one is used as its mask.
        for (int16_t r : user[pattern - kSystemPatterns])
            tile.rows.push_back(PlaneRow(static_cast<uint8_t>(r & 0xFF), c1, c2));
    }
    return tile;
}

}  // namespace tess
