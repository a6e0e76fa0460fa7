/*
 * Rdrw items that each ask for the regeneration centre first: ReGenerate goes on only with a given
 * point, ReGenNew goes on unless the request was cancelled, and ReGenAll goes on whatever the
 * answer.
 */
#include "view/redraw_commands.h"

#include "display/regen.h"
#include "input/input_context.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "ui/prompt.h"

namespace tess {
void ReGenerateItem(InputContext& p) {
    AskRegenCenter(p);
    if (p.point.PointStatus == PointOutcome::Given) RegenerateAroundCursor(p);
}

void ReGenAllItem(InputContext& p) {
    AskRegenCenter(p);  // even a cancelled answer goes on
    RegenerateAllWindows(p);
}

void ReGenNewItem(InputContext& p) {
    AskRegenCenter(p);
    if (p.point.PointStatus == PointOutcome::Cancelled) return;
    // The flag is set only once the answer is known not to be cancelled, and before the
    // regeneration runs.
    p.regen.RegenNewRequested = true;
    RegenerateAroundCursor(p);
}

}  // namespace tess
