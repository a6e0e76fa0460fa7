// What the screen and the display list show after a write to the drawing
// failed: the drawing as the file holds it. A commit step draws its figure
// and, for a series, lists it before the command writes it; when the write
// then fails, the figure must go again.
#pragma once

namespace tess {

struct EditContext;

// The append point of the display list (ElemCount on page ElemPages).
struct ListEnd {
    int count = 0;
    int pages = 0;
};
ListEnd DisplayListEnd(const EditContext& p);

// The display list ends at `end` again: the entries a commit step added
// behind it are dropped. Then the windows are drawn again (ShowAsWritten).
void TakeBackUnwritten(EditContext& p, ListEnd end);

// Draws the open windows again from the drawing: the current window from
// its display list; with other windows open, whose pictures have no list in
// memory, every window is regenerated.
void ShowAsWritten(EditContext& p);

}  // namespace tess
