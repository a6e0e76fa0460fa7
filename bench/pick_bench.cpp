// A pick on empty space walks the whole display list of the current window:
// 100 000 entries over sixteen pages, served from memory by the page switch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <vector>

#include "picking/pick.h"
#include "shell/program.h"
#include "support/program_start.h"

namespace {

constexpr int kEntries = 100000;

void BM_PickEmptySpace(benchmark::State& state) {
    tess::test::HeadlessRig rig(std::filesystem::temp_directory_path().string(), "");
    tess::Program p(*rig.machine);
    tess::test::StartProgram(p, 12);
    tess::WindowRecord& w = p.windows.Window[0];
    w.PortX1 = 0, w.PortY1 = 40, w.PortX2 = 640, w.PortY2 = 440;
    w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 64, w.PlaneY2 = 40;
    p.cfg.Aperture = 8;

    // Objects of one start, four attribute entries and a zigzag of 45 moves
    // and draws each, all in the lower half of the window.
    std::vector<tess::DisplayEntry> all;
    for (int obj = 0; static_cast<int>(all.size()) < kEntries - 1; ++obj) {
        all.push_back({tess::dispcode::Start, 2, 899.0f + 50 * obj});
        all.push_back({tess::dispcode::RefPoint, 0, 0});
        all.push_back({tess::dispcode::LineLook, 14, -1});
        all.push_back({tess::dispcode::Fill, 4, 0});
        all.push_back({tess::dispcode::Layer, 1, 0});
        for (int k = 0; k < 45 && static_cast<int>(all.size()) < kEntries - 1; ++k) {
            const float x = static_cast<float>((obj * 7 + k) % 60);
            all.push_back({k == 0 ? tess::dispcode::MoveTo : tess::dispcode::DrawTo, x,
                           static_cast<float>(k % 2 ? 5 : 15)});
        }
    }
    all.push_back({tess::dispcode::EndOfList, 0, 0});

    std::map<int, std::vector<tess::DisplayEntry>> pages;
    for (size_t i = 0; i < all.size(); ++i) {
        auto& page = pages[static_cast<int>(i / tess::kDisplayPageEntries)];
        page.resize(tess::kDisplayPageEntries);
        page[i % tess::kDisplayPageEntries] = all[i];
    }
    p.tables.DisplayList.Entries = pages[0];
    p.db.SwitchPage = [&pages](tess::DisplayList& l, int page) {
        pages[l.LoadedPage] = std::move(l.Entries);
        l.Entries = std::move(pages[page]);
        l.LoadedPage = page;
        return 0;
    };

    for (auto _ : state) {
        p.windows.CurrentPoint = {30, 32, 0};
        int status = tess::PickAt(p, tess::PickKind::Object);
        benchmark::DoNotOptimize(status);
        if (status != tess::kPickNone) state.SkipWithError("something was picked");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_PickEmptySpace)->Unit(benchmark::kMicrosecond);

}  // namespace
