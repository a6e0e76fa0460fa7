#include "plotting/plot_file.h"

#include "database/binfile.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/layer_file.h"
#include "database/numerics.h"
#include "display/display_context.h"
#include "display/regen.h"
#include "plotting/plot.h"

namespace tess {
namespace {

std::string Failure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + " (error " + Trim(StrInt(err)) + ")";
}

// The layer file beside a drawing: its name with the extension ".lyr" in
// either spelling.
bool OpenLayerFile(const std::string& drawing, BinFile& f) {
    const size_t slash = drawing.find_last_of('/');
    const size_t dot = drawing.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? drawing.substr(0, dot) : drawing;
    for (const char* ext : {".lyr", ".LYR"})
        if (f.Raw().OpenHost(stem + ext, OpenMode::Read) == 0) return true;
    return false;
}

}  // namespace

int PlotDrawingFile(Machine& m, const PlotFileJob& job, std::string& message) {
    DisplayContext p(m);
    BinFile& drawing = p.db.file;
    if (int err = drawing.Raw().OpenHost(job.Drawing, OpenMode::Read)) {
        message = Failure("cannot open the drawing", job.Drawing, err);
        return 1;
    }
    DrawingHeader h;
    if (int err = drawing.Length() < kDrawingHeaderBytes ? dberr::Truncated : ReadHeaderRecord(drawing, h)) {
        message = Failure("cannot read the header of", job.Drawing, err);
        return 1;
    }
    // The windows as they were saved, in the screen mode they were saved in.
    p.cfg.Units.VideoMode = h.ScreenMode;
    ApplyHeader(p, h);
    p.drawing.RecordStart = kFirstRecordPos;

    // Hidden layers stay hidden; without a layer file every layer shows.
    BinFile layers;
    if (OpenLayerFile(job.Drawing, layers) && layers.Length() >= kLayerRecordBytes) {
        LayerList list;
        if (ReadLayerList(layers, p.attrs.CurLayer, p.tables.LayerStates, p.tables.DirEntries, list) != 0)
            p.tables.LayerStates.State.fill(0);
    }

    BinFile driverFile;
    PlotDriver d;
    int err = driverFile.Raw().OpenHost(job.Driver, OpenMode::Read);
    if (err == 0) err = ReadPlotDriver(driverFile, d);
    if (err != 0) {
        message = Failure("cannot read the plot driver", job.Driver, err);
        return 1;
    }
    if (!UsablePlotDriver(d)) {
        message = "the plot driver " + job.Driver + " has no usable paper size and step";
        return 1;
    }
    const PlaneRect r = PlaneOf(WindowAt(p, 1));
    if (!(r.PlaneX2 - r.PlaneX1 > 0) || !(r.PlaneY2 - r.PlaneY1 > 0)) {
        message = "window 1 of " + job.Drawing + " shows no area to plot";
        return 1;
    }

    BinFile out;
    if ((err = out.Raw().OpenHost(job.Output, OpenMode::Write)) != 0) {
        message = Failure("cannot create", job.Output, err);
        return 1;
    }
    int readError = 0;
    err = PlotWindow(p, 1, d, job.MirrorX, job.MirrorY,
                     [&out](std::string_view t) {
                         out.ClearError();
                         out.WriteBytes(t);
                         return out.error;
                     },
                     readError);
    if (err == 0) err = out.Flush();
    const int closed = out.Close();
    if (err == 0) err = closed;
    RemovePageFiles(p);
    if (err != 0) {
        message = Failure("cannot write", job.Output, err);
        return 1;
    }
    if (readError != 0) {
        message = Failure("plotted up to the damage in", job.Drawing, readError);
        return 1;
    }
    return 0;
}

}  // namespace tess
