// The attributes every new object receives, and where the user sets them:
// the sample picker of colours, line styles, fill patterns, arrow shapes
// and palette entries; the editing of user fill patterns and of the display
// palette; and the layer items (select, create, lock, rename).
#pragma once

#include <array>
#include <cstdint>

namespace tess {

struct EditContext;
struct UiContext;

// What the sample picker shows and what choosing a row does.
enum class SampleMode {
    LineColor = 1,   // colour k: LineColor
    FillColor = 2,   // colour k: FillColor
    FillColor2 = 3,  // colour k: FillColor2
    LineStyle = 4,   // style k: LineStyle
    SysPattern = 5,  // system pattern k: FillPattern
    UsrPattern = 6,  // user pattern k + 15: FillPattern
    ColourRole = 7,  // colour k, answered to the caller
    ArrowType = 8,   // arrow shape k: ArrowType
    Palette = 10,    // display attribute k: its colour is edited, the picker stays
    UsrPatMake = 11, // user pattern k + 15: FillPattern, then its rows are edited
};

inline constexpr int kSampleRows = 15;  // rows 0..14

struct AttributeState {
    // The row each picker mode was left on (0 before its first use); the
    // user pattern modes share one.
    std::array<int, 12> PickerRow{};
};

// Shows the fifteen samples of `mode` to the right of the side-menu panel
// and lets the user choose one. Answers -1 when left with Esc, otherwise
// the row chosen (for ColourRole the caller uses it; the other modes have
// acted on it already).
int SamplePicker(UiContext& p, AttributeState& s, SampleMode mode);

// The row the highlight goes to when the key of character `ch` is typed on
// `row`: to the digit's row when it lies above, else ten rows further down
// when that row exists; a character that is no digit counts as 0.
int DigitJump(int row, int ch);
// The row under a click, or -1 outside the samples.
int SampleRowAt(int x, int y);

// The colour value of a palette entry in a screen mode (8, 9 or 12) from the
// typed values: a colour number in mode 8 (r), the three intensities 0..3 in
// mode 9 and 0..63 in mode 12. Values are folded into range, never refused.
int32_t PaletteValue(int videoMode, int32_t r, int32_t g, int32_t b);

// Colr sub-menu items.
void LineColorItem(EditContext& p, AttributeState& s);
void LineStyleItem(EditContext& p, AttributeState& s);
void PattFgdColItem(EditContext& p, AttributeState& s);
void PattBgdColItem(EditContext& p, AttributeState& s);
void SysPatternItem(EditContext& p, AttributeState& s);
void UsrPatternItem(EditContext& p, AttributeState& s);
void UsrPatMakeItem(EditContext& p, AttributeState& s);

// Layr sub-menu items.
void SelectLayerItem(EditContext& p);
void CreateLayerItem(EditContext& p);
void LockLayerItem(EditContext& p);
void ChangeLayerItem(EditContext& p);

}  // namespace tess
