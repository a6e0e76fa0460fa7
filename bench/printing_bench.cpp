// Printfile creation for an 8 x 10 inch page at 300 dots per inch on a
// raster laser driver (2400 x 3000 dots, drawn tile by tile on the screen
// and packed in place), against hp2xx turning the same window's HP-GL, as
// the plotter output writes it, into PCL at 300 dots per inch in the same
// run. The drawing is 2000 surfaces of the shared benchmark kind; window 1
// shows a rectangle of the page's proportions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "bench_drawing.h"
#include "database/binfile.h"
#include "plotting/plot.h"
#include "printing/print_commands.h"

namespace {

using namespace tess;

struct PageDrawing : bench::BenchProgram {
    PrintDriver laser;
    PrintLayout layout;
    PageDrawing() : BenchProgram("PRINT") {
        Program& q = *p;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> at(-400, 400), size(5, 40);
        for (int i = 0; i < 2000; ++i) {
            const float x = at(rng), y = at(rng), s = size(rng);
            AddSurface({{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}, {x, y, 0}}, {x + s / 2, y + s / 2, 0});
        }
        WindowRecord& w = q.windows.Window[0];
        w.PlaneX1 = -400, w.PlaneX2 = 400, w.PlaneY1 = -500, w.PlaneY2 = 500;
        ListWindowView(q, 1);
        laser.Name = FixedField("LASER300", 8);
        laser.SetupCode = FixedField("\x1b" "E", 20);
        laser.NameCode = FixedField("HP", 10);
        laser.FormFeedCode = FixedField("\x1b*rB\x0c", 10);
        laser.Pins = 1;
        laser.TotalPinColumns = 2400;
        laser.ColumnsPerInch = 300;
        laser.RowsPerInch = 300;
        if (ComputePrintLayout(laser, 1, w.PortX1, w.PortY1, w.PortX2, w.PortY2, 800, 1000, layout) !=
                LayoutError::None ||
            layout.TotalRows != 3000)
            throw std::runtime_error("the page is not 2400 x 3000 dots");
    }
};

PageDrawing& Drawing() {
    static PageDrawing d;
    return d;
}

void BM_PrintfileLaser300(benchmark::State& state) {
    PageDrawing& d = Drawing();
    Program& q = *d.p;
    for (auto _ : state) {
        BinFile f;
        if (f.Open(q.m.fs, "PAGE.PFL", OpenMode::Write) != 0) state.SkipWithError("cannot open the printfile");
        const int err = WritePrintfileTiles(q, 1, d.laser, d.layout, f, [] { return TileVerdict::Save; });
        f.Close();
        if (err != 0) state.SkipWithError("the printfile was not written");
    }
    state.counters["redraws"] = double(d.layout.HPasses) * d.layout.VPasses;
}
BENCHMARK(BM_PrintfileLaser300)->Unit(benchmark::kMillisecond);

void BM_Hp2xxPcl300(benchmark::State& state) {
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) {
        state.SkipWithError("hp2xx is not installed");
        return;
    }
    PageDrawing& d = Drawing();
    Program& q = *d.p;
    PlotDriver pd;
    pd.InitCodes = "IN;";
    pd.FinishCodes = "PU;SP0;";
    pd.Width = 8, pd.Length = 10, pd.Step = .001f;
    const std::string hpg = (d.dir / "page.hpg").string(), pcl = (d.dir / "page.pcl").string();
    {
        std::ofstream out(hpg, std::ios::binary);
        int readError = 0;
        PlotWindow(q, 1, pd, false, false, [&out](std::string_view t) {
            out << t;
            return 0;
        }, readError);
    }
    const std::string command = "hp2xx -q -m pcl -d 300 -w 203.2 -h 254 -f '" + pcl + "' '" + hpg + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("hp2xx failed");
}
BENCHMARK(BM_Hp2xxPcl300)->Unit(benchmark::kMillisecond);

}  // namespace
