// Loading a large drawing and regenerating it, against a floor program that
// does the same work in one pass: it reads the file in large blocks, walks
// the records, rotates and clips every segment with the same float math,
// stores one 12-byte entry per visible piece and draws the pieces into a
// 640 x 480 byte buffer with the same line drawing. Its frame is compared
// with the program's window, pixel by pixel.
//
// Two drawings of 100 000 open objects of one 10-point polyline each
// (1 000 000 points, about 16 MB), seen straight from the top in window 1:
//   Grid:  every object runs right across the window, so drawing pixels
//          takes most of the time;
//   Short: the same records with 1 to 3 pixel segments, so reading and
//          projecting take most of it.
// And one of 4 000 000 two-point lines (8 000 000 points, about 270 MB):
//   LargeGrid: rows and columns of short lines all over the window, whose
//          display list (28 000 000 entries, over 4 000 pages) spills to
//          page files unless the budget holds it; loaded with the budget
//          the program takes by default on this machine (argument 0) and
//          with 32 MB (argument 32).
// Each benchmark loads its drawing through File, Load and times the floor
// in the same iterations; the counter "ratio" is the median over the
// iterations of the load's CPU time (user and system, page files included)
// over the floor's, "diff" the number of
// pixels of the window that differ between the two frames, "list_mb" the
// display list's pages held in memory after the load, "floor_mb" the
// floor's entries and "peak_mb" the process's peak resident memory over the
// benchmark (the drawing made, the load and the floor together). The load
// reads the file once: the regeneration's walk also judges the data.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "bench_drawing.h"
#include "database/drawing_db.h"
#include "display/projection.h"
#include "display/regen.h"
#include "display/zoom.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "shell/file_commands.h"
#include "shell/program.h"

namespace {

using namespace tess;
using namespace tess::bench;

constexpr int kLoadObjects = 100000;
constexpr int kLoadPoints = 10;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

enum class Shape { Grid, Short, LargeGrid };

// Peak resident memory of the process in MB since the last ResetPeakMemory.
double PeakMemoryMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    double kb = 0;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> kb;
            break;
        }
        in.ignore(1 << 12, '\n');
    }
    return kb / 1024;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The middle of the per-iteration ratios: each compares two runs made back
// to back, so a shared machine's slow moments move it less than the sums.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct LoadDrawingFixture : BenchProgram {
    std::string file;      // the drawing's name as File, Load picks it
    std::string hostPath;  // where it lies on the host

    LoadDrawingFixture(const std::string& name, Shape shape) : BenchProgram(name) {
        Program& q = *p;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-480, 480);
        std::uniform_real_distribution<float> step(-4, 4);
        const bool large = shape == Shape::LargeGrid;
        const int objects = large ? 4000000 : kLoadObjects;
        std::vector<Point3> pts(large ? 2 : kLoadPoints);
        for (int i = 0; i < objects; ++i) {
            if (shape == Shape::Grid) {
                // Rows and columns across the whole window, one polyline each.
                const float c = -495.0f + 990.0f * static_cast<float>(i % 1000) / 1000.0f;
                const bool row = (i / 1000) % 2 == 0;
                for (int k = 0; k < kLoadPoints; ++k) {
                    const float along = -495.0f + 110.0f * static_cast<float>(k) + static_cast<float>(i % 7);
                    pts[static_cast<size_t>(k)] = row ? Point3{along, c, 0} : Point3{c, along, 0};
                }
            } else if (large) {
                // 2000 rows and 2000 columns, each of 1000 lines 40 units
                // (about 25 pixels) long, overlapping their neighbours.
                const float c = -480.0f + 960.0f * static_cast<float>(i % 2000) / 2000.0f;
                const float along = -500.0f + 0.96f * static_cast<float>((i / 2000) % 1000);
                const bool row = i < objects / 2;
                pts[0] = row ? Point3{along, c, 0} : Point3{c, along, 0};
                pts[1] = row ? Point3{along + 40, c, 0} : Point3{c, along + 40, 0};
            } else {
                // A short wiggle of 1 to 3 pixel steps somewhere in the window.
                Point3 pt{at(rng), at(rng) * 0.7f, 0};
                for (Point3& v : pts) {
                    v = pt;
                    pt.x += step(rng);
                    pt.y += step(rng);
                }
            }
            if (AppendPolyline(q.db, pts) != 0 || CloseObject(q.db, q.tables.DisplayList, false, {}, q.attrs) != 0 ||
                OpenObjectSilently(q.db, {}, q.attrs) != 0)
                throw std::runtime_error("cannot write the drawing");
        }
        file = name + ".gvf";
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".gvf") hostPath = e.path().string();
        q.windows.CurrentPoint = {};
        Regenerate(q, 1);
    }

    void Load() {
        if (LoadDrawing(*p, file, DrawingKind::Drawing) != 0) throw std::runtime_error("cannot load");
    }
};

// The floor: one pass from the file to the pixels.
struct FloorEntry {
    int32_t code;
    float a, b;
};
static_assert(sizeof(FloorEntry) == 12);

struct Floor {
    std::vector<uint8_t> block = std::vector<uint8_t>(1 << 20);
    std::vector<FloorEntry> entries;
    Screen screen;

    double HeldMb() const {
        return static_cast<double>(entries.capacity() * sizeof(FloorEntry) + block.size()) / (1 << 20);
    }

    void Run(const std::string& path, const WindowRecord& win, int colourFallback) {
        entries.clear();
        const ViewTransform t = MakeViewTransform(ViewParamsOf(win));
        const PlaneRect r = PlaneOf(win);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) throw std::runtime_error("floor: no file");
        size_t have = std::fread(block.data(), 1, block.size(), f);
        size_t at = kFirstRecordPos - 1;
        auto need = [&](size_t n) {
            if (at + n <= have) return true;
            std::memmove(block.data(), block.data() + at, have - at);
            have -= at;
            at = 0;
            have += std::fread(block.data() + have, 1, block.size() - have, f);
            return n <= have;
        };
        auto i16 = [&](size_t o) { return lebytes::GetI16(block.data() + o); };
        auto f32 = [&](size_t o) { return lebytes::GetF32(block.data() + o); };
        int colour = colourFallback;
        for (;;) {
            if (!need(2)) break;
            const int16_t code = i16(at);
            if (code == 0) break;
            if (code >= 30 && code <= 32) {
                need(kElementHeaderBytes);
                colour = i16(at + 20);
                entries.push_back({4, static_cast<float>(colour), -1});
                at += kElementHeaderBytes;
            } else if (code == 33 || code == 34) {
                at += kElementEndBytes;
            } else if (code == 4) {
                need(4);
                const int n = i16(at + 2);
                need(static_cast<size_t>(8 + 12 * n));
                const uint8_t* q = block.data() + at + 4;
                Point3 prev = RotatePoint(t, {f32(at + 4), f32(at + 8), f32(at + 12)});
                bool open = false;
                for (int k = 1; k < n; ++k) {
                    const uint8_t* v = q + 12 * k;
                    const Point3 next =
                        RotatePoint(t, {lebytes::GetF32(v), lebytes::GetF32(v + 4), lebytes::GetF32(v + 8)});
                    float x1 = prev.x, y1 = prev.y, x2 = next.x, y2 = next.y;
                    const int res = ClipSegment(r, x1, y1, x2, y2);
                    if (res != kClipRejected) {
                        if (!open || res == kClipMovedP1 || res == kClipMovedBoth) entries.push_back({7, x1, y1});
                        entries.push_back({8, x2, y2});
                        open = res == kClipVisible || res == kClipMovedP1;
                    } else {
                        open = false;
                    }
                    prev = next;
                }
                at += static_cast<size_t>(8 + 12 * n);
            } else {
                throw std::runtime_error("floor: unexpected record");
            }
        }
        std::fclose(f);

        ViewportScope keep(screen, win.PortX1, win.PortY1, win.PortX2, win.PortY2);
        ClearViewport(screen);
        SetWorldMapping(screen, win.PlaneX1, win.PlaneY1, win.PlaneX2, win.PlaneY2);
        // The regeneration extent's dotted box, which lies on the window's edge.
        DrawExtentBox(screen, r, r);
        std::array<int, 2> last{};
        for (const FloorEntry& e : entries) {
            if (e.code == 4) {
                colour = static_cast<int>(e.a);
                continue;
            }
            const auto px = MapToPixel(screen, e.a, e.b);
            if (e.code == 8) DrawLine(screen, last[0], last[1], (*px)[0], (*px)[1], colour);
            last = *px;
        }
    }
};

int DifferingPixels(const Screen& a, const Screen& b, const WindowRecord& w) {
    int diff = 0;
    for (int y = w.PortY1; y <= w.PortY2; ++y)
        for (int x = w.PortX1; x <= w.PortX2; ++x) {
            const size_t i = static_cast<size_t>(y) * Screen::kWidth + static_cast<size_t>(x);
            diff += a.pixels[i] != b.pixels[i];
        }
    return diff;
}

// Bytes of display list in memory: the page worked on and the pages kept.
double ListMemoryMb(const Program& p) {
    size_t bytes = p.tables.DisplayList.Entries.capacity();
    for (const auto& [page, entries] : p.regen.Pages.Held) bytes += entries.capacity();
    for (const auto& entries : p.regen.Pages.Spare) bytes += entries.capacity();
    return static_cast<double>(bytes * sizeof(DisplayEntry)) / (1 << 20);
}

void RunLoadAgainstFloor(benchmark::State& state, LoadDrawingFixture& d) {
    Program& p = *d.p;
    Floor floor;
    ResetPeakMemory();
    double load = 0, floorTime = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        double t0 = CpuSeconds();
        d.Load();
        double t1 = CpuSeconds();
        floor.Run(d.hostPath, p.windows.Window[0], p.attrs.LineColor);
        double t2 = CpuSeconds();
        load += t1 - t0;
        floorTime += t2 - t1;
        ratios.push_back((t1 - t0) / (t2 - t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["entries"] = static_cast<double>(p.tables.DisplayList.ElemPages) * kDisplayPageEntries +
                                p.tables.DisplayList.ElemCount;
    state.counters["diff"] = DifferingPixels(p.m.screen, floor.screen, p.windows.Window[0]);
    state.counters["list_mb"] = ListMemoryMb(p);
    state.counters["floor_mb"] = floor.HeldMb();
    state.counters["peak_mb"] = PeakMemoryMb();
    RemovePageFiles(p);
}

LoadDrawingFixture& GridDrawing() {
    static LoadDrawingFixture d("GRID", Shape::Grid);
    return d;
}
LoadDrawingFixture& LargeGridDrawing() {
    static LoadDrawingFixture d("LARGE", Shape::LargeGrid);
    return d;
}

void BM_LoadGridAgainstFloor(benchmark::State& state) { RunLoadAgainstFloor(state, GridDrawing()); }
BENCHMARK(BM_LoadGridAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadShortAgainstFloor(benchmark::State& state) {
    static LoadDrawingFixture d("SHORT", Shape::Short);
    RunLoadAgainstFloor(state, d);
}
BENCHMARK(BM_LoadShortAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument 0: the budget the program takes by default on this machine;
// otherwise the budget in MB, as --list-memory gives it.
void BM_LoadLargeGridAgainstFloor(benchmark::State& state) {
    LoadDrawingFixture& d = LargeGridDrawing();
    // The pages an earlier run kept are given back, so that the memory
    // figures are this budget's own.
    RegenState& rs = d.p->regen;
    ForgetDisplayPages(rs.Pages, d.p->tables.DisplayList);
    rs.Pages.Spare.clear();
    rs.Pages.Spare.shrink_to_fit();
    malloc_trim(0);
    const int64_t mb = state.range(0);
    d.p->m.listMemory =
        ListMemoryBudget(mb > 0 ? std::optional<int64_t>(mb) : std::nullopt, QueryMemory().freeMemory);
    state.counters["budget_mb"] = static_cast<double>(d.p->m.listMemory >> 20);
    RunLoadAgainstFloor(state, d);
}
BENCHMARK(BM_LoadLargeGridAgainstFloor)->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);

// ZoomFactor 2 about the window's centre and ZmPrevious back, on a loaded
// drawing, against a floor that only rasterises the same entries: the
// list's entries copied once into one flat array (all of them with the
// second argument 1; only the colour, move and draw entries with 0), each
// zoom the viewport cleared, the extent box drawn and every move and draw
// mapped and drawn through the zoomed rectangle. "ratio" is the median of
// the zoom's CPU time over the floor's, "diff" the pixels that differ after the way back.
// First argument: 16 for the grid of 100 000 ten-point lines, 256 for the
// grid of 4 000 000 lines (loaded with the default budget, so nothing
// spills).
void BM_ZoomAgainstRasterFloor(benchmark::State& state) {
    LoadDrawingFixture& d = state.range(0) == 16 ? GridDrawing() : LargeGridDrawing();
    Program& p = *d.p;
    p.m.listMemory = ListMemoryBudget(std::nullopt, QueryMemory().freeMemory);
    d.Load();
    const bool everyEntry = state.range(1) != 0;
    std::vector<DisplayEntry> flat;
    WalkDisplayList(p, {}, [&](const DisplayEntry& e, ListPosition) {
        if (everyEntry || e.Code == dispcode::LineLook || e.Code == dispcode::MoveTo || e.Code == dispcode::DrawTo)
            flat.push_back(e);
        return true;
    });
    WindowRecord& w = p.windows.Window[0];
    ClearZoomHistory(p.zoom);
    p.windows.CurrentPoint = {};
    const float zoom = w.Zoom;
    Screen floorScreen;
    auto rasterise = [&](const PlaneRect& r) {
        ViewportScope keep(floorScreen, w.PortX1, w.PortY1, w.PortX2, w.PortY2);
        ClearViewport(floorScreen);
        SetWorldMapping(floorScreen, r.PlaneX1, r.PlaneY1, r.PlaneX2, r.PlaneY2);
        DrawExtentBox(floorScreen, p.regen.RegenExtent[0], r);
        int colour = 0;
        std::array<int, 2> last{};
        for (const DisplayEntry& f : flat) {
            if (f.Code == dispcode::LineLook) {
                colour = static_cast<int>(f.A);
                continue;
            }
            if (f.Code != dispcode::MoveTo && f.Code != dispcode::DrawTo) continue;
            const auto px = MapToPixel(floorScreen, f.A, f.B);
            if (f.Code == dispcode::DrawTo) DrawLine(floorScreen, last[0], last[1], (*px)[0], (*px)[1], colour);
            last = *px;
        }
    };
    double zoomTime = 0, floorTime = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        w.Zoom *= 2;
        ApplyZoom(p, 1);
        const PlaneRect zoomed = PlaneOf(w);
        TakePreviousZoom(p, 1);
        const double t1 = CpuSeconds();
        rasterise(zoomed);
        rasterise(PlaneOf(w));
        const double t2 = CpuSeconds();
        zoomTime += t1 - t0;
        floorTime += t2 - t1;
        ratios.push_back((t1 - t0) / (t2 - t1));
    }
    if (w.Zoom != zoom) state.SkipWithError("ZmPrevious did not come back to the first zoom");
    const double n = static_cast<double>(state.iterations());
    state.counters["zoom_ms"] = zoomTime / n * 1e3;
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["entries"] = static_cast<double>(flat.size());
    state.counters["diff"] = DifferingPixels(p.m.screen, floorScreen, w);
    RemovePageFiles(p);
}
BENCHMARK(BM_ZoomAgainstRasterFloor)->ArgsProduct({{16, 256}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
