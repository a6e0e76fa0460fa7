/*
 * HideSurfaces clears the current window's viewport and collects one sort entry per display-list
 * object. It sorts them by depth and redraws them from the back, each first as a white mask and
 * then in its finishing mode. The picked-surface items share DrawPickedSurface, which picks an
 * object, may ask for a fill point, and replays the object in each of a list of modes. Both paths
 * put the drawing file's position back when they are done. ChooseLayerToShow borrows the layer
 * picker and restores the current layer.
 */
#include "hiding/hiding_commands.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "database/layer_file.h"
#include "database/numerics.h"
#include "display/regen.h"
#include "hiding/draw_object.h"
#include "hiding/surface_sort.h"
#include "input/input_context.h"
#include "input/object_pick.h"
#include "input/point_input.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Rejects an out-of-range w before WindowAt is called with it.
bool OpenWindow(const DisplayContext& p, int w) {
    return w >= 1 && w <= kWindowCount && WindowAt(p, w).IsOpen;
}

// DrawObject reads its start from the regen state and moves it, so each pass has to set the
// position again.
void DrawAt(DisplayContext& p, int w, int index, int page, int mode) {
    p.regen.ReplayIndex = index;
    p.regen.ListPage = page;
    DrawObject(p, w, mode);
}

// A surface is picked (" Select surface @"), a fill point asked for when the
// item needs one, and the picked object drawn in each mode of `passes`. A
// cancel at either question ends the item without drawing. The drawing
// file's position is kept.
void DrawPickedSurface(InputContext& p, bool askFillPoint, std::initializer_list<int> passes) {
    const int w = p.windows.CurrentWindow;
    if (!OpenWindow(p, w)) return;
    BinFile& f = p.db.file;
    const int64_t filePos = f.Pos();
    // The error flag is cleared before the seek back.
    auto putBack = [&] {
        f.ClearError();
        f.Seek(filePos);
    };
    if (PickObject(p, PickKind::Object) != kPickAccepted) return putBack();
    // The picked object's position as the pick left it in the regen state, saved because each
    // DrawAt overwrites it.
    const int index = p.regen.ReplayIndex, page = p.regen.ListPage;
    if (askFillPoint) {
        // Construction state is cleared while the point is asked for and restored afterwards,
        // whatever the outcome.
        const int savedState = p.point.ConstructionState;
        p.point.ConstructionState = cstate::None;
        SetLastPoint(p);
        PushPrompt(p, "Fill point @");
        RequestPoint(p);
        PopPrompt(p);
        p.point.ConstructionState = savedState;
        // Any outcome other than a given point cancels the item.
        if (p.point.PointStatus != PointOutcome::Given) return putBack();
    }
    // The passes run in order, so the white pass blots out the area before the second pass
    // outlines and fills it.
    for (int mode : passes) DrawAt(p, w, index, page, mode);
    putBack();
}

}  // namespace

std::string SortingPrompt(int count, int capacity) {
    return "Sorting" + StrNum(static_cast<float>(count)) + " surfaces,  " +
           StrNum(static_cast<float>(capacity)) + " surfaces available";
}

void HideSurfaces(DisplayContext& p, HidingState& s, int finishMode, int64_t freeBytes) {
    const int w = p.windows.CurrentWindow;
    if (!OpenWindow(p, w)) return;
    const int capacity = SortCapacity(freeBytes);
    if (capacity == 0) {
        ShowMessage(p, "Not enough memory!");
        return;
    }
    BinFile& f = p.db.file;
    const int64_t filePos = f.Pos();
    Screen& screen = p.m.screen;
    {
        // The scope puts the viewport back before the surfaces are collected.
        ViewportScope keep(screen);
        SelectWindowView(p, w);
        ClearViewport(screen);
    }

    std::vector<SortEntry> table = CollectSurfaces(p, w, capacity);
    PushPrompt(p, SortingPrompt(static_cast<int>(table.size()), capacity));
    // A fresh generator from s.PivotSeed; s itself is not advanced.
    PivotRandom random{s.PivotSeed};
    SortSurfaces(table, random);
    PopPrompt(p);

    // Far to near: a white mask blots out what lies behind, then the surface
    // is drawn in its finishing look.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        DrawAt(p, w, it->Index, it->Page, drawmode::WhiteMask);
        DrawAt(p, w, it->Index, it->Page, finishMode);
    }
    f.ClearError();
    f.Seek(filePos);
}

void QuickHideItem(DisplayContext& p, HidingState& s) {
    // The sort table is sized from the free memory the system reports.
    HideSurfaces(p, s, drawmode::Filled, QueryMemory().freeMemory);
}

void HiddenLineItem(DisplayContext& p, HidingState& s) {
    HideSurfaces(p, s, drawmode::BlackFace, QueryMemory().freeMemory);
}

void FillSurfItem(InputContext& p) {
    DrawPickedSurface(p, true, {drawmode::WhiteAtPoint, drawmode::FilledAtPoint});
}

void PullSurfItem(InputContext& p) {
    DrawPickedSurface(p, false, {drawmode::WhiteMask, drawmode::Filled});
}

void LineSurfItem(InputContext& p) {
    DrawPickedSurface(p, true, {drawmode::WhiteAtPoint, drawmode::BlackAtPoint});
}

void OutlinSurfItem(InputContext& p) { DrawPickedSurface(p, false, {drawmode::OwnOneObject}); }

int ChooseLayerToShow(InputContext& p) {
    const int16_t current = p.attrs.CurLayer;
    PushPrompt(p, std::string("Select layer to use ") + kListMark);
    const int picked = FilePicker(p, picker::LayerSelect);
    PopPrompt(p);
    // The picker made the chosen layer current; it is only borrowed here.
    const int layer = p.picker.Top + p.picker.Box.Selected - 1;
    // The row picked is counted from the picker's top row. Example: Top 5 and Selected 3 give
    // layer 7. It counts only when the picker answered 1 and the layer exists.
    const bool chosen = picked == 1 && layer >= 1 && layer <= LayerCount(p.drawing.LayerFile);
    // The layer list is reloaded only when the picker changed the current layer.
    if (p.attrs.CurLayer != current) {
        p.attrs.CurLayer = current;
        LoadLayerList(p);
    }
    return chosen ? layer : 0;
}

void DrawLayerCommand(InputContext& p) {
    if (const int layer = ChooseLayerToShow(p)) DrawLayerItem(p, layer);
}

}  // namespace tess
