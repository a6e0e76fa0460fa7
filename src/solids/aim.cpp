/*
 * Aims the current window's view interactively. AimCommand asks whether to preview the whole
 * drawing or one aim group, then keeps a copy of the window and of the display-list counters. It
 * loops on one choice line: each number answer turns the view through AimStep, and Preview redraws
 * it quickly. The preview is capped at the configured drag level and built into the auxiliary
 * list. Regen ends with a full regeneration, while giving up restores the saved window and
 * counters and redraws.
 */
#include "solids/aim.h"

#include <string>
#include <vector>

#include "construction/edit_context.h"
#include "database/numerics.h"
#include "display/projection.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// In " < Axis > = X" the X is the 13th character, so only that letter is rewritten when the axis
// changes.
constexpr int kAxisColumn = 13;  // where the axis letter stands on the line

// What a regeneration changes of the display list's bookkeeping.
struct ListCounters {
    // The display-list bookkeeping that a preview overwrites; it is saved before the loop so
    // giving up leaves the list as it was.
    int ReplayIndex, ListPage, ElemCount, ElemPages, SurfCount;
};

ListCounters SaveCounters(const EditContext& p) {
    const DisplayList& l = p.tables.DisplayList;
    return {p.regen.ReplayIndex, p.regen.ListPage, l.ElemCount, l.ElemPages, l.SurfCount};
}

void RestoreCounters(EditContext& p, const ListCounters& c) {
    DisplayList& l = p.tables.DisplayList;
    p.regen.ReplayIndex = c.ReplayIndex;
    p.regen.ListPage = c.ListPage;
    l.ElemCount = c.ElemCount;
    l.ElemPages = c.ElemPages;
    l.SurfCount = c.SurfCount;
}

// Gives " < Axis > = X <-90> <-45> … <90> < Regen >"; any number choice comes back as its text and
// is read by Val.
std::string AimLine() {
    std::string line = " < Axis > = X";
    for (int n : kAimSteps) line += " <" + std::to_string(n) + ">";
    return line + " < Regen >";
}

// The preview after a step: the window centred on its cursor at its zoom,
// and the drawing (or the group's members) listed into the auxiliary list,
// up to the drag level, and drawn.
void Preview(EditContext& p, int w, const std::vector<int64_t>* members) {
    WindowRecord& win = WindowAt(p, w);
    p.windows.CurrentPoint = win.UcsOrigin + win.CursorOffset;
    const ProjectedPoint c = ProjectPoint(MakeViewTransform(ViewParamsOf(win)), p.windows.CurrentPoint);
    FitLimits(win, p.windows.Limits);
    // Half the fitted plane's extent, divided by the zoom and centred on the projected cursor: a
    // fitted width of 200 at zoom 2 spans 50 either side of the cursor.
    const float hx = (win.PlaneX2 - win.PlaneX1) / 2, hy = (win.PlaneY2 - win.PlaneY1) / 2;
    win.PlaneX1 = c.x - hx / win.Zoom;
    win.PlaneY1 = c.y - hy / win.Zoom;
    win.PlaneX2 = c.x + hx / win.Zoom;
    win.PlaneY2 = c.y + hy / win.Zoom;
    DrawTitleBar(p, w);

    Screen& s = p.m.screen;
    ViewportScope keep(s, win.PortX1, win.PortY1, win.PortX2, win.PortY2);
    ClearViewport(s);
    RegenState& rs = p.regen;
    rs.ReplayIndex = 0;
    rs.ListPage = 0;
    int err = 0;
    if (!members) {
        err = BuildDisplayList(p, w, p.drawing.RecordStart, {false, ListTarget::Aux});
    } else {
        for (int64_t h : *members) {
            // A group preview stops once the replay index passes the entry limit (the drag level
            // set by AimCommand).
            if (rs.ReplayIndex > rs.EntryLimit) break;
            if ((err = BuildDisplayList(p, w, h, {true, ListTarget::Aux})) != 0) break;
        }
    }
    // The file position goes back to the data end so later appends land after the data.
    p.db.file.ClearError();
    p.db.file.Seek(p.db.DataEnd);
    SelectWindowView(p, w);
    ReplayAuxList(p, w, 0);
    if (err) ShowFileError(p, err);
}

}  // namespace

void AimStep(WindowRecord& w, char axis, int n) {
    float* angle = axis == 'X' ? &w.AngleX : axis == 'Y' ? &w.AngleY : &w.AngleZ;
    float* sine = axis == 'X' ? &w.SinX : axis == 'Y' ? &w.SinY : &w.SinZ;
    float* cosine = axis == 'X' ? &w.CosX : axis == 'Y' ? &w.CosY : &w.CosZ;
    float a = axis == 'Z' ? *angle - static_cast<float>(n) : *angle + static_cast<float>(n);
    if (a < 0) {
        a += 360;
    } else if (a >= 360) {
        a -= 360;
    }
    *angle = a;
    *sine = ViewSine(a);
    *cosine = ViewCosine(a);
}

void AimCommand(EditContext& p, GroupState& g) {
    const int w = p.windows.CurrentWindow;
    // Does nothing when there is no open current window.
    if (w < 1 || w > kWindowCount || !WindowAt(p, w).IsOpen) return;
    const Point3 remembered = p.windows.CurrentPoint;
    const std::string type = AskChoice(p, "Aim Type < File > < Group >");
    if (type.empty()) return;
    std::vector<int64_t> members;
    const bool group = type == "Group";
    if (group) {
        const int next = SelectAimGroup(p, g);
        p.point.ConstructionState = cstate::None;
        if (next == 0) return;
        members = Members(p.tables.AimGroupSet, next);
        if (members.empty()) return;
    }
    WindowRecord& win = WindowAt(p, w);
    // The preview centres on the point that was current when Aim started.
    win.CursorOffset = remembered - win.UcsOrigin;

    // The view as it was, to come back to exactly when the aim is given up.
    WindowRecord backup = win;
    // The copy is stored as closed; IsOpen is set back to 1 when it is restored.
    backup.IsOpen = 0;
    const ListCounters counters = SaveCounters(p);
    p.regen.EntryLimit = p.cfg.DragLevel;

    const std::string line = AimLine();
    // The line is first shown once; each pass then asks with Continue, and Remove takes the line
    // away at either exit.
    AskChoice(p, line, ChoiceMode::ShowOnly);
    char axis = 'X';
    for (;;) {
        FlushKeys(p);
        const std::string a = AskChoice(p, line, ChoiceMode::Continue);
        if (a == "Axis") {
            // Axis cycles X, Y, Z, X.
            axis = axis == 'X' ? 'Y' : axis == 'Y' ? 'Z' : 'X';
            ViewportScope whole(p.m.screen, kWholeScreen);
            WriteText(p.m.screen, 1, kAxisColumn, std::string(1, axis), ChoiceColour(p));
        } else if (a == "Regen") {
            AskChoice(p, line, ChoiceMode::Remove);
            // Before the full regeneration the entry limit is raised from the drag level back to
            // normal.
            p.regen.EntryLimit = kNormalEntryLimit;
            RegenerateAroundCursor(p);
            break;
        } else if (a.empty()) {
            AskChoice(p, line, ChoiceMode::Remove);
            p.db.file.Seek(p.db.DataEnd);
            win = backup;
            win.IsOpen = 1;
            RestoreCounters(p, counters);
            p.regen.EntryLimit = kNormalEntryLimit;
            p.windows.CurrentPoint = win.UcsOrigin + win.CursorOffset;
            DrawTitleBar(p, w);
            Redraw(p, w);
            break;
        } else {
            // Any other answer is a step: with axis Z at 0°, a step of 5 gives −5, which wraps to
            // 355.
            AimStep(win, axis, Cint(Val(a)));
            Preview(p, w, group ? &members : nullptr);
        }
    }
    p.point.ConstructionState = cstate::None;
}

}  // namespace tess
