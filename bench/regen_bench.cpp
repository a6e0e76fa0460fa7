// Regeneration of a drawing of 1 000 000 points (100 000 closed surfaces of
// 10 points, seen through a rotated view) against its floor, a loop that
// only reads the same file and projects its points; and the replay of the
// whole display list it builds against drawing the same lines from memory.
//
// Compare BM_BuildDisplayList with BM_FloorReadAndProject, and
// BM_ReplayDisplayList with BM_FloorDrawLines. BM_Regenerate is the whole
// command (build and replay).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench_drawing.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "shell/program.h"

namespace {

using namespace tess;
using namespace tess::bench;

BenchDrawing& Shared() { return SharedDrawing(); }

void BM_FloorReadAndProject(benchmark::State& state) {
    Program& p = *Shared().p;
    const ViewTransform t = MakeViewTransform(ViewParamsOf(p.windows.Window[0]));
    int64_t points = 0;
    for (auto _ : state) {
        RecordReader r = StartReading(p.db.file, p.drawing.RecordStart);
        DbRecord rec;
        float sum = 0;
        while (NextRecord(r, rec)) {
            for (const Point3& pt : rec.points) {
                const ProjectedPoint q = ProjectPoint(t, pt);
                sum += q.x + q.y;
            }
            points += static_cast<int64_t>(rec.points.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_FloorReadAndProject)->Unit(benchmark::kMillisecond);

void BM_BuildDisplayList(benchmark::State& state) {
    Program& p = *Shared().p;
    for (auto _ : state) {
        p.regen.ReplayIndex = 0;
        p.regen.ListPage = 0;
        ForgetDisplayPages(p.regen.Pages, p.tables.DisplayList);
        p.tables.DisplayList.SurfCount = 0;
        benchmark::DoNotOptimize(BuildDisplayList(p, 1, p.drawing.RecordStart));
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kObjects} * kPointsPerObject);
    state.counters["pages"] = p.tables.DisplayList.ElemPages + 1;
}
BENCHMARK(BM_BuildDisplayList)->Unit(benchmark::kMillisecond);

void BM_Regenerate(benchmark::State& state) {
    Program& p = *Shared().p;
    for (auto _ : state) {
        p.windows.CurrentPoint = {};
        Regenerate(p, 1);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kObjects} * kPointsPerObject);
}
BENCHMARK(BM_Regenerate)->Unit(benchmark::kMillisecond);

void BM_ReplayDisplayList(benchmark::State& state) {
    Program& p = *Shared().p;
    SelectWindowView(p, 1);
    for (auto _ : state) ReplayDisplayList(p, 1, 0, 0, kReplayUpdate);
}
BENCHMARK(BM_ReplayDisplayList)->Unit(benchmark::kMillisecond);

// The lines of the list, gathered from every page once, drawn as a replay
// draws them: each point mapped to pixels once, each line drawn.
void BM_FloorDrawLines(benchmark::State& state) {
    Program& p = *Shared().p;
    DisplayList& list = p.tables.DisplayList;
    std::vector<DisplayEntry> all;
    for (int page = 0; page <= list.ElemPages; ++page) {
        SwitchDisplayPage(p.regen.Pages, p.m.fs, PageFileDirectory(p.cfg), list, page, PageUse::Read);
        const int end = page == list.ElemPages ? list.ElemCount : kDisplayPageEntries;
        for (int i = 0; i < end; ++i)
            if (list.Entries[i].Code == dispcode::MoveTo || list.Entries[i].Code == dispcode::DrawTo)
                all.push_back(list.Entries[i]);
    }
    SelectWindowView(p, 1);
    Screen& s = p.m.screen;
    for (auto _ : state) {
        std::array<int, 2> prev{};
        for (const DisplayEntry& e : all) {
            const auto px = MapToPixel(s, e.A, e.B);
            if (e.Code == dispcode::DrawTo) DrawLine(s, prev[0], prev[1], (*px)[0], (*px)[1], 14);
            prev = *px;
        }
    }
    state.counters["entries"] = static_cast<double>(all.size());
}
BENCHMARK(BM_FloorDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace
