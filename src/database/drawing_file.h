// The open drawing file as a whole: its header, the working copy, closing.
#pragma once

namespace tess {

struct Program;

// Writes the drawing header of the open drawing.
void WriteDrawingHeader(Program& p);
// True when the drawing was opened through a working copy.
bool UsingWorkingCopy(const Program& p);
// Copies the working copy home, closes and deletes it.
void CopyWorkingCopyHome(Program& p);
// Closes and deletes the working copy, leaving the home file as it was.
void DiscardWorkingCopy(Program& p);
// Closes the drawing file (every edit is already in it).
void CloseDrawingFile(Program& p);
// File menu, Purge.
void PurgeDrawing(Program& p);

}  // namespace tess
