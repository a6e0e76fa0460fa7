// Aim: turns the current window's view step by step about its X, Y or Z
// angle from a choice line, with a quick preview of the whole drawing or of
// a group after each step, until the view is regenerated or given up.
#pragma once

#include "database/window_record.h"
#include "groups/groups.h"

namespace tess {

struct EditContext;

// The steps the aim line offers, in degrees.
inline constexpr int kAimSteps[] = {-90, -45, -10, -5, -1, 1, 5, 10, 45, 90};

// One step n on axis 'X', 'Y' or 'Z' of a window's view: X and Y add n, Z
// subtracts it; the angle is brought into 0..360 by one whole turn and its
// sine and cosine set.
void AimStep(WindowRecord& w, char axis, int n);

// View side-menu item Aim, on the current window.
void AimCommand(EditContext& p, GroupState& g);

}  // namespace tess
