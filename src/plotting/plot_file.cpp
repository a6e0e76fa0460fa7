/*
 * Plots window 1 of a drawing file into an output file for the screenless plot mode, stopping at
 * the first failure with a one-line message and the answer 1. The steps run in order: open the
 * drawing, read and check the plot driver, check that window 1 has area, check picture numbers,
 * create the output, then let PlotWindow send its text through a writer that appends to the output
 * file. The output is flushed and closed before errors are judged, and damage found while reading
 * the drawing is reported only after the plot itself was written.
 */
#include "plotting/plot_file.h"

#include <vector>

#include "database/binfile.h"
#include "database/drawing_file.h"
#include "display/display_context.h"
#include "display/picture_numbers.h"
#include "display/regen.h"
#include "plotting/plot.h"

namespace tess {

int PlotDrawingFile(Machine& m, const PlotFileJob& job, std::string& message) {
    DisplayContext p(m);
    std::vector<std::string> layerNames;
    if (int err = OpenDrawingForReading(p, job.Drawing, layerNames)) {
        message = HostFileFailure("cannot read the drawing", job.Drawing, err);
        return 1;
    }

    BinFile driverFile;
    PlotDriver d;
    int err = driverFile.Raw().OpenHost(job.Driver, OpenMode::Read);
    if (err == 0) err = ReadPlotDriver(driverFile, d);
    if (err != 0) {
        message = HostFileFailure("cannot read the plot driver", job.Driver, err);
        return 1;
    }
    if (!UsablePlotDriver(d)) {
        message = "the plot driver " + job.Driver + " has no usable paper size and step";
        return 1;
    }
    const PlaneRect r = PlaneOf(WindowAt(p, 1));
    // Written as negated comparisons so a NaN extent is refused as well as a zero or negative one.
    if (!(r.PlaneX2 - r.PlaneX1 > 0) || !(r.PlaneY2 - r.PlaneY1 > 0)) {
        message = "window 1 of " + job.Drawing + " shows no area to plot";
        return 1;
    }

    // An empty message means the picture numbers passed; on failure the page files are removed
    // before returning.
    message = PictureNumbersFault(p, 1, job.Drawing);
    if (!message.empty()) {
        RemovePageFiles(p);
        return 1;
    }

    BinFile out;
    if ((err = out.Raw().OpenHost(job.Output, OpenMode::Write)) != 0) {
        message = HostFileFailure("cannot create", job.Output, err);
        return 1;
    }
    int readError = 0;
    err = PlotWindow(p, 1, d, job.MirrorX, job.MirrorY,
                     [&out](std::string_view t) {
                         // Clearing first makes the returned error belong to this write alone.
                         out.ClearError();
                         out.WriteBytes(t);
                         return out.error;
                     },
                     readError);
    // The flush runs only after a clean plot; the close always runs, and the first error found is
    // the one kept.
    if (err == 0) err = out.Flush();
    const int closed = out.Close();
    if (err == 0) err = closed;
    // Page files are removed whatever the write outcome.
    RemovePageFiles(p);
    if (err != 0) {
        message = HostFileFailure("cannot write", job.Output, err);
        return 1;
    }
    // A read error means the plot stops at the damaged part of the drawing; it is reported only
    // when the output itself was written without error.
    if (readError != 0) {
        message = HostFileFailure("plotted up to the damage in", job.Drawing, readError);
        return 1;
    }
    return 0;
}

}  // namespace tess
