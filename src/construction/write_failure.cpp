#include "construction/write_failure.h"

#include "construction/edit_context.h"
#include "display/regen.h"

namespace tess {

ListEnd DisplayListEnd(const EditContext& p) {
    const DisplayList& list = p.tables.DisplayList;
    return {list.ElemCount, list.ElemPages};
}

void TakeBackUnwritten(EditContext& p, ListEnd end) {
    DisplayList& list = p.tables.DisplayList;
    bool reachable = end.pages == list.LoadedPage;
    if (!reachable && p.db.SwitchPage) reachable = p.db.SwitchPage(list, end.pages) == 0;
    if (!reachable) {
        // The page of the old end cannot be had back: the list is built
        // again from the file.
        RegenerateAllWindows(p);
        return;
    }
    list.Entries[static_cast<size_t>(end.count)] = {dispcode::EndOfList, 0, 0};
    list.ElemCount = end.count;
    list.ElemPages = end.pages;
    ShowAsWritten(p);
}

void ShowAsWritten(EditContext& p) {
    int open = 0;
    for (const WindowRecord& w : p.windows.Window) open += w.IsOpen == 1;
    if (open > 1)
        RegenerateAllWindows(p);
    else
        Redraw(p, p.windows.CurrentWindow);
}

}  // namespace tess
