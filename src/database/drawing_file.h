// The open drawing file as a whole: the file operations of creating,
// loading and closing drawings and fonts, their header and layer file, the
// working copy kept in the optimisation directory, copying files, and the
// purge that compacts a drawing. Nothing here asks or shows anything: every
// operation answers 0 or the error, which the caller reports.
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
#include <vector>

#include "database/binfile.h"
#include "database/config.h"
#include "database/drawing_header.h"
#include "database/font_file.h"
#include "database/window_record.h"

namespace tess {

struct DataOutcome;

struct DatabaseContext;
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
    bool DrawingOpen = false;  // a drawing or font is open for editing
    std::string DrawingDir;    // where drawings are opened, ending in "\"
    std::string DrawingPath;   // the file being edited ("No File" in DrawingDir when none)
    std::string DrawingHome;   // with a working copy: the file it goes home to
    DrawingKind Kind = DrawingKind::Drawing;  // of the open file; Purge refuses fonts
    bool WorkingCopy = false;                 // DrawingPath is a copy of DrawingHome
    // Set by a load that cut the damaged end of the drawing: the copy of the
    // file as it was, kept beside the home file.
    std::string DamagedCopy;
    // Set by a load that found the journal of an edit stopped halfway and
    // put the drawing back as it was before that edit.
    bool JournalRolledBack = false;
    // A new drawing being made: the scratch file beside DrawingPath that it
    // is written into until its first object stands ("" otherwise).
    std::string Unpublished;
    BinFile LayerFile;
    std::string CurLayerName;  // shown on the status line
    int LayerCount = 0;        // layers listed by the last load of the layer list
    // Where readers of the open file start: after the header for a drawing,
    // at the chosen character's slot for a font being edited.
    int64_t RecordStart = kFirstRecordPos;
    FontLayout Font;   // W and N of an open font
    int FontSlot = -1; // slot being edited
    std::array<float, 3> CursorSpacing{1, 1, 1};
};

// Scales of text and dimension arrows (kept in the drawing header), the
// font text is placed with, and the extension-line overlaps of dimensions
// (which follow AutoSize with the scales; not saved).
struct TextSettings {
    float TextScaleX = 1, TextScaleY = 1;
    float ArrowScaleX = 1, ArrowScaleY = 1;
    std::string FontName = "No Font";
    float ExtOverlapObject = 0, ExtOverlapArrow = 0;
};

// ---------------------------------------------------------------------------
// Header

// The header as the present settings give it, and back. Applying adapts the
// window frames when the header was saved under another screen mode.
DrawingHeader HeaderFromSettings(const DatabaseContext& p);
void ApplyHeader(DatabaseContext& p, const DrawingHeader& h);

// Writes the drawing header of the open drawing; 0 or the error (nothing
// is written without an open drawing).
int WriteDrawingHeader(DatabaseContext& p);
// Reads the header of the open drawing into the settings; 0 or the error.
int ReadDrawingHeader(DatabaseContext& p);

// ---------------------------------------------------------------------------
// Opening and closing

// True when the drawing was opened through a working copy.
bool UsingWorkingCopy(const DatabaseContext& p);
// Closes the drawing, copies the working copy home and deletes it. When the
// copy fails the working copy is kept (nothing of the edits is lost), the
// optimisation switch is turned off and the error is answered.
int CopyWorkingCopyHome(DatabaseContext& p);
// Closes and deletes the working copy, leaving the home file as it was.
void DiscardWorkingCopy(DatabaseContext& p);
// The host-side files an open drawing or font holds: the file being edited,
// its home file when that is a working copy, and its layer file. Empty when
// nothing is open. Full DOS paths.
std::vector<std::string> FilesInUse(const DatabaseContext& p);
// Closes the drawing file and the layer file (every edit is already in it).
void CloseDrawingFile(DatabaseContext& p);
// No drawing: DrawingPath "No File" in the drawing directory.
void ForgetDrawing(DatabaseContext& p);
// After a failed or abandoned opening: the files closed, a working copy
// deleted, no drawing.
void AbandonOpening(DatabaseContext& p);

// The checks of a typed name before anything is made: 0 when the name is
// free, fileerr::FileExists when a drawing or a font of that name exists
// (the two share the layer file; at home or, with a working copy, in either
// place), otherwise the file error.
int NewNameStatus(DatabaseContext& p, DrawingKind kind, const std::string& name);
// Resets the windows for a new drawing and fits the limits in window 1.
void ResetViewForNewDrawing(DatabaseContext& p);
// Makes and opens the new drawing (or font) file and its layer file, writes
// the header and the first layer; sets DrawingPath, DrawingHome and the
// working-copy flag. Answers 0 or the error (which the caller treats as fatal).
// The file is made under a scratch name beside DrawingPath (Unpublished) and
// takes its own name only in OpenNewDrawing, once it is whole: a program
// stopped in between leaves no file of the new name that would neither load
// nor let the name be made again.
int MakeNewFiles(DatabaseContext& p, DrawingKind kind, const std::string& name);
// Writes the slots of a new font and makes slot 0 the record area.
int LayOutNewFont(DatabaseContext& p, const FontLayout& layout);
// Opens the first object, gives the file its name and marks the drawing open.
int OpenNewDrawing(DatabaseContext& p);
// Closes and deletes the scratch file of a new drawing that did not get its
// name; nothing when there is none.
void DiscardUnpublished(DatabaseContext& p);

// Opens the drawing or font `name` (a bare file name) from the drawing
// directory, through a working copy when the drawing optimisation is on. A
// working copy that cannot be made turns the optimisation off and the home
// file is edited; its error goes to `copyError`. A drawing is then
// positioned for appending and marked open; a font has its layout read and
// waits for OpenFontSlot. Answers 0 or the error (the files are left for
// AbandonOpening).
//
// Nothing is written into a drawing whose data do not read cleanly up to
// the object under construction that ends every drawing, unless the damage
// lies only behind its last complete object: then a copy of the file as it
// was is kept under a new name beside the home file (DamagedCopy), and the
// damaged end is cut. A record whose length change in place was stopped
// halfway gets its trailer back from its leading count; an object under
// construction keeps the records before the damage; a finished object
// whose ElementEnd is missing at the end of the data is under construction
// again; otherwise a new object under construction follows the last
// complete one. A drawing with damage before a finished object is refused
// with the reading error and left as it is.
//
// Before anything else, the journal of a group edit stopped halfway is
// rolled back into the home file (JournalRolledBack); the journal of a
// working copy that is about to be replaced is dropped.
int OpenDrawingFiles(DatabaseContext& p, const std::string& name, DrawingKind kind, int& copyError);
// OpenDrawingFiles in two halves, so that a load reads the data once: the
// first opens the files and reads the header and the layer states, writing
// nothing; a regeneration may then read the data (with hidden objects read
// through, RecordReader::readHidden) and hand what it found to the second,
// which takes data that read soundly as they stand and otherwise reads and
// judges them itself as above. `read` may be null.
int BeginOpeningDrawing(DatabaseContext& p, const std::string& name, DrawingKind kind, int& copyError);
int FinishOpeningDrawing(DatabaseContext& p, const DataOutcome* read);
// Opens a drawing only to read it (a picture or plot of it made from the
// command line): `hostPath` is a path of the host. The windows come from
// its header in the screen mode they were saved in; the layer names and
// states are read from the layer file beside it (every layer shows when
// there is none); the data must read cleanly to their 0 word. Nothing is
// ever written and the drawing is not marked open for editing. Answers 0 or
// the error (the files closed again).
int OpenDrawingForReading(DatabaseContext& p, const std::string& hostPath,
                          std::vector<std::string>& layerNames);
// The one-line message of a command-line mode that failed on a host file:
// "WHAT PATH (error N)".
std::string HostFileFailure(const std::string& what, const std::string& path, int err);
// Makes slot `slot` of the open font the record area, positions there and
// marks the font open.
int OpenFontSlot(DatabaseContext& p, int slot);
// True when a body record of `bytes` (with its object's frame) fits in the
// slot being edited; always true for a drawing.
bool FontSlotHasRoom(const DatabaseContext& p, int64_t bytes);

// Reads the records from `from` to the end of the data, sets the end of the
// data and adopts a final object under construction; without one a new
// object is opened there. 0 or the reader's error. For data this program
// has just written or laid out (a purged drawing, a font's slot).
int PositionForAppending(DrawingDb& db, int64_t from, const Point3& currentPoint,
                         const CurrentAttributes& attrs);

// ---------------------------------------------------------------------------
// Copying and purging

// Copies src to dst when the target drive has room (its free space, -1 when
// unknown, minus 102400 bytes must hold the source). The copy is made under
// a scratch name that no file had and then renamed, so a failed copy leaves
// dst untouched and no other file is ever overwritten.
// Answers 0, kNotEnoughDiskSpace or the file error.
int CopyFileChecked(const DosFileSystem& fs, const std::string& src, const std::string& dst,
                    int64_t targetFree);
// The same with the target drive's free space; a failure turns the drawing
// optimisation switch off.
int CopyDrawingFile(DatabaseContext& p, const std::string& src, const std::string& dst);

// What a purge did.
struct PurgeResult {
    int objectsKept = 0;
    int objectsRemoved = 0;
    int64_t dataEnd = 0;  // position of the new 0 word
};
// Compacts the open drawing at `path`: the records without the deleted
// objects, every link recomputed, go to a new file under a scratch name that
// no file had, which is read back and checked before it replaces the drawing. On any failure the drawing stays
// as it was and open. Answers 0 or the error.
int PurgeOpenDrawing(const DosFileSystem& fs, DrawingDb& db, const std::string& path,
                     const Point3& currentPoint, const CurrentAttributes& attrs, PurgeResult& out);

}  // namespace tess
