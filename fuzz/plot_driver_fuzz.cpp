// Plot drivers: the 124 bytes decoded, and a small drawing (lines, a
// surface, a curve and an arc) plotted through the driver as the command
// line plots it. Counts end up in 1..15 and every plot ends; a driver
// refused as unusable writes no plot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "fuzz_support.h"
#include "platform/headless/headless_host.h"
#include "plotting/plot_driver.h"
#include "plotting/plot_file.h"

using namespace tess;

namespace {

// Makes the drawing P.gvf in the scratch directory; answers its host path.
std::string MakeDrawing(Machine& m) {
    DatabaseContext p(m);
    SetScreenGeometry(p.cfg.Units, 12);
    ResetViewForNewDrawing(p);
    TESS_FUZZ_CHECK(MakeNewFiles(p, DrawingKind::Drawing, "P") == 0);
    TESS_FUZZ_CHECK(OpenNewDrawing(p) == 0);
    DisplayList& list = p.tables.DisplayList;
    const std::vector<Point3> square = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0, 0}};
    TESS_FUZZ_CHECK(AppendPolyline(p.db, square) == 0);
    TESS_FUZZ_CHECK(CloseObject(p.db, list, true, {2.5f, 2.5f, 0}, p.attrs) == 0);
    TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
    const std::vector<Point3> curve = {{-3, -3, 1}, {-1, 2, 0}, {2, -2, 3}, {4, 4, 0}};
    TESS_FUZZ_CHECK(AppendCurve(p.db, 3, curve) == 0);
    const std::vector<Point3> arc = {{6, 0, 0}, {8, 2, 0}, {10, 0, 0}};
    TESS_FUZZ_CHECK(AppendArc(p.db, {8, 0, 0}, arc) == 0);
    TESS_FUZZ_CHECK(CloseObject(p.db, list, false, {}, p.attrs) == 0);
    TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
    TESS_FUZZ_CHECK(WriteDrawingHeader(p) == 0);
    CloseDrawingFile(p);
    return fuzz::ScratchDir() + "/P.gvf";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessHost quiet({});
    static Machine m{quiet, {}, MakeFileSystem(fuzz::ScratchDir()), {}};
    static const std::string drawing = MakeDrawing(m);

    const PlotDriver d = DecodePlotDriver(std::string_view(reinterpret_cast<const char*>(data), size));
    TESS_FUZZ_CHECK(d.Pens >= 1 && d.Pens <= kMaxPens);
    TESS_FUZZ_CHECK(d.Styles >= 1 && d.Styles <= kMaxPlotStyles);
    TESS_FUZZ_CHECK(d.InitCodes.size() <= size_t(kPlotCodeBytes) && d.FinishCodes.size() <= size_t(kPlotCodeBytes));

    PlotFileJob job;
    job.Drawing = drawing;
    job.Driver = fuzz::PutFile("D.PLD", data, size);
    job.Output = fuzz::ScratchDir() + "/OUT.HPG";
    job.MirrorX = size > 0 && (data[0] & 1);
    job.MirrorY = size > 0 && (data[0] & 2);
    std::string message;
    const int code = PlotDrawingFile(m, job, message);
    if (size >= size_t(kPlotDriverBytes) && !UsablePlotDriver(d)) TESS_FUZZ_CHECK(code != 0);
    return 0;
}
