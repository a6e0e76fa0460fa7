// The drawing editor's part of the program: every command it runs and the
// side menu's own state.
#pragma once

#include "construction/edit_context.h"
#include "dimensions/dimensions.h"
#include "editor/side_menu.h"
#include "text/text_engine.h"

namespace tess {

struct EditorContext : EditContext {
    using EditContext::EditContext;
    SideMenuState side;
    TextState textFont;  // the font of the Text and Dims items
    DimSettings dims;
};

}  // namespace tess
