// QuickHide of a drawing of 10 000 surfaces against the fills alone in the
// same run. QuickHide collects the objects of the display list into the sort
// table (4000 entries at most, so the first 4000 objects of the list take
// part), sorts them and paints them far to near, each with a white mask and
// its pattern. BM_QuickHideFillsAlone paints the same sorted table without
// collecting and sorting: the difference between the two is what the table
// and the sort cost.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_drawing.h"
#include "hiding/draw_object.h"
#include "hiding/hiding_commands.h"
#include "hiding/surface_sort.h"

namespace {

using namespace tess;

constexpr int kSurfaces = 10000;
constexpr int64_t kPlentyOfMemory = int64_t(1) << 30;

// 10 000 squares of side 40, tilted at random, over the limits, seen
// through a rotated view in window 1 of a headless program in mode 12.
struct HidingDrawing : bench::BenchProgram {
    HidingDrawing() : BenchProgram("HIDE") {
        Program& q = *p;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-450, 450), tilt(-10, 10);
        std::uniform_int_distribution<int> colour(1, 14), pattern(0, 14);
        for (int i = 0; i < kSurfaces; ++i) {
            const Point3 c{at(rng), at(rng), at(rng) / 4};
            const float t = tilt(rng);
            const std::vector<Point3> pts = {{c.x - 20, c.y - 20, c.z - t}, {c.x + 20, c.y - 20, c.z - t},
                                             {c.x + 20, c.y + 20, c.z + t}, {c.x - 20, c.y + 20, c.z + t},
                                             {c.x - 20, c.y - 20, c.z - t}};
            q.attrs.LineColor = static_cast<int16_t>(colour(rng));
            q.attrs.FillColor = static_cast<int16_t>(colour(rng));
            q.attrs.FillPattern = static_cast<int16_t>(pattern(rng));
            AddSurface(pts, c);
        }
        RotateAndRegenerate();
    }
};

HidingDrawing& Drawing() {
    static HidingDrawing d;
    return d;
}

void BM_QuickHide10000(benchmark::State& state) {
    Program& p = *Drawing().p;
    for (auto _ : state) HideSurfaces(p, p.hiding, drawmode::Filled, kPlentyOfMemory);
}
BENCHMARK(BM_QuickHide10000)->Unit(benchmark::kMillisecond);

void BM_QuickHideFillsAlone(benchmark::State& state) {
    Program& p = *Drawing().p;
    std::vector<SortEntry> table = CollectSurfaces(p, 1, SortCapacity(kPlentyOfMemory));
    PivotRandom random{p.hiding.PivotSeed};
    SortSurfaces(table, random);
    const WindowRecord& w = p.windows.Window[0];
    for (auto _ : state) {
        {
            ViewportScope keep(p.m.screen, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
            ClearViewport(p.m.screen);
        }
        for (auto it = table.rbegin(); it != table.rend(); ++it) {
            for (int mode : {drawmode::WhiteMask, drawmode::Filled}) {
                p.regen.ReplayIndex = it->Index;
                p.regen.ListPage = it->Page;
                DrawObject(p, 1, mode);
            }
        }
    }
    state.counters["surfaces"] = static_cast<double>(table.size());
}
BENCHMARK(BM_QuickHideFillsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
