/*
 * Asks for a point with the pick's prompt and no rubber band, then picks there, restoring the
 * caller's construction state before returning.
 */
#include "input/object_pick.h"

#include "input/input_context.h"
#include "ui/prompt.h"

namespace tess {

int PickObject(InputContext& p, PickKind kind) {
    const int savedState = p.point.ConstructionState;
    p.point.ConstructionState = cstate::None;
    PushPrompt(p, PickPrompt(kind));
    RequestPoint(p);
    PopPrompt(p);
    int status = kPickNone;
    if (p.point.PointStatus == PointOutcome::Given)
        status = PickAt(p, kind);
    else
        p.pick.Status = kPickNone;
    p.point.ConstructionState = savedState;
    return status;
}

}  // namespace tess
