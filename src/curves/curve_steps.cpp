/*
 * Steps the curve commands share: AskCheckedPoint asks a point until one passes a check and then
 * commits it, EndCurveCommand flushes the drawing file and shows a write error, and AskCount asks
 * for a whole number as text.
 */
#include "curves/curve_steps.h"

#include "construction/commit.h"
#include "construction/lines.h"
#include "construction/write_failure.h"
#include "database/numerics.h"
#include "input/point_input.h"
#include "ui/prompt.h"

namespace tess {

bool AskCheckedPoint(EditContext& p, const char* prompt, int state,
                     const std::function<const char*()>& fault) {
    // Set once before the loop, so a refused point is asked again from the same last point.
    SetLastPoint(p);
    for (;;) {
        PushPrompt(p, prompt);
        p.point.ConstructionState = state;
        // Cleared each round, so only the commit of this point decides the answer.
        p.construction.CommitError = 0;
        RequestPoint(p);
        const bool given = p.point.PointStatus == PointOutcome::Given;
        if (given) {
            // The check runs before CommitStep, so a refused point is neither drawn nor written.
            if (const char* message = fault()) {
                // A refused point leaves no blip.
                ToggleBlip(p);
                PopPrompt(p);
                ShowMessage(p, message);
                continue;
            }
            // What the point completes is drawn first; the blip goes on top.
            ToggleBlip(p);
            CommitStep(p);
            ToggleBlip(p);
        }
        PopPrompt(p);
        // False when no point was given or its commit failed.
        return given && p.construction.CommitError == 0;
    }
}

void EndCurveCommand(EditContext& p, int err) {
    p.point.ConstructionState = cstate::None;
    // Sync runs even after an error; its result counts only when err was 0, and kCommitStopped is
    // never shown.
    const int synced = p.db.file.Sync();
    if (err == 0) err = synced;
    if (err != 0 && err != kCommitStopped) ShowFileError(p, err);
}

bool AskCount(EditContext& p, const std::string& prompt, long long current, std::string& typed) {
    typed = LTrim(StrInt(current));
    float value = 0;
    // The parsed value is dropped; callers read typed by their own rules.
    return AskNumber(p, prompt, 10, typed, value);
}

}  // namespace tess
