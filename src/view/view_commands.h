// Commands that set a window's view directly: the X/Y/Z rotation prompts,
// the six plan views, the view along the UCS Z axis, Look and the
// projection command. Each ends by regenerating the window it changed.
#pragma once

#include "database/drawing_db.h"
#include "database/window_record.h"

namespace tess {

struct InputContext;

// Sets window w's (1..4) view from its three angles and regenerates it. With
// `ask` the user is first asked for the angles ("X rotation =" ...): each is
// normalised and stored with its sine and cosine as soon as it is typed, and
// a cancelled prompt ends the command there without regenerating. Without
// `ask` the stored angles are used as they are.
void ViewAngleSet(InputContext& p, int w, bool ask);

// View side-menu items, on the current window.
void RotateXYZItem(InputContext& p);
void TopPlanItem(InputContext& p);
void BottomPlanItem(InputContext& p);
void FrontPlanItem(InputContext& p);
void BackPlanItem(InputContext& p);
void RightPlanItem(InputContext& p);
void LeftPlanItem(InputContext& p);
void ViewtoUCSItem(InputContext& p);
void LookItem(InputContext& p);

// Wndw side-menu item: " < Parallel > < Perspective >".
void ProjectionItem(InputContext& p);

// Smallest perspective viewing and clipping distances.
inline constexpr float kMinViewDistance = 1E-7f;
inline constexpr float kMinClipDistance = 1E-8f;

}  // namespace tess
