#include "database/drawing_file.h"

#include "shell/program_state.h"

namespace tess {

void WriteDrawingHeader(Program&) {}
bool UsingWorkingCopy(const Program&) { return false; }
void CopyWorkingCopyHome(Program& p) { CloseDrawingFile(p); }
void DiscardWorkingCopy(Program& p) { CloseDrawingFile(p); }

void CloseDrawingFile(Program& p) {
    p.db.file.Close();
    ResetWriterState(p.db);
    p.shell.DrawingOpen = false;
}

void PurgeDrawing(Program&) {}

}  // namespace tess
