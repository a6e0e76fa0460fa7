#include "groups/groups.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/numerics.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "groups/axis_rotation.h"
#include "input/object_pick.h"
#include "input/point_input.h"
#include "input/regen_center.h"
#include "input/ucs.h"
#include "input/zoom_menu.h"
#include "picking/highlight.h"
#include "ui/prompt.h"

namespace tess {
namespace {

bool IsFinishedCode(int16_t c) { return c == reccode::HeaderClosed || c == reccode::HeaderOpen; }
bool IsObjectCode(int16_t c) { return IsFinishedCode(c) || c == reccode::HeaderBuilding; }

// Offset of the first point of a body record from its code.
int PointOffset(int16_t code) {
    return code == reccode::Curve ? 6 : code == reccode::Arc ? 20 : 4;
}

// The code at a header position (0 when it cannot be read).
int16_t CodeAt(BinFile& f, int64_t pos) {
    f.Seek(pos);
    const int16_t c = f.ReadI16();
    if (f.error) {
        f.ClearError();
        return 0;
    }
    return c;
}

// The link of the header at pos.
int64_t LinkAt(BinFile& f, int64_t pos) {
    f.Seek(pos + 2);
    const int32_t l = f.ReadI32();
    f.ClearError();
    return l;
}

// True when an ElementEnd naming `header` stands at `pos`.
bool EndNames(BinFile& f, int64_t pos, int64_t header) {
    f.Seek(pos);
    const int16_t c = f.ReadI16();
    const int32_t h = f.ReadI32();
    const int16_t again = f.ReadI16();
    const bool ok = f.error == 0 && (c == reccode::EndClosed || c == reccode::EndOpen) && again == c && h == header;
    f.ClearError();
    return ok;
}

// Each member once, in entry order.
std::vector<int64_t> Distinct(const std::vector<int64_t>& members) {
    std::vector<int64_t> out;
    for (int64_t h : members)
        if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
    return out;
}

// Runs `each` on every member inside a journal of the bytes the operation
// may change; a failure halfway puts every member back as it was.
template <class Each>
int Journaled(EditContext& p, const std::vector<int64_t>& members, GroupOp op, Each each) {
    BinFile& f = p.db.file;
    Journal j;
    if (int err = BeginJournal(p.m.fs, f, p.drawing.DrawingPath, RegionsToKeep(p, members, op), j)) return err;
    int err = 0;
    for (int64_t h : members) {
        f.ClearError();
        if ((err = each(h)) != 0) break;
        if ((err = f.error) != 0) break;
    }
    f.ClearError();
    if (err != 0) {
        AbandonJournal(p.m.fs, f, j);
    } else if ((err = EndJournal(p.m.fs, f, j)) != 0) {
        // The edit did not reach the disk whole (a block of it may be lost):
        // it is taken back here as well, so that the drawing in use reads as
        // it did before, not half edited until the next opening rolls it back.
        AbandonJournal(p.m.fs, f, j);
    }
    f.Seek(p.db.DataEnd);
    return err;
}

// The regeneration question and the regeneration of the current window.
void RegenerateCurrent(EditContext& p) {
    AskRegenCenter(p);
    if (p.point.PointStatus == PointOutcome::Given) RegenerateAroundCursor(p);
}

// The display-list page holding the append point goes back into memory.
void BackToCurrentPage(EditContext& p) {
    DisplayList& list = p.tables.DisplayList;
    if (list.LoadedPage != list.ElemPages && p.db.SwitchPage) {
        if (int err = p.db.SwitchPage(list, list.ElemPages)) ShowFileError(p, err);
    }
}

// Two points, the second relative to the first; false when one was cancelled.
bool AskOffset(EditContext& p, const char* origin, const char* offset, Point3& d) {
    if (!AskPoint(p, origin, cstate::None)) return false;
    const Point3 o = p.windows.CurrentPoint;
    if (!AskPoint(p, offset, cstate::None)) return false;
    d = p.windows.CurrentPoint - o;
    return true;
}

void Report(EditContext& p, int err) {
    if (err != 0 && err != kCommitStopped) ShowFileError(p, err);
}

// "Scale factor =" until a factor above 0 is typed; the entry starts empty
// and after a refusal shows the refused text.
bool AskScaleFactor(EditContext& p, float& f) {
    std::string text;
    const auto positive = [](float v) { return v > 0 ? nullptr : "Zero scale not allowed !"; };
    if (AskNumber(p, "Scale factor =", 15, text, f, positive)) return true;
    p.point.PointStatus = PointOutcome::Cancelled;
    return false;
}

// The Rotate choice, until Continue; false (PointStatus cancelled) when it
// or the angle entry was left. An angle of 0, which turns nothing, stands
// for the default half turn whenever the choice is shown, so Continue never
// goes on with it.
bool AskRotateAngle(EditContext& p, GroupState& g) {
    for (;;) {
        if (g.GroupRotateAngle == 0) g.GroupRotateAngle = 180;
        const std::string a = AskChoice(p, " < Continue > < Rotation Angle > =" + StrNum(g.GroupRotateAngle));
        if (a == "Continue") return true;
        std::string text = Trim(StrNum(g.GroupRotateAngle));
        if (a != "Rotation Angle" || !AskNumber(p, "Rotation angle =", 15, text, g.GroupRotateAngle)) {
            p.point.PointStatus = PointOutcome::Cancelled;
            return false;
        }
    }
}

// Runs the operation chosen on the members of GroupSet.
void RunOperation(EditContext& p, GroupState& g, GroupOp op) {
    const std::vector<int64_t> members = Members(p.tables.GroupSet, g.GroupNext);
    p.point.ConstructionState = cstate::None;
    Point3 d;
    switch (op) {
    case GroupOp::Move:
        if (!AskOffset(p, "Origin @", "Offset @", d)) return;
        Report(p, MoveMembers(p, members, d));
        break;
    case GroupOp::Scale: {
        float f = 0;
        if (!AskScaleFactor(p, f) || !AskPoint(p, "Origin @", cstate::None)) return;
        Report(p, ScaleMembers(p, members, p.windows.CurrentPoint, f));
        break;
    }
    case GroupOp::Rotate: {
        Point3 a, b;
        if (!AskRotateAngle(p, g)) return;
        const float degrees = std::fabs(g.GroupRotateAngle);
        if (!AskAxis(p, "Rotation axis first point @", "Rotation axis second point @", a, b)) return;
        Report(p, RotateMembers(p, members, degrees, a, b));
        break;
    }
    case GroupOp::Copy:
        if (!AskOffset(p, "Origin point @", "Offset point @", d)) return;
        Report(p, CopyMembers(p, members, d));
        break;
    case GroupOp::ChangeColr: Report(p, ChangeColrMembers(p, members)); break;
    case GroupOp::ChangeLayr: Report(p, ChangeLayrMembers(p, members)); break;
    case GroupOp::OpenSurf: Report(p, OpenCloseMembers(p, members, false)); break;
    case GroupOp::CloseSurf: Report(p, OpenCloseMembers(p, members, true)); break;
    case GroupOp::Delete: Report(p, DeleteMembers(p, g, members)); break;
    }
    p.db.file.Seek(p.db.DataEnd);
    RegenerateCurrent(p);
}

enum class DialogueEnd { Left, Finished };

// The set loop of the selection dialogue.
DialogueEnd SelectMembers(EditContext& p, GroupTable& set, int& next) {
    const std::string a = AskChoice(p, " < New Group > < Previous Group >");
    if (a.empty()) return DialogueEnd::Left;
    if (a == "New Group") {
        set = GroupTable{};
        next = 1;
    }
    for (;;) {
        const std::string q = "Set size = " + std::to_string(next - 1) +
                              "  < Add > < Subtract > < BoxAdd > < Finish >";
        const std::string c = AskChoice(p, q);
        DialogueEnd end = DialogueEnd::Left;
        bool done = false;
        if (c == "Add") {
            if (PickObject(p, PickKind::ObjectMarked) == kPickAccepted &&
                !AddMember(set, next, p.pick.HeaderPos))
                ShowMessage(p, "More than 255 surfaces !");
        } else if (c == "Subtract") {
            if (PickObject(p, PickKind::ObjectMarked) == kPickAccepted) SubtractMember(set, next, p.pick.HeaderPos);
        } else if (c == "BoxAdd") {
            BoxAdd(p, set, next);
        } else {
            done = true;
            end = c == "Finish" ? DialogueEnd::Finished : DialogueEnd::Left;
        }
        p.db.file.ClearError();
        p.db.file.Seek(p.db.DataEnd);
        if (done) return end;
    }
}

// The regions of one member that an operation may overwrite.
void MemberRegions(EditContext& p, int64_t h, GroupOp op, std::vector<JournalRegion>& out) {
    BinFile& f = p.db.file;
    const int16_t code = CodeAt(f, h);
    if (!IsObjectCode(code)) return;
    const bool building = code == reccode::HeaderBuilding;
    const int64_t link = building ? 0 : LinkAt(f, h);
    // The whole object, up to the end of its ElementEnd (or the 0 word).
    const int64_t objectEnd = building ? p.db.DataEnd + 2 : link;
    switch (op) {
    case GroupOp::Move:
    case GroupOp::Scale:
    case GroupOp::Rotate:
        if (objectEnd > h) out.push_back({h, static_cast<int32_t>(objectEnd - h)});
        break;
    case GroupOp::ChangeColr:
    case GroupOp::ChangeLayr: out.push_back({h, kElementHeaderBytes}); break;
    case GroupOp::OpenSurf:
    case GroupOp::CloseSurf:
        if (building) break;
        out.push_back({h, 2});
        out.push_back({link - kElementEndBytes, kElementEndBytes});
        break;
    case GroupOp::Delete:
        out.push_back({h, building ? kElementHeaderBytes + 2 : 2});
        break;
    default: break;
    }
}

}  // namespace

// --- The set -------------------------------------------------------------

bool AddMember(GroupTable& set, int& next, int64_t headerPos) {
    if (next < 1 || next > kGroupSlots) return false;
    set(1, next) = 1.0f;
    set(2, next) = static_cast<float>(headerPos);
    ++next;
    return true;
}

bool SubtractMember(GroupTable& set, int next, int64_t headerPos) {
    const float pos = static_cast<float>(headerPos);
    for (int i = 1; i < next && i <= kGroupSlots; ++i) {
        if (set(2, i) == pos) {
            set(2, i) = kRemovedMember;
            return true;
        }
    }
    return false;
}

std::vector<int64_t> Members(const GroupTable& set, int next) {
    std::vector<int64_t> out;
    for (int i = 1; i < next && i <= kGroupSlots; ++i)
        if (set(2, i) != kRemovedMember) out.push_back(static_cast<int64_t>(set(2, i)));
    return out;
}

void ResetGroups(EditContext& p, GroupState& g) {
    p.tables.GroupSet = GroupTable{};
    p.tables.AimGroupSet = GroupTable{};
    g.GroupNext = 1;
    g.AimGroupNext = 1;
}

// --- Box selection ---------------------------------------------------------

std::vector<int64_t> ObjectsInsideBox(EditContext& p, float x1, float y1, float x2, float y2) {
    std::vector<int64_t> found;
    DisplayList& list = p.tables.DisplayList;
    const PlaneRect box{x1, y1, x2, y2};
    bool rejected = true, drawn = false;
    int64_t header = 0;
    float prevX = 0, prevY = 0;
    auto take = [&] {
        if (!rejected && drawn) found.push_back(header);
    };
    auto load = [&](int page) {
        if (list.LoadedPage == page) return true;
        if (!p.db.SwitchPage) return false;
        if (int err = p.db.SwitchPage(list, page)) {
            ShowFileError(p, err);
            return false;
        }
        return true;
    };
    int page = 0;
    if (!load(0)) return found;
    for (int index = 0;; ++index) {
        if (index > kDisplayPageLast) {
            index = 0;
            ++page;
            // Past the last page written nothing more is listed.
            if (page > list.ElemPages || !load(page)) {
                take();
                break;
            }
        }
        const DisplayEntry& e = list.Entries[static_cast<size_t>(index)];
        if (e.Code == dispcode::EndOfList || e.Code == 0) {
            take();
            break;
        }
        if (e.Code == dispcode::Start) {
            take();
            rejected = false;
            drawn = false;
            header = static_cast<int64_t>(e.B);
        } else if (e.Code == dispcode::MoveTo) {
            drawn = true;
            prevX = e.A;
            prevY = e.B;
        } else if (e.Code == dispcode::DrawTo) {
            float ax = prevX, ay = prevY, bx = e.A, by = e.B;
            if (ClipSegment(box, ax, ay, bx, by) != kClipVisible) rejected = true;
            prevX = e.A;
            prevY = e.B;
        }
    }
    return found;
}

void BoxAdd(EditContext& p, GroupTable& set, int& next) {
    const int cur = p.windows.CurrentWindow;
    Point3 a, b;
    if (!PickViewBox(p, "Corner @", "Opposite corner @", a, b)) return;
    const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, cur)));
    const ProjectedPoint c1 = ProjectPoint(t, a), c2 = ProjectPoint(t, b);
    const std::vector<int64_t> inside =
        ObjectsInsideBox(p, std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x), std::max(c1.y, c2.y));
    for (int64_t h : inside) {
        if (!AddMember(set, next, h)) {
            ShowMessage(p, "More than 256 surfaces !");
            break;
        }
        // Highlighted until the windows are drawn again.
        ToggleHighlight(p, h);
    }
}

// --- The operations --------------------------------------------------------

std::vector<JournalRegion> RegionsToKeep(EditContext& p, const std::vector<int64_t>& members, GroupOp op) {
    std::vector<JournalRegion> out;
    for (int64_t h : Distinct(members)) MemberRegions(p, h, op, out);
    p.db.file.Seek(p.db.DataEnd);
    return out;
}

bool AskAxis(EditContext& p, const char* first, const char* second, Point3& a, Point3& b) {
    p.point.ConstructionState = cstate::None;
    if (!AskPoint(p, first, cstate::None)) return false;
    a = p.windows.CurrentPoint;
    for (;;) {
        // Asked with the first axis point as the last point.
        if (!AskPoint(p, second, cstate::None)) return false;
        b = p.windows.CurrentPoint;
        if (!(b == a)) return true;
        ShowMessage(p, "First and second points must be different !");
        p.windows.CurrentPoint = a;
    }
}

namespace {

// Rewrites one member in place: its reference point and every body point
// become map(point). The fixed fields (a curve's parameter, an arc's stored
// centre) stay.
template <class Map>
int MapOneMember(BinFile& f, int64_t headerPos, Map map) {
    f.ClearError();
    RecordReader r = StartReading(f, headerPos);
    DbRecord rec;
    if (!NextRecord(r, rec)) return r.error;
    if (rec.kind != RecordKind::Header) return 0;
    // A point that would not be finite ends the edit with its error; the
    // journal then puts the members back as they were.
    if (int err = RewritePoint(f, headerPos + 8, map(rec.ref))) return err;
    while (NextRecord(r, rec)) {
        if (rec.kind != RecordKind::Body) break;
        const int64_t first = rec.pos + PointOffset(rec.code);
        for (int i = 0; i < rec.n; ++i)
            if (int err = RewritePoint(f, first + int64_t{kPointBytes} * i, map(rec.points[static_cast<size_t>(i)])))
                return err;
        f.Seek(rec.next);
    }
    return r.error;
}

}  // namespace

int MoveOneMember(BinFile& f, int64_t headerPos, const Point3& d) {
    return MapOneMember(f, headerPos, [&](const Point3& q) { return q + d; });
}

int MoveMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& d) {
    BinFile& f = p.db.file;
    return Journaled(p, members, GroupOp::Move, [&](int64_t h) { return MoveOneMember(f, h, d); });
}

int ScaleMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& o, float factor) {
    BinFile& f = p.db.file;
    const auto map = [&](const Point3& q) { return o + factor * (q - o); };
    return Journaled(p, members, GroupOp::Scale, [&](int64_t h) { return MapOneMember(f, h, map); });
}

int RotateMembers(EditContext& p, const std::vector<int64_t>& members, float degrees, const Point3& a,
                  const Point3& b) {
    BinFile& f = p.db.file;
    const AxisTurn t = AxisRotation(degrees, a, b);
    const auto map = [&](const Point3& q) { return Turn(t, q); };
    return Journaled(p, members, GroupOp::Rotate, [&](int64_t h) { return MapOneMember(f, h, map); });
}

int ChangeColrMembers(EditContext& p, const std::vector<int64_t>& members) {
    BinFile& f = p.db.file;
    const CurrentAttributes& a = p.attrs;
    return Journaled(p, members, GroupOp::ChangeColr, [&](int64_t h) {
        if (!IsObjectCode(CodeAt(f, h))) return 0;
        f.Seek(h + 20);
        for (int16_t v : {a.LineColor, a.LineStyle, a.FillColor, a.FillColor2, a.FillPattern}) f.WriteI16(v);
        return f.error;
    });
}

int ChangeLayrMembers(EditContext& p, const std::vector<int64_t>& members) {
    BinFile& f = p.db.file;
    return Journaled(p, members, GroupOp::ChangeLayr, [&](int64_t h) {
        if (!IsObjectCode(CodeAt(f, h))) return 0;
        f.Seek(h + 6);
        f.WriteI16(p.attrs.CurLayer);
        return f.error;
    });
}

int OpenCloseMembers(EditContext& p, const std::vector<int64_t>& members, bool close) {
    BinFile& f = p.db.file;
    const GroupOp op = close ? GroupOp::CloseSurf : GroupOp::OpenSurf;
    const int16_t head = close ? reccode::HeaderClosed : reccode::HeaderOpen;
    const int16_t end = close ? reccode::EndClosed : reccode::EndOpen;
    return Journaled(p, members, op, [&](int64_t h) {
        // The object under construction and deleted objects are left alone,
        // and so is an object whose link does not lead to its own end.
        if (!IsFinishedCode(CodeAt(f, h))) return 0;
        const int64_t endPos = LinkAt(f, h) - kElementEndBytes;
        if (!EndNames(f, endPos, h)) return 0;
        f.Seek(h);
        f.WriteI16(head);
        f.Seek(endPos);
        f.WriteI16(end);
        f.Seek(endPos + 6);
        f.WriteI16(end);
        return f.error;
    });
}

int DeleteMembers(EditContext& p, GroupState& g, const std::vector<int64_t>& members) {
    BinFile& f = p.db.file;
    const int err = Journaled(p, members, GroupOp::Delete, [&](int64_t h) {
        const int16_t code = CodeAt(f, h);
        if (code == reccode::HeaderBuilding) {
            // A fresh empty object under construction replaces it.
            if (int e = EndDataAt(p.db, h + kElementHeaderBytes)) return e;
            return ReopenObjectAt(p.db, h, p.windows.CurrentPoint, p.attrs);
        }
        if (IsFinishedCode(code)) {
            f.Seek(h);
            f.WriteI16(static_cast<int16_t>(code + 30));
        }
        return f.error;
    });
    if (err == 0) {
        p.tables.GroupSet = GroupTable{};
        g.GroupNext = 1;
    } else {
        // The drawing is back as it was: so is the end of its data and the
        // object under construction, which the writer takes up again.
        PositionForAppending(p.db, p.drawing.RecordStart, p.windows.CurrentPoint, p.attrs);
        p.db.file.ClearError();
    }
    return err;
}

int CopyMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& d) {
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    db.file.Seek(db.DataEnd);
    if (int err = EnsureOpenObject(p)) return err;
    // What was pending becomes an open object of its own.
    if (AnythingWritten(db)) {
        if (int err = CloseObject(db, list, false, p.windows.CurrentPoint, p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    const Point3 saved = p.windows.CurrentPoint;
    int err = 0;
    for (int64_t h : members) {
        RecordReader r = StartReading(db.file, h);
        DbRecord rec;
        if (!NextRecord(r, rec) || rec.kind != RecordKind::Header) {
            err = r.error;
            if (err) break;
            continue;
        }
        const bool closed = rec.code == reccode::HeaderClosed;
        const Point3 ref = rec.ref;
        // The bodies are read whole before anything is appended.
        std::vector<std::vector<Point3>> bodies;
        while (NextRecord(r, rec) && rec.kind == RecordKind::Body) {
            for (Point3& q : rec.points) q = q + d;
            bodies.push_back(std::move(rec.points));
        }
        if ((err = r.error) != 0) break;
        if (bodies.empty()) continue;
        for (const std::vector<Point3>& b : bodies) {
            if (!CheckFontRoom(p, kPolylineFixedBytes + int64_t{kPointBytes} * static_cast<int64_t>(b.size()))) {
                err = kCommitStopped;
                break;
            }
            if ((err = AppendPolyline(db, b)) != 0) break;
        }
        if (err) break;
        p.windows.CurrentPoint = ref + d;
        if ((err = CloseObject(db, list, closed, p.windows.CurrentPoint, p.attrs)) != 0) break;
        if ((err = OpenNextObject(p)) != 0) break;
    }
    p.windows.CurrentPoint = saved;
    const int synced = db.file.Sync();
    if (err == 0) err = synced;
    db.file.ClearError();
    db.file.Seek(db.DataEnd);
    return err;
}

// --- Dialogues ---------------------------------------------------------------

void GroupDialogue(EditContext& p, GroupState& g, GroupOp op) {
    InstallDisplayPaging(p);
    if (SelectMembers(p, p.tables.GroupSet, g.GroupNext) == DialogueEnd::Finished && g.GroupNext > 1)
        RunOperation(p, g, op);
    p.point.ConstructionState = cstate::None;
    p.db.file.ClearError();
    p.db.file.Seek(p.db.DataEnd);
    BackToCurrentPage(p);
}

int SelectAimGroup(EditContext& p, GroupState& g) {
    InstallDisplayPaging(p);
    p.point.ConstructionState = cstate::None;
    const DialogueEnd end = SelectMembers(p, p.tables.AimGroupSet, g.AimGroupNext);
    p.db.file.Seek(p.db.DataEnd);
    BackToCurrentPage(p);
    const int result = end == DialogueEnd::Finished ? g.AimGroupNext : 0;
    p.point.ConstructionState = result;
    return result;
}

void GroupMoveItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::Move); }
void GroupScaleItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::Scale); }
void GroupRotateItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::Rotate); }
void GroupCopyItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::Copy); }
void GroupChangeColrItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::ChangeColr); }
void GroupChangeLayrItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::ChangeLayr); }
void GroupOpenSurfItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::OpenSurf); }
void GroupCloseSurfItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::CloseSurf); }
void GroupDeleteItem(EditContext& p, GroupState& g) { GroupDialogue(p, g, GroupOp::Delete); }

}  // namespace tess
