#include "hiding/surface_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tess {
namespace {

TEST(SortCapacity, ReserveMostAndLeast) {
    struct Case {
        int64_t freeBytes;
        int entries;
    };
    const Case cases[] = {
        {8'000'000'000, 4000}, {64000, 4000}, {63999, 3999}, {40000, 1000},
        {32800, 100},          {32799, 0},    {0, 0},        {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SortCapacity(c.freeBytes), c.entries) << c.freeBytes;
}

// Keys with many repeats and every index once: the keys come out ascending
// with the same entries, and the same table sorts the same way again.
TEST(SortSurfaces, AscendingKeysRepeatablyWithManyEqualKeys) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> key(-20, 20);
    std::vector<SortEntry> table;
    for (int i = 0; i < 4000; ++i)
        table.push_back({static_cast<float>(key(rng)) / 4, static_cast<int16_t>(i), static_cast<int16_t>(i / 7)});
    std::vector<SortEntry> first = table, second = table;
    PivotRandom a{77}, b{77};
    SortSurfaces(first, a);
    SortSurfaces(second, b);
    std::vector<int> seen(table.size(), 0);
    for (size_t i = 0; i < first.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(first[i - 1].Key, first[i].Key) << i;
        }
        ++seen[static_cast<size_t>(first[i].Index)];
        EXPECT_EQ(first[i].Page, first[i].Index / 7);
        EXPECT_EQ(first[i].Index, second[i].Index);
    }
    for (int n : seen) EXPECT_EQ(n, 1);
}

TEST(SortSurfaces, SmallAndUniformTables) {
    PivotRandom r{1};
    std::vector<SortEntry> none;
    SortSurfaces(none, r);
    EXPECT_TRUE(none.empty());
    std::vector<SortEntry> same(4000, SortEntry{2.5f, 1, 0});
    SortSurfaces(same, r);  // ends, in bounds
    EXPECT_EQ(same.size(), 4000u);
    std::vector<SortEntry> two{{3, 1, 0}, {-3, 2, 0}};
    SortSurfaces(two, r);
    EXPECT_EQ(two[0].Index, 2);
}

// Parallel: the depth along the view direction. Perspective: the distance
// from the eye, which puts a point far off to the side behind a deeper one
// straight ahead.
TEST(DepthKey, DepthInParallelDistanceFromTheEyeInPerspective) {
    ViewParams v;
    v.ViewDistance = 20;
    v.ClipDistance = 1;
    v.NearZ = 19;
    const Point3 ahead{0, 0, -1}, aside{15, 0, 0};
    const ViewTransform parallel = MakeViewTransform(v);
    EXPECT_EQ(DepthKey(parallel, ahead), 1);
    EXPECT_EQ(DepthKey(parallel, aside), 0);
    v.Projection = kPerspective;
    const ViewTransform persp = MakeViewTransform(v);
    EXPECT_EQ(DepthKey(persp, ahead), 21);
    EXPECT_EQ(DepthKey(persp, aside), 25);
    // Rotated view: the view from the front looks along +Y.
    v.Projection = kParallel;
    v.AngleX = 270;
    SetViewSinesCosines(v);
    EXPECT_EQ(DepthKey(MakeViewTransform(v), {0, 7, 0}), 7);
}

TEST(DepthKey, PointThatIsNotANumberIsFarthest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ViewParams v;
    EXPECT_EQ(DepthKey(MakeViewTransform(v), {0, 0, nan}), inf);
    v.Projection = kPerspective;
    v.ViewDistance = 20;
    EXPECT_EQ(DepthKey(MakeViewTransform(v), {nan, 0, 0}), inf);
}

}  // namespace
}  // namespace tess
