// QuickHide of a drawing of 10 000 surfaces against the fills alone in the
// same run. QuickHide collects the objects of the display list into the sort
// table (4000 entries at most, so the first 4000 objects of the list take
// part), sorts them and paints them far to near, each with a white mask and
// its pattern. BM_QuickHideFillsAlone paints the same sorted table without
// collecting and sorting: the difference between the two is what the table
// and the sort cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "display/regen.h"
#include "hiding/draw_object.h"
#include "hiding/hiding_commands.h"
#include "hiding/surface_sort.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/program_start.h"

namespace {

using namespace tess;

constexpr int kSurfaces = 10000;
constexpr int64_t kPlentyOfMemory = int64_t(1) << 30;

// 10 000 squares of side 40, tilted at random, over the limits, seen
// through a rotated view in window 1 of a headless program in mode 12.
struct HidingDrawing {
    std::filesystem::path dir;
    std::unique_ptr<test::HeadlessRig> rig;
    std::unique_ptr<Program> p;

    HidingDrawing() {
        dir = std::filesystem::temp_directory_path() / "tess-bench-hiding";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rig = std::make_unique<test::HeadlessRig>(dir.string(), "");
        p = std::make_unique<Program>(*rig->machine);
        Program& q = *p;
        test::StartProgram(q, 12);
        SetUnits(0, q.cfg.Units);
        ComputeDrawingDir(q);
        ResetViewForNewDrawing(q);
        q.windows.Limits = {-500, 500, -500, 500};
        if (MakeNewFiles(q, DrawingKind::Drawing, "HIDE") != 0 || StartNewDrawing(q) != 0)
            throw std::runtime_error("cannot make the drawing");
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
            if (AppendPolyline(q.db, pts) != 0 ||
                CloseObject(q.db, q.tables.DisplayList, true, c, q.attrs) != 0 ||
                OpenObjectSilently(q.db, {}, q.attrs) != 0)
                throw std::runtime_error("cannot write the drawing");
        }
        WindowRecord& w = q.windows.Window[0];
        w.AngleX = 30;
        w.AngleY = 20;
        w.AngleZ = 10;
        SetViewSinesCosines(w);
        q.windows.CurrentPoint = {};
        Regenerate(q, 1);
    }
    ~HidingDrawing() {
        p.reset();
        std::filesystem::remove_all(dir);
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
