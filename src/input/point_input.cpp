/*
 * Runs the point request loop. Step keys move the cursor along the current window's UCS axes by
 * the cursor spacing, Enter accepts, and Esc opens the point-tools menu (or cancels inside a point
 * tool). F1 and F2 run help. Cursor and rubber band are drawn by exclusive-or, so each change
 * erases them by drawing them once, edits the position, and draws them again. Finish and Accept
 * end the request: the mouse goes back to pointer mode, any active lock is undone and the waiting
 * hook is dropped; Accept also toggles the blip at the accepted point.
 */
#include "input/point_input.h"

#include <cmath>

#include "display/cursor.h"
#include "display/readout.h"
#include "input/input_context.h"
#include "input/point_tools.h"
#include "input/rubber_band.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The cursor and the rubber band, drawn (or erased) together.
void XorCursorAndBand(InputContext& p) {
    DrawRubberBand(p, bandaction::Xor);
    DrawCursorMark(p, p.windows.CurrentPoint, 1);
}

// Without a mouse nothing changes; otherwise the mouse steps the cursor, with the step set to 6
// mickeys.
void MouseToStepping(InputContext& p) {
    if (p.cfg.Mouse.Mode() == MouseMode::None) return;
    SetMouseMode(p, MouseMode::Stepping);
    p.cfg.Mouse.MouseStepMickeys() = 6;
}

// Pointer mode for menus, with the coarser step of 100 mickeys.
void MouseToMenus(InputContext& p) {
    if (p.cfg.Mouse.Mode() == MouseMode::None) return;
    SetMouseMode(p, MouseMode::Pointer);
    p.cfg.Mouse.MouseStepMickeys() = 100;
}

// Ends a request: the mouse back to the menus, the lock cleared, the read-out idle.
void Finish(InputContext& p, PointOutcome status) {
    p.point.PointStatus = status;
    p.ui.WhileWaiting = nullptr;
    MouseToMenus(p);
    ClearLock(p);
}

// Accepting the point at CurrentPoint, marked by a blip.
void Accept(InputContext& p) {
    Finish(p, PointOutcome::Given);
    ToggleBlip(p);
}

struct Move {
    int x, y, z;  // steps along the X, Y and Z axes
};

// X and Z moves use StepCount[0], Y moves StepCount[1]; PgUp, PgDn, Home and End move diagonally
// in X and Y, keypad plus and minus along Z.
bool MoveForKey(const InputContext& p, int scan, Move& m) {
    const KeyCodes& k = p.cfg.Keys;
    const int n = p.ui.StepCount[0], v = p.ui.StepCount[1];
    if (scan == k[KeyRole::Right]) m = {n, 0, 0};
    else if (scan == k[KeyRole::Left]) m = {-n, 0, 0};
    else if (scan == k[KeyRole::Up]) m = {0, v, 0};
    else if (scan == k[KeyRole::Down]) m = {0, -v, 0};
    else if (scan == k[KeyRole::PgUp]) m = {n, v, 0};
    else if (scan == k[KeyRole::PgDn]) m = {n, -v, 0};
    else if (scan == k[KeyRole::Home]) m = {-n, v, 0};
    else if (scan == k[KeyRole::End]) m = {-n, -v, 0};
    else if (scan == k[KeyRole::KpPlus]) m = {0, 0, n};
    else if (scan == k[KeyRole::KpMinus]) m = {0, 0, -n};
    else return false;
    // A key role with no assigned key holds scan code 0, so an event with scan 0 matches it but is
    // refused as a move.
    return scan != 0;
}

}  // namespace

void ClearLock(InputContext& p) {
    if (!p.cursor.LockActive) return;
    WindowRecord& w = CurrentWindowRecord(p);
    // A lock overwrites all three axes with one direction, so copying them back from the backup
    // undoes it.
    w.UcsAxisX = p.cursor.LockBackup.UcsAxisX;
    w.UcsAxisY = p.cursor.LockBackup.UcsAxisY;
    w.UcsAxisZ = p.cursor.LockBackup.UcsAxisZ;
    p.cursor.LockActive = false;
}

void ToggleBlip(InputContext& p) {
    if (p.cfg.Blipmode != 1) return;
    // Shapes 1 to 4 are used as configured; any other value falls back to a cross.
    int shape = p.cfg.BlipShape >= 1 && p.cfg.BlipShape <= 4 ? p.cfg.BlipShape : marker::Cross;
    const WindowSet& ws = p.windows;
    // Windows are numbered from 1 for drawing but stored from index 0.
    for (int w = 1; w <= kWindowCount; ++w) {
        const WindowRecord& rec = ws.Window[w - 1];
        if (rec.IsOpen != 1) continue;
        // The ThreeD shape is drawn as a plus.
        DrawMarker(p, w, shape == marker::ThreeD ? marker::Plus : shape, ws.CurrentPoint,
                   ApertureWorld(p, rec));
    }
}

void SetLastPoint(InputContext& p) { p.point.LastPoint = p.windows.CurrentPoint; }

void RequestPoint(InputContext& p) {
    WindowSet& ws = p.windows;
    if (p.cfg.Mouse.Mode() != MouseMode::None) {
        int dx = 0, dy = 0;
        p.m.host.MouseMotion(dx, dy);
    }
    const std::array<float, 3>& spacing = p.drawing.CursorSpacing;
    Point3 stepX, stepY, stepZ;
    // Steps 2 to 5 of the start; they run again after a tool or help.
    auto start = [&] {
        MouseToStepping(p);
        CursorToCurrentPoint(p);
        const WindowRecord& w = CurrentWindowRecord(p);
        // One step along X is CursorSpacing[0] times the UCS X axis; for example, spacing 0.5 with
        // axis (1,0,0) gives (0.5,0,0). The steps are recomputed on every restart because a lock
        // or UCS tool may have replaced the axes.
        stepX = spacing[0] * w.UcsAxisX;
        stepY = spacing[1] * w.UcsAxisY;
        stepZ = spacing[2] * w.UcsAxisZ;
        XorCursorAndBand(p);
        // The hook captures p by reference; every path that ends the request goes through Finish,
        // which clears it.
        p.ui.WhileWaiting = [&p] { RefreshCoordinateReadout(p, p.point.LastPoint); };
    };
    start();
    for (;;) {
        Event e = WaitEvent(p);
        Move m{};
        if (MoveForKey(p, e.scan, m)) {
            WindowRecord& w = CurrentWindowRecord(p);
            // Erase before moving; the second XorCursorAndBand redraws at the new place.
            XorCursorAndBand(p);
            const Point3 oldOffset = w.CursorOffset, oldPoint = ws.CurrentPoint;
            // Whole steps add up; for example, PgUp with StepCount {2,3} adds 2·stepX + 3·stepY to
            // the offset.
            w.CursorOffset = w.CursorOffset + static_cast<float>(m.x) * stepX +
                             static_cast<float>(m.y) * stepY + static_cast<float>(m.z) * stepZ;
            CursorToCurrentPoint(p);
            if (!VisibleIn(w, ws.CurrentPoint)) {
                // A move out of the window is refused without a word.
                w.CursorOffset = oldOffset;
                ws.CurrentPoint = oldPoint;
            }
            XorCursorAndBand(p);
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            XorCursorAndBand(p);
            Accept(p);
            return;
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            XorCursorAndBand(p);
            // Inside a point tool's own request, Esc cancels rather than opening the menu again,
            // so menus do not nest.
            if (p.point.NestingLevel == Nesting::PointTool) {
                Finish(p, PointOutcome::Cancelled);
                return;
            }
            // Kept so that a tool which sends the point off screen can be undone.
            const Point3 oldOffset = CurrentWindowRecord(p).CursorOffset, oldPoint = ws.CurrentPoint;
            p.ui.WhileWaiting = nullptr;
            const int result = PointToolsMenu(p);
            // The menu's Exit cancels the whole request.
            if (result == -1) {
                Finish(p, PointOutcome::Cancelled);
                return;
            }
            if (!PointOnScreen(p, ws.CurrentPoint)) {
                ShowMessage(p, "Point off screen!");
                CurrentWindowRecord(p).CursorOffset = oldOffset;
                ws.CurrentPoint = oldPoint;
                CurrentPointToCursor(p);
            } else if (result == 1) {
                CurrentPointToCursor(p);
                Accept(p);
                return;
            }
            start();
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            XorCursorAndBand(p);
            p.ui.WhileWaiting = nullptr;
            RunHelpKey(p, e.scan);
            start();
        }
    }
}

}  // namespace tess
