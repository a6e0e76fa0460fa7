// The one list window for files, layers and measurement units.
//
// A framed box of twelve rows on the left of the screen scrolls through up
// to 256 names. The caller pushes its own prompt first and pops it after.
#pragma once

#include "ui/ui_context.h"

namespace tess {

// What the picker lists (and does with the choice).
namespace picker {
inline constexpr int Drawings = 1, FontsToEdit = 2, TextFont = 4, LayerSelect = 5,
                     LayerLock = 6, PrintDrivers = 7, Printfiles = 9, Parts = 10,
                     PlotDrivers = 14, PrintfilesToEdit = 17, Listing = 32, Measurement = 43;
}

// Runs the picker; answers 0 when nothing was chosen (Escape, an empty row,
// a failed open), otherwise 1. The chosen file's name is in
// `p.picker.ChosenName` / `ChosenPath`; the modes that open their choice
// leave it open in `p.picker.PickedFile`.
int FilePicker(UiContext& p, int mode);

// Shows the measurement list and sets UnitsMode and the unit fields.
void SelectMeasurement(UiContext& p);

// The window position after a re-centring on entry f of n entries.
struct PickerWindow {
    int top;
    int row;
};
PickerWindow Recentre(int n, int f);
// Up on row 1 and Down on row 12: the new window, or the same when it cannot move.
PickerWindow ScrollUp(int n, int top);
PickerWindow ScrollDown(int n, int top);

// Loads the layer list from the open drawing's layer file into DirEntries
// (a layer file without records gets "No name"); answers the layer count.
int LoadLayerList(UiContext& p);

}  // namespace tess
