// Groups: selection sets of whole objects of the drawing, and the
// operations of the "Grup" sub-menu that act on every member at once.
//
// A set is a table of (flag, header position) entries (DatabaseTables::
// GroupSet, and AimGroupSet for the Aim command) with its next-free index.
// Entries keep the order in which they were made, removed members keep
// their place with position -1, and an object added twice is processed
// twice. Every operation walks the entries in order and passes over the
// removed ones.
//
// The operations rewrite the members' records in place. Those that change
// more than one member (Move, ChangeColr, ChangeLayr, OpenSurf, CloseSurf,
// Delete) first keep the bytes they may change in the drawing's journal
// (database/journal.h), so an edit stopped halfway is rolled back when the
// drawing is next opened. Copy appends whole objects through the object
// writer instead.
#pragma once

#include <cstdint>
#include <vector>

#include "database/drawing_db.h"
#include "database/journal.h"

namespace tess {

struct EditContext;

// The next-free index of each set (1: empty), and the angle of Rotate,
// kept between commands (0 becomes 180 when Rotate starts).
struct GroupState {
    int GroupNext = 1;
    int AimGroupNext = 1;
    float GroupRotateAngle = 180;
};

// The operations, numbered as the items of the "Grup" sub-menu.
enum class GroupOp { Move = 1, Scale, Rotate, Copy, ChangeColr, ChangeLayr, OpenSurf, CloseSurf, Delete };

// Removed members keep their place with this position.
inline constexpr float kRemovedMember = -1.0f;

// Side-menu items of the "Grup" sub-menu: each runs the selection
// dialogue, then its operation.
void GroupMoveItem(EditContext& p, GroupState& g);
void GroupScaleItem(EditContext& p, GroupState& g);
void GroupRotateItem(EditContext& p, GroupState& g);
void GroupCopyItem(EditContext& p, GroupState& g);
void GroupChangeColrItem(EditContext& p, GroupState& g);
void GroupChangeLayrItem(EditContext& p, GroupState& g);
void GroupOpenSurfItem(EditContext& p, GroupState& g);
void GroupCloseSurfItem(EditContext& p, GroupState& g);
void GroupDeleteItem(EditContext& p, GroupState& g);

// Both sets emptied: after a drawing is opened or created and after Purge,
// when the stored positions no longer hold.
void ResetGroups(EditContext& p, GroupState& g);

// The selection dialogue of the Aim command on AimGroupSet. Answers the
// set's next-free index after "Finish" (the members are the entries below
// it), 0 when the dialogue was left with an empty answer.
int SelectAimGroup(EditContext& p, GroupState& g);

// The selection dialogue for an operation on GroupSet: "New Group" or
// "Previous Group", then Add, Subtract and BoxAdd until "Finish", which
// runs `op` on a set that is not empty. The file is left at the end of the
// data.
void GroupDialogue(EditContext& p, GroupState& g, GroupOp op);

// --- Pieces of the dialogue ---------------------------------------------

// Adds the object whose header is at `headerPos`; false (and nothing
// changes) when the set already holds 256 entries.
bool AddMember(GroupTable& set, int& next, int64_t headerPos);
// Marks removed the first entry, in entry order, at `headerPos`; false when
// there is none.
bool SubtractMember(GroupTable& set, int next, int64_t headerPos);
// The header positions of the members, in entry order, removed ones left out.
std::vector<int64_t> Members(const GroupTable& set, int next);

// BoxAdd on the current window: the box's two corners are asked on the
// screen; every object all of whose display-list segments lie inside the
// box (its edge counts as inside) is added and highlighted.
void BoxAdd(EditContext& p, GroupTable& set, int& next);
// The box walk alone, on the current window's display list and a box of
// view-plane coordinates (x1 <= x2, y1 <= y2). Answers the headers found,
// in list order.
std::vector<int64_t> ObjectsInsideBox(EditContext& p, float x1, float y1, float x2, float y2);

// The two points of a turning axis: `second` is asked again, after "First
// and second points must be different !", while it equals the first. False
// when a point was cancelled.
bool AskAxis(EditContext& p, const char* first, const char* second, Point3& a, Point3& b);

// --- The operations on the members (no questions, no regeneration) ------
// Each answers 0 or the file error; after an error the journal, when one was
// kept, rolls the edit back at the next opening.

int MoveMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& d);
// One member moved by d in place: reference point and every body point.
int MoveOneMember(BinFile& f, int64_t headerPos, const Point3& d);
// Every point of the members (reference points included) becomes
// o + f (P - o); f > 0.
int ScaleMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& o, float f);
// Every point of the members turned by `degrees` about the axis from a to b.
int RotateMembers(EditContext& p, const std::vector<int64_t>& members, float degrees, const Point3& a,
                  const Point3& b);
int CopyMembers(EditContext& p, const std::vector<int64_t>& members, const Point3& d);
int ChangeColrMembers(EditContext& p, const std::vector<int64_t>& members);
int ChangeLayrMembers(EditContext& p, const std::vector<int64_t>& members);
int OpenCloseMembers(EditContext& p, const std::vector<int64_t>& members, bool close);
int DeleteMembers(EditContext& p, GroupState& g, const std::vector<int64_t>& members);

// The bytes an operation may overwrite for these members, as kept in the
// journal before it writes.
std::vector<JournalRegion> RegionsToKeep(EditContext& p, const std::vector<int64_t>& members, GroupOp op);

}  // namespace tess
