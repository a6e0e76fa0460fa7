// Throughput of the frame-buffer primitives that every redraw uses.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/screen.h"

namespace {

tess::Screen Mode12() {
    tess::Screen s;
    tess::SetScreenMode(s, 12);
    return s;
}

// Random lines with end points spread a little beyond the screen, so some
// are clipped.
void BM_RandomLines(benchmark::State& state) {
    tess::Screen s = Mode12();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(-100, 739), y(-100, 579);
    std::vector<std::array<int, 4>> lines(1024);
    for (auto& l : lines) l = {x(rng), y(rng), x(rng), y(rng)};
    size_t i = 0;
    for (auto _ : state) {
        const auto& l = lines[i++ & 1023];
        tess::DrawLine(s, l[0], l[1], l[2], l[3], static_cast<int>(i & 15));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomLines);

// Dashed exclusive-or lines, as rubber bands are drawn.
void BM_RandomLinesDashedXor(benchmark::State& state) {
    tess::Screen s = Mode12();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, 639), y(0, 479);
    std::vector<std::array<int, 4>> lines(1024);
    for (auto& l : lines) l = {x(rng), y(rng), x(rng), y(rng)};
    size_t i = 0;
    for (auto _ : state) {
        const auto& l = lines[i++ & 1023];
        tess::DrawLine(s, l[0], l[1], l[2], l[3], 15, 0xF0F0, tess::DrawMode::Xor);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomLinesDashedXor);

// A line from far outside the screen to far outside on the other side.
void BM_FarLine(benchmark::State& state) {
    tess::Screen s = Mode12();
    for (auto _ : state) tess::DrawLine(s, -2000000000, -1500000000, 2000000000, 1600000000, 14);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FarLine);

// Fill of the inside of a 200 x 200 bordered box, with a colour and a tile.
void BM_FloodFillBox(benchmark::State& state) {
    tess::Screen s = Mode12();
    tess::DrawBox(s, 100, 100, 299, 299, 15);
    int c = 1;
    for (auto _ : state) {
        tess::FloodFill(s, 200, 200, c, 15);
        c = c % 14 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFillBox);

void BM_FloodFillBoxTile(benchmark::State& state) {
    tess::Screen s = Mode12();
    tess::DrawBox(s, 100, 100, 299, 299, 15);
    tess::FillTilePattern tile;
    tile.rows = {{0xAA, 0x55, 0x00, 0x00}, {0x55, 0xAA, 0x00, 0x00}};
    for (auto _ : state) tess::FloodFill(s, 200, 200, tile, 15);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFillBoxTile);

void BM_SaveBlock(benchmark::State& state) {
    tess::Screen s = Mode12();
    for (auto _ : state) {
        tess::PixelBlock b = tess::SaveBlock(s, 100, 100, 299, 199);
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveBlock);

void BM_PutBlock(benchmark::State& state) {
    tess::Screen s = Mode12();
    const tess::PixelBlock b = tess::SaveBlock(s, 100, 100, 299, 199);
    const auto mode = static_cast<tess::PutMode>(state.range(0));
    for (auto _ : state) tess::PutBlock(s, b, 300, 200, mode);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutBlock)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
