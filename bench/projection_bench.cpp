// Throughput of ProjectPoint, which every point of every regeneration passes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "display/projection.h"

namespace {

// Seed 5 makes the same 4096 points, each coordinate in -500..500, on every run and for every
// benchmark here.
std::vector<tess::Point3> RandomPoints() {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(-500, 500);
    std::vector<tess::Point3> pts(4096);
    for (auto& p : pts) p = {d(rng), d(rng), d(rng)};
    return pts;
}

// The sines and cosines are set after the three angles, as RotateAndRegenerate does.
tess::ViewParams Rotated() {
    tess::ViewParams v;
    v.AngleX = 30;
    v.AngleY = 20;
    v.AngleZ = 10;
    tess::SetViewSinesCosines(v);
    return v;
}

// The transform is built once, outside the timed loop, so only ProjectPoint is timed;
// DoNotOptimize keeps each result, and items count 4096 per iteration.
void Project(benchmark::State& state, const tess::ViewParams& v) {
    const std::vector<tess::Point3> pts = RandomPoints();
    const tess::ViewTransform t = tess::MakeViewTransform(v);
    for (auto _ : state) {
        for (const tess::Point3& p : pts) benchmark::DoNotOptimize(tess::ProjectPoint(t, p));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}

void BM_ProjectParallel(benchmark::State& state) { Project(state, Rotated()); }
BENCHMARK(BM_ProjectParallel);

void BM_ProjectPerspective(benchmark::State& state) {
    tess::ViewParams v = Rotated();
    v.Projection = tess::kPerspective;
    v.ViewDistance = 2000;
    v.ClipDistance = 10;
    // 2000 - 10 = 1990.
    v.NearZ = v.ViewDistance - v.ClipDistance;
    v.VanishX = 12;
    v.VanishY = -7;
    Project(state, v);
}
BENCHMARK(BM_ProjectPerspective);

// Rotation, near-plane cut, perspective and rectangle clipping of the
// segments of a polyline, as a regeneration does them.
void BM_ClipViewSegmentPerspective(benchmark::State& state) {
    tess::ViewParams v = Rotated();
    v.Projection = tess::kPerspective;
    v.ViewDistance = 600;
    v.ClipDistance = 10;
    // 600 - 10 = 590, a much closer eye than the projection benchmark's 2000.
    v.NearZ = v.ViewDistance - v.ClipDistance;
    const tess::ViewTransform t = tess::MakeViewTransform(v);
    const tess::PlaneRect r{-300, -200, 300, 200};
    const std::vector<tess::Point3> pts = RandomPoints();
    for (auto _ : state) {
        // Each point is rotated once and carried over as the next segment's start, so 4096 points
        // give 4095 segments per pass, the count reported below.
        tess::Point3 prev = tess::RotatePoint(t, pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) {
            const tess::Point3 q = tess::RotatePoint(t, pts[i]);
            benchmark::DoNotOptimize(tess::ClipViewSegment(t, r, prev, q));
            prev = q;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size() - 1));
}
BENCHMARK(BM_ClipViewSegmentPerspective);

}  // namespace
