/*
 * Makes one picture file from a drawing on the command line. It opens the drawing in a fresh
 * DisplayContext, checks the window and its numbers, runs the writer that the format names, and
 * replaces the output file. Each failure answers 1 with its reason in message.
 */
#include <string>
#include <vector>

#include "database/drawing_file.h"
#include "display/picture_numbers.h"
#include "display/regen.h"
#include "exporting/export.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace tess {

int ExportDrawingFile(Machine& m, const ExportJob& job, std::string& message) {
    DisplayContext p(m);
    std::vector<std::string> layerNames;
    if (int err = OpenDrawingForReading(p, job.Drawing, layerNames)) {
        message = HostFileFailure("cannot read the drawing", job.Drawing, err);
        return 1;
    }
    const ExportOptions& o = job.Options;
    if (o.window < 1 || o.window > kWindowCount || !WindowAt(p, o.window).IsOpen) {
        message = "window " + std::to_string(o.window) + " of " + job.Drawing + " is not open";
        return 1;
    }
    // No picture carries a number that is not finite: such a drawing is
    // refused whole rather than drawn with pieces missing.
    message = PictureNumbersFault(p, o.window, job.Drawing);
    // Here message doubles as the result: empty means every number is finite.
    if (!message.empty()) {
        RemovePageFiles(p);
        return 1;
    }
    std::string bytes;
    bool made = true;
    switch (o.format) {
    case ExportFormat::Svg: bytes = SvgOfWindow(p, o); break;
    case ExportFormat::Dxf: bytes = DxfOfWindow(p, o, layerNames); break;
    case ExportFormat::Png: made = PngOfWindow(p, o, bytes); break;
    }
    // The page files are removed before the output is written, whether or not the picture was
    // made.
    RemovePageFiles(p);
    if (!made) {
        message = "cannot make the picture of " + job.Drawing;
        return 1;
    }
    if (int err = ReplaceHostFile(job.Output, bytes)) {
        message = HostFileFailure("cannot write", job.Output, err);
        return 1;
    }
    return 0;
}

}  // namespace tess
