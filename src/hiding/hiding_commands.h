// The Rdrw items that hide lines and fill surfaces, and DrawLayer.
//
// QuickHide and HiddenLine repaint the current window with a painter's
// algorithm: the objects of its display list are sorted by the distance of
// their reference points from the viewer and drawn from the farthest to the
// nearest, each closed surface first blotting out what lies behind it with a
// white fill and then drawn in its finishing look. Open objects take part in
// the sort but are not drawn. Only the screen changes: the display list and
// the drawing are untouched, so ReDraw brings the wire picture back.
#pragma once

#include <cstdint>
#include <string>

#include "hiding/hiding_state.h"

namespace tess {

struct DisplayContext;
struct InputContext;

// The painter's algorithm on the current window with a finishing mode
// (drawmode::Filled for QuickHide, drawmode::BlackFace for HiddenLine) and
// the free memory the sort table is sized from. With too little memory it
// says "Not enough memory!" and draws nothing.
void HideSurfaces(DisplayContext& p, HidingState& s, int finishMode, int64_t freeBytes);

// The prompt shown while the table of `count` objects is sorted, with the
// room the table had.
std::string SortingPrompt(int count, int capacity);

// Rdrw side-menu items.
void QuickHideItem(DisplayContext& p, HidingState& s);   // surfaces filled with their patterns
void HiddenLineItem(DisplayContext& p, HidingState& s);  // black faces with their edges
void FillSurfItem(InputContext& p);    // a picked surface filled from a fill point
void PullSurfItem(InputContext& p);    // a picked surface drawn over what lies in front
void LineSurfItem(InputContext& p);    // a picked surface blacked out from a fill point
void OutlinSurfItem(InputContext& p);  // a picked surface's edges in its own look
// A layer chosen in the layer list ("Select layer to use"), or 0 when none
// was; the list makes its choice current, but the current layer stays as
// it was.
int ChooseLayerToShow(InputContext& p);
// A layer chosen in the layer list is drawn alone over the picture; the
// current layer stays as it was.
void DrawLayerCommand(InputContext& p);

}  // namespace tess
