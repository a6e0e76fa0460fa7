/*
 * Commands that set a window's view angles, plan views and projection, then regenerate the window.
 * ViewAngleSet is the shared end of the rotation, plan and view-to-UCS items. It either asks for
 * the three angles, or it recomputes sines and cosines from the angles already stored, and then
 * calls Regenerate on window n. ProjectionItem works differently for its two answers. Parallel
 * writes to the window at once. Perspective first asks for a vanishing point and two distances,
 * and writes the window only after all three are given, so a cancel at any of them leaves the
 * window unchanged.
 */
#include "view/view_commands.h"

#include <cmath>
#include <string>

#include "database/numerics.h"
#include "display/projection.h"
#include "display/regen.h"
#include "input/input_context.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "input/ucs.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The cursor point is the window's UCS origin plus its cursor offset.
Point3 CursorPoint(const WindowRecord& w) { return w.UcsOrigin + w.CursorOffset; }

// Asks one view angle; false when the prompt was cancelled.
bool AskAngle(InputContext& p, const char* prompt, float& angle, float& sine, float& cosine) {
    float typed = 0;
    // The prompt opens with the current angle, trimmed, as the text to edit.
    std::string text = Trim(StrNum(angle));
    if (!AskNumber(p, prompt, 15, text, typed, {}, NumberForm::Plain, 13)) return false;
    // The typed value is normalised before the sine and cosine are taken, so all three stored
    // values belong to the same angle.
    angle = NormaliseAngle(typed);
    sine = ViewSine(angle);
    cosine = ViewCosine(angle);
    return true;
}

void PlanView(InputContext& p, float ax, float ay, float az) {
    WindowSet& ws = p.windows;
    WindowRecord& w = CurrentWindowRecord(p);
    w.AngleX = ax;
    w.AngleY = ay;
    w.AngleZ = az;
    // Because ask is false here, the preset angles are only turned into sines and cosines and the
    // window is regenerated; this happens before the UCS question.
    ViewAngleSet(p, ws.CurrentWindow, false);
    // Only the answer Yes moves the UCS; any other answer keeps it.
    if (AskChoice(p, "Set UCS To View < Yes > < No >") == "Yes") UcsToViewOf(p, ws.CurrentWindow);
}

// The vanishing point of a perspective: a point asked for with the prompt on
// the line. Until points can be picked it is the point where the cursor
// stands; answers false when the request is cancelled.
bool AskVanishingPoint(InputContext& p, Point3& point) {
    RequestPoint(p);
    point = p.windows.CurrentPoint;
    return p.point.PointStatus == PointOutcome::Given;
}

// A perspective distance typed after its prompt; false when cancelled.
bool AskDistance(InputContext& p, const std::string& prompt, float minimum, float& value) {
    float typed = 0;
    std::string text;
    if (!AskNumber(p, prompt, 25, text, typed, {}, NumberForm::Length, static_cast<int>(prompt.size())))
        return false;
    // The sign is dropped and the value is clamped from below. For example, -0.5 with a minimum of
    // 1E-7 becomes 0.5, and 0 becomes 1E-7.
    typed = std::fabs(typed);
    value = typed < minimum ? minimum : typed;
    return true;
}

}  // namespace

void ViewAngleSet(InputContext& p, int n, bool ask) {
    WindowSet& ws = p.windows;
    // n counts from 1, so window 1 is Window[0].
    WindowRecord& w = ws.Window[n - 1];
    if (ask) {
        ws.CurrentPoint = CursorPoint(w);
        // Each angle is stored as soon as it is typed. A cancel at the Y prompt therefore keeps
        // the new X angle but returns without regenerating.
        if (!AskAngle(p, "X rotation =", w.AngleX, w.SinX, w.CosX)) return;
        if (!AskAngle(p, "Y rotation =", w.AngleY, w.SinY, w.CosY)) return;
        if (!AskAngle(p, "Z rotation =", w.AngleZ, w.SinZ, w.CosZ)) return;
    } else {
        SetViewSinesCosines(w);
    }
    Regenerate(p, n);
}

void RotateXYZItem(InputContext& p) { ViewAngleSet(p, p.windows.CurrentWindow, true); }

void TopPlanItem(InputContext& p) { PlanView(p, 0, 0, 0); }
void BottomPlanItem(InputContext& p) { PlanView(p, 180, 0, 0); }
void FrontPlanItem(InputContext& p) { PlanView(p, 270, 0, 0); }
void BackPlanItem(InputContext& p) { PlanView(p, 90, 0, 180); }
void RightPlanItem(InputContext& p) { PlanView(p, 270, 270, 0); }
void LeftPlanItem(InputContext& p) { PlanView(p, 270, 90, 0); }

void ViewtoUCSItem(InputContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    // The angles are derived from the UCS axes and the current view parameters, then applied
    // through ViewAngleSet without prompting.
    const auto a = ViewAnglesFromUcs(w.UcsAxisX, w.UcsAxisY, w.UcsAxisZ, ViewParamsOf(w));
    w.AngleX = a[0];
    w.AngleY = a[1];
    w.AngleZ = a[2];
    ViewAngleSet(p, p.windows.CurrentWindow, false);
}

// Look only waits for one event; the view is not changed.
void LookItem(InputContext& p) { WaitEvent(p); }

void ProjectionItem(InputContext& p) {
    const std::string a = AskChoice(p, " < Parallel > < Perspective >");
    if (a == "Parallel") {
        WindowRecord& w = CurrentWindowRecord(p);
        w.Projection = kParallel;
        w.VanishX = w.VanishY = w.ViewDistance = 0;
        // The window is regenerated whatever answer AskRegenCenter gets.
        AskRegenCenter(p);
        Regenerate(p, p.windows.CurrentWindow);
        return;
    }
    if (a != "Perspective") return;

    PushPrompt(p, "Vanishing point @");
    // ConstructionState is 1 only while the vanishing point is asked for, and it is restored even
    // when the request is cancelled.
    const int savedState = p.point.ConstructionState;
    p.point.ConstructionState = 1;
    Point3 point;
    const bool given = AskVanishingPoint(p, point);
    p.point.ConstructionState = savedState;
    PopPrompt(p);
    if (!given) return;
    // The point is projected with the view the window had before this command, and only its x and
    // y are kept.
    const ProjectedPoint vanish = ProjectPoint(MakeViewTransform(ViewParamsOf(CurrentWindowRecord(p))), point);

    float distance = 0, clip = 0;
    if (!AskDistance(p, "Viewing distance =", kMinViewDistance, distance)) return;
    if (!AskDistance(p, "Clipping distance =", kMinClipDistance, clip)) return;

    // From here on nothing can cancel the command: the window is written whatever AskRegenCenter
    // answers.
    AskRegenCenter(p);
    WindowRecord& w = CurrentWindowRecord(p);
    w.ClipDistance = clip;
    w.Projection = kPerspective;
    w.VanishX = vanish.x;
    w.VanishY = vanish.y;
    w.ViewDistance = distance;
    // NearZ is the viewing distance less the clipping distance; for example, 10 and 2 give 8.
    w.NearZ = w.ViewDistance - w.ClipDistance;
    RegenerateAroundCursor(p);
}

}  // namespace tess
