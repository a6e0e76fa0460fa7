#include "hiding/surface_sort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "display/display_context.h"
#include "display/regen.h"

namespace tess {
namespace {

// Offset of the reference point in an ElementHeader (after the code, the
// link and the layer).
constexpr int64_t kRefPointOffset = 8;

// Hoare partition around the key of a randomly chosen entry, moved to the
// front so that the lower part never takes the whole range; answers the last
// index of the lower part. Equal keys stop both scans, so a table of equal
// keys is still split in the middle.
int Partition(std::vector<SortEntry>& t, int lo, int hi, PivotRandom& random) {
    std::swap(t[static_cast<size_t>(random.Between(lo, hi))], t[static_cast<size_t>(lo)]);
    const float pivot = t[static_cast<size_t>(lo)].Key;
    int i = lo - 1, j = hi + 1;
    for (;;) {
        do ++i;
        while (t[static_cast<size_t>(i)].Key < pivot);
        do --j;
        while (t[static_cast<size_t>(j)].Key > pivot);
        if (i >= j) return j;
        std::swap(t[static_cast<size_t>(i)], t[static_cast<size_t>(j)]);
    }
}

// The smaller part is sorted by recursion and the larger one by the loop, so
// the recursion stays shallow whatever the pivots.
void QuickSort(std::vector<SortEntry>& t, int lo, int hi, PivotRandom& random) {
    while (lo < hi) {
        const int mid = Partition(t, lo, hi, random);
        if (mid - lo < hi - mid) {
            QuickSort(t, lo, mid, random);
            lo = mid + 1;
        } else {
            QuickSort(t, mid + 1, hi, random);
            hi = mid;
        }
    }
}

}  // namespace

int SortCapacity(int64_t freeBytes) {
    const int64_t bytes = std::min(freeBytes - kSortReserve, kSortMostBytes);
    if (bytes < kSortLeastBytes) return 0;
    return static_cast<int>(bytes / kSortEntryBytes);
}

float DepthKey(const ViewTransform& t, const Point3& ref) {
    const Point3 v = RotatePoint(t, ref);
    float key;
    if (!t.Perspective) {
        key = -v.z;
    } else {
        const float dx = v.x - t.VanishX, dy = v.y - t.VanishY, dz = v.z - t.ViewDistance;
        key = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Keys must be ordered for the sort to end in its bounds.
    if (std::isnan(key)) key = std::numeric_limits<float>::infinity();
    return key;
}

int PivotRandom::Between(int lo, int hi) {
    // xorshift32; a zero state would stay zero.
    if (state == 0) state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int>(state % span);
}

void SortSurfaces(std::vector<SortEntry>& table, PivotRandom& random) {
    if (table.size() < 2) return;
    QuickSort(table, 0, static_cast<int>(table.size()) - 1, random);
}

std::vector<SortEntry> CollectSurfaces(DisplayContext& p, int w, int capacity) {
    std::vector<SortEntry> table;
    if (w < 1 || w > kWindowCount || capacity <= 0) return table;
    table.reserve(static_cast<size_t>(capacity));
    InstallDisplayPaging(p);
    const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, w)));
    BinFile& f = p.db.file;
    WalkDisplayList(p, {}, [&](const DisplayEntry& e, ListPosition at) {
        if (e.Code == dispcode::Start) {
            f.Seek(static_cast<int64_t>(e.B) + kRefPointOffset);
            Point3 ref;
            ref.x = f.ReadF32();
            ref.y = f.ReadF32();
            ref.z = f.ReadF32();
            table.push_back({DepthKey(t, ref), static_cast<int16_t>(at.index), static_cast<int16_t>(at.page)});
        }
        return static_cast<int>(table.size()) < capacity;
    });
    // A header cut short reads as zeros; the operation goes on with them.
    f.ClearError();
    return table;
}

}  // namespace tess
