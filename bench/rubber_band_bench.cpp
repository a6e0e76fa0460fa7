// Cursor moves per second while a 256-point figure follows the cursor as a
// rubber band in four open windows: each move erases the band and draws it
// again, both by exclusive-or.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "construction/lines.h"
#include "input/rubber_band.h"
#include "shell/program.h"
#include "support/program_start.h"

namespace {

// The four quarters of a mode-12 screen, each with the limits fitted and a
// view of its own (one in perspective).
void FourWindows(tess::WindowSet& ws) {
    tess::ResetWindows(ws, 12);
    const int16_t x[2][2] = {{1, 318}, {321, 638}};
    const int16_t y[2][2] = {{17, 240}, {250, 470}};
    for (int k = 0; k < 4; ++k) {
        tess::WindowRecord& w = ws.Window[static_cast<size_t>(k)];
        w.IsOpen = 1;
        w.PortX1 = x[k % 2][0], w.PortX2 = x[k % 2][1];
        w.PortY1 = y[k / 2][0], w.PortY2 = y[k / 2][1];
        w.AngleX = 30.0f * k;
        w.AngleZ = 20.0f * k;
        tess::SetViewSinesCosines(w);
        if (k == 3) {
            w.Projection = tess::kPerspective;
            w.ViewDistance = 40;
            w.ClipDistance = 1;
            w.NearZ = w.ViewDistance - w.ClipDistance;
        }
        tess::FitLimits(w, ws.Limits);
    }
}

void BM_RubberBandMove(benchmark::State& state) {
    tess::test::HeadlessRig rig(std::filesystem::temp_directory_path().string(), "");
    tess::Program p(*rig.machine);
    tess::test::StartProgram(p, 12);
    FourWindows(p.windows);

    // A closed spiral of 256 points across the limits.
    tess::PointBuffer& pts = p.tables.SeriesPoints;
    for (int i = 1; i <= tess::kBufferPoints; ++i) {
        const float a = 0.1f * static_cast<float>(i);
        const float r = 5.0f * static_cast<float>(i) / tess::kBufferPoints;
        tess::SetBufferPoint(pts, i, {r * std::cos(a), r * std::sin(a), 0.01f * i});
    }
    tess::SetBufferPoint(pts, tess::kBufferPoints, tess::BufferPoint(pts, 1));
    p.band.PendingCount = tess::kBufferPoints;
    p.point.ConstructionState = tess::cstate::ThreePointCurve;

    tess::DrawRubberBand(p, tess::bandaction::Xor);
    for (auto _ : state) {
        tess::DrawRubberBand(p, tess::bandaction::Xor);  // erase
        p.windows.CurrentPoint.x += 0.01f;          // the cursor steps
        tess::DrawRubberBand(p, tess::bandaction::Xor);  // draw again
    }
    benchmark::DoNotOptimize(p.m.screen.pixels.data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

}  // namespace
