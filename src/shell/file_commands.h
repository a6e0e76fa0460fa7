// The File menu's drawing dialogues: Load and Create of drawings and fonts,
// the close of an open drawing with its save question, and Purge. The file
// operations themselves are in database/drawing_file.h.
#pragma once

#include <string>

#include "database/drawing_file.h"

namespace tess {

struct Program;

// File menu items.
void LoadItem(Program& p);
void CreateItem(Program& p);
void PurgeDrawing(Program& p);

// File, Create after the drawing-or-font box (1 drawing, 2 font, 4 cancel).
void RunCreateItem(Program& p, int boxAnswer);
// File, Load after the drawing-or-font box: the prompt and the file picker,
// which loads what is chosen.
void RunLoadItem(Program& p, int boxAnswer);

// The checks of a typed name before anything is made: 0 when the name is
// free; otherwise the message has been shown ("Duplicate drawing name !",
// "Bad filename !" or the file error) and the name must be asked again.
int CheckNewName(Program& p, DrawingKind kind, const std::string& name);
// Opens the first object, marks the drawing open and regenerates.
int StartNewDrawing(Program& p);

// Loads the drawing or font `name` (a bare file name) from the drawing
// directory, after closing the open one. A font then asks for the character
// to edit. Answers 0, or the error that was shown; after an error no drawing
// is open.
int LoadDrawing(Program& p, const std::string& name, DrawingKind kind);

// The whole close of an open drawing: header, "Save Current Edits ?" when a
// working copy is in use (asked until answered), closing. Nothing without a
// drawing.
void CloseDrawing(Program& p);
// Copies the working copy home, reporting a failure.
void TakeWorkingCopyHome(Program& p);
// Writes the drawing header, reporting a failure.
void SaveDrawingHeader(Program& p);

// Reports a file error: "Bad filename !" (64), "Not enough disk space !"
// (101, and a full disk), otherwise "File error ! #" and the number.
void ReportDrawingFileError(Program& p, int err);

}  // namespace tess
