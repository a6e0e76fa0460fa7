// The open drawing file as a whole: creating, loading and closing drawings
// and fonts, their header and layer file, the working copy kept in the
// optimisation directory, copying files, and the purge that compacts a
// drawing.
//
// A drawing is two files: the drawing file (".gvf", or ".fnt" for a font)
// and the layer file (".lyr"), which always lives in the drawing directory.
// With the drawing optimisation switch on, the program edits a working copy
// in the optimisation directory (DrawingPath) and copies it home
// (DrawingHome) when the user agrees to save.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "database/binfile.h"
#include "database/drawing_header.h"
#include "database/font_file.h"
#include "view/window_record.h"

namespace tess {

struct Program;
struct DosFileSystem;
struct DrawingDb;
struct CurrentAttributes;

// The answers of the drawing-or-font box.
enum class DrawingKind { Drawing = 1, Font = 2 };

// The program's own error number for a target disk that is too full.
inline constexpr int kNotEnoughDiskSpace = 101;
// Free space a copy must leave on the target drive.
inline constexpr int64_t kCopyReserveBytes = 102400;

struct DrawingFileState {
    DrawingKind Kind = DrawingKind::Drawing;  // of the open file; Purge refuses fonts
    bool WorkingCopy = false;                 // DrawingPath is a copy of DrawingHome
    BinFile LayerFile;
    std::string CurLayerName;  // shown on the status line
    int LayerCount = 0;        // layers listed by the last load of the layer list
    // Where readers of the open file start: after the header for a drawing,
    // at the chosen character's slot for a font being edited.
    int64_t RecordStart = kFirstRecordPos;
    FontLayout Font;   // W and N of an open font
    int FontSlot = -1; // slot being edited
    std::array<float, 3> CursorSpacing{1, 1, 1};
    // The windows, until the view state has a home of its own.
    WindowSet View;
};

// ---------------------------------------------------------------------------
// Header

// The header as the present settings give it, and back. Applying adapts the
// window frames when the header was saved under another screen mode.
DrawingHeader HeaderFromSettings(const Program& p);
void ApplyHeader(Program& p, const DrawingHeader& h);

// Writes the drawing header of the open drawing (a failure is reported).
void WriteDrawingHeader(Program& p);
// Reads the header of the open drawing into the settings; 0 or the error.
int ReadDrawingHeader(Program& p);

// ---------------------------------------------------------------------------
// Closing

// True when the drawing was opened through a working copy.
bool UsingWorkingCopy(const Program& p);
// Closes the drawing, copies the working copy home and deletes it. When the
// copy fails the working copy is kept (nothing of the edits is lost) and the
// optimisation switch is turned off.
void CopyWorkingCopyHome(Program& p);
// Closes and deletes the working copy, leaving the home file as it was.
void DiscardWorkingCopy(Program& p);
// Closes the drawing file and the layer file (every edit is already in it).
void CloseDrawingFile(Program& p);
// The whole close of an open drawing: header, "Save Current Edits ?" when a
// working copy is in use (asked until answered), closing. Nothing without a
// drawing.
void CloseDrawing(Program& p);

// ---------------------------------------------------------------------------
// Create and load

// File, Create after the drawing-or-font box (1 drawing, 2 font, 4 cancel).
void RunCreateItem(Program& p, int boxAnswer);
// File, Load after the drawing-or-font box: the prompt and the file picker,
// which loads what is chosen.
void RunLoadItem(Program& p, int boxAnswer);

// The checks of a typed name before anything is made: 0 when the name is
// free; otherwise the message has been shown ("Duplicate drawing name !",
// "Bad filename !" or the file error) and the name must be asked again.
int CheckNewName(Program& p, DrawingKind kind, const std::string& name);
// Resets the windows for a new drawing and fits the limits in window 1.
void ResetViewForNewDrawing(Program& p);
// Makes and opens the new drawing (or font) file and its layer file, writes
// the header and the first layer; sets DrawingPath, DrawingHome and the
// working-copy flag. Answers 0 or the error (which the caller treats as fatal).
int MakeNewFiles(Program& p, DrawingKind kind, const std::string& name);
// Writes the slots of a new font and makes slot 0 the record area.
int LayOutNewFont(Program& p, const FontLayout& layout);
// Opens the first object and marks the drawing open; regenerates.
int StartNewDrawing(Program& p);

// The cursor spacing questions ("X axis spacing =" and so on), each stored
// at once; a cancelled one ends the dialogue.
void CursorSpacingDialogue(Program& p);

// Loads the drawing or font `name` (a bare file name) from the drawing
// directory, after closing the open one. A font then asks for the character
// to edit. Answers 0, or the error that was shown; after an error no drawing
// is open.
int LoadDrawing(Program& p, const std::string& name, DrawingKind kind);
// Makes slot `slot` of the open font the record area and positions there.
int EditFontSlot(Program& p, int slot);
// True when a body record of `bytes` (with its object's frame) fits in the
// slot being edited; always true for a drawing. Shows "Character storage
// full !" when it does not.
bool CheckFontRoom(Program& p, int64_t bytes);

// Reads the records from `from` to the end of the data, sets the end of the
// data and adopts a final object under construction; without one a new
// object is opened there. 0 or the reader's error.
int PositionForAppending(DrawingDb& db, int64_t from, const Point3& currentPoint,
                         const CurrentAttributes& attrs);

// ---------------------------------------------------------------------------
// Copying and purging

// Copies src to dst when the target drive has room (its free space, -1 when
// unknown, minus 102400 bytes must hold the source). The copy is made under
// a temporary name and then renamed, so a failed copy leaves dst untouched.
// Answers 0, kNotEnoughDiskSpace or the file error.
int CopyFileChecked(const DosFileSystem& fs, const std::string& src, const std::string& dst,
                    int64_t targetFree);
// The same with the target drive's free space, reporting a failure and then
// turning the drawing optimisation switch off.
int CopyDrawingFile(Program& p, const std::string& src, const std::string& dst);

// Reports a file error: "Bad filename !" (64), "Not enough disk space !"
// (101, and a full disk), otherwise "File error ! #" and the number.
void ReportDrawingFileError(Program& p, int err);

// What a purge did.
struct PurgeResult {
    int objectsKept = 0;
    int objectsRemoved = 0;
    int64_t dataEnd = 0;  // position of the new 0 word
};
// Compacts the open drawing at `path`: the records without the deleted
// objects, every link recomputed, go to a new file, which is read back and
// checked before it replaces the drawing. On any failure the drawing stays
// as it was and open. Answers 0 or the error.
int PurgeOpenDrawing(const DosFileSystem& fs, DrawingDb& db, const std::string& path,
                     const Point3& currentPoint, const CurrentAttributes& attrs, PurgeResult& out);
// File menu, Purge.
void PurgeDrawing(Program& p);

}  // namespace tess
