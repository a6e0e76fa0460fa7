/*
 * Runs the print menu and its commands for dot-matrix and HP printers: choosing or typing a print
 * driver, creating a printfile by redrawing the current window tile by tile, sending a printfile
 * to a port, and QuickPrint, which sends the window's screen pixels straight to the printer after
 * the user places the picture on a page outline. The current driver is p.cfg.Driver, which the
 * driver editor, driver selection and printfile printing all replace. PrintSettings carries the
 * port, the shade mode and the highlighted menu item between calls. Every port write goes through
 * PrinterPort, so a printer fault shows one "off line" message and no further bytes are sent.
 */
#include "printing/print_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/binfile.h"
#include "database/layer_file.h"
#include "database/numerics.h"
#include "display/display_context.h"
#include "display/regen.h"
#include "hiding/hiding_commands.h"
#include "input/input_context.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "ui/boxes.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr int kDriverHelpTopic = 114;
constexpr char kEsc = 27;
// Listed in menu order; PrintMenu's switch numbers them 1 to 6.
constexpr std::array<const char*, 6> kPrintItems{"Printer", "Port", "Shading", "PrintFile", "QuickPrint", "Exit"};
// The print menu lies in the side-menu area: clicks count from pixel column
// 14 to 96 and row 16 to 183, item k centred on row 8k + 11.
constexpr BoxRecord kPrintBox{6, 3, 6, 104, 8, 72, 1, 2};

void ShowOffLine(UiContext& p) { ShowMessage(p, "Printer Off Line!"); }

void ShowStatus(UiContext& p, const PrintSettings& s) {
    ViewportScope full(p.m.screen, kWholeScreen);
    WriteText(p.m.screen, 1, 1, PrintStatusLine(p.cfg.Driver, s), RoleColour(p, ColourRole::DataText));
}

// One byte value of a code: at most three characters read as a number.
// A value that is no byte is asked again.
enum class CodeAnswer { Byte, End };
// A typed "27" yields the escape byte; "300" shows the range message and asks again; a blank line
// or a cancel ends the code.
CodeAnswer AskCodeByte(UiContext& p, const char* prompt, uint8_t& byte) {
    for (;;) {
        bool cancelled = false;
        const std::string t = AskLine(p, prompt, 4, "", cancelled);
        if (cancelled || Trim(t).empty()) return CodeAnswer::End;
        const double v = Val(t);
        const int b = Cint(v);
        if (b >= 0 && b <= 255) {
            byte = static_cast<uint8_t>(b);
            return CodeAnswer::Byte;
        }
        ShowMessage(p, "A code byte is a number from 0 to 255 !");
    }
}

std::string AskCode(UiContext& p, const char* prompt, size_t width) {
    std::string code;
    uint8_t b = 0;
    // Bytes past the width are still asked for but dropped; FixedField then pads the code to the
    // width.
    while (AskCodeByte(p, prompt, b) == CodeAnswer::Byte)
        if (code.size() < width) code += static_cast<char>(b);
    return FixedField(code, width);
}

int16_t AskDriverNumber(UiContext& p, const char* prompt, int chars) {
    std::string text;
    float v = 0;
    if (!AskNumber(p, prompt, chars + 1, text, v)) return 0;
    // The float is clamped before Cint so a huge entry cannot overflow int. A cancelled entry
    // gives 0.
    return static_cast<int16_t>(std::clamp(Cint(std::clamp(double{v}, -32768.0, 32767.0)), -32768, 32767));
}

// The page outline of QuickPrint and the picture on it, in screen pixels.
struct PagePlacement {
    float L = 0, R = 0, H = 0;       // page left, right, bottom row
    float dx = 0, dy = 0;            // screen pixels per dot
    float px = 0, py = 16;           // picture's top left
    float pw = 0, ph = 0;            // picture's size
    // One QuickPrint move: hStep is 8 dots across, vStep one print band down.
    float hStep = 0, vStep = 0;      // one step: 8 dots across, one band down
};

// Everything is drawn in XOR, so drawing the same placement twice erases it; QuickPrint moves the
// outline by drawing the old placement and then the new one. The dotted line marks the last window
// row that fits whole bands.
void DrawPlacement(DisplayContext& p, const PagePlacement& pl, const WindowRecord& win, int printedRows) {
    Screen& sc = p.m.screen;
    ViewportScope full(sc, kWholeScreen);
    const int y = win.PortY1 + printedRows;
    DrawLine(sc, win.PortX1, y, win.PortX2, y, RoleColour(p, ColourRole::WindowLine), 0x5555, DrawMode::Xor);
    DrawBox(sc, Cint(pl.L), 16, Cint(pl.R), Cint(pl.H), 15, DrawMode::Xor);
    DrawBox(sc, Cint(pl.px), Cint(pl.py), Cint(pl.px + pl.pw), Cint(pl.py + pl.ph), RoleColour(p, ColourRole::Cursor),
            DrawMode::Xor);
}

// The printer port of one print job. The port that cannot be opened, a
// write that fails and a close that fails are one fault of the printer: it
// is reported as off line once, and nothing more is sent after it.
struct PrinterPort {
    UiContext& p;
    PortStream stream{};
    // Latches on the first fault and stays set for the rest of the job.
    bool failed = false;

    bool Open(const PrintSettings& s) {
        if (stream.Open(p.m.ports, PrintPortName(s.Port)) != 0) OffLine();
        return !failed;
    }
    void operator()(std::string_view bytes) {
        // After a fault every further write is dropped, so callers may keep writing without
        // checking.
        if (failed || bytes.empty()) return;
        if (stream.Write(bytes.data(), bytes.size()) != 0) OffLine();
    }
    // Closes the port; true when every byte reached it.
    bool Close() {
        if (stream.Close() != 0) OffLine();
        return !failed;
    }
    void OffLine() {
        // The message shows only on the first fault.
        if (!failed) ShowOffLine(p);
        failed = true;
    }
};

// "Get Printer Ready": true when the user continued and a carriage return
// reached the open port.
bool PrinterReady(PrinterPort& port) {
    if (AskChoice(port.p, "Get Printer Ready < Continue > < Abort >") != "Continue") return false;
    // The carriage return is a test write, so an off-line printer is found before any data is
    // sent.
    port("\r");
    return !port.failed;
}

std::function<int(int, int)> ScreenColours(const Screen& sc, int x0, int y0) {
    // Coordinates are relative to the window's top-left pixel; a negative GetPixel result counts
    // as colour 0. The screen is captured by reference and must outlive the function.
    return [&sc, x0, y0](int x, int y) { return std::max(0, GetPixel(sc, x0 + x, y0 + y)); };
}

// DLay: the tile drawn again with the objects of one layer chosen in the
// layer list; the current layer stays as it was.
void DrawTileLayer(InputContext& p, int w) {
    const int layer = ChooseLayerToShow(p);
    // 0 means no layer was chosen, and the tile stays as drawn.
    if (layer == 0) return;
    {
        // Only the tile's view is cleared; the scope restores the viewport before the layer is
        // drawn.
        ViewportScope keep(p.m.screen);
        SelectWindowView(p, w);
        ClearViewport(p.m.screen);
    }
    DrawLayerItem(p, layer);
}

// The tile menu of TouchUp: the picture of one tile may be hidden, filled
// or restricted to a layer before it is saved.
TileVerdict TileMenu(InputContext& p, HidingState& h, int w) {
    const int16_t blip = p.cfg.Blipmode;
    // Blipmode is off while the tile menu runs and is restored on both Cont and Abort.
    p.cfg.Blipmode = 0;
    // Picks and fill points start at the centre of the tile.
    AutoCenter(p, w);
    TileVerdict verdict = TileVerdict::Save;
    for (;;) {
        const std::string a =
            AskChoice(p, " < Cont > < Abort > < QHide > < LHide > < OutLn > < FSurf > < LSurf > < DLay > ");
        if (a == "Cont") break;
        if (a == "Abort") {
            verdict = TileVerdict::Abort;
            break;
        }
        // The display-list replay position is saved before each item and put back after it, so the
        // items leave it as the tiling had it.
        const int index = p.regen.ReplayIndex, page = p.regen.ListPage;
        if (a == "QHide") QuickHideItem(p, h);
        else if (a == "LHide") HiddenLineItem(p, h);
        else if (a == "OutLn") OutlinSurfItem(p);
        else if (a == "FSurf") FillSurfItem(p);
        else if (a == "LSurf") LineSurfItem(p);
        else if (a == "DLay") DrawTileLayer(p, w);
        p.regen.ReplayIndex = index;
        p.regen.ListPage = page;
    }
    p.cfg.Blipmode = blip;
    return verdict;
}

bool ValidPrintfileName(const DosFileSystem& fs, const std::string& name) {
    std::string full;
    // Wildcards, backslashes and colons are refused, so the name holds no directory or drive;
    // DosFullPath must then accept it.
    if (name.empty() || name.find_first_of("*?\\:") != std::string::npos) return false;
    return DosFullPath(fs, name, full) == 0;
}

}  // namespace

// d refers to the current driver, so each answer replaces the current setting even when the name
// is then cancelled. The driver is saved as a new ".prd" file named by the typed name; an existing
// file of that name is never overwritten.
void PrintDriverEditor(UiContext& p) {
    const int savedTopic = p.ui.HelpTopic;
    p.ui.HelpTopic = kDriverHelpTopic;
    PrintDriver& d = p.cfg.Driver;
    d.SetupCode = AskCode(p, "Setup code =", 20);
    d.LineStartCode = AskCode(p, "Line start code =", 10);
    d.NameCode = AskCode(p, "Name code (Epson, IBM, Tandy, HP) =", 10);
    d.TailCode = AskCode(p, "Tail code =", 10);
    d.CrlfCode = AskCode(p, "CRLF code =", 10);
    d.FormFeedCode = AskCode(p, "Form feed code =", 10);
    d.Pins = AskDriverNumber(p, "Number of pins =", 3);
    d.TotalPinColumns = AskDriverNumber(p, "Total pin columns =", 4);
    d.ColumnsPerInch = AskDriverNumber(p, "Columns per inch =", 4);
    d.RowsPerInch = AskDriverNumber(p, "Rows per inch =", 4);
    bool cancelled = false;
    const std::string name = AskLine(p, "Print driver name >", 9, "", cancelled);
    p.ui.HelpTopic = savedTopic;
    if (cancelled || Trim(name).empty()) return;
    d.Name = FixedField(name, 8);
    const std::string file = Trim(name) + ".prd";
    if (FileExists(p.m.fs, file)) {
        ShowMessage(p, "Duplicate print driver name !");
        return;
    }
    BinFile f;
    // A write or flush error is kept ahead of a close error.
    int err = f.Open(p.m.fs, file, OpenMode::CreateNew);
    if (err == 0) {
        f.WriteBytes(EncodePrintDriver(d));
        f.Flush();
        err = f.error;
        const int closed = f.Close();
        if (err == 0) err = closed;
    }
    if (err != 0) ShowMessage(p, "File Error ! #" + Trim(StrInt(err)));
}

void SelectPrintDriver(UiContext& p) {
    PushPrompt(p, std::string("Select print driver ") + kListMark);
    const int chosen = FilePicker(p, picker::PrintDrivers);
    PopPrompt(p);
    if (chosen == 0) return;
    BinFile f;
    int err = f.Open(p.m.fs, p.picker.ChosenPath, OpenMode::Read);
    std::string bytes;
    if (err == 0) {
        bytes = f.ReadBytes(PrintDriver::kSize);
        err = f.error;
        f.Close();
    }
    if (err != 0) {
        ShowFileError(p, err);
        return;
    }
    PrintDriver d = DecodePrintDriver(bytes);
    // The driver takes its name from the chosen file, not from the file's bytes.
    d.Name = FixedField(p.picker.ChosenName, 8);
    p.cfg.Driver = d;
}

// Sends everything after the driver header in 128-byte blocks, counting positions from 1. With a
// header of H bytes and a length of H+300, blocks start at H+1, H+129 and H+257, and the last
// carries 44 bytes. A read that fails without setting an error is reported as a device error; a
// nonzero answer from write stops the send.
int SendPrintfileBody(BinFile& f, const std::function<int(std::string_view)>& write) {
    const int64_t length = f.Length();
    std::array<char, 128> block{};
    for (int64_t pos = PrintDriver::kSize + 1; pos <= length; pos += 128) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(128, length - pos + 1));
        f.Seek(pos);
        f.ClearError();
        if (!f.ReadInto(block.data(), n)) return f.error != 0 ? f.error : fileerr::DeviceIo;
        if (int err = write(std::string_view(block.data(), n))) return err;
    }
    return 0;
}

void PrintPrintfile(UiContext& p, const PrintSettings& s) {
    PushPrompt(p, std::string("Select printfile to print ") + kListMark);
    const int chosen = FilePicker(p, picker::Printfiles);
    PopPrompt(p);
    if (chosen == 0) return;
    PushPrompt(p, "Printing ...");
    PrinterPort port{p};
    int err = 0;
    if (port.Open(s) && PrinterReady(port)) {
        BinFile f;
        err = f.Open(p.m.fs, p.picker.ChosenPath, OpenMode::Read);
        std::string head;
        if (err == 0) {
            head = f.ReadBytes(PrintDriver::kSize);
            err = f.error;
        }
        if (err == 0) {
            // The driver stored in the printfile's header becomes the current driver.
            p.cfg.Driver = DecodePrintDriver(head);
            err = SendPrintfileBody(f, [&](std::string_view b) {
                port(b);
                return port.failed ? fileerr::DeviceIo : 0;
            });
            // A port that failed is reported as the printer, not as a file.
            if (port.failed) err = 0;
        }
        f.Close();
    }
    port.Close();
    PopPrompt(p);
    if (err != 0) ShowFileError(p, err);
}

// Writes a blank printfile first, then redraws the window once per tile, i across and j down,
// narrowing its plane rectangle to that tile. It gives the touch callback a chance to abort, packs
// the tile's pixels into band pieces and writes each piece at its place in the file. The window
// and the current point are restored on every exit. The answer is 0, a file error, or -1 when the
// callback aborted.
int WritePrintfileTiles(DisplayContext& p, int w, const PrintDriver& d, const PrintLayout& L, BinFile& f,
                        const std::function<TileVerdict()>& touch) {
    f.ClearError();
    f.Seek(1);
    f.WriteBytes(BlankPrintfile(d, L));
    if (f.error != 0) return f.error;

    WindowRecord& win = WindowAt(p, w);
    const WindowRecord saved = win;
    const Point3 savedPoint = p.windows.CurrentPoint;
    const float x1 = win.PlaneX1, y2 = win.PlaneY2;
    // Wv pixel columns show TilePlaneW and RowsPerPass / s pixel rows show
    // TilePlaneH; the screen maps the rectangle's edges onto the first and
    // last pixel, so the rectangle spans one pixel less than the viewport.
    const float screenRowsPerTile = static_cast<float>(L.RowsPerPass) / static_cast<float>(L.s);
    const float spanX = L.TilePlaneW * static_cast<float>(L.FullWidth - 1) / static_cast<float>(L.Wv);
    // E.g. RowsPerPass 48 with s = 2 gives 24 screen rows per tile; with Hv 24, spanY is 23/24 of
    // TilePlaneH.
    const float spanY = L.TilePlaneH * static_cast<float>(L.Hv - 1) / screenRowsPerTile;
    Screen& sc = p.m.screen;
    int result = 0;
    for (int i = 0; i < L.HPasses && result == 0; ++i) {
        const int width = i == L.HPasses - 1 ? L.LastWv : L.Wv;
        for (int j = 0; j < L.VPasses && result == 0; ++j) {
            // The last row of tiles holds only LastBands bands. Screen rows round up: 40 dot rows
            // at s = 2 need 20, and 41 need 21.
            const int dotRows = j == L.VPasses - 1 ? L.P * L.LastBands : L.RowsPerPass;
            const int screenRows = (dotRows + L.s - 1) / L.s;
            // Tiles with no width or rows, or starting past the last band, are skipped.
            if (width <= 0 || screenRows <= 0 || j * L.BandsPerPass >= L.Bands) continue;
            // Tile i starts i tile widths right of the window's left edge; tile j starts j tile
            // heights down from its top edge.
            win.PlaneX1 = x1 + static_cast<float>(i) * L.TilePlaneW;
            win.PlaneX2 = win.PlaneX1 + spanX;
            win.PlaneY2 = y2 - static_cast<float>(j) * L.TilePlaneH;
            win.PlaneY1 = win.PlaneY2 - spanY;
            {
                ViewportScope keep(sc);
                SelectWindowView(p, w);
                ClearViewport(sc);
                ReplayDisplayList(p, w, 0, 0, kReplayUpdate);
            }
            if (touch() == TileVerdict::Abort) {
                result = -1;
                break;
            }
            std::vector<BandPiece> pieces;
            {
                ViewportScope keep(sc, win.PortX1, win.PortY1, win.PortX2, win.PortY2);
                pieces = PackTile(L, i, j, width, screenRows, ScreenColours(sc, win.PortX1, win.PortY1));
            }
            for (BandPiece& pc : pieces) {
                // The band's line start plus the line's leading bytes plus the piece's offset
                // within the line.
                const int64_t at = L.DataStart() + int64_t(pc.band) * L.LineBytes + L.LineOverhead + pc.offset;
                if (pc.merge && !pc.bytes.empty()) {
                    // The edge bytes hold dots of the neighbouring tiles too.
                    uint8_t first = 0, last = 0;
                    // The bytes already in the file are ORed in, so dots a neighbouring tile has
                    // already written survive.
                    f.Seek(at);
                    f.ReadInto(&first, 1);
                    f.Seek(at + int64_t(pc.bytes.size()) - 1);
                    f.ReadInto(&last, 1);
                    pc.bytes.front() = static_cast<char>(pc.bytes.front() | first);
                    pc.bytes.back() = static_cast<char>(pc.bytes.back() | last);
                }
                f.Seek(at);
                f.WriteBytes(pc.bytes);
            }
            // Read and write errors collect in f.error and are checked once per tile.
            if (f.error != 0) result = f.error;
        }
    }
    if (result == 0) {
        f.Flush();
        result = f.error;
    }
    win = saved;
    // The restored window is always marked open.
    win.IsOpen = 1;
    p.windows.CurrentPoint = savedPoint;
    return result;
}

void CreatePrintfile(InputContext& p, const PrintSettings& s, HidingState& h) {
    if (!p.drawing.DrawingOpen) {
        ShowMessage(p, "No drawing file !");
        return;
    }
    bool cancelled = false;
    const std::string typed = AskLine(p, "Printfile name >", 9, "", cancelled);
    if (cancelled || Trim(typed).empty()) return;
    const std::string name = Trim(typed) + ".pfl";
    if (!ValidPrintfileName(p.m.fs, name)) {
        ShowMessage(p, "Bad filename !");
        return;
    }
    if (FileExists(p.m.fs, name)) {
        ShowMessage(p, "Duplicate printfile name !");
        return;
    }
    const int w = p.windows.CurrentWindow;
    const WindowRecord& win = WindowAt(p, w);
    const PrintDriver d = p.cfg.Driver;
    PrintLayout L;
    const LayoutError e = ComputePrintLayout(d, s.ShadeMode, win.PortX1, win.PortY1, win.PortX2, win.PortY2,
                                             win.PlaneX2 - win.PlaneX1, win.PlaneY2 - win.PlaneY1, L);
    if (e != LayoutError::None) {
        ShowMessage(p, LayoutMessage(e));
        return;
    }
    // The size estimate in whole kilobytes: with LineBytes 1000, 100 bands and 14 setup bytes,
    // 100100 / 1024 gives 97k.
    const int64_t sizeK = (int64_t(L.LineBytes) * L.Bands + L.SetupBytes + 86) / 1024;
    const std::string answer = AskChoice(p, "Filesize =" + StrInt(sizeK) + "k  Redraws =" +
                                                StrInt(int64_t(L.VPasses) * L.HPasses) +
                                                " < TouchUp > < Continuous> < Abort >");
    const int64_t free = FreeDiskSpace(p.m.fs, p.drawing.DrawingPath);
    // A negative free-space value means it is unknown and the check is skipped; otherwise 10k more
    // than the estimate must be free.
    if (free >= 0 && free / 1024 < sizeK + 10) {
        ShowMessage(p, "Not enough Diskspace !");
        return;
    }
    // Any other answer, Abort included, writes nothing.
    if (answer != "TouchUp" && answer != "Continuous") return;
    const bool touchUp = answer == "TouchUp";

    PushPrompt(p, "Creating printfile ...");
    BinFile f;
    int err = f.Open(p.m.fs, name, OpenMode::CreateNew);
    if (err == 0) {
        err = WritePrintfileTiles(p, w, d, L, f, [&]() {
            // In TouchUp each tile first goes through the tile menu; then the prompt line shows
            // that the tile is being saved.
            if (touchUp && TileMenu(p, h, w) == TileVerdict::Abort) return TileVerdict::Abort;
            ViewportScope full(p.m.screen, kWholeScreen);
            ClearPromptLine(p);
            WriteText(p.m.screen, 1, 1, "Saving printfile ...", PromptColour(p));
            return TileVerdict::Save;
        });
        const int closed = f.Close();
        if (err == 0) err = closed;
        // An abandoned or failed printfile is not left half made.
        if (err != 0) DeleteFiles(p.m.fs, name);
    }
    PopPrompt(p);
    Redraw(p, w);
    // Only positive errors show; the -1 of an abort ends silently.
    if (err > 0) ShowFileError(p, err);
}

void QuickPrint(DisplayContext& p, const PrintSettings& s) {
    const PrintDriver& d = p.cfg.Driver;
    // A driver with the reserved no-driver name cannot print.
    if (FixedField(d.Name, 8) == kNoDriverName) {
        ShowMessage(p, "No print driver !");
        return;
    }
    const int P = d.Pins, N = d.TotalPinColumns, sh = s.ShadeMode == 2 ? 2 : 1;
    // Pins must be 1, for HP raster rows, or a multiple of 8, with at least 8 pin columns.
    if (P < 1 || (P > 1 && P % 8 != 0) || N < 8 || d.ColumnsPerInch < 1 || d.RowsPerInch < 1) {
        ShowMessage(p, LayoutMessage(LayoutError::BadDriver));
        return;
    }
    const int w = p.windows.CurrentWindow;
    const WindowRecord win = WindowAt(p, w);
    const bool hp = FamilyOf(d) == PrinterFamily::Hp;
    const int fullW = win.PortX2 - win.PortX1 + 1, fullH = win.PortY2 - win.PortY1 + 1;
    // The window's rows rounded down to whole bands: 150 rows with 24 pins print 144.
    const int printedRows = (fullH / P) * P;
    PagePlacement pl;
    pl.H = static_cast<float>(p.m.screen.height - 1);
    // The 640-pixel screen width stands for 14 inches: 960 columns at 120 per inch is 8 inches,
    // about 366 pixels, centred from about 137.
    const float wp = (static_cast<float>(N) / d.ColumnsPerInch) * 640 / 14;
    pl.L = (640 - wp) / 2;
    pl.R = pl.L + wp;
    pl.dx = wp / N;
    // The page height from row 16 down to H stands for 10 inches.
    pl.dy = (pl.H - 15) / (10 * static_cast<float>(d.RowsPerInch));
    pl.px = pl.L;
    // Each window pixel becomes sh dots each way, so shade mode 2 doubles the picture on the page.
    pl.pw = static_cast<float>(fullW * sh) * pl.dx;
    pl.ph = static_cast<float>(printedRows * sh) * pl.dy;
    if (printedRows < 1 || pl.pw > wp || 16 + pl.ph > pl.H) {
        ShowMessage(p, "Resize window - Picture too large for page !");
        return;
    }
    // A move is one byte column of 8 dots across, or one band down: 8 dot rows on HP, P rows
    // otherwise.
    const float hUnit = 8 * pl.dx, vUnit = static_cast<float>(hp ? 8 : P) * pl.dy;
    DrawPlacement(p, pl, win, printedRows);
    bool accepted = false;
    for (;;) {
        const Event ev = WaitEvent(p);
        if (IsKey(p, ev.scan, KeyRole::Escape)) break;
        if (IsKey(p, ev.scan, KeyRole::Enter)) {
            accepted = true;
            break;
        }
        if (IsKey(p, ev.scan, KeyRole::F1) || IsKey(p, ev.scan, KeyRole::F2)) {
            if (HelpAvailable(p)) RunHelpKey(p, ev.scan);
            continue;
        }
        int mx = 0, my = 0;
        if (IsKey(p, ev.scan, KeyRole::Up)) my = -1;
        else if (IsKey(p, ev.scan, KeyRole::Down)) my = 1;
        else if (IsKey(p, ev.scan, KeyRole::Left)) mx = -1;
        else if (IsKey(p, ev.scan, KeyRole::Right)) mx = 1;
        else if (IsKey(p, ev.scan, KeyRole::Home)) mx = -1, my = -1;
        else if (IsKey(p, ev.scan, KeyRole::End)) mx = -1, my = 1;
        else if (IsKey(p, ev.scan, KeyRole::PgUp)) mx = 1, my = -1;
        else if (IsKey(p, ev.scan, KeyRole::PgDn)) mx = 1, my = 1;
        else continue;
        // A step count above 1 repeats the move that many times.
        const float count = static_cast<float>(std::max(1, p.ui.StepCount[0]));
        PagePlacement moved = pl;
        moved.px += static_cast<float>(mx) * hUnit * count;
        moved.py += static_cast<float>(my) * vUnit * count;
        // A move that would leave the page outline is ignored; 0.01 allows for float rounding.
        if (moved.px < pl.L - 0.01f || moved.px + moved.pw > pl.R + 0.01f || moved.py < 15.99f ||
            moved.py + moved.ph > pl.H + 0.01f)
            continue;
        // The old placement is erased by XOR before the moved one is drawn.
        DrawPlacement(p, pl, win, printedRows);
        pl = moved;
        DrawPlacement(p, pl, win, printedRows);
    }
    // Erases the outline on Enter and on Escape alike.
    DrawPlacement(p, pl, win, printedRows);
    if (!accepted) return;
    // The margins in move units: h byte columns across and v bands down.
    const int h = Cint((pl.px - pl.L) / hUnit);
    const int v = Cint((pl.py - 8) / vUnit);

    PrinterPort out{p};
    if (!out.Open(s)) return;
    if (!PrinterReady(out)) {
        out.Close();
        return;
    }
    std::string setup = CodeOf(d.SetupCode);
    if (hp)
        setup += std::string(1, kEsc) + "*p" + std::to_string(8 * h) + "X" + std::string(1, kEsc) + "*p" +
                 std::to_string(8 * v) + "Y" + std::string(1, kEsc) + "*r1A";
    out(setup);
    const std::string crlf = CodeOf(d.CrlfCode);
    Screen& sc = p.m.screen;
    ViewportScope keep(sc, win.PortX1, win.PortY1, win.PortX2, win.PortY2);
    const auto colourAt = ScreenColours(sc, win.PortX1, win.PortY1);
    // Pin printers get v blank lines, then one line per band: a header sized for the margin plus
    // the picture, h·P zero bytes for the margin, and the packed pin columns. With P = 24 and h =
    // 3, the margin is 72 bytes for 24 blank columns.
    if (P > 1) {
        for (int k = 0; k < v; ++k) out(crlf);
        const int n = fullW * sh + 8 * h;
        const std::string header = LineHeader(d, n), margin(size_t(h) * P, '\0');
        // Each screen row gives sh dot rows, so a band covers P / sh screen rows: 12 when P is 24
        // and sh is 2.
        const int rowsPerBand = P / sh;
        for (int y = 0; y + rowsPerBand <= printedRows && !out.failed; y += rowsPerBand) {
            out(header);
            out(margin);
            out(PackDotColumns(P, sh, fullW, y, colourAt));
            out(crlf);
        }
    } else {
        const int n = fullW * sh;
        // Each raster row of n dots is sent as (n + 7) / 8 bytes: 641 dots need 81.
        const std::string header = std::string(1, kEsc) + "*b" + std::to_string((n + 7) / 8) + "W";
        for (int y = 0; y < fullH && !out.failed; ++y)
            for (int lower = 0; lower < sh; ++lower) {
                out(header);
                out(PackRasterRow(sh, fullW, y, lower, colourAt));
            }
    }
    // After a port fault this and the close are the only steps left, and the port drops the form
    // feed.
    out(CodeOf(d.FormFeedCode));
    out.Close();
}

void PrintMenu(InputContext& p, PrintSettings& s, HidingState& h) {
    BoxRecord box = kPrintBox;
    // The highlight reopens on the last item used, clamped to 1..6.
    box.Selected = static_cast<int16_t>(std::clamp(s.PrintItem, 1, 6));
    PixelBlock save;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    auto open = [&]() {
        ViewportScope full(p.m.screen, kWholeScreen);
        DrawBox(p, box, kPrintItems, save, shadow);
        ToggleHighlight(p, box);
    };
    auto close = [&]() {
        ViewportScope full(p.m.screen, kWholeScreen);
        CloseBox(p, box, save, shadow);
    };
    PushPrompt(p, "");
    open();
    for (;;) {
        ShowStatus(p, s);
        const Event ev = WaitEvent(p);
        int run = 0;
        if (IsKey(p, ev.scan, KeyRole::Enter)) {
            run = box.Selected;
        } else if (ev.scan == kMouseClick) {
            // Clicks outside the items are ignored. Item k is round((y - 11) / 8), so row 27 picks
            // item 2. The first click on an item moves the highlight and a second click runs it.
            if (ev.x < 14 || ev.x > 96 || ev.y < 16 || ev.y > 183) continue;
            const int item = Cint((ev.y - 11) / 8.0);
            if (item < 1 || item > 6) continue;
            if (item == box.Selected) run = item;
            else {
                ViewportScope full(p.m.screen, kWholeScreen);
                MoveHighlightTo(p, box, item);
            }
        } else if (IsKey(p, ev.scan, KeyRole::Up) || IsKey(p, ev.scan, KeyRole::Down)) {
            ViewportScope full(p.m.screen, kWholeScreen);
            MoveHighlightTo(p, box, box.Selected + (IsKey(p, ev.scan, KeyRole::Up) ? -1 : 1));
        } else if (IsKey(p, ev.scan, KeyRole::F1) || IsKey(p, ev.scan, KeyRole::F2)) {
            if (HelpAvailable(p)) RunHelpKey(p, ev.scan);
        } else if (ev.ch > 32) {
            ViewportScope full(p.m.screen, kWholeScreen);
            MoveHighlightTo(p, box, LetterJump(box, kPrintItems, ev.ch));
        }
        // The highlight is remembered across menu openings.
        s.PrintItem = box.Selected;
        if (run == 0) continue;
        if (run == 6) break;
        switch (run) {
            case 1: SelectPrintDriver(p); break;
            case 2: s.Port = NextPrintPort(s.Port); break;
            // Toggles between shade modes 1 and 2.
            case 3: s.ShadeMode = s.ShadeMode == 2 ? 1 : 2; break;
            case 4: {
                const std::string a = AskChoice(p, " < Create > < Print >");
                // An empty answer means the choice was cancelled.
                if (a.empty()) break;
                // The menu box is closed before commands that draw on the screen and reopened
                // after them.
                close();
                if (a == "Create") CreatePrintfile(p, s, h);
                else PrintPrintfile(p, s);
                open();
                break;
            }
            case 5:
                close();
                QuickPrint(p, s);
                open();
                break;
            default: break;
        }
    }
    close();
    PopPrompt(p);
}

}  // namespace tess
