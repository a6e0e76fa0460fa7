#include "input/regen_center.h"

#include "display/regen.h"
#include "input/input_context.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// "View center @": the new regeneration centre is asked for as a point
// (no rubber band); a cancelled request keeps the present point.
void RequestViewCenter(InputContext& p) {
    const int state = p.point.ConstructionState;
    PushPrompt(p, "View center @");
    p.point.ConstructionState = cstate::None;
    RequestPoint(p);
    p.point.ConstructionState = state;
    PopPrompt(p);
}

}  // namespace

void AskRegenCenter(InputContext& p) {
    std::string answer;
    {
        ViewportScope full(p.m.screen, kWholeScreen);
        answer = AskChoice(p, "Regenerate  < Auto > < NewCenter >");
    }
    if (answer.empty()) {
        p.point.PointStatus = PointOutcome::Cancelled;
        return;
    }
    if (answer == "Auto")
        AutoCenter(p, p.windows.CurrentWindow);
    else
        RequestViewCenter(p);
    p.point.PointStatus = PointOutcome::Given;
}

}  // namespace tess
