// Walking the display list across its pages.
#pragma once

#include "display/display_context.h"

namespace tess {

// Makes `page` the display-list page in memory through the list's paging
// (installed by InstallDisplayPaging); false when it cannot be had.
inline bool LoadListPage(DisplayContext& p, int page) {
    DisplayList& list = p.tables.DisplayList;
    if (list.LoadedPage == page) return true;
    return p.db.SwitchPage && p.db.SwitchPage(list, page) == 0;
}

}  // namespace tess
