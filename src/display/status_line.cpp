/*
 * Builds the window title read-outs and the top and editor status rows, and runs the Vars settings
 * items that write answers into p.cfg, or into p.windows for the limits. Title text grows with the
 * read-out level and is padded or cut to the frame width. DrawTitleBar draws that text over the
 * window's frame and inverts the title band when the window is current. The Vars items ask through
 * the prompt helpers, and a choice that matches none of the offered names changes nothing.
 * AutoSizeItem then copies AutoSize into the text and arrow settings.
 */
#include "display/status_line.h"

#include <cmath>
#include <cstdlib>

#include "database/numerics.h"
#include "display/arrows.h"
#include "display/display_context.h"
#include "display/fill_tile.h"
#include "display/format_length.h"
#include "display/projection.h"
#include "display/regen.h"
#include "platform/screen.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Formats a drawing length in the current units mode with the configured units.
std::string Length(const DisplayContext& p, float v) { return FormatLength(v, p.UnitsMode, p.cfg.Units); }

// A text answer typed after a prompt; the prompt line is put back after it.
EditResult AskLine(DisplayContext& p, std::string_view prompt, int column, int limit,
                   std::string_view initial) {
    PushPrompt(p, prompt);
    EditResult r = EditLine(p, column, limit, initial);
    PopPrompt(p);
    return r;
}

// A length typed after a prompt (limit 25, read with units) and multiplied
// by `scale` into `value`; an answer that does not give a finite value is
// refused. A cancelled prompt leaves `value` as it was.
void AskFiniteLength(DisplayContext& p, std::string_view prompt, int column, const std::string& initial,
                     float scale, float& value) {
    // Validator for AskNumber: nullptr accepts and kInvalidValue refuses. The test is on the
    // product, so a pixel count whose product with the scale overflows to infinity is refused even
    // though the typed number itself is finite.
    const auto scaled = [scale](float v) { return std::isfinite(v * scale) ? nullptr : kInvalidValue; };
    std::string text = initial;
    float typed = 0;
    // The answer is scaled only once it is accepted. When AskNumber returns false, `value` is not
    // touched.
    if (AskNumber(p, prompt, 25, text, typed, scaled, NumberForm::Length, column)) value = typed * scale;
}

// Index 1.. of `answer` among `names`, 0 when it is none of them.
template <size_t N>
int ChoiceIndex(const std::string& answer, const char* const (&names)[N]) {
    // The comparison is exact and case-sensitive. With kShapeNames, "Box" gives 3 and "box" gives
    // 0.
    for (size_t k = 0; k < N; ++k)
        if (answer == names[k]) return static_cast<int>(k) + 1;
    return 0;
}

// Shared by the cursor and blip items, which store the 1-based index as the shape number. This
// order therefore fixes the numbers: "+" is 1 and "3-D" is 4.
constexpr const char* kShapeNames[] = {"+", "X", "Box", "3-D"};

// The tile of the fill pattern sample: the current pattern in the current
// fill colours.
FillTilePattern PatternSampleTile(const DisplayContext& p) {
    return FillTile(p.attrs.FillPattern, p.attrs.FillColor, p.attrs.FillColor2, p.cfg.FillPatterns);
}

// The current dimension arrow at the start of the line sample, three
// quarters of a pixel per arrow unit so that it stays inside the status row.
void DrawStatusArrow(DisplayContext& p, int x, int y) {
    // `& 15` keeps the low four bits of the line colour, giving 0..15.
    DrawArrowPixels(p.m.screen, p.cfg.ArrowType, x, y, kArrowSamplePixelsPerUnit, p.attrs.LineColor & 15);
}

// Settings that follow AutoSize: the text cell scales, the dimension arrow
// scales and the extension overlaps (a gap of AutoSize at the object, a run
// of AutoSize past the dimension line).
void ApplyAutoSize(DisplayContext& p) {
    p.text.TextScaleX = p.cfg.AutoSize;
    p.text.TextScaleY = p.cfg.AutoSize;
    p.text.ArrowScaleX = p.cfg.AutoSize;
    p.text.ArrowScaleY = p.cfg.AutoSize;
    p.text.ExtOverlapObject = -p.cfg.AutoSize;
    p.text.ExtOverlapArrow = p.cfg.AutoSize;
}

}  // namespace

// Each level adds one field to those of the lower levels. From level 3 on, a diamond is also put
// at the front, so the text is bracketed by diamonds.
std::string TitleBarText(const WindowRecord& w, int n, int level, int unitsMode,
                         const UnitsAndScreen& units) {
    std::string t = " Wind=" + Trim(StrInt(n));
    if (level >= 1) t += " Zm=" + Trim(StrNum(w.Zoom));
    if (level >= 2) t += w.Projection == kPerspective ? " Proj=Prsp" : " Proj=Prll";
    if (level >= 3) {
        // AngleY and AngleZ are appended untrimmed, directly after the trimmed AngleX.
        t += " Vw=" + Trim(StrNum(w.AngleX)) + StrNum(w.AngleY) + StrNum(w.AngleZ);
        t.insert(t.begin(), kTitleDiamond);
    }
    if (level >= 4) {
        const float width = w.PlaneX2 - w.PlaneX1, height = w.PlaneY2 - w.PlaneY1;
        t += " Winsiz=" + FormatLength(width, unitsMode, units) + " x " +
             FormatLength(height, unitsMode, units);
    }
    if (level >= 5)
        t += " Pixsiz=" + Trim(StrInt(w.PortX2 - w.PortX1)) + " x " +
             Trim(StrInt(w.PortY2 - w.PortY1));
    // The body is three columns narrower than the frame's text span, and resize pads it with
    // spaces or cuts it. For example, TextLeft 0 and TextRight 40 give 37 characters before the
    // diamond and end marker. A span under three columns gives an empty body.
    const int width = std::max(0, w.TextRight - w.TextLeft - 3);
    t.resize(static_cast<size_t>(width), ' ');
    t += kTitleDiamond;
    t += kEndMarker;
    return t;
}

void DrawTitleBar(DisplayContext& p, int n) {
    // Window numbers outside 1..kWindowCount and closed windows draw nothing.
    if (n < 1 || n > kWindowCount) return;
    const WindowRecord& w = WindowAt(p, n);
    if (!w.IsOpen) return;
    Screen& s = p.m.screen;
    ViewportScope whole(s, kWholeScreen);
    const int frame = RoleColour(p, ColourRole::WindowLine);
    // The line one pixel above the viewport separates it from the title row, and the box starts
    // two pixels below FrameY1.
    DrawLine(s, w.PortX1, w.PortY1 - 1, w.PortX2, w.PortY1 - 1, frame);
    DrawBox(s, w.FrameX1, w.FrameY1 + 2, w.FrameX2, w.FrameY2, frame);
    WriteText(s, w.TextTop + 1, w.TextLeft + 2,
              TitleBarText(w, n, p.status.ReadoutLevel, p.UnitsMode, p.cfg.Units), PromptColour(p));
    if (w.IsCurrent) {
        // Text columns are 8 pixels wide, so the column span converts to pixels by multiplying by
        // 8. The 8-pixel-high band from FrameY1 is then inverted in place by saving it and putting
        // it back with Invert.
        const int x1 = 8 * (w.TextLeft + 2), x2 = 8 * (w.TextRight - 2) - 1;
        PixelBlock b = SaveBlock(s, x1, w.FrameY1, x2, w.FrameY1 + 7);
        PutBlock(s, b, x1, w.FrameY1, PutMode::Invert);
    }
}

void DrawTopStatus(DisplayContext& p) {
    Screen& s = p.m.screen;
    ViewportScope whole(s, kWholeScreen);
    const int data = PromptColour(p);
    // Blanks columns 1..35 of row 1 before the samples and names are drawn over them.
    WriteText(s, 1, 1, std::string(35, ' '), data);

    // Fill sample: the 40 x 8 box at the top left is cleared. The viewport is limited to that box
    // so the flood fill from its middle (20, 4) cannot spread past it, and then it is reset.
    ClearArea(s, 0, 0, 39, 7);
    SetViewport(s, 0, 0, 39, 7);
    FloodFill(s, 20, 4, PatternSampleTile(p), 15);
    ResetViewport(s);

    // A solid line in colour 0 goes under the styled line sample, and the arrow sits at the
    // sample's left end.
    DrawLine(s, 48, 3, 87, 3, 0);
    DrawLine(s, 48, 3, 87, 3, p.attrs.LineColor & 15, static_cast<uint16_t>(p.attrs.LineStyle));
    DrawStatusArrow(p, 48, 3);

    static constexpr const char* kModes[] = {"UCS", "Rel", "DBa"};
    // A CoordMode outside 0..2 shows as UCS instead of indexing past kModes.
    const int mode = p.cfg.CoordMode >= 0 && p.cfg.CoordMode <= 2 ? p.cfg.CoordMode : 0;
    WriteText(s, 1, 13, kModes[mode], data);
    std::string layer = p.drawing.CurLayerName;
    // Cut or padded to 15 characters, so a short name fully overwrites a longer earlier one.
    layer.resize(15, ' ');
    WriteText(s, 1, 17, "La=" + layer, data);
}

float CurrentUnitsPerPixelX(const DisplayContext& p) {
    const WindowRecord& w = CurrentWindowRecord(p);
    // Derived on each call from the current window's plane and port rectangles and the aperture.
    return ComputeWindowScale(PlaneOf(w), PortOf(w), p.cfg.Aperture).UnitsPerPixelX;
}

// --- Vars items ------------------------------------------------------------

void AbsRelDbasItem(DisplayContext& p) {
    // Choices 1..3 are stored as CoordMode 0..2, the indices DrawTopStatus reads.
    static constexpr const char* kNames[] = {"UCS", "Relative", "Database"};
    const int k = ChoiceIndex(AskChoice(p, "Display Coordinates < UCS > < Relative > < Database >"), kNames);
    if (k > 0) p.cfg.CoordMode = static_cast<int16_t>(k - 1);
}

void ApertureItem(DisplayContext& p) {
    // Up to 4 characters at column 23, starting from the current size.
    EditResult r = AskLine(p, "Aperture size (1-25) >", 23, 4, Trim(StrInt(p.cfg.Aperture)));
    if (r.cancelled) return;
    // Rounded, reduced modulo 26 and made non-negative, so 30 gives 4. A result of 0 becomes 8,
    // which leaves sizes in 1..25.
    int n = std::abs(Mod(Cint(Val(r.text)), 26));
    if (n == 0) n = 8;
    p.cfg.Aperture = static_cast<int16_t>(n);
}

void CursorTypeItem(DisplayContext& p) {
    const int k = ChoiceIndex(AskChoice(p, "Cursor < + > < X > < Box > < 3-D >"), kShapeNames);
    if (k > 0) p.cfg.CursorType = static_cast<int16_t>(k);
}

void BlipmodeItem(DisplayContext& p) {
    const std::string a = AskChoice(p, "Blipmode < Off > < + > < X > < Box > < 3-D >");
    // Off clears Blipmode but keeps BlipShape. Choosing a shape turns blips on and sets the shape.
    if (a == "Off") {
        p.cfg.Blipmode = 0;
        return;
    }
    const int k = ChoiceIndex(a, kShapeNames);
    if (k == 0) return;
    p.cfg.Blipmode = 1;
    p.cfg.BlipShape = static_cast<int16_t>(k);
}

void DragLevelItem(DisplayContext& p) {
    std::string text = Trim(StrInt(p.cfg.DragLevel));
    float typed = 0;
    if (!AskNumber(p, "Drag level (1-512) =", 5, text, typed)) return;
    // Reduced modulo 513 and made non-negative, giving 0..512. For example, 600 becomes 87.
    p.cfg.DragLevel = static_cast<int16_t>(std::abs(Mod(Cint(typed), 513)));
}

void AskDrawingLimits(DisplayContext& p) {
    WindowSet& ws = p.windows;
    // someLength refuses 0, so the loop ends only on an accepted non-zero length, and a cancelled
    // prompt is asked again.
    for (;;) {
        const float side = ws.Limits.XMax - ws.Limits.XMin;
        std::string text = Length(p, side);
        float typed = 0;
        const auto someLength = [](float v) { return v != 0 ? nullptr : "Invalid length !"; };
        if (!AskNumber(p, "Area? Length of longest side =", 25, text, typed, someLength, NumberForm::Length, 31))
            continue;  // the limits must be given
        // The limits become a square centred on the origin, with the typed length as its side and
        // the sign dropped. Typing -100 gives -50..50 on both axes. The default shown is the X
        // extent.
        const float h = std::fabs(typed) / 2;
        ws.Limits = DrawingLimits{-h, h, -h, h};
        FitLimits(CurrentWindowRecord(p), ws.Limits);
        return;
    }
}

void LimitsItem(DisplayContext& p) {
    AskDrawingLimits(p);
    // The limits were refitted into the current window by AskDrawingLimits, so its contents are
    // regenerated.
    Regenerate(p, p.windows.CurrentWindow);
}

void WindwRdOutItem(DisplayContext& p) {
    int& level = p.status.ReadoutLevel;
    // Cycles 0, 1, …, kMaxReadoutLevel and back to 0. Only the current window's title is redrawn.
    level = level >= kMaxReadoutLevel ? 0 : level + 1;
    DrawTitleBar(p, p.windows.CurrentWindow);
}

void AutoSizeItem(DisplayContext& p) {
    // Read once, so the pixel default and the pixel answer use the same scale.
    const float unitsPerPixel = CurrentUnitsPerPixelX(p);
    float& size = p.cfg.AutoSize;
    const std::string a = AskChoice(p, "Automatic sizing < Length > < Pixels >");
    if (a == "Pixels") {
        // Shown as size / unitsPerPixel and multiplied back. With 0.5 units per pixel, typing 12
        // stores 6 units.
        AskFiniteLength(p, "Size in pixels =", 17, Trim(StrNum(size / unitsPerPixel)), unitsPerPixel, size);
    } else if (a == "Length") {
        AskFiniteLength(p, "Length =", 9, Length(p, size), 1, size);
    }
    // A zero size falls back to six pixels' worth of units. The size can be zero because it was
    // typed, because it was already zero, or because the answer was neither Length nor Pixels.
    if (size == 0) size = 6 * unitsPerPixel;
    // Runs after any answer, so the text and arrow settings match AutoSize when the item ends.
    ApplyAutoSize(p);
}

void EditorStatus(DisplayContext& p) {
    const int data = RoleColour(p, ColourRole::DataText);
    // Clears row 1 from column 36 to the end before the three fields are written.
    WriteText(p.m.screen, 1, 36, std::string(Screen::kTextCols - 35, ' '), data);
    const DisplayList& list = p.tables.DisplayList;
    // Full pages times kDisplayPageLast plus the count on the last page, in long long so the
    // product does not overflow int. If kDisplayPageLast were 1000, 3 pages and 20 more would give
    // 3020.
    const long long els = static_cast<long long>(list.ElemPages) * kDisplayPageLast + list.ElemCount;
    WriteText(p.m.screen, 1, 36, "Els=" + Trim(StrInt(els)), data);
    WriteText(p.m.screen, 1, 49, "Surfs=" + Trim(StrInt(list.SurfCount)), data);
    // The font's host name, in screen characters.
    WriteText(p.m.screen, 1, 62, "Font=" + Utf8ToCp437(p.text.FontName), data);
}

}  // namespace tess
