/*
 * Edits the bitmap of a printfile one region at a time on the screen. PrintEdCommand sets the
 * editor's help topic around PrintEd, which picks the file, derives its layout, loads the region
 * at (0, 0) and opens pan mode, which has no Esc on entry, before the tool menu loops until Exit.
 * An Editor value carries the file, the layout, the region and the modified flag to every step.
 * The tools draw straight onto the screen and set modified, and SaveRegion reads the dots back
 * from the screen before writing. So between a load and a save the screen, not `region`, holds the
 * edits.
 */
#include "touchup/bitmap_editor.h"

#include <algorithm>
#include <cmath>

#include "database/numerics.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "input/input_context.h"
#include "input/regen_center.h"
#include "printing/print_format.h"
#include "touchup/bitmap_region.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Help topic while the editor runs; PrintEdCommand restores the previous one afterwards.
constexpr int kPrintEdHelp = 99;
// Read-back counts a pixel as a dot when bit 0 of its colour is set, so 15 reads back as set and
// the erase colour 0 as clear.
constexpr int kDot = 15;  // colour of a set dot

// State shared by pan mode, the tools and the menu loop; `region.rows` matches the screen only
// right after a load or a read-back.
struct Editor {
    InputContext& p;
    BinFile& f;
    BitmapLayout L;
    BitmapRegion region;
    bool modified = false;
    // 9 stands for a blot of 10 pixels; BlotTool resets it to 9 each time it starts.
    int blotIndex = 9;  // blot size - 1
    bool erase = false;

    Screen& S() { return p.m.screen; }
    // Rows() is taken as at least 1, so with no rows the last row is kBitmapTop itself.
    int LastRow() const { return kBitmapTop + std::max(1, L.Rows()) - 1; }
    // Shown dots across for the region's byte column h, never below 1, so clip and cursor ranges
    // stay valid.
    int Width() const { return std::max(1, L.ShownDots(region.h)); }
};

// Keeps the dots a band line has: on a page narrower than the screen the
// columns past its last dot stay empty.
void MaskRow(std::array<uint8_t, 80>& row, int width) {
    // Bit 7 - x % 8 of byte x / 8 is dot x; with width 637, dots 637..639 clear masks 0x04, 0x02
    // and 0x01 of byte 79.
    for (int x = width; x < 640; ++x) row[size_t(x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
}

// Clears the bitmap area to colour 0, then puts region row i on screen row kBitmapTop + i.
void ShowRegion(Editor& e) {
    ClearArea(e.S(), 0, kBitmapTop, 639, e.L.bottomRow, 0);
    for (int i = 0; i < static_cast<int>(e.region.rows.size()); ++i) {
        // A copy is masked, so the stored region keeps its bits past the width until the next
        // read-back.
        auto row = e.region.rows[size_t(i)];
        MaskRow(row, e.Width());
        WritePlaneRow(e.S(), 15, kBitmapTop + i, row);
    }
}

// The shown dots back from the screen: a pixel is a dot when bit 0 of its colour is set.
void ReadBackRegion(Editor& e) {
    for (int i = 0; i < static_cast<int>(e.region.rows.size()); ++i) {
        auto row = ReadPlaneRow(e.S(), 0, kBitmapTop + i);
        MaskRow(row, e.Width());
        e.region.rows[size_t(i)] = row;
    }
}

// Loads the region at (q, h) and shows it; a failed read keeps the old one.
bool LoadRegion(Editor& e, int q, int h) {
    PushPrompt(e.p, "Loading bitmap ...");
    BitmapRegion r;
    // Read into a temporary, so a failed read leaves both the old region and the screen as they
    // were.
    const int err = ReadBitmapRegion(e.f, e.L, q, h, r);
    PopPrompt(e.p);
    if (err != 0) {
        ShowFileError(e.p, err);
        return false;
    }
    e.region = std::move(r);
    // The region now matches the file, so nothing is pending to save.
    e.modified = false;
    ShowRegion(e);
    return true;
}

// Saves the shown region when it was changed. Answers false after a failed
// write (reported): the edits stay on the screen and the region stays
// modified, so nothing is dropped without the user knowing.
bool SaveRegion(Editor& e) {
    if (!e.modified) return true;
    // The tools changed only the screen; without this read-back the write would store the region
    // as it was loaded.
    ReadBackRegion(e);
    PushPrompt(e.p, "Saving bitmap ...");
    const int err = WriteBitmapRegion(e.f, e.L, e.region);
    PopPrompt(e.p);
    if (err != 0) {
        ShowFileError(e.p, err);
        return false;
    }
    e.modified = false;
    return true;
}

void MouseToStepping(Editor& e) {
    // Without a mouse there is no mode or step size to change.
    if (e.p.cfg.Mouse.Mode() == MouseMode::None) return;
    SetMouseMode(e.p, MouseMode::Stepping);
    e.p.cfg.Mouse.MouseStepMickeys() = 6;
}

void MouseToMenus(Editor& e) {
    if (e.p.cfg.Mouse.Mode() == MouseMode::None) return;
    SetMouseMode(e.p, MouseMode::Pointer);
    e.p.cfg.Mouse.MouseStepMickeys() = 100;
}

// The screen step of a cursor key (y downwards), or false for other keys.
bool StepForKey(const UiContext& p, int scan, int& dx, int& dy) {
    const KeyCodes& k = p.cfg.Keys;
    // n is the step across and v the step down; PgUp and PgDn step right, Home and End step left,
    // each also moving up or down.
    const int n = p.ui.StepCount[0], v = p.ui.StepCount[1];
    // An event without a key code matches no role, even one whose key slot holds 0.
    if (scan == 0) return false;
    if (scan == k[KeyRole::Right]) dx = n, dy = 0;
    else if (scan == k[KeyRole::Left]) dx = -n, dy = 0;
    else if (scan == k[KeyRole::Up]) dx = 0, dy = -v;
    else if (scan == k[KeyRole::Down]) dx = 0, dy = v;
    else if (scan == k[KeyRole::PgUp]) dx = n, dy = -v;
    else if (scan == k[KeyRole::PgDn]) dx = n, dy = v;
    else if (scan == k[KeyRole::Home]) dx = -n, dy = -v;
    else if (scan == k[KeyRole::End]) dx = -n, dy = v;
    else return false;
    return true;
}

// ---------------------------------------------------------------- pan mode

struct PanView {
    float scaleX = 0;    // pixels per dot across (640 pixels stand for 14 inches)
    float g = 0;         // pixels per dot row (the bitmap height stands for 10 inches)
    // Screen columns of the page outline, centred by PanMode.
    int outlineLeft = 0, outlineRight = 0;
    // boxByte counts bytes of 8 dots across; boxLine and scroll count steps of L.P dot rows,
    // scroll being how many such steps sit above the top of the shown picture.
    int boxLine = 0, boxByte = 0, scroll = 0;
};

// With P 8, g 0.5, boxLine 10 and scroll 4 this gives kBitmapTop + 24.
int BoxTop(const Editor& e, const PanView& v) {
    return kBitmapTop + static_cast<int>(std::lround(float(e.L.P) * float(v.boxLine - v.scroll) * v.g));
}

// Drawn in XOR, so a second call with the same view erases both marks; each move is an erase, a
// change and a redraw.
void XorPanMarks(Editor& e, const PanView& v) {
    ViewportScope whole(e.S(), kWholeScreen);
    DrawBox(e.S(), v.outlineLeft, kBitmapTop, v.outlineRight, e.L.bottomRow, 15, DrawMode::Xor);
    const int x1 = v.outlineLeft + static_cast<int>(std::lround(8.0f * float(v.boxByte) * v.scaleX));
    // The box is one screen width of dots (640) wide and P * V dot rows high, scaled like the
    // outline.
    const int w = static_cast<int>(std::lround(640.0f * v.scaleX));
    const int hgt = static_cast<int>(std::lround(float(e.L.P * e.L.V) * v.g));
    const int y1 = BoxTop(e, v);
    DrawBox(e.S(), x1, y1, x1 + std::max(1, w) - 1, y1 + std::max(1, hgt) - 1,
            RoleColour(e.p, ColourRole::Cursor), DrawMode::Xor);
}

void ShowPanReadout(Editor& e, const PanView& v) {
    // Across the distance is boxByte * 8 dots over Rh; down it is boxLine * P dot rows over Rv.
    const float x = PanInches(8.0f * float(v.boxByte) / float(e.L.Rh));
    const float y = PanInches(float(e.L.P) * float(v.boxLine) / float(e.L.Rv));
    const int colour = PromptColour(e.p);
    WriteText(e.S(), 1, 40, "X =" + StrNum(x) + "     ", colour);
    WriteText(e.S(), 1, 60, "Y =" + StrNum(y) + "     ", colour);
}

// Chooses the region to edit. Enter saves a changed region and loads the
// chosen one; Esc (not on entry) keeps the present region.
void PanMode(Editor& e, bool first) {
    PanView v;
    // 14 inches of page span the 640 screen columns.
    v.scaleX = 640.0f / (14.0f * float(e.L.Rh));
    v.g = float(e.L.bottomRow - 15) / (float(e.L.Rv) * 10.0f);
    const int d = static_cast<int>(std::lround(float(e.L.N) * v.scaleX));
    // With d 400 the outline spans columns 120 to 519.
    v.outlineLeft = (640 - d) / 2;
    v.outlineRight = v.outlineLeft + std::max(1, d) - 1;
    v.boxLine = e.region.q;
    v.boxByte = e.region.h;
    const int boxHeight = static_cast<int>(std::lround(float(e.L.P * e.L.V) * v.g));
    // scroll never exceeds boxLine, so the box top never rises above kBitmapTop; scroll then grows
    // until the box bottom fits or the box reaches the top.
    auto fitScroll = [&] {
        // The box may not go above the first bitmap row; past the bottom
        // row the picture scrolls instead.
        v.scroll = std::min(v.scroll, v.boxLine);
        while (BoxTop(e, v) + boxHeight - 1 > e.L.bottomRow && v.scroll < v.boxLine) ++v.scroll;
    };
    fitScroll();
    PushPrompt(e.p, "Pan mode @");
    MouseToStepping(e);
    XorPanMarks(e, v);
    ShowPanReadout(e, v);
    for (;;) {
        const Event ev = WaitEvent(e.p);
        int dx = 0, dy = 0;
        if (StepForKey(e.p, ev.scan, dx, dy)) {
            XorPanMarks(e, v);
            v.boxByte = std::clamp(v.boxByte + dx, 0, e.L.maxByte);
            v.boxLine = std::clamp(v.boxLine + dy, 0, e.L.maxLine);
            fitScroll();
            XorPanMarks(e, v);
            ShowPanReadout(e, v);
        } else if (IsKey(e.p, ev.scan, KeyRole::Enter)) {
            XorPanMarks(e, v);
            MouseToMenus(e);
            PopPrompt(e.p);
            // The chosen region is loaded only after a successful save; a failed save keeps the
            // edits on screen and the old region.
            if (SaveRegion(e)) LoadRegion(e, v.boxLine, v.boxByte);
            return;
        } else if (IsKey(e.p, ev.scan, KeyRole::Escape) && !first) {
            XorPanMarks(e, v);
            MouseToMenus(e);
            PopPrompt(e.p);
            return;
        } else {
            // Any other key goes to the help handler.
            RunHelpKey(e.p, ev.scan);
        }
    }
}

// ---------------------------------------------------------------- tools

// Everything a tool draws stays inside the shown dots.
struct BitmapClip {
    ViewportScope scope;
    // The clip holds as long as this object lives, limiting drawing to columns 0..Width()-1 and
    // rows kBitmapTop..LastRow().
    explicit BitmapClip(Editor& e) : scope(e.S(), 0, kBitmapTop, e.Width() - 1, e.LastRow()) {}
};

void XorPlus(Editor& e, int x, int y) {
    BitmapClip clip(e);
    // Dotted XOR lines, so drawing the same plus twice leaves the dots as they were.
    DrawLine(e.S(), x - 5, y, x - 1, y, 15, 0x5555, DrawMode::Xor);
    DrawLine(e.S(), x + 1, y, x + 5, y, 15, 0x5555, DrawMode::Xor);
    DrawLine(e.S(), x, y - 5, x, y + 5, 15, 0x5555, DrawMode::Xor);
}

void XorSquare(Editor& e, int x, int y, int size) {
    BitmapClip clip(e);
    DrawBox(e.S(), x, y, x + size - 1, y + size - 1, 15, DrawMode::Xor);
}

void XorBand(Editor& e, int x1, int y1, int x2, int y2) {
    BitmapClip clip(e);
    DrawLine(e.S(), x1, y1, x2, y2, 15, 0x5555, DrawMode::Xor);
}

bool PenDown(Editor& e) {
    Host& host = e.p.m.host;
    // Scroll Lock holds the pen down even without a mouse; otherwise the left button must be held.
    if (host.ScrollLock()) return true;
    return e.p.cfg.Mouse.Mode() != MouseMode::None && (host.MouseButtons() & kLeftButton) != 0;
}

// The cursor of a tool, kept within x 0..maxX and y kBitmapTop..maxY.
struct ToolCursor {
    // A new cursor starts at column 320 on the first bitmap row, and Limit pulls it in range.
    int x = 320, y = kBitmapTop;
    int maxX = 639, maxY = kBitmapTop;
    void Limit(int mx, int my) {
        // Lowered limits keep a shape inside the shown dots: a 10-pixel blot on 640 dots gets maxX
        // 630, covering columns 630..639.
        maxX = std::max(0, mx);
        maxY = std::max(kBitmapTop, my);
        x = std::clamp(x, 0, maxX);
        y = std::clamp(y, kBitmapTop, maxY);
    }
    void Step(int dx, int dy) {
        x = std::clamp(x + dx, 0, maxX);
        y = std::clamp(y + dy, kBitmapTop, maxY);
    }
};

// Sets up the mouse for a tool and puts it back when the tool ends.
struct ToolInput {
    Editor& e;
    ToolInput(Editor& ed, bool repeat) : e(ed) {
        // Button repeat is on only while a tool that wants it runs.
        e.p.cfg.Mouse.ButtonRepeat() = repeat ? 1 : 0;
        MouseToStepping(e);
    }
    // Runs on every way out of a tool, so the menus always get the pointer mode back.
    ~ToolInput() {
        e.p.cfg.Mouse.ButtonRepeat() = 0;
        MouseToMenus(e);
    }
};

void DrawTool(Editor& e) {
    PushPrompt(e.p, "Press scroll to toggle draw mode @");
    ToolInput input(e, true);
    ToolCursor c;
    c.Limit(e.Width() - 1, e.LastRow());
    XorPlus(e, c.x, c.y);
    for (;;) {
        const Event ev = WaitEvent(e.p);
        int dx = 0, dy = 0;
        if (StepForKey(e.p, ev.scan, dx, dy)) {
            // The cursor is erased before any drawing, so its XOR dots never become part of the
            // picture.
            XorPlus(e, c.x, c.y);
            const int ox = c.x, oy = c.y;
            c.Step(dx, dy);
            if (PenDown(e)) {
                // With the pen down each step draws from the old position to the new one, leaving
                // an unbroken trail.
                DrawLine(e.S(), ox, oy, c.x, c.y, kDot);
                e.modified = true;
            }
            XorPlus(e, c.x, c.y);
        } else if (IsKey(e.p, ev.scan, KeyRole::Enter)) {
            // Enter (or the held button) sets the dot under the cursor.
            XorPlus(e, c.x, c.y);
            SetPixel(e.S(), c.x, c.y, kDot);
            e.modified = true;
            XorPlus(e, c.x, c.y);
        } else if (IsKey(e.p, ev.scan, KeyRole::Escape)) {
            break;
        } else {
            RunHelpKey(e.p, ev.scan);
        }
    }
    // The cursor is removed before leaving, so a later read-back does not take it for dots.
    XorPlus(e, c.x, c.y);
    PopPrompt(e.p);
}

void LineTool(Editor& e) {
    PushPrompt(e.p, "Start point @");
    ToolInput input(e, true);
    ToolCursor c;
    c.Limit(e.Width() - 1, e.LastRow());
    bool started = false;
    int sx = 0, sy = 0;
    // Band and plus are always toggled together, once before and once after each change.
    auto marks = [&] {
        if (started) XorBand(e, sx, sy, c.x, c.y);
        XorPlus(e, c.x, c.y);
    };
    auto prompt = [&](const char* text) {
        PopPrompt(e.p);
        PushPrompt(e.p, text);
    };
    marks();
    for (;;) {
        const Event ev = WaitEvent(e.p);
        int dx = 0, dy = 0;
        if (StepForKey(e.p, ev.scan, dx, dy)) {
            marks();
            c.Step(dx, dy);
            marks();
        } else if (IsKey(e.p, ev.scan, KeyRole::Enter)) {
            marks();
            if (!started) {
                started = true;
                prompt("End point @");
            } else {
                DrawLine(e.S(), sx, sy, c.x, c.y, kDot);
                e.modified = true;
            }
            // The next line starts where the last one ended, so Enter after Enter draws a chain of
            // lines.
            sx = c.x, sy = c.y;
            marks();
        } else if (IsKey(e.p, ev.scan, KeyRole::Escape)) {
            marks();
            // Esc without a start point ends the tool; with one, it drops the start and asks
            // again.
            if (!started) break;
            started = false;
            prompt("Start point @");
            marks();
        } else {
            RunHelpKey(e.p, ev.scan);
        }
    }
    PopPrompt(e.p);
}

// " < Continue > < Mode > = Blot  < Size > = 10": false when left empty.
bool BlotDialogue(Editor& e) {
    for (;;) {
        const std::string text = std::string(" < Continue > < Mode > =") + (e.erase ? " Erase" : " Blot") +
                                 "  < Size > =" + StrInt(e.blotIndex + 1);
        const std::string a = AskChoice(e.p, text);
        // An empty answer cancels the tool before anything is drawn.
        if (a.empty()) return false;
        if (a == "Continue") return true;
        if (a == "Mode") {
            e.erase = !e.erase;
        } else if (a == "Size") {
            bool cancelled = false;
            const std::string typed =
                AskLine(e.p, "Size in pixels (1-30) =", 5, Trim(StrInt(e.blotIndex + 1)), cancelled);
            // A cancelled entry keeps the previous size.
            if (!cancelled) e.blotIndex = BlotIndexFromText(typed);
        }
    }
}

void BlotTool(Editor& e) {
    e.blotIndex = 9;
    if (!BlotDialogue(e)) return;
    const int s = e.blotIndex + 1;
    PushPrompt(e.p, "Press scroll to toggle blot mode @");
    ToolInput input(e, true);
    ToolCursor c;
    // Limits the top-left corner so the whole s by s square stays within the shown dots.
    c.Limit(e.Width() - s, e.LastRow() + 1 - s);
    // The square outline is taken off before the fill and put back after it, so the fill is not
    // XORed with the outline.
    auto stamp = [&] {
        XorSquare(e, c.x, c.y, s);
        {
            BitmapClip clip(e);
            FillBox(e.S(), c.x, c.y, c.x + s - 1, c.y + s - 1, e.erase ? 0 : kDot);
        }
        e.modified = true;
        XorSquare(e, c.x, c.y, s);
    };
    XorSquare(e, c.x, c.y, s);
    for (;;) {
        const Event ev = WaitEvent(e.p);
        int dx = 0, dy = 0;
        if (StepForKey(e.p, ev.scan, dx, dy)) {
            XorSquare(e, c.x, c.y, s);
            c.Step(dx, dy);
            XorSquare(e, c.x, c.y, s);
            // With the pen down each step stamps, leaving a trail of squares.
            if (PenDown(e)) stamp();
        } else if (IsKey(e.p, ev.scan, KeyRole::Enter)) {
            stamp();
        } else if (IsKey(e.p, ev.scan, KeyRole::Escape)) {
            break;
        } else {
            RunHelpKey(e.p, ev.scan);
        }
    }
    XorSquare(e, c.x, c.y, s);
    PopPrompt(e.p);
}

// The 8 x 8 dots at (x, y), one byte per row, the leftmost dot in bit 7.
std::array<uint8_t, 8> TileUnder(Editor& e, int x, int y) {
    std::array<uint8_t, 8> t{};
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (GetPixel(e.S(), x + k, y + r) & 1) t[size_t(r)] |= uint8_t(0x80 >> k);
    return t;
}

void FillTool(Editor& e) {
    PushPrompt(e.p, "Place box around pattern you wish to duplicate @");
    ToolInput input(e, false);
    ToolCursor c;
    // Keeps the 8 x 8 pick box within the shown dots.
    c.Limit(e.Width() - 8, e.LastRow() - 7);
    bool placing = false;  // the tile is taken; the cursor marks the fill seed
    FillTilePattern tile;
    auto mark = [&] {
        if (placing) XorPlus(e, c.x, c.y);
        else XorSquare(e, c.x, c.y, 8);
    };
    mark();
    for (;;) {
        const Event ev = WaitEvent(e.p);
        int dx = 0, dy = 0;
        if (StepForKey(e.p, ev.scan, dx, dy)) {
            mark();
            c.Step(dx, dy);
            mark();
        } else if (IsKey(e.p, ev.scan, KeyRole::Enter)) {
            mark();
            if (!placing) {
                // Each normalised row becomes four equal bytes of the fill pattern.
                for (uint8_t row : NormaliseTile(TileUnder(e, c.x, c.y))) tile.rows.push_back({row, row, row, row});
                placing = true;
                PopPrompt(e.p);
                PushPrompt(e.p, "Fill @");
                // Once the tile is taken the fill seed may be anywhere among the shown dots.
                c.Limit(e.Width() - 1, e.LastRow());
                mark();
                continue;
            }
            {
                BitmapClip clip(e);
                FloodFill(e.S(), c.x, c.y, tile, kDot);
            }
            e.modified = true;
            // One fill ends the tool.
            break;
        } else if (IsKey(e.p, ev.scan, KeyRole::Escape)) {
            mark();
            break;
        } else {
            RunHelpKey(e.p, ev.scan);
        }
    }
    PopPrompt(e.p);
}

// The screen as it was before the editor: window 1's frame without a
// drawing, otherwise every window regenerated.
void RebuildScreen(InputContext& p) {
    if (!p.drawing.DrawingOpen) {
        // Without a drawing, everything below screen row 8 is cleared and window 1's title bar is
        // redrawn.
        ClearArea(p.m.screen, 0, 8, 639, p.m.screen.height - 1, 0);
        DrawTitleBar(p, 1);
        return;
    }
    RegenerateAllWindows(p);
}

// Asks for the printfile, then the editor runs until Exit.
void PrintEd(InputContext& p) {
    PushPrompt(p, std::string("Select printfile to edit ") + kListMark);
    const int chosen = FilePicker(p, picker::PrintfilesToEdit);
    PopPrompt(p);
    if (chosen == 0) return;
    BinFile& f = p.picker.PickedFile;
    // The print-driver record is read from position 1.
    f.Seek(1);
    if (p.drawing.DrawingOpen) AskRegenCenter(p);  // any answer goes on

    // Layout and region start empty; DeriveBitmapLayout fills the layout and LoadRegion the
    // region.
    Editor e{p, f, {}, {}};
    const std::string why = DeriveBitmapLayout(DecodePrintDriver(f.ReadBytes(PrintDriver::kSize)), f.Length(),
                                               p.m.screen.height, e.L);
    // An empty reason means the layout is usable; otherwise the menu is never shown.
    bool open = why.empty();
    if (!open) ShowMessage(p, "Not a printfile that can be edited !");
    if (open) open = LoadRegion(e, 0, 0);
    if (open) PanMode(e, true);
    while (open) {
        const std::string a = AskChoice(p, " < Draw > < Line > < Blot > < Fill > < BitPan > < Reload > < Exit >");
        if (a == "Draw") DrawTool(e);
        else if (a == "Line") LineTool(e);
        else if (a == "Blot") BlotTool(e);
        else if (a == "Fill") FillTool(e);
        else if (a == "BitPan") PanMode(e, false);
        else if (a == "Reload") LoadRegion(e, e.region.q, e.region.h);
        else if (a == "Exit") open = !SaveRegion(e);
    }
    // The file is closed however the editor ended, including a layout that was refused or a first
    // load that failed.
    f.Close();
    RebuildScreen(p);
}

}  // namespace

void PrintEdCommand(InputContext& p) {
    // The caller's help topic is put back once the editor returns.
    const int help = p.ui.HelpTopic;
    p.ui.HelpTopic = kPrintEdHelp;
    PrintEd(p);
    p.ui.HelpTopic = help;
}

}  // namespace tess
