// The table of objects that the hiding operations sort by their distance
// from the viewer, its size rule and the sort itself.
#pragma once

#include <cstdint>
#include <vector>

#include "display/projection.h"

namespace tess {

struct DisplayContext;

// One object of the display list: its depth key and the place of its start
// entry. A larger key lies farther from the viewer.
struct SortEntry {
    float Key = 0;
    int16_t Index = 0;  // display-list index of the start entry
    int16_t Page = 0;   // and its page
};

// Bytes of one table entry, the memory kept back for everything else, the
// most the table takes and the least it needs.
inline constexpr int64_t kSortEntryBytes = 8;
inline constexpr int64_t kSortReserve = 32000;
inline constexpr int64_t kSortMostBytes = 32000;
inline constexpr int64_t kSortLeastBytes = 800;

// Entries the table may hold with `freeBytes` of memory free: what is left
// after the reserve, at most kSortMostBytes, in entries (so at most 4000);
// 0 when fewer than kSortLeastBytes would be left for it.
int SortCapacity(int64_t freeBytes);

// The depth key of a reference point in a window's view: parallel, minus
// the rotated z (z grows towards the viewer); perspective, the distance of
// the rotated point from the eye (VanishX, VanishY, ViewDistance). A key
// that is not a number (a damaged point) counts as farthest of all.
float DepthKey(const ViewTransform& t, const Point3& ref);

// The seeded generator of the sort's pivots, so that a sort of the same
// table always gives the same order.
struct PivotRandom {
    uint32_t state = 0;
    // A number from lo to hi (inclusive).
    int Between(int lo, int hi);
};

// Sorts by key, nearest first, with a quicksort whose pivot is drawn at
// random. The order of equal keys is not defined.
void SortSurfaces(std::vector<SortEntry>& table, PivotRandom& random);

// Fills a table from the display list of window w, from its first entry
// across every page: one entry per object start until the list ends or
// `capacity` entries are made. The reference points are read from the
// objects' headers in the drawing file (whose position is left moved).
std::vector<SortEntry> CollectSurfaces(DisplayContext& p, int w, int capacity);

}  // namespace tess
