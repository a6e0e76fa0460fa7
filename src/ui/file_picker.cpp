/*
 * Runs a twelve-row scrolling picker over the shared DirEntries table, which holds file names,
 * layer names and states, or measurement units depending on the mode. FilePicker fills the list,
 * saves the screen under the box and the strip its rows spill into, and then loops on events that
 * move the highlight or scroll through Recentre, ScrollUp and ScrollDown. On acceptance it
 * restores the screen and hands the 1-based entry number Top + Selected - 1 to Accept. Accept sets
 * the units or the current layer, or records the chosen path and opens the file for the modes that
 * need it open.
 */
#include "ui/file_picker.h"

#include <algorithm>
#include <cctype>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/layer_file.h"
#include "database/numerics.h"
#include "platform/screen.h"
#include "ui/boxes.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr int kRows = 12;

// Marks a name cut to fit the list.
constexpr char kCutMark = static_cast<char>(175);

BoxRecord& PickerBox(UiContext& p) { return p.picker.Box; }

// A row shows up to the 16 characters of a list entry (a layer's name and
// state, a measurement unit), which reach past the frame on the right: the
// last pixel column a row can touch.
int RowReach(const BoxRecord& b) { return (b.TextCol - 1 + kDirEntryChars) * 8 - 1; }

const char* Extension(int mode) {
    switch (mode) {
        case picker::Drawings: return "GVF";
        case picker::FontsToEdit:
        case picker::TextFont: return "FNT";
        case picker::PrintDrivers: return "PRD";
        case picker::Printfiles:
        case picker::PrintfilesToEdit: return "PFL";
        case picker::Parts: return "SRF";
        case picker::PlotDrivers: return "PLD";
        default: return "";
    }
}

// Any mode with an extension lists files, and Listing lists whatever ListPattern matches.
bool IsFileMode(int mode) { return *Extension(mode) != 0 || mode == picker::Listing; }
bool IsLayerMode(int mode) { return mode == picker::LayerSelect || mode == picker::LayerLock; }

// The text of entry k up to its end marker.
std::string EntryText(const UiContext& p, int k) {
    const std::string& e = p.tables.DirEntries.Name[k];
    size_t end = e.find(kEndMarker);
    return end == std::string::npos ? e : e.substr(0, end);
}

// A host name as a list row: in screen characters, and cut with the mark
// when it is longer than a row. Opening uses the full name kept beside it.
std::string ShownName(const std::string& hostName) {
    const std::string shown = Utf8ToCp437(hostName);
    // A name longer than 15 characters becomes its first 14 plus the mark, 15 in all.
    return shown.size() <= 15 ? shown : shown.substr(0, 14) + kCutMark;
}

// Reads the names of the files the mode lists into DirEntries.
void BuildFileList(UiContext& p, int mode) {
    PickerState& ps = p.picker;
    std::string dir;
    std::string pattern;
    if (mode == picker::Listing) {
        pattern = ps.ListPattern;
        size_t cut = pattern.find_last_of("\\:");
        // The directory is everything up to the last backslash or colon, so each FullNames entry
        // carries the pattern's directory.
        dir = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
    } else {
        // Drawings and fonts for editing are opened from the drawing directory.
        if (mode == picker::Drawings || mode == picker::FontsToEdit) dir = DrawingDirectory(p.cfg);
        pattern = dir + "*." + Extension(mode);
    }
    std::vector<DirEntry> found;
    ListFiles(p.m.fs, pattern, false, found);
    // Slot 0 stays empty so that FullNames lines up with the 1-based entry numbers.
    ps.FullNames.assign(1, "");
    ps.Count = 0;
    for (const DirEntry& e : found) {
        ++ps.Count;
        SetDirEntry(p.tables.DirEntries, ps.Count, ShownName(e.name) + kEndMarker);
        ps.FullNames.push_back(dir + e.name);
        // Checked after the entry is stored, so the list holds exactly kMaxDirEntries and the
        // files beyond it are dropped.
        if (ps.Count == kMaxDirEntries) {
            ShowMessage(p, "Too many directory entries !");
            break;
        }
    }
}

void DrawList(UiContext& p) {
    PickerState& ps = p.picker;
    Screen& s = p.m.screen;
    p.m.host.ShowPointer(false);
    const BoxRecord& b = PickerBox(p);
    // Text rows 7..18 cover pixels 48..143, and the right edge reaches RowReach so that long
    // entries are wiped as well.
    ClearArea(s, 48, 48, std::max<int>(143, RowReach(b)), 143);
    for (int r = 1; r <= std::min(ps.Count - ps.Top + 1, kRows); ++r)
        WriteText(s, r + 6, 7, EntryText(p, ps.Top + r - 1), RoleColour(p, ColourRole::MenuText));
}

void Show(UiContext& p, PickerWindow w) {
    BoxRecord& b = PickerBox(p);
    p.picker.Top = w.top;
    b.Selected = static_cast<int16_t>(w.row);
    DrawList(p);
    // DrawList has just wiped the old bar, so one toggle draws the new one.
    ToggleHighlight(p, b);
}

void MoveRow(UiContext& p, int row) {
    BoxRecord& b = PickerBox(p);
    ToggleHighlight(p, b);
    b.Selected = static_cast<int16_t>(row);
    ToggleHighlight(p, b);
}

// Opens the chosen file by its bare name in the current directory.
int OpenChosen(UiContext& p, OpenMode mode) {
    p.picker.PickedFile.Close();
    return p.picker.PickedFile.Open(p.m.fs, p.picker.ChosenName, mode);
}

int Accept(UiContext& p, int mode, int k) {
    PickerState& ps = p.picker;
    // An empty list makes k = Top + Selected - 1 exceed Count, so the result is no choice.
    if (k < 1 || k > ps.Count) return 0;
    if (mode == picker::Measurement) {
        // UnitsMode is 0-based, while entries start at 1.
        p.UnitsMode = k - 1;
        return 1;
    }
    if (mode == picker::LayerSelect) {
        if (k > LayerCount(p.drawing.LayerFile)) {
            ShowMessage(p, "Invalid layer !");
        } else {
            p.attrs.CurLayer = static_cast<int16_t>(k);
            LoadLayerList(p);
        }
        // Returns 1 even for an invalid layer, so the picker counts as answered.
        return 1;
    }
    ps.PickedIndex = k;
    ps.ChosenPath = ps.FullNames[k];
    size_t cut = ps.ChosenPath.find_last_of("\\:");
    ps.ChosenName = cut == std::string::npos ? ps.ChosenPath : ps.ChosenPath.substr(cut + 1);
    int err = 0;
    switch (mode) {
        // Fonts and parts are only read: a font in a write-protected place
        // can be used all the same.
        case picker::TextFont:
            err = OpenChosen(p, OpenMode::Read);
            if (err == 0) {
                p.text.FontName = ps.ChosenName;
                // Positions are 1-based, so this lands on the first byte after the drawing header.
                ps.PickedFile.Seek(1 + kDrawingHeaderBytes);
            }
            break;
        case picker::Parts:
            err = OpenChosen(p, OpenMode::Read);
            if (err == 0) ps.PickedFile.Seek(1 + kDrawingHeaderBytes);
            break;
        case picker::PlotDrivers:
        case picker::PrintfilesToEdit:
            // These two modes open the file for reading and writing; the other file modes only
            // record the chosen path.
            err = OpenChosen(p, OpenMode::ReadWrite);
            break;
        default: break;
    }
    if (err != 0) {
        ShowFileError(p, err);
        return 0;
    }
    return 1;
}

}  // namespace

PickerWindow Recentre(int n, int f) {
    // Puts entry f on row 6, so n = 30 and f = 20 give top 15. Near the end it shows the last
    // twelve entries (f = 27 gives top 19, row 9), and when top would fall below 1 it starts at 1
    // with f on row f.
    PickerWindow w{f - 5, 6};
    if (n < f + 6) w = {n - 11, f - n + 12};
    if (w.top < 1) w = {1, f};
    return w;
}

PickerWindow ScrollUp(int, int top) {
    // The entry on row 1 stays highlighted: it moves to row 6 of a window five lines higher, or to
    // row top when that would go past entry 1.
    if (top - 5 < 1) return {1, top};
    return {top - 5, 6};
}

PickerWindow ScrollDown(int n, int top) {
    PickerWindow w{top + 6, 6};
    // Keeps entry top + 11 highlighted: n = 40 and top = 10 give {16, 6}, n = 25 gives {14, 8},
    // and a list of fewer than twelve keeps the window and row 12.
    if (n < top + 17) w = {n - 11, top - n + 23};
    if (w.top < 1) return {top, kRows};
    return w;
}

int LoadLayerList(UiContext& p) {
    LayerList list;
    int err = ReadLayerList(p.drawing.LayerFile, p.attrs.CurLayer, p.tables.LayerStates,
                            p.tables.DirEntries, list);
    // The error is shown, but the counts are taken from list either way.
    if (err != 0) ShowFileError(p, err);
    p.drawing.CurLayerName = list.CurLayerName;
    p.drawing.LayerCount = list.Count;
    p.picker.Count = list.Count;
    return list.Count;
}

int FilePicker(UiContext& p, int mode) {
    PickerState& ps = p.picker;
    BoxRecord& b = PickerBox(p);
    ps.PickedIndex = 0;
    ps.ChosenName.clear();
    ps.ChosenPath.clear();

    PickerWindow start{1, 1};
    if (IsFileMode(mode)) {
        BuildFileList(p, mode);
        // Files start on the last page with the last entry highlighted, so 20 files give top 9,
        // row 12.
        start = {std::max(1, ps.Count - 11), ps.Count == 0 ? 1 : std::min(ps.Count, kRows)};
    } else if (IsLayerMode(mode)) {
        LoadLayerList(p);
        int top = std::max(1, p.attrs.CurLayer - 11);
        // Puts the current layer on the highlighted row, at most 11 rows below the top.
        start = {top, p.attrs.CurLayer - top + 1};
    } else if (mode == picker::Measurement) {
        ps.Count = kMeasurementCount;
        int top = p.UnitsMode - 4;
        if (ps.Count < p.UnitsMode + 7) top = ps.Count - 11;
        if (top < 1) top = 1;
        // UnitsMode u is entry u + 1, so it sits on row u - top + 2; u = 10 gives top 6, row 6.
        start = {top, p.UnitsMode - top + 2};
    } else {
        return 0;
    }
    // The bar must land on one of the twelve rows even when the figures above fall outside them,
    // as a current layer of 0 would.
    start.row = std::clamp(start.row, 1, kRows);

    PixelBlock save;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    // The rows reach past the frame and its shadow; what lies there goes
    // back when the box closes, as what lies under the box does.
    const int spillLeft = b.Right - 3;
    // Starting at Right - 3, the strip also holds what the shadow's right edge covers, which the
    // box's own save leaves out.
    const PixelBlock spill = SaveBlock(p.m.screen, spillLeft, b.Top, std::max<int>(b.Right, RowReach(b)), b.Bottom);
    DrawBox(p, b, {}, save, shadow);
    Show(p, start);
    auto close = [&] {
        ToggleHighlight(p, b);
        CloseBox(p, b, save, shadow);
        PutBlock(p.m.screen, spill, spillLeft, b.Top);
    };
    for (;;) {
        Event e = WaitEvent(p);
        FlushKeys(p);
        const int row = b.Selected;
        if (IsKey(p, e.scan, KeyRole::Escape)) {
            close();
            return 0;
        }
        bool accept = IsKey(p, e.scan, KeyRole::Enter);
        if (e.scan == kMouseClick) {
            int hit = HitItem(b, e.x, e.y);
            if (hit == 0) continue;
            // A click on the highlighted row accepts it; any other item moves the bar there, and a
            // click on the first or last row also scrolls when more entries lie that way.
            if (hit == row) {
                accept = true;
            } else {
                MoveRow(p, hit);
                if (hit == 1 && ps.Top > 1) Show(p, ScrollUp(ps.Count, ps.Top));
                else if (hit == kRows && ps.Count != ps.Top + 11) Show(p, ScrollDown(ps.Count, ps.Top));
                continue;
            }
        }
        if (accept) {
            const int k = ps.Top + b.Selected - 1;
            if (mode == picker::LayerLock) {
                // Lock mode toggles the layer's state and stays open, redrawing the same window
                // with the new states.
                ToggleLayerState(p.drawing.LayerFile, k, p.attrs.CurLayer);
                PickerWindow keep{ps.Top, b.Selected};
                LoadLayerList(p);
                Show(p, keep);
                continue;
            }
            close();
            // close runs first, so restoring the screen cannot cover a message shown by Accept.
            return Accept(p, mode, k);
        }
        if (IsKey(p, e.scan, KeyRole::Up)) {
            // On the top row Up scrolls instead of moving, and on row 12 Down does the same.
            if (row > 1) MoveRow(p, row - 1);
            else Show(p, ScrollUp(ps.Count, ps.Top));
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            if (row < kRows) MoveRow(p, row + 1);
            else Show(p, ScrollDown(ps.Count, ps.Top));
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            RunHelpKey(p, e.scan);
        } else if (e.ch > 0) {
            const char want = static_cast<char>(std::toupper(e.ch));
            // The search starts after the highlighted entry and wraps round from entry 1, leaving
            // out the entry itself.
            const int here = ps.Top + row - 1;
            int f = here;
            auto starts = [&](int k) {
                std::string t = EntryText(p, k);
                return !t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == want;
            };
            bool found = false;
            for (int k = here + 1; k <= ps.Count && !found; ++k)
                if (starts(k)) f = k, found = true;
            for (int k = 1; k <= here - 1 && k <= ps.Count && !found; ++k)
                if (starts(k)) f = k, found = true;
            // Without a match the highlighted entry itself is re-centred.
            if (f > ps.Count) f = std::max(ps.Count, 1);
            Show(p, Recentre(ps.Count, f));
        }
    }
}

void SelectMeasurement(UiContext& p) {
    const auto& list = MeasurementList();
    for (int i = 0; i < kMeasurementCount; ++i)
        SetDirEntry(p.tables.DirEntries, i + 1, list[i] + kEndMarker);
    p.m.host.ShowPointer(false);
    PushPrompt(p, std::string("Select measurement ") + kListMark);
    FilePicker(p, picker::Measurement);
    PopPrompt(p);
    // Applies the choice; after Escape, UnitsMode is left as it was.
    SetUnits(p.UnitsMode, p.cfg.Units);
}

}  // namespace tess
