// Regeneration and redraw of the windows' display lists.
//
// Regeneration reads the drawing file from its first record, projects and
// clips every point through one window's view and stores the visible pieces
// as view-plane move and draw entries in the DisplayList, paging it to page
// files beyond 6550 entries; it draws each piece as it lists it, so the
// picture is the list's replay without reading the list back. A redraw
// clears the viewport and plays the list back through the window's present
// view-plane rectangle.
//
// Entries per object: 1 start (A = 33 - header code, B = header position),
// 5 reference point, 4 line colour and style, 2 fill colours, 3 layer and
// fill pattern, then a move (7) and draws (8) for every visible piece; -1
// ends the list. Objects with nothing visible leave no entries at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "display/display_pages.h"
#include "display/projection.h"
#include "database/record_reader.h"

namespace tess {

struct DataOutcome;
struct DisplayContext;
struct Screen;

// Entry limit of a normal regeneration (never reached); the view-aim
// preview lowers it to the drag level.
inline constexpr int kNormalEntryLimit = 32000;

// What a replay draws.
inline constexpr int kReplayAll = 0;       // everything, then the visible grid
inline constexpr int kReplayOneLayer = 1;  // only the objects of LayerShown
inline constexpr int kReplayUpdate = 2;    // appended objects, no grid afterwards

struct RegenState {
    // Per window: its view-plane rectangle at its last regeneration, the
    // extent the display list covers.
    std::array<PlaneRect, kWindowCount> RegenExtent{};
    // A regeneration stops at the first object end past this index.
    int EntryLimit = kNormalEntryLimit;
    int LayerFilter = kReplayAll;  // of the last replay
    int LayerShown = 0;            // the layer a kReplayOneLayer replay shows
    // ReGen-New: the next regeneration builds the list for the present zoom.
    bool RegenNewRequested = false;
    // Next entry to write (building) or read (replay), and its page.
    int ReplayIndex = 0;
    int ListPage = 0;
    DisplayPages Pages;
};

// Full regeneration of window w (1..4); nothing happens when it is closed.
// This and the other drawing operations below leave the viewport and
// mapping in force as they found them.
// With `read`, the regeneration reads every record of the data (hidden
// objects are read through, not passed over) and says in `read` what it
// found; a reading error is then left to the caller to report.
void Regenerate(DisplayContext& p, int w, DataOutcome* read = nullptr);
// CurrentPoint := the current window's cursor, then Regenerate(current).
void RegenerateAroundCursor(DisplayContext& p);
// Every open window around its own cursor, the current one last. `read`
// goes to the first window regenerated (stays not done when none is open).
void RegenerateAllWindows(DisplayContext& p, DataOutcome* read = nullptr);
// Clears window w's viewport, draws the regeneration extent and replays.
void Redraw(DisplayContext& p, int w);
// Moves window w's cursor to the point shown at the window centre.
void AutoCenter(DisplayContext& p, int w);
// Draws objects appended from a file position in every open window; the
// current window last, so the list ends with its entries.
void UpdateWindows(DisplayContext& p, int64_t position, int index, int page);

// Where BuildDisplayList writes.
enum class ListTarget {
    Main,  // the DisplayList, paged
    Aux,   // the AuxDisplayList (0..1000, not paged; a list that would pass
           // its end is ended there)
};

struct BuildOptions {
    // Stop after the first object end (one object is listed alone).
    bool SingleObject = false;
    ListTarget Target = ListTarget::Main;
    // Read every record to the end of the data, hidden objects through, and
    // say here what the reading found (left not done when the building
    // stops early).
    DataOutcome* Read = nullptr;
};

// Reads the records from `from` and writes entries from ReplayIndex of
// ListPage (p.regen), clipped to window w's present view-plane rectangle;
// leaves ReplayIndex/ListPage on the final -1. A normal build of the main
// list adopts an object under construction, counts SurfCount and, at the end
// of the data, sets ElemCount/ElemPages to the -1 and positions the file on
// the 0 word. Answers 0, or the reading error when the file is damaged: the
// list then ends where the damage begins and the caller reports it.
int BuildDisplayList(DisplayContext& p, int w, int64_t from, const BuildOptions& options = {});

// Selects window w's viewport and maps its view-plane rectangle onto it
// (inside a ViewportScope, which puts the caller's viewport back).
void SelectWindowView(DisplayContext& p, int w);
// The dotted box (0x5555, colour 15) of w's RegenExtent, clipped to its
// present rectangle. Window w must be selected.
void DrawRegenExtent(DisplayContext& p, int w);
// The same box of an extent `e` through the selected viewport and mapping,
// clipped to the rectangle `view` they show.
void DrawExtentBox(Screen& s, const PlaneRect& e, const PlaneRect& view);
// Plays the main list back in window w (which must be selected) from index
// of page with a LayerFilter. Lines whose pixels do not fit 16 bits are not
// drawn; afterwards "Incomplete Redraw ! < Regen-New > < Continue >" is asked
// and Regen-New regenerates the current window for the present zoom.
void ReplayDisplayList(DisplayContext& p, int w, int index, int page, int layerFilter);
// The same for the AuxDisplayList from index (no grid, no question).
// Answers false when a line could not be drawn.
bool ReplayAuxList(DisplayContext& p, int w, int index);

// Where a walk of the main list stands: an entry index (it may run past
// the page's end; the walk carries it over) and its page.
struct ListPosition {
    int index = 0;
    int page = 0;
};
// Visits the main list's entries (with where each stands) from `from`,
// across its pages, until the final -1, a page that cannot be had, or an
// entry `visit` answers false for. Answers where the walk stopped: on that entry (not passed), on the
// -1, or at the start of the missing page.
ListPosition WalkDisplayList(DisplayContext& p, ListPosition from,
                             const std::function<bool(const DisplayEntry&, ListPosition)>& visit);

// Builds the main list afresh for exactly the rectangle window w shows now
// (its regeneration extent becomes that rectangle), without drawing:
// what a picture of the window made elsewhere than on the screen lists.
// Answers 0 or the reading error (the list then ends at the damage).
int ListWindowView(DisplayContext& p, int w);

// Connects the object writer to the display list: its appends page through
// the display-list paging (db.SwitchPage), and a closed object's centre is
// listed through the current window's view (db.ProjectCentre). Every
// operation here installs both; start-up may too.
void InstallDisplayPaging(DisplayContext& p);

// Rdrw side-menu items.
void ReDrawItem(DisplayContext& p);
void NoClearRdwItem(DisplayContext& p);
// DrawLayer once a layer is chosen: the current window's list replayed over
// the present picture, showing only that layer. Nothing for layer 0.
void DrawLayerItem(DisplayContext& p, int layer);

// Removes the page files this run created (at the end of the program).
void RemovePageFiles(DisplayContext& p);

}  // namespace tess
