// A zoom and its way back on the 100 000-surface drawing of the regeneration
// benchmarks, against one regeneration of the same drawing in the same run.
// A zoom reads no file but replays the whole display list, so
// BM_ZoomFactorThenPrevious is two replays and BM_ZoomBaselineRegenerate a
// build of the list and one replay: their ratio shows how much of a zoom's
// time the replay takes.
#include <benchmark/benchmark.h>

#include "bench_drawing.h"
#include "display/regen.h"
#include "display/zoom.h"
#include "shell/program.h"

namespace {

using namespace tess;
using namespace tess::bench;

// ZoomFactor 2 about the current point, then ZmPrevious: the window's zoom
// is doubled and applied as the zoom item does after its questions, then
// the previous zoom is taken back.
void BM_ZoomFactorThenPrevious(benchmark::State& state) {
    Program& p = *SharedDrawing().p;
    p.windows.CurrentPoint = {};
    ClearZoomHistory(p.zoom);
    WindowRecord& w = p.windows.Window[0];
    const float zoom = w.Zoom;
    for (auto _ : state) {
        w.Zoom *= 2;
        ApplyZoom(p, 1);
        TakePreviousZoom(p, 1);
    }
    if (w.Zoom != zoom) state.SkipWithError("ZmPrevious did not come back to the first zoom");
}
BENCHMARK(BM_ZoomFactorThenPrevious)->Unit(benchmark::kMillisecond);

void BM_ZoomBaselineRegenerate(benchmark::State& state) {
    Program& p = *SharedDrawing().p;
    for (auto _ : state) {
        p.windows.CurrentPoint = {};
        Regenerate(p, 1);
    }
}
BENCHMARK(BM_ZoomBaselineRegenerate)->Unit(benchmark::kMillisecond);

}  // namespace
