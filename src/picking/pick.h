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

struct PickContext;

// What a pick looks for (PickState::PickKind).
enum class PickKind {
    Object,        // the object itself, at the point given
    Vertex,        // the vertex at the end of the touched segment
    Edge,          // an edge ending at that vertex
    Centre,        // the object's reference (centre) point
    ObjectMarked,  // as Object; the accepted object stays highlighted
    ObjectNoZoom,  // warns against zoom and pan, then as Object
};

// Status of a pick.
inline constexpr int kPickNone = -1;     // nothing picked
inline constexpr int kPickAccepted = 1;  // a candidate was taken (Snap or MoveTo)

struct PickState {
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

// Picks at the present CurrentPoint in the current window: offers every
// object of kind `kind` whose display-list segments pass through the pick
// box there, and answers the status (also kept in p.pick.Status).
// CurrentPoint is left at the point given, whatever the outcome. The point
// itself is asked for by PickObject (input/object_pick.h).
int PickAt(PickContext& p, PickKind kind);

// The prompt a pick of this kind shows.
const char* PickPrompt(PickKind kind);

}  // namespace tess
