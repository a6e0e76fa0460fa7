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
    fuzz::StartSampleDrawing(p, "P");
    TESS_FUZZ_CHECK(WriteDrawingHeader(p) == 0);
    CloseDrawingFile(p);
    return fuzz::ScratchDir() + "/P.gvf";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessHost quiet({});
    static Machine m{quiet, Screen{}, MakeFileSystem(fuzz::ScratchDir()), {}};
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
