/*
 * Runs the Output menu's Plot command: a choice loop that steps the port and mirror flags, writes
 * a plot driver from a dialogue, or plots. A plot reads a driver picked in the file picker and
 * checks it against the current window's view-plane rectangle. It then opens a port or a .HPG
 * file, and PlotWindow relists the window and streams HP-GL through HpglWriter into PlotOutput.
 * Errors are shown after the output is closed and the window redrawn. Damaged numbers and read
 * failures are shown as file errors, and other write failures as plotter errors.
 */
#include "plotting/plot.h"

#include <cmath>

#include "database/binfile.h"
#include "database/numerics.h"
#include "display/display_context.h"
#include "display/display_pages.h"
#include "display/regen.h"
#include "platform/ports.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr int kPlotHelpTopic = 160;
// Typing limits: the codes hold 54 characters, lengths 24, counts 3, names 12.
constexpr int kCodeLimit = kPlotCodeBytes + 1, kLengthLimit = 25, kCountLimit = 4, kNameLimit = 13;

void ShowPlotterError(DisplayContext& p, int err) {
    ShowMessage(p, "Plotter/File error ! #" + Trim(StrInt(err)));
}

// Where the HP-GL goes: a port or a file.
struct PlotOutput {
    PortStream port;
    BinFile file;
    bool toFile = false;

    int Write(std::string_view text) {
        if (!toFile) return port.Write(text.data(), text.size());
        // The error is cleared before each block, so the answer belongs to this write only.
        file.ClearError();
        file.WriteBytes(text);
        return file.error;
    }
    int Close() {
        if (!toFile) return port.Close();
        file.ClearError();
        file.Flush();
        const int err = file.error;
        const int closed = file.Close();
        // A flush error wins over the close error.
        return err != 0 ? err : closed;
    }
};

// Asks one field of the driver dialogue; false when it was cancelled.
bool AskField(DisplayContext& p, const char* prompt, int limit, const char* initial, std::string& answer) {
    bool cancelled = false;
    answer = AskLine(p, prompt, limit, initial, cancelled);
    return !cancelled;
}

bool AskLengthField(DisplayContext& p, const char* prompt, const char* initial, float& value) {
    std::string t = initial;
    return AskNumber(p, prompt, kLengthLimit, t, value, {}, NumberForm::Length);
}

// A typed count as an integer; text that is no number, or one too large
// for any count, is out of range.
long long TypedCount(const std::string& t) {
    const double v = Val(t);
    // Magnitudes of 1e6 or more give -1 before Cint, so the conversion cannot overflow: "7.6"
    // gives 8, and "1e9" gives -1. PenCount and StyleCount then decide the range.
    return std::fabs(v) < 1e6 ? Cint(v) : -1;
}

void PlotRun(DisplayContext& p, PlotSettings& s) {
    PushPrompt(p, std::string("Select plot driver ") + kListMark);
    const int chosen = FilePicker(p, picker::PlotDrivers);
    PopPrompt(p);
    // 0: nothing was picked.
    if (chosen == 0) return;
    PlotDriver d;
    int err = ReadPlotDriver(p.picker.PickedFile, d);
    // The driver file is closed whether or not it was read.
    p.picker.PickedFile.Close();
    if (err != 0) {
        ShowFileError(p, err);
        return;
    }
    const int w = p.windows.CurrentWindow;
    const PlaneRect r = PlaneOf(WindowAt(p, w));
    // A driver without paper or step would put every point at one place or
    // at no place at all.
    if (!UsablePlotDriver(d) || !(r.PlaneX2 - r.PlaneX1 > 0) || !(r.PlaneY2 - r.PlaneY1 > 0)) {
        ShowMessage(p, "Invalid plot driver !");
        return;
    }

    PlotOutput out;
    if (s.Port == kPlotPortFile) {
        std::string name;
        // A cancelled name opens nothing.
        if (!AskField(p, "Name for HP plotter file >", kNameLimit, "", name)) return;
        out.toFile = true;
        err = out.file.Open(p.m.fs, PlotFileName(name, ".HPG"), OpenMode::Write);
        if (err != 0) {
            ShowFileError(p, err);
            return;
        }
    } else {
        err = out.port.Open(p.m.ports, PlotPortText(s.Port));
        if (err != 0) {
            ShowPlotterError(p, err);
            return;
        }
    }
    int readError = 0;
    err = PlotWindow(p, w, d, s.MirrorX == 1, s.MirrorY == 1,
                     [&out](std::string_view t) { return out.Write(t); }, readError);
    // The output is closed even after a write error. A close error is shown only when plotting
    // itself succeeded.
    const int closed = out.Close();
    if (err == 0) err = closed;
    // PlotWindow rebuilt the display list for the plot, so the window is redrawn from it.
    Redraw(p, w);
    if (readError != 0) ShowFileError(p, readError);
    // NotFinite comes from a damaged drawing, not from the plotter.
    if (err == dberr::NotFinite) {
        ShowFileError(p, err);
    } else if (err != 0) {
        ShowPlotterError(p, err);
    }
}

}  // namespace

std::string PlotPortText(int port) {
    // For example, port 5 gives "Com2".
    if (port >= 1 && port <= 3) return "Lpt" + std::to_string(port);
    if (port >= 4 && port <= 7) return "Com" + std::to_string(port - 3);
    return "File";
}

// 8 and out-of-range values wrap to Lpt1.
int NextPlotPort(int port) { return port >= kPlotPortFile || port < 1 ? 1 : port + 1; }

std::string PlotChoiceLine(const PlotSettings& s) {
    return " < Port > = " + PlotPortText(s.Port) + " < MirrorX > =" + StrInt(s.MirrorX) +
           " < MirrorY > =" + StrInt(s.MirrorY) + " < MakeDriver > < Plot >" + kEndMarker;
}

std::string PlotFileName(const std::string& typed, const char* extension) {
    // " plotter12 " gives "plotter1.HPG", with case kept.
    return Trim(typed).substr(0, 8) + extension;
}

void PlotCommand(DisplayContext& p, PlotSettings& s) {
    const int savedTopic = p.ui.HelpTopic;
    // The help topic is restored when the loop ends.
    p.ui.HelpTopic = kPlotHelpTopic;
    if (!p.drawing.DrawingOpen) {
        ShowMessage(p, "No file open yet !");
    } else {
        for (;;) {
            const std::string a = AskChoice(p, PlotChoiceLine(s));
            // An empty answer ends the command.
            if (a.empty()) break;
            if (a == "Port") s.Port = NextPlotPort(s.Port);
            else if (a == "MirrorX") s.MirrorX = 1 - s.MirrorX;
            else if (a == "MirrorY") s.MirrorY = 1 - s.MirrorY;
            else if (a == "MakeDriver") MakePlotDriver(p);
            else if (a == "Plot") PlotRun(p, s);
        }
    }
    p.ui.HelpTopic = savedTopic;
}

void MakePlotDriver(DisplayContext& p) {
    PlotDriver d;
    std::string t, name;
    // Any cancelled prompt returns before the file is opened, so no partial driver is written.
    if (!AskField(p, "Initialization codes >", kCodeLimit, "", d.InitCodes)) return;
    if (!AskField(p, "Finished codes >", kCodeLimit, "", d.FinishCodes)) return;
    if (!AskLengthField(p, "Plot width =", "", d.Width)) return;
    if (!AskLengthField(p, "Plot length =", "", d.Length)) return;
    if (!AskLengthField(p, "Step size =", ".001", d.Step)) return;
    if (!AskField(p, "Number of Pens (1-15) =", kCountLimit, "8", t)) return;
    // The typed count goes through TypedCount, then PenCount limits it.
    d.Pens = PenCount(TypedCount(t));
    if (!AskField(p, "Number of Styles (1-15) =", kCountLimit, "6", t)) return;
    d.Styles = StyleCount(TypedCount(t));
    if (!AskField(p, "Name for initialization file >", kNameLimit, "", name)) return;

    BinFile f;
    int err = f.Open(p.m.fs, PlotFileName(name, ".PLD"), OpenMode::Write);
    if (err != 0) {
        ShowFileError(p, err);
        return;
    }
    f.WriteBytes(EncodePlotDriver(d));
    // Flushing before reading error catches a failed write of the buffered bytes.
    f.Flush();
    err = f.error;
    const int closed = f.Close();
    if (err == 0) err = closed;
    if (err == dberr::NotFinite) {
        ShowFileError(p, err);
    } else if (err != 0) {
        ShowPlotterError(p, err);
    }
}

int PlotWindow(DisplayContext& p, int w, const PlotDriver& d, bool mirrorX, bool mirrorY,
               const PlotSink& out, int& readError) {
    const PlaneRect r = PlaneOf(WindowAt(p, w));
    // The list is built for the rectangle the window shows, so that every
    // listed point lies on the paper.
    readError = ListWindowView(p, w);

    // Nothing is written, but the display list has already been rebuilt.
    if (d.InitCodes.empty()) return 0;
    HpglWriter hpgl(FitPlot(r, d, mirrorX, mirrorY), d, out);
    hpgl.Raw(d.InitCodes);
    // The walk stops when Take ends the list or a write has failed.
    WalkDisplayList(p, {}, [&hpgl](const DisplayEntry& e, ListPosition) { return hpgl.Take(e) && hpgl.Error() == 0; });
    // Finish codes are still passed on after a failure, but Put drops them while error_ is set.
    hpgl.Raw(d.FinishCodes);
    return hpgl.Finish();
}

}  // namespace tess
