// Commands that set a window's view directly: the X/Y/Z rotation prompts,
// the six plan views, the view along the UCS Z axis, Look and the
// projection command. Each ends by regenerating the window it changed.
#pragma once

#include "database/drawing_db.h"
#include "view/window_record.h"

namespace tess {

struct Program;

// Sets window w's (1..4) view from its three angles and regenerates it. With
// `ask` the user is first asked for the angles ("X rotation =" ...): each is
// normalised and stored with its sine and cosine as soon as it is typed, and
// a cancelled prompt ends the command there without regenerating. Without
// `ask` the stored angles are used as they are.
void ViewAngleSet(Program& p, int w, bool ask);

// Makes a window's UCS the view's screen axes (x right, y up, z towards the
// viewer) with its origin at `origin`; the cursor goes to the origin.
void UcsToView(WindowRecord& w, const Point3& origin);

// View side-menu items, on the current window.
void RotateXYZItem(Program& p);
void TopPlanItem(Program& p);
void BottomPlanItem(Program& p);
void FrontPlanItem(Program& p);
void BackPlanItem(Program& p);
void RightPlanItem(Program& p);
void LeftPlanItem(Program& p);
void ViewtoUCSItem(Program& p);
void LookItem(Program& p);

// Wndw side-menu item: " < Parallel > < Perspective >".
void ProjectionItem(Program& p);

// Smallest perspective viewing and clipping distances.
inline constexpr float kMinViewDistance = 1E-7f;
inline constexpr float kMinClipDistance = 1E-8f;

}  // namespace tess
