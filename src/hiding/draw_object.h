// Drawing the objects of the display list in the looks of the hiding
// operations: plain, in the current attributes, by exclusive-or, or as
// surfaces that are outlined and then filled from a seed point.
//
// A fill is the screen's area fill bounded by one colour, started at a seed
// inside the projected surface: its projected centre (checked by SeedOk
// first) or the projection of a point the user gave.
#pragma once

#include "display/projection.h"

namespace tess {

struct DisplayContext;
struct Screen;

// The modes of DrawObject. Modes up to XorDotted go on to the end of the
// list; the others draw one object and stop at the next object start.
// "Own" values are the object's: its line colour and style, its fill
// colours and its pattern. Modes marked closed draw closed objects only.
namespace drawmode {
inline constexpr int Own = 1;             // own colour and style
inline constexpr int Current = 2;         // current LineColor and LineStyle
inline constexpr int WhiteEdges = 3;      // closed: colour 15, solid
inline constexpr int XorOwn = 4;          // exclusive-or, own colour, own style less bit 0
inline constexpr int XorCurrent = 5;      // exclusive-or, current colour, current style less bit 0
inline constexpr int XorDotted = 6;       // exclusive-or, colour 15, dotted
inline constexpr int Highlight = 7;       // the same as XorDotted
inline constexpr int Filled = 8;          // closed: own edges solid, own pattern from the centre
inline constexpr int FilledCurrent = 9;   // closed: white edges, current pattern from the centre
inline constexpr int WhiteMask = 10;      // closed: white edges, white from the centre
inline constexpr int BlackFace = 12;      // closed: own edges solid, black from the centre
inline constexpr int FilledAtPoint = 13;  // as Filled, from the fill point
inline constexpr int WhiteAtPoint = 14;   // as WhiteMask, from the fill point
inline constexpr int BlackAtPoint = 15;   // as BlackFace, from the fill point
inline constexpr int OwnOneObject = 16;   // own colour and style, one object
}  // namespace drawmode

// Draws in window w (1..4) from the display-list position
// p.regen.ReplayIndex / ListPage (normally an object's start entry) in a
// mode of the table above, and leaves the position where it stopped: on the
// next object start (one-object modes) or on the list's end mark. The fill
// point of modes 13 to 15 is p.windows.CurrentPoint. An unknown mode draws
// nothing. The screen's viewport and mapping are put back afterwards.
void DrawObject(DisplayContext& p, int w, int mode);

// Whether an area fill bounded by colour `border` may start at the
// view-plane point (x, y) of the window whose mapping is selected: no when
// that pixel has the border colour, or when the pixel half a pixel away on
// one side has it but the one on the opposite side does not (the seed lies
// right next to a single border line). Up/down is looked at before
// right/left.
bool SeedOk(const Screen& s, float x, float y, int border, const WindowScale& scale);

}  // namespace tess
