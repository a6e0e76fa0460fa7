/*
 * Implements the point-tools menu and the entry operations it runs. PointToolsMenu draws a boxed
 * list, moves its highlight by keys, mouse clicks or first letters, restores the screen, then sets
 * NestingLevel to PointTool and dispatches the choice. Snap, lock and typed-coordinate choices set
 * EntryMode and call EntryStep, which writes CurrentPoint directly or sets the window's
 * CursorOffset and recomputes the point, then syncs the cursor. Locks replace the window's three
 * UCS axes with one unit direction, keeping the old record in LockBackup. The menu's answer tells
 * RequestPoint to cancel, go on or accept.
 */
#include "input/point_tools.h"

#include <array>
#include <cctype>
#include <cmath>
#include <memory>

#include "database/numerics.h"
#include "display/format_length.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "input/input_context.h"
#include "input/object_pick.h"
#include "input/point_input.h"
#include "input/ucs.h"
#include "input/zoom_menu.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The order matches case numbers 1 to 15 in PointToolsMenu. First letters drive the letter jump,
// and several tools share one (C, M, U), so repeated presses cycle among them.
constexpr std::array<const char*, 15> kTools{
    "NearSnap", "GridSnap",   "PerpSnap", "CenterSnap", "MidPtSnap", "Locks",     "Coords", "Moveto",
    "UCS Aline", "CursrSpace", "Zoom/Pan", "ReDraw",     "UCS",       "WndwRdOut", "Exit"};

namespace entry {
// EntryMode values; 0 means none, and EntryStep answers -1 for any value not listed.
inline constexpr int NearSnap = 1, AlongLock = 2, CenterSnap = 3, MidPtSnap = 4, PerpSnap = 5,
                     ParallelLock = 6, UcsAline = 7, DBase = 8, AbsUcs = 9, RelUcs = 10, LockOff = 11,
                     LastPt = 12, PerpLock = 13, PolDeg = 14, PolRad = 15;
}

Point3& CurrentPoint(InputContext& p) { return p.windows.CurrentPoint; }

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

// Asks for a number after a prompt, typed from its last character on;
// false when cancelled.
bool AskNumber(InputContext& p, const std::string& prompt, const std::string& initial, bool withUnits,
               float& value) {
    // The initial text is copied because the prompt edits it in place; with units the answer is
    // read as a length.
    std::string text = initial;
    return tess::AskNumber(p, prompt, 25, text, value, {}, withUnits ? NumberForm::Length : NumberForm::Plain,
                           static_cast<int>(prompt.size()));
}

// The default shown for a coordinate, formatted in the drawing's units and trimmed.
std::string LengthText(const InputContext& p, float v) { return Trim(FormatLength(v, p.UnitsMode, p.cfg.Units)); }

// "X =", "Y =", "Z =" with defaults; false when one is cancelled.
bool AskXyz(InputContext& p, const Point3& defaults, Point3& out) {
    const char* prompts[3] = {"X =", "Y =", "Z ="};
    const float d[3] = {defaults.x, defaults.y, defaults.z};
    float v[3];
    for (int i = 0; i < 3; ++i)
        if (!AskNumber(p, prompts[i], LengthText(p, d[i]), true, v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

Point3 FromUcs(const WindowRecord& w, const Point3& u) {
    // Gives the world offset of UCS components from the UCS origin, which is not added; with
    // identity axes (2,1,0) stays (2,1,0).
    return u.x * w.UcsAxisX + u.y * w.UcsAxisY + u.z * w.UcsAxisZ;
}

// A pick for a snap or lock: answers -1 when nothing was picked, else 1 with
// the picked point A and, for a line, its other end B. The drawing file's
// position is kept across the pick.
int PickForEntry(InputContext& p, PickKind kind, Point3& a, Point3& b) {
    // The file position is restored after the pick whatever the pick did to it.
    const int64_t pos = p.db.file.Pos();
    const int mode = p.point.EntryMode;
    // EntryMode reads 0 during the pick's own point request and is put back afterwards.
    p.point.EntryMode = 0;
    const int status = PickObject(p, kind);
    p.point.EntryMode = mode;
    p.db.file.Seek(pos);
    if (status == kPickNone) return -1;
    a = p.pick.Result;
    b = p.pick.OtherEnd;
    return 1;
}

void StartLock(InputContext& p, const Point3& direction) {
    const float len = Length(direction);
    // A zero-length direction sets no lock.
    if (len == 0) return;
    WindowRecord& w = CurrentWindowRecord(p);
    const Point3 u = (1.0f / len) * direction;
    p.cursor.LockBackup = w;
    p.cursor.LockActive = true;
    // With all three axes equal to the unit direction, every step key moves along the locked line;
    // for example, direction (3,4,0) gives u = (0.6,0.8,0).
    w.UcsAxisX = w.UcsAxisY = w.UcsAxisZ = u;
}

}  // namespace

// Uses the law of cosines: i = |a−b|, k = |from−b|, l = |a−from|, and t is the distance from a to
// the foot toward b. For example, a=(0,0,0), b=(4,0,0), from=(1,3,0) gives i=4, k²=18, l²=10,
// t=(10+16−18)/8=1, foot=(1,0,0).
bool PerpendicularFoot(const Point3& last, const Point3& a, const Point3& b, Point3& f) {
    const float i = Length(a - b);
    if (i == 0) return false;
    const float k = Length(last - b), l = Length(a - last);
    const float t = (l * l + i * i - k * k) / (2 * i);
    f = a - (t / i) * (a - b);
    return true;
}

int EntryStep(InputContext& p) {
    WindowRecord& w = CurrentWindowRecord(p);
    Point3& cp = CurrentPoint(p);
    const Point3 last = p.point.LastPoint;
    int result = -1;
    Point3 a, b;
    // Cleared so that only a pick made in this step can answer MoveTo.
    p.pick.MoveOnly = 0;
    switch (p.point.EntryMode) {
        case entry::NearSnap:
            if (PickForEntry(p, PickKind::Vertex, a, b) == -1) return -1;
            cp = a;
            result = 1;
            break;
        case entry::CenterSnap:
            if (PickForEntry(p, PickKind::Centre, a, b) == -1) return -1;
            cp = a;
            result = 1;
            break;
        case entry::MidPtSnap:
            if (PickForEntry(p, PickKind::Edge, a, b) == -1) return -1;
            // Midpoint of the picked edge.
            cp = a + 0.5f * (b - a);
            result = 1;
            break;
        case entry::PerpSnap: {
            if (PickForEntry(p, PickKind::Edge, a, b) == -1) return -1;
            Point3 f;
            // A zero-length edge gives no foot; the step goes on without moving.
            if (!PerpendicularFoot(last, a, b, f)) return -1;
            cp = f;
            result = 1;
            break;
        }
        case entry::AlongLock:
        case entry::ParallelLock:
        case entry::PerpLock: {
            if (PickForEntry(p, PickKind::Edge, a, b) == -1) return -1;
            // Any earlier lock is undone first, so LockBackup keeps the unlocked axes.
            ClearLock(p);
            if (p.point.EntryMode == entry::AlongLock) {
                // Along: the cursor jumps to the picked end and moves along the edge. Parallel:
                // the cursor stays at LastPoint. Perp: the cursor moves to the foot and the lock
                // points toward LastPoint. The lock cases leave result at -1, so the request goes
                // on.
                cp = a;
                StartLock(p, b - a);
            } else if (p.point.EntryMode == entry::ParallelLock) {
                cp = last;
                StartLock(p, b - a);
            } else {
                Point3 f;
                if (!PerpendicularFoot(last, a, b, f)) return -1;
                cp = f;
                StartLock(p, last - f);
            }
            break;
        }
        case entry::LockOff:
            if (p.cursor.LockActive) {
                // Unlike ClearLock, this restores the whole window record, offset included, and
                // the point is recomputed from it.
                w = p.cursor.LockBackup;
                p.cursor.LockActive = false;
            }
            CursorToCurrentPoint(p);
            break;
        case entry::UcsAline: {
            const std::array<float, 3>& s = p.drawing.CursorSpacing;
            const float u[3] = {w.CursorUcs.x, w.CursorUcs.y, w.CursorUcs.z};
            float aligned[3];
            for (int i = 0; i < 3; ++i)
                aligned[i] = s[i] != 0 ? static_cast<float>(Fix(u[i] / s[i])) * s[i] : u[i];
            w.CursorOffset = FromUcs(w, {aligned[0], aligned[1], aligned[2]});
            CursorToCurrentPoint(p);
            break;
        }
        case entry::DBase: {
            Point3 v;
            // World coordinates, with the current point as the defaults.
            if (!AskXyz(p, cp, v)) return -1;
            cp = v;
            result = 1;
            break;
        }
        case entry::AbsUcs: {
            Point3 v;
            if (!AskXyz(p, w.CursorUcs, v)) return -1;
            // CursorOffset is measured from the UCS origin, so UCS coordinates map straight into
            // it.
            w.CursorOffset = FromUcs(w, v);
            CursorToCurrentPoint(p);
            result = 1;
            break;
        }
        case entry::RelUcs: {
            Point3 v;
            if (!AskXyz(p, {}, v)) return -1;
            // Relative to LastPoint, with defaults of zero; for example, last (5,5,0), origin 0,
            // identity axes and v=(1,2,0) give an offset of (6,7,0).
            w.CursorOffset = (last - w.UcsOrigin) + FromUcs(w, v);
            CursorToCurrentPoint(p);
            result = 1;
            break;
        }
        case entry::LastPt:
            // Result stays -1, so the cursor jumps to LastPoint without accepting.
            cp = last;
            break;
        case entry::PolDeg:
        case entry::PolRad: {
            const bool degrees = p.point.EntryMode == entry::PolDeg;
            float angle = 0, d = 0;
            if (!AskNumber(p, std::string("Angle in") + (degrees ? " Degrees =" : " Radians ="), "", false, angle))
                return -1;
            if (!AskNumber(p, "Distance =", "", true, d)) return -1;
            // The factor is π/180. With angle 90° and distance 2, the point lands 2·UcsAxisY from
            // LastPoint.
            const float a = degrees ? angle * 0.01745329f : angle;
            w.CursorOffset = (last - w.UcsOrigin) + (d * std::cos(a)) * w.UcsAxisX + (d * std::sin(a)) * w.UcsAxisY;
            CursorToCurrentPoint(p);
            result = 1;
            break;
        }
        default: return -1;
    }
    // The cursor is synced from CurrentPoint in every case that gets here, including those that
    // set the offset first.
    CurrentPointToCursor(p);
    // A pick answered MoveTo moves the cursor without accepting the point.
    if (p.pick.MoveOnly == 1) {
        p.pick.MoveOnly = 0;
        return -1;
    }
    return result;
}

int PointToolsMenu(InputContext& p) {
    Screen& s = p.m.screen;
    const int savedTopic = p.ui.HelpTopic;
    p.ui.HelpTopic = helptopic::PointTools;
    const int menuText = RoleColour(p, ColourRole::MenuText);
    const int menuLine = RoleColour(p, ColourRole::MenuLine);
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    const int n = static_cast<int>(kTools.size());
    // Eight pixels per row for 15 tools plus two rows gives a bottom of 139.
    const int bottom = 8 * (n + 2) + 3;

    // The whole-screen viewport is released before any tool runs, so tools see the caller's
    // viewport.
    auto whole = std::make_unique<ViewportScope>(s, kWholeScreen);
    PixelBlock under = SaveBlock(s, 10, 8, 107, bottom + 4);
    ClearArea(s, 10, 8, 103, bottom);
    DrawBox(s, 10, 8, 103, bottom, menuLine);
    // Both shadow strips are drawn by exclusive-or over what lies beneath.
    FillBox(s, 104, 12, 107, bottom + 4, shadow, DrawMode::Xor);
    FillBox(s, 14, bottom + 1, 103, bottom + 4, shadow, DrawMode::Xor);
    for (int k = 1; k <= n; ++k) WriteText(s, k + 2, 3, kTools[k - 1], menuText);
    int& h = p.point.HighlightedTool;
    // The kept highlight is clamped in case it holds an out-of-range value.
    if (h < 1 || h > n) h = 1;
    auto toggle = [&] {
        // Inverts row h, so a second call restores it; moveTo relies on this to erase the old
        // highlight and draw the new one.
        PixelBlock b = SaveBlock(s, 15, 8 * (h + 1), 95, 8 * (h + 1) + 7);
        PutBlock(s, b, 15, 8 * (h + 1), PutMode::Invert);
    };
    auto moveTo = [&](int k) {
        if (k < 1 || k > n || k == h) return;
        toggle();
        h = k;
        toggle();
    };
    toggle();
    int chosen = 0;
    while (chosen == 0) {
        Event e = WaitEvent(p);
        if (IsKey(p, e.scan, KeyRole::Up)) moveTo(h - 1);
        else if (IsKey(p, e.scan, KeyRole::Down)) moveTo(h + 1);
        else if (IsKey(p, e.scan, KeyRole::Enter)) chosen = h;
        else if (IsKey(p, e.scan, KeyRole::Escape)) chosen = -1;
        else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) RunHelpKey(p, e.scan);
        else if (e.scan == kMouseClick) {
            // Clicks outside the list's inner area are ignored.
            if (e.x <= 13 || e.x >= 98 || e.y <= 15 || e.y >= bottom) continue;
            // Row from pixel y; for example, y=27 gives Cint(16/8)=2, tool 2. A first click only
            // moves the highlight, and a click on the highlighted row chooses it.
            int k = Cint((e.y - 11) / 8.0);
            if (k == h) chosen = h;
            else moveTo(k);
        } else if (e.ch > 0) {
            const char want = static_cast<char>(std::toupper(e.ch));
            for (int i = 1; i <= n; ++i) {
                // The search starts just after the highlight and wraps; with h=15 and n=15, i=1
                // gives k=1.
                int k = (h - 1 + i) % n + 1;
                if (kTools[k - 1][0] == want) {
                    moveTo(k);
                    break;
                }
            }
        }
    }
    // The highlight is removed before the saved pixels are restored.
    toggle();
    PutBlock(s, under, 10, 8);
    whole.reset();
    // Esc in the menu answers 0, so the request goes on rather than cancelling.
    if (chosen == -1) {
        p.ui.HelpTopic = savedTopic;
        return 0;
    }

    // Makes Esc in a tool's own point request cancel it instead of reopening this menu.
    p.point.NestingLevel = Nesting::PointTool;
    int result = 0;
    auto runEntry = [&](int mode) {
        p.point.EntryMode = mode;
        int r = EntryStep(p);
        p.point.EntryMode = 0;
        return r;
    };
    switch (chosen) {
        // A snap that fails or only moves answers 0 (go on); otherwise 1 accepts the snapped
        // point.
        case 1: result = runEntry(entry::NearSnap) == -1 ? 0 : 1; break;
        case 2: result = GridSnapTool(p); break;
        case 3: result = runEntry(entry::PerpSnap) == -1 ? 0 : 1; break;
        case 4: result = runEntry(entry::CenterSnap) == -1 ? 0 : 1; break;
        case 5: result = runEntry(entry::MidPtSnap) == -1 ? 0 : 1; break;
        // Lock results are ignored and result stays 0, so the request resumes along the locked
        // axes.
        case 6: {
            std::string a = AskChoice(p, " < Along Lock > < Parallel Lock > < Perp Lock > < Lock Off >");
            if (a == "Along Lock") runEntry(entry::AlongLock);
            else if (a == "Parallel Lock") runEntry(entry::ParallelLock);
            else if (a == "Perp Lock") runEntry(entry::PerpLock);
            else if (a == "Lock Off") runEntry(entry::LockOff);
            break;
        }
        case 7:
        case 8: {
            // Coords accepts a typed point; Moveto only moves the cursor and adds LastPt and
            // SetRel. SetRel runs no entry and just sets LastPoint from CurrentPoint.
            const bool moveto = chosen == 8;
            std::string a = AskChoice(p, moveto ? " < AbsUCS >  < RelUCS > < DBase > < PolDeg > < PolRad > < LastPt > < SetRel >"
                                                : " < AbsUCS >  < RelUCS > < DBase > < PolDeg > < PolRad >");
            int mode = a == "AbsUCS" ? entry::AbsUcs : a == "RelUCS" ? entry::RelUcs
                     : a == "DBase" ? entry::DBase : a == "PolDeg" ? entry::PolDeg
                     : a == "PolRad" ? entry::PolRad : a == "LastPt" ? entry::LastPt : 0;
            if (a == "SetRel") SetLastPoint(p);
            if (mode != 0) {
                int r = runEntry(mode);
                result = (!moveto && r != -1) ? 1 : 0;
            }
            break;
        }
        case 9: runEntry(entry::UcsAline); break;
        case 10:
            p.ui.HelpTopic = helptopic::CursorSpacing;
            CursorSpacingDialogue(p);
            break;
        case 11: ZoomPanTool(p); break;
        case 12: Redraw(p, p.windows.CurrentWindow); break;
        case 13: result = UcsPointTool(p); break;
        case 14: {
            int& level = p.status.ReadoutLevel;
            // Cycles 0, 1, 2, 3 and then back to 0.
            level = level + 1 > 3 ? 0 : level + 1;
            DrawTitleBar(p, p.windows.CurrentWindow);
            break;
        }
        // Exit answers -1, which cancels the whole point request.
        case 15: result = -1; break;
        default: break;
    }
    p.point.NestingLevel = Nesting::Command;
    p.ui.HelpTopic = savedTopic;
    return result;
}

void CursorSpacingDialogue(InputContext& p) {
    static constexpr const char* kPrompts[3] = {"X axis spacing =", "Y axis spacing =",
                                                "Z axis spacing ="};
    for (int i = 0; i < 3; ++i) {
        float& s = p.drawing.CursorSpacing[i];
        std::string text = Trim(StrNum(s));
        // The spacing is written in place, so answers given before a cancel are kept; the current
        // value is offered as the default.
        if (!tess::AskNumber(p, kPrompts[i], 25, text, s, {}, NumberForm::Length)) break;
    }
    p.point.EntryMode = 0;
}

}  // namespace tess
