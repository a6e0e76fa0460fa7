/*
 * Carries out the File menu's drawing work: creating and loading drawings and fonts, closing an
 * open drawing with its save question, and purging. Create and Load close the open drawing through
 * CloseDrawing before anything new is opened. CloseDrawing writes the header and, when a working
 * copy is in use, asks until Yes copies it home or No discards it. After a new or loaded drawing,
 * the zoom history, grid and group positions of the old one are cleared and the windows
 * regenerate. File errors are shown through ReportDrawingFileError, and a failed open leaves no
 * drawing behind.
 */
#include "shell/file_commands.h"

#include "database/numerics.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "display/grid.h"
#include "display/zoom.h"
#include "input/point_tools.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// "Storage per character" and "Number of characters", asked until answered.
FontLayout AskFontLayout(Program& p) {
    FontLayout layout;
    float typed = 0;
    for (;;) {
        // The text is declared anew on each pass, so a refused answer offers the default of 300
        // (and 96 below) again.
        std::string t = "300";
        if (AskNumber(p, "Storage per character (>100) =", 6, t, typed) && ParseFontStorage(t, layout.Storage)) break;
    }
    for (;;) {
        std::string t = "96";
        if (AskNumber(p, "Number of characters (2-223) =", 6, t, typed) && ParseFontCount(t, layout.Count)) break;
    }
    return layout;
}

// The key of the character to edit; -1 for Escape.
int AskFontSlot(Program& p) {
    for (;;) {
        PushPrompt(p, "Press character to edit");
        Event e = WaitEvent(p);
        PopPrompt(p);
        if (IsKey(p, e.scan, KeyRole::Escape)) return -1;
        // A mouse click never names a slot; a key whose character is not in the font gives a
        // negative slot and the question repeats.
        int slot = e.scan == kMouseClick ? -1 : SlotOfCharacter(p.drawing.Font, e.ch);
        if (slot >= 0) return slot;
        ShowMessage(p, "Character not in font !");
    }
}

}  // namespace

void LoadItem(Program& p) { RunLoadItem(p, DrawingOrFontBox(p)); }
void CreateItem(Program& p) { RunCreateItem(p, DrawingOrFontBox(p)); }

void ReportDrawingFileError(Program& p, int err) {
    if (err == fileerr::BadFileName) ShowMessage(p, "Bad filename !");
    else if (err == kNotEnoughDiskSpace || err == fileerr::DiskFull) ShowMessage(p, "Not enough disk space !");
    else ShowFileError(p, err);
}

void SaveDrawingHeader(Program& p) {
    // The current window is stored with the view it shows.
    SettleCurrentView(p);
    if (int err = WriteDrawingHeader(p)) ReportDrawingFileError(p, err);
}

void TakeWorkingCopyHome(Program& p) {
    if (int err = CopyWorkingCopyHome(p)) ReportDrawingFileError(p, err);
}

void CloseDrawing(Program& p) {
    // With no drawing open nothing is written or asked.
    if (!p.drawing.DrawingOpen) return;
    SaveDrawingHeader(p);
    if (!UsingWorkingCopy(p)) {
        CloseDrawingFile(p);
        return;
    }
    // Any answer other than Yes or No asks again.
    for (;;) {
        std::string a = AskChoice(p, "Save Current Edits ? < Yes > < No >");
        if (a == "Yes") {
            TakeWorkingCopyHome(p);
            return;
        }
        if (a == "No") {
            DiscardWorkingCopy(p);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Create

void RunCreateItem(Program& p, int boxAnswer) {
    // Only 1 (drawing) and 2 (font) go on, and those values are cast directly to DrawingKind; 4,
    // the box's cancel, ends here.
    if (boxAnswer != 1 && boxAnswer != 2) return;
    const DrawingKind kind = static_cast<DrawingKind>(boxAnswer);
    const bool font = kind == DrawingKind::Font;
    std::string name;
    for (;;) {
        bool cancelled = false;
        // Font names take at most 12 characters, drawing names 15.
        name = AskLine(p, font ? "Font name >" : "Drawing name >", font ? 12 : 15, "", cancelled);
        if (cancelled) return;
        // The open drawing is closed before the name is checked, so it is closed even when the new
        // name is then refused.
        CloseDrawing(p);
        if (CheckNewName(p, kind, name) == 0) break;
    }
    ResetViewForNewDrawing(p);
    SelectMeasurement(p);
    CursorSpacingDialogue(p);
    // Failing to make the files ends the whole program with exit code 1 after the message.
    if (int err = MakeNewFiles(p, kind, name)) {
        ShowFatalFileError(p, err);
        throw EndProgram{1};
    }
    int err = 0;
    // A font first asks for its layout and lays it out. The first error skips the remaining steps,
    // and the half-made drawing is closed and forgotten.
    if (font) err = LayOutNewFont(p, AskFontLayout(p));
    if (err == 0) err = StartNewDrawing(p);
    if (err != 0) {
        ReportDrawingFileError(p, err);
        CloseDrawingFile(p);
        ForgetDrawing(p);
    }
}

int CheckNewName(Program& p, DrawingKind kind, const std::string& name) {
    const int err = NewNameStatus(p, kind, name);
    // A duplicate name also forgets the current drawing before its message; any other nonzero
    // status gets the usual file-error report.
    if (err == fileerr::FileExists) {
        ForgetDrawing(p);
        ShowMessage(p, "Duplicate drawing name !");
    } else if (err != 0) {
        ReportDrawingFileError(p, err);
    }
    return err;
}

int StartNewDrawing(Program& p) {
    if (int err = OpenNewDrawing(p)) return err;
    ResetGroups(p, p.groups);  // positions of the drawing that was open
    ClearZoomHistory(p.zoom);
    GridOff(p);  // the grid belongs to the drawing that was open
    RegenerateAllWindows(p);
    return 0;
}

// ---------------------------------------------------------------------------
// Load

void RunLoadItem(Program& p, int boxAnswer) {
    if (boxAnswer != 1 && boxAnswer != 2) return;
    const DrawingKind kind = static_cast<DrawingKind>(boxAnswer);
    const bool font = kind == DrawingKind::Font;
    PushPrompt(p, std::string("Select ") + (font ? "font" : "drawing") + " to edit " + kListMark);
    const int chosen = FilePicker(p, font ? picker::FontsToEdit : picker::Drawings);
    PopPrompt(p);
    // The picker answers zero when nothing was chosen.
    if (chosen) LoadDrawing(p, p.picker.ChosenName, kind);
}

int LoadDrawing(Program& p, const std::string& name, DrawingKind kind) {
    CloseDrawing(p);
    int copyError = 0;
    // A failure to copy is reported at once but does not stop the opening; only err does.
    int err = BeginOpeningDrawing(p, name, kind, copyError);
    if (copyError != 0) ReportDrawingFileError(p, copyError);
    ClearZoomHistory(p.zoom);
    GridOff(p);  // the grid belongs to the drawing that was open
    ResetGroups(p, p.groups);
    // A drawing's data are read once: the regeneration reads them all, and
    // when they read soundly the opening takes them as they stand. Anything
    // else is judged (and perhaps cut) by the opening, and shown again.
    DataOutcome read;
    // Only a drawing is regenerated at this point, and `read` records how that regeneration read
    // the data, which FinishOpeningDrawing then uses.
    if (err == 0 && kind == DrawingKind::Drawing) RegenerateAllWindows(p, &read);
    if (err == 0) err = FinishOpeningDrawing(p, &read);
    if (err == 0 && kind == DrawingKind::Font) {
        // Escape at the character question abandons the font and answers 0, not an error.
        const int slot = AskFontSlot(p);
        if (slot < 0) {
            // Nothing was edited: a working copy simply goes.
            AbandonOpening(p);
            return 0;
        }
        err = OpenFontSlot(p, slot);
    }
    if (err != 0) {
        ReportDrawingFileError(p, err);
        AbandonOpening(p);
        // Nothing of a refused drawing stays on the screen.
        if (read.done) RegenerateAllWindows(p);
        return err;
    }
    // Unless the first regeneration read the data soundly, the windows are drawn again from what
    // the opening kept.
    if (!read.Sound()) RegenerateAllWindows(p);
    EditorStatus(p);
    if (!p.drawing.DamagedCopy.empty()) ShowMessage(p, "Damaged end of drawing removed !");
    if (p.drawing.JournalRolledBack) ShowMessage(p, "Unfinished group edit undone !");
    return 0;
}

// ---------------------------------------------------------------------------
// Purge

void PurgeDrawing(Program& p) {
    if (!p.drawing.DrawingOpen) {
        ShowMessage(p, "No current drawing !");
        return;
    }
    if (p.drawing.Kind == DrawingKind::Font) {
        ShowMessage(p, "Cannot purge font file !");
        return;
    }
    // The header is written before purging, as on a close.
    SaveDrawingHeader(p);
    PushPrompt(p, "Purging ... " + p.drawing.DrawingPath);
    PurgeResult res;
    int err = PurgeOpenDrawing(p.m.fs, p.db, p.drawing.DrawingPath, p.windows.CurrentPoint, p.attrs, res);
    PopPrompt(p);
    // A purge that leaves the database file closed also loses the drawing, so it is closed and
    // forgotten. An error with the file still open keeps the drawing as it was.
    if (!p.db.file.IsOpen()) {
        ReportDrawingFileError(p, err);
        CloseDrawingFile(p);
        ForgetDrawing(p);
        return;
    }
    if (err != 0) {
        ReportDrawingFileError(p, err);
        return;
    }
    // Touchup additions, the writer's saved state and the groups' positions
    // belonged to the old layout.
    p.shell.TouchupActive = false;
    ResetGroups(p, p.groups);
    RegenerateAllWindows(p);
}

}  // namespace tess
