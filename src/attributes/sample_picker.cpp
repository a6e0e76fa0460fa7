/*
 * Draws a box of fifteen sample rows to the right of the side menu and runs its event loop until a
 * row is taken or Esc is pressed. Each row shows a number and a sample of the mode: a line style,
 * a fill tile, an arrow shape or a box of colour. The highlight starts on the row kept in
 * AttributeState (row 1 for ColourRole) and is stored back on leaving. Enter, or a click on the
 * highlighted row, acts on it: Palette asks for a colour and stays open, UsrPatMake sets the
 * pattern and asks for its eight rows, and the other modes set an attribute and close.
 */
#include <cstdlib>
#include <string>

#include "attributes/attributes.h"
#include "construction/edit_context.h"
#include "database/numerics.h"
#include "display/arrows.h"
#include "display/fill_tile.h"
#include "ui/boxes.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The picker box and its rows: row k on text row k + 6 (pixel rows 8k + 40
// to 8k + 47), its number at text column 17, its sample at x 160..207.
constexpr BoxRecord kPickerBox{0, 17, 120, 215, 32, 167, 1, 6};
constexpr int kNumberCol = 17;
constexpr int kSampleX1 = 160, kSampleX2 = 207;
// The highlight strip lies left of the sample, and SampleRowAt accepts x 128..207, so a click on
// the number or on the sample finds the row.
constexpr int kHighlightX1 = 128, kHighlightX2 = 159;

// Row 0 covers pixel rows 40..47 and row 14 covers 152..159.
int RowTop(int k) { return 8 * k + 40; }

// The number shown on row k.
int RowNumber(SampleMode mode, int k) {
    // The user pattern rows are numbered 15..29, the numbers FillPattern takes for them.
    return mode == SampleMode::UsrPattern || mode == SampleMode::UsrPatMake ? k + 15 : k;
}

// Where a mode's highlighted row is kept.
int& RememberedRow(AttributeState& s, SampleMode mode) {
    // The table is indexed by the enum's value, up to 11 for a 12-entry array; making a pattern
    // and choosing one start on the same row.
    const SampleMode kept = mode == SampleMode::UsrPatMake ? SampleMode::UsrPattern : mode;
    return s.PickerRow[static_cast<size_t>(kept)];
}

void DrawSample(UiContext& p, SampleMode mode, int k) {
    Screen& scr = p.m.screen;
    const int top = RowTop(k);
    const CurrentAttributes& a = p.attrs;
    switch (mode) {
    case SampleMode::LineStyle:
        DrawLine(scr, kSampleX1, top + 4, kSampleX2, top + 4, a.LineColor,
                 static_cast<uint16_t>(kLineStyles[static_cast<size_t>(k)]));
        break;
    case SampleMode::SysPattern:
    case SampleMode::UsrPattern:
    case SampleMode::UsrPatMake: {
        // System patterns are 0..14 and user patterns 15..29, as FillPattern holds them.
        const int pattern = mode == SampleMode::SysPattern ? k : k + 15;
        const FillTilePattern tile = FillTile(pattern, a.FillColor, a.FillColor2, p.cfg.FillPatterns);
        // The tile is aligned to the screen, as a flood fill from (184, top + 3) paints it.
        for (int y = top; y <= top + 7; ++y)
            for (int x = kSampleX1; x <= kSampleX2; ++x) SetPixel(scr, x, y, TileColour(tile, x, y));
        break;
    }
    case SampleMode::ArrowType:
        // A line with the arrow at its left end, as the status line shows it.
        DrawLine(scr, kSampleX1, top + 4, kSampleX2, top + 4, a.LineColor);
        DrawArrowPixels(scr, k, kSampleX1, top + 4, kArrowSamplePixelsPerUnit, a.LineColor);
        break;
    default:  // colours
        // A colour sample is filled with colour number k itself.
        FillBox(scr, kSampleX1, top + 1, kSampleX2, top + 7, k);
        break;
    }
}

void ToggleRow(UiContext& p, int k) {
    // Inverting a strip twice restores it, so moveTo inverts the old row and then the new one.
    InvertStrip(p.m.screen, kHighlightX1, RowTop(k), kHighlightX2, RowTop(k) + 7);
}

// One typed value of a palette or pattern question: the prompt shown, the
// line edited at `column` with at most `chars` characters. False when
// cancelled.
bool AskValue(UiContext& p, const std::string& prompt, int column, int chars, const char* initial,
              int32_t& v) {
    std::string text = initial;
    float typed = 0;
    if (!AskNumber(p, prompt, chars + 1, text, typed, {}, NumberForm::Plain, column)) return false;
    v = Clng(typed);
    return true;
}

// The colour of display attribute k, asked in the present screen mode.
void EditPaletteEntry(UiContext& p, int k) {
    const int mode = p.cfg.Units.VideoMode;
    int32_t r = 0, g = 0, b = 0;
    // Mode 8 asks for one colour number; the other modes ask for three intensities.
    if (mode == 8) {
        if (!AskValue(p, "Color (0-15) =", 15, 3, "0", r)) return;
    } else {
        const bool vga = mode == 12;
        const std::string range = vga ? "(0-63) =" : "(0-3) =";
        // "(0-63)" is one character longer than "(0-3)", so in mode 12 the answer column moves one
        // place right.
        const int extra = vga ? 1 : 0;
        if (!AskValue(p, "Red intensity " + range, 22 + extra, 3, "0", r)) return;
        if (!AskValue(p, "Green intensity " + range, 24 + extra, 3, "0", g)) return;
        if (!AskValue(p, "Blue intensity " + range, 23 + extra, 3, "0", b)) return;
    }
    // A cancel at any question returns before this point, so the palette is changed only when
    // every value was typed.
    const int32_t value = PaletteValue(mode, r, g, b);
    SetPaletteEntry(p.m.screen, k, value);
    p.cfg.SavedPalette[static_cast<size_t>(k)] = value;
}

// The eight rows of user pattern k + 1. Answers true when all eight were
// entered; a cancelled row stops (the rows entered stay).
bool EditUserPattern(UiContext& p, int k) {
    ClearPromptLine(p);
    PushPrompt(p, "");
    bool whole = true;
    for (int u = 1; u <= 8; ++u) {
        const std::string prompt = " Number" + StrNum(static_cast<float>(u)) + " of 8 (0-256) =     ";
        int32_t v = 0;
        if (!AskValue(p, prompt, 25, 4, "", v)) {
            whole = false;
            break;
        }
        // Setting u to 0 lets the loop's ++u ask for the first number again.
        if (u == 1 && v == 0) {
            ShowMessage(p, " First number must be non-zero");
            u = 0;
            continue;
        }
        // Each row is stored as soon as it is typed, so a cancel after row 3 leaves rows 1..3
        // changed.
        p.cfg.FillPatterns[static_cast<size_t>(k)][static_cast<size_t>(u - 1)] = static_cast<int16_t>(v);
    }
    PopPrompt(p);
    return whole;
}

}  // namespace

int DigitJump(int row, int ch) {
    // On row 5, '3' gives 3, and '7' gives 7 because 17 is past row 14. On row 2, '2' gives 12. A
    // key that is no digit on row 0 gives 10.
    const int d = ch >= '0' && ch <= '9' ? ch - '0' : 0;
    if (d < row) return d;
    return d + 10 <= kSampleRows - 1 ? d + 10 : d;
}

int SampleRowAt(int x, int y) {
    // The box test accepts x 128..207 and y 41..158; the bound check after it drops any row
    // outside 0..14.
    if (!(x > 127 && x < 208 && y > 40 && y < 159)) return -1;
    const int row = Cint((y - 35) / 8.0) - 1;
    return row >= 0 && row < kSampleRows ? row : -1;
}

int32_t PaletteValue(int videoMode, int32_t r, int32_t g, int32_t b) {
    // std::abs keeps a folded value non-negative whatever sign Mod leaves.
    if (videoMode == 8) return std::abs(Mod(r, 16));
    if (videoMode == 9) {
        r = std::abs(Mod(r, 4));
        g = std::abs(Mod(g, 4));
        b = std::abs(Mod(b, 4));
        // Bit 0 of an intensity is the primary's low-intensity bit, bit 1 its
        // high-intensity bit, in the six-bit rgbRGB colour.
        return 32 * (r & 1) + 4 * ((r & 2) / 2) + 16 * (g & 1) + 2 * ((g & 2) / 2) + 8 * (b & 1) +
               ((b & 2) / 2);
    }
    r = std::abs(Mod(r, 64));
    g = std::abs(Mod(g, 64));
    b = std::abs(Mod(b, 64));
    // Blue takes the highest byte: r = 63 gives 63, and b = 1 gives 65536.
    return 65536 * b + 256 * g + r;
}

int SamplePicker(UiContext& p, AttributeState& s, SampleMode mode) {
    ViewportScope full(p.m.screen, kWholeScreen);
    Screen& scr = p.m.screen;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    PixelBlock save;
    DrawBox(p, kPickerBox, {}, save, shadow);
    for (int k = 0; k < kSampleRows; ++k) {
        WriteText(scr, k + 6, kNumberCol, Trim(StrInt(RowNumber(mode, k))), RoleColour(p, ColourRole::MenuText));
        DrawSample(p, mode, k);
    }
    int& kept = RememberedRow(s, mode);
    // ColourRole always starts on row 1, but it still stores its row on leaving.
    int row = mode == SampleMode::ColourRole ? 1 : kept;
    ToggleRow(p, row);
    auto moveTo = [&](int k) {
        // Out-of-range targets are ignored, so a click outside the rows (-1) or Up on row 0 leaves
        // the highlight where it is.
        if (k < 0 || k >= kSampleRows || k == row) return;
        ToggleRow(p, row);
        row = k;
        ToggleRow(p, row);
    };

    int result = -1;
    for (;;) {
        const Event e = WaitEvent(p);
        bool enter = false;
        if (IsKey(p, e.scan, KeyRole::Up)) {
            moveTo(row - 1);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            moveTo(row + 1);
        } else if (e.scan == kMouseClick) {
            const int k = SampleRowAt(e.x, e.y);
            // A click on the row already highlighted acts like Enter.
            if (k == row) enter = true;
            else moveTo(k);
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            RunHelpKey(p, e.scan);
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            result = -1;
            break;
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            enter = true;
        } else {
            // Every other key goes through DigitJump, and a key that is no digit counts as 0.
            moveTo(DigitJump(row, e.ch));
        }
        if (!enter) continue;

        CurrentAttributes& a = p.attrs;
        const auto k16 = static_cast<int16_t>(row);
        result = row;
        // The palette picker stays open after each edit. Because Esc sets result to -1, leaving it
        // always answers -1.
        if (mode == SampleMode::Palette) {
            EditPaletteEntry(p, row);
            continue;
        }
        if (mode == SampleMode::UsrPatMake) {
            a.FillPattern = static_cast<int16_t>(row + 15);
            // A cancelled pattern keeps the picker open with FillPattern already set to that
            // pattern.
            if (!EditUserPattern(p, row)) continue;
            break;
        }
        switch (mode) {
        case SampleMode::LineColor: a.LineColor = k16; break;
        case SampleMode::FillColor: a.FillColor = k16; break;
        case SampleMode::FillColor2: a.FillColor2 = k16; break;
        case SampleMode::LineStyle: a.LineStyle = kLineStyles[static_cast<size_t>(row)]; break;
        case SampleMode::SysPattern: a.FillPattern = k16; break;
        case SampleMode::UsrPattern: a.FillPattern = static_cast<int16_t>(row + 15); break;
        case SampleMode::ArrowType: p.cfg.ArrowType = k16; break;
        default: break;
        }
        break;
    }
    // The row is kept even when the picker is left with Esc.
    kept = row;
    ToggleRow(p, row);
    CloseBox(p, kPickerBox, save, shadow);
    return result;
}

void LineColorItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::LineColor); }
void LineStyleItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::LineStyle); }
void PattFgdColItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::FillColor); }
void PattBgdColItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::FillColor2); }
void SysPatternItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::SysPattern); }
void UsrPatternItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::UsrPattern); }
void UsrPatMakeItem(EditContext& p, AttributeState& s) { SamplePicker(p, s, SampleMode::UsrPatMake); }

}  // namespace tess
