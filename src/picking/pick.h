// Picking existing elements on the screen.
//
// The user places the cursor near an element and accepts; the display list
// of the current window is walked from its first entry for segments that
// pass through the pick box around that point. Every object found this way
// is highlighted in all open windows and offered with a choice
// "< Snap > < MoveTo > < Next > < Exit >". What is offered depends on
// PickKind: the object itself, its reference (centre) point, the vertex at
// the end of the touched segment, or an edge ending at that vertex.
#pragma once

#include <cstdint>

#include "database/drawing_db.h"

namespace tess {

struct Program;

// What a pick looks for (PickState::PickKind).
namespace pickkind {
inline constexpr int Object = 0;
inline constexpr int Vertex = 1;    // also 7
inline constexpr int Edge = 2;      // also 4, 5, 6, 13
inline constexpr int Centre = 3;
inline constexpr int ObjectMarked = 17;  // the accepted object stays highlighted
inline constexpr int ObjectNoZoom = 20;  // warns against zoom and pan, then as 0
}  // namespace pickkind

// Status of a pick.
inline constexpr int kPickNone = -1;     // nothing picked
inline constexpr int kPickAccepted = 1;  // a candidate was taken (Snap or MoveTo)
// Status a caller passes in to pick at the present CurrentPoint without
// asking for a point.
inline constexpr int kPickAtCurrentPoint = 1;

struct PickState {
    int PickKind = 0;  // set by the caller before a pick, reset to 0 by it
    int MoveOnly = 0;  // 1 when the last pick was answered "MoveTo"
    Point3 OtherEnd;   // edge picks: the other end of the offered edge
    // The last pick.
    int Status = kPickNone;
    // Object pick: the point given; centre pick: the object's reference
    // point; vertex pick: the vertex; edge pick: the vertex at the end of the
    // touched segment.
    Point3 Result;
    // The accepted object: its start entry in the display list (where the
    // list position p.regen.ReplayIndex/ListPage is left) and its
    // ElementHeader in the drawing file (where the file is left positioned).
    int StartIndex = 0;
    int StartPage = 0;
    int64_t HeaderPos = 0;
};

// Runs one pick of kind p.pick.PickKind in the current window and answers
// its status (also kept in p.pick.Status). With `status` kPickAtCurrentPoint
// the point request is skipped and the pick is made at CurrentPoint.
// CurrentPoint is left at the point given, whatever the outcome.
int PickObject(Program& p, int status = 0);

// The prompt a pick of this kind shows.
const char* PickPrompt(int kind);

}  // namespace tess
