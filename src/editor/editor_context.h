// The drawing editor's part of the program: every command it runs and the
// side menu's own state.
#pragma once

#include "attributes/attributes.h"
#include "construction/edit_context.h"
#include "editor/side_menu.h"
#include "groups/groups.h"

namespace tess {

struct EditorContext : EditContext {
    using EditContext::EditContext;
    SideMenuState side;
    GroupState groups;
    AttributeState attributes;
};

}  // namespace tess
