/*
 * Lets the user move one stored vertex or an object's centre point: a pick finds the point and its
 * object header, a new location is asked for, and the drawing file is rewritten in place. For a
 * vertex, the display list entry at the same projected position is patched first. Its ordinal
 * among the figure's MoveTo/DrawTo entries tells MoveStoredVertex which equal stored point to
 * rewrite. PointEditCommand repeats edits until the user leaves, then redraws or regenerates if
 * anything changed, and syncs the file.
 */
#include "construction/point_edits.h"

#include <string>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/object_writer.h"
#include "display/cursor.h"
#include "display/regen.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "picking/pick.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The box cursor while the point to move is asked for.
constexpr int16_t kBoxCursor = 3;

// A 0 word also counts as an end, since that is what follows the last record of the object under
// construction.
bool IsEndCode(int16_t c) { return c == reccode::EndClosed || c == reccode::EndOpen || c == 0; }

// Bytes before the first point of a body record, from its code.
int PointOffset(int16_t code) { return code == reccode::Curve ? 6 : code == reccode::Arc ? 20 : 4; }

// "Point to move @": the box cursor, Esc cancels at once. True when given.
bool AskPointToMove(EditContext& p) {
    // Cursor type and nesting are restored whatever the answer, so the box cursor does not outlive
    // this prompt.
    const int16_t savedCursor = p.cfg.CursorType;
    const Nesting savedNesting = p.point.NestingLevel;
    p.cfg.CursorType = kBoxCursor;
    p.point.NestingLevel = Nesting::PointTool;
    const bool given = AskPoint(p, "Point to move @", cstate::None);
    p.cfg.CursorType = savedCursor;
    p.point.NestingLevel = savedNesting;
    return given;
}

// One edit: pick, new location, the file (and for a vertex the display list)
// rewritten. Answers true when something was written.
bool EditOnePoint(EditContext& p, bool centre) {
    if (!AskPointToMove(p)) return false;
    if (PickAt(p, centre ? PickKind::Centre : PickKind::Vertex) != kPickAccepted) return false;
    const Point3 v = p.pick.Result;
    const int64_t header = p.pick.HeaderPos;
    const int startIndex = p.pick.StartIndex, startPage = p.pick.StartPage;

    // The cursor jumps to the point picked; relative entry starts there.
    p.windows.CurrentPoint = v;
    CurrentPointToCursor(p);
    if (!AskPoint(p, "New location @", cstate::None)) return false;
    const Point3 n = p.windows.CurrentPoint;

    BinFile& f = p.db.file;
    f.ClearError();
    int err = 0;
    bool changed = false;
    if (centre) {
        // Centre edits rewrite the point held at header + 8 in place; the display list is not
        // patched, so the change shows only after a redraw or regeneration.
        err = RewritePoint(f, header + 8, n);
        if (err == 0) f.Flush();
        if (err == 0) err = f.error;
        changed = err == 0;
    } else {
        // The display list holds projected coordinates, so the old and new points are both
        // projected through the current window's view before the entries are compared.
        const ViewTransform t = MakeViewTransform(ViewParamsOf(CurrentWindowRecord(p)));
        const ProjectedPoint pv = ProjectPoint(t, v), pn = ProjectPoint(t, n);
        const int c = PatchVertexEntry(p, startIndex, startPage, pv.x, pv.y, pn.x, pn.y);
        // When no entry matched, c is 0, and the first stored point equal to v is the one
        // rewritten.
        err = MoveStoredVertex(f, header, v, n, c, changed);
    }
    // Whichever path was taken, the error is cleared and the file is put back at DataEnd, so later
    // appends land after the data.
    f.ClearError();
    f.Seek(p.db.DataEnd);
    if (err) ShowFileError(p, err);
    return changed;
}

void PointEditCommand(EditContext& p, bool centre) {
    InstallDisplayPaging(p);
    bool changed = false;
    for (;;) {
        if (EditOnePoint(p, centre)) changed = true;
        p.point.ConstructionState = cstate::None;
        const std::string a = AskChoice(p, " < Another Point > < Redraw > < Regenall >");
        if (a == "Another Point") continue;
        // Leaving with no change skips the redraw; any answer other than the two named, an empty
        // one included, ends in Redraw.
        if (!changed) break;
        if (a == "Regenall") {
            AskRegenCenter(p);
            if (p.point.PointStatus == PointOutcome::Given) RegenerateAllWindows(p);
        } else {
            Redraw(p, p.windows.CurrentWindow);
        }
        break;
    }
    const int err = p.db.file.Sync();
    p.db.file.ClearError();
    if (err) ShowFileError(p, err);
}

}  // namespace

int PatchVertexEntry(EditContext& p, int index, int page, float vx, float vy, float nx, float ny) {
    DisplayList& list = p.tables.DisplayList;
    // Brings page pg into memory; it fails without a page switcher or past the last page, and
    // shows only a failed switch.
    auto load = [&](int pg) {
        if (list.LoadedPage == pg) return true;
        if (!p.db.SwitchPage || pg > list.ElemPages) return false;
        if (int err = p.db.SwitchPage(list, pg)) {
            ShowFileError(p, err);
            return false;
        }
        return true;
    };
    int count = 0, found = 0;
    if (index < 0 || !load(page)) return 0;
    // Walks from the picked entry to the end of its figure: the next Start other than the first
    // entry, EndOfList, or an empty code. Past kDisplayPageLast it continues at entry 0 of the
    // next page. The answer is the 1-based ordinal among MoveTo/DrawTo entries, e.g. 3 for a match
    // at the third.
    for (bool first = true;; ++index, first = false) {
        if (index > kDisplayPageLast) {
            index = 0;
            if (!load(++page)) break;
        }
        DisplayEntry& e = list.Entries[static_cast<size_t>(index)];
        if (e.Code == dispcode::EndOfList || e.Code == 0) break;
        if (e.Code == dispcode::Start && !first) break;
        if (e.Code != dispcode::MoveTo && e.Code != dispcode::DrawTo) continue;
        ++count;
        if (e.A == vx && e.B == vy) {
            e.A = nx;
            e.B = ny;
            found = count;
            break;
        }
    }
    // The page the writer appends to goes back into memory.
    load(list.ElemPages);
    return found;
}

int MoveStoredVertex(BinFile& f, int64_t header, const Point3& v, const Point3& n, int from, bool& changed) {
    changed = false;
    f.ClearError();
    f.Seek(header);
    const int16_t code = f.ReadI16();
    // Only header codes in this range are walked; anything else leaves the file untouched, with
    // changed false.
    if (f.error || code < reccode::HeaderClosed || code > reccode::HeaderBuilding) return 0;
    int64_t pos = header + kElementHeaderBytes;
    int j = 0;
    // Every step moves forward, and a read past the end of the file stops.
    while (f.error == 0) {
        f.Seek(pos);
        const int16_t c = f.ReadI16();
        if (f.error || IsEndCode(c)) break;
        // Unknown words are stepped over 2 bytes at a time.
        if (c != reccode::Polyline && c != reccode::Curve && c != reccode::Arc) {
            pos += 2;
            continue;
        }
        const int16_t count = f.ReadI16();
        if (f.error || count < 0) break;
        const int64_t first = pos + PointOffset(c);
        f.Seek(first);
        for (int i = 0; i < count; ++i) {
            Point3 q;
            q.x = f.ReadF32();
            q.y = f.ReadF32();
            q.z = f.ReadF32();
            if (f.error) break;
            ++j;
            // j counts stored points across records in order; copies of v before ordinal `from`
            // are passed over, so with from 3 a copy at point 1 stays and the one at point 3 or
            // later moves.
            if (q == v && j >= from) {
                int err = RewritePoint(f, first + int64_t{kPointBytes} * i, n);
                if (err == 0) f.Flush();
                if (err == 0) err = f.error;
                f.ClearError();
                changed = err == 0;
                return err;
            }
        }
        pos = first + int64_t{kPointBytes} * count + 4;  // the trailing count and code
    }
    f.ClearError();
    return 0;
}

void MovePointCommand(EditContext& p) { PointEditCommand(p, false); }
void MoveCentPtCommand(EditContext& p) { PointEditCommand(p, true); }

}  // namespace tess
