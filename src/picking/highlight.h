// The highlight of a picked or candidate object.
//
// The object is regenerated alone into the AuxDisplayList through each open
// window's view and its edges are drawn there by exclusive-or, dotted
// (0x5555), in colour 15. Drawing the same highlight again removes it.
#pragma once

#include <cstdint>

namespace tess {

struct PickContext;

// Draws the move and draw entries of the AuxDisplayList, up to its end mark,
// in window w (1..4) by exclusive-or, dotted, in colour 15. The screen's
// viewport and mapping are put back afterwards.
void DrawAuxHighlight(PickContext& p, int w);

// Toggles the highlight of the object whose ElementHeader is at headerPos in
// every open window. The drawing-file position and the display-list position
// are kept.
void ToggleHighlight(PickContext& p, int64_t headerPos);

}  // namespace tess
