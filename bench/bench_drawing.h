// The drawing the display benchmarks share: 100 000 closed surfaces of 10
// points scattered over the limits, seen through a rotated view in window 1
// of a headless program in screen mode 12, regenerated once. It is built on
// first use and lives, in a temporary directory, until the run ends.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "display/regen.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/program_start.h"

namespace tess::bench {

inline constexpr int kObjects = 100000;
inline constexpr int kPointsPerObject = 10;

// A headless program in screen mode 12 with a new drawing NAME in a fresh
// temporary directory (removed with it), limits -500..500.
struct BenchProgram {
    std::filesystem::path dir;
    std::unique_ptr<test::HeadlessRig> rig;
    std::unique_ptr<Program> p;

    explicit BenchProgram(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / ("tess-bench-" + name);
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
        if (MakeNewFiles(q, DrawingKind::Drawing, name) != 0 || StartNewDrawing(q) != 0)
            throw std::runtime_error("cannot make the drawing");
    }
    ~BenchProgram() {
        p.reset();
        std::filesystem::remove_all(dir);
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    // One closed surface of one polyline with its centre.
    void AddSurface(const std::vector<Point3>& pts, const Point3& centre) {
        Program& q = *p;
        if (AppendPolyline(q.db, pts) != 0 || CloseObject(q.db, q.tables.DisplayList, true, centre, q.attrs) != 0 ||
            OpenObjectSilently(q.db, {}, q.attrs) != 0)
            throw std::runtime_error("cannot write the drawing");
    }
    // Window 1 turned 30, 20, 10 degrees and regenerated.
    void RotateAndRegenerate() {
        Program& q = *p;
        WindowRecord& w = q.windows.Window[0];
        w.AngleX = 30;
        w.AngleY = 20;
        w.AngleZ = 10;
        SetViewSinesCosines(w);
        q.windows.CurrentPoint = {};
        Regenerate(q, 1);
    }
};

struct BenchDrawing : BenchProgram {
    BenchDrawing() : BenchProgram("BENCH") {
        // Surfaces scattered over the limits, some crossing the window's edges.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> at(-450, 450), step(-15, 15);
        std::vector<Point3> pts(kPointsPerObject);
        for (int i = 0; i < kObjects; ++i) {
            Point3 c{at(rng), at(rng), at(rng) / 4};
            for (Point3& pt : pts) pt = {c.x + step(rng), c.y + step(rng), c.z + step(rng)};
            pts.back() = pts.front();
            AddSurface(pts, c);
        }
        RotateAndRegenerate();
    }
};

// The one drawing of the run.
inline BenchDrawing& SharedDrawing() {
    static BenchDrawing d;
    return d;
}

}  // namespace tess::bench
