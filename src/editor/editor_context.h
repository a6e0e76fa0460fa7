// The drawing editor's part of the program: every command it runs and the
// side menu's own state.
#pragma once

#include "attributes/attributes.h"
#include "construction/edit_context.h"
#include "curves/curve_settings.h"
#include "dimensions/dimensions.h"
#include "editor/side_menu.h"
#include "groups/groups.h"
#include "hiding/hiding_state.h"
#include "plotting/plot.h"
#include "printing/print_format.h"
#include "solids/solids.h"
#include "text/text_engine.h"

namespace tess {

struct EditorContext : EditContext {
    using EditContext::EditContext;
    SideMenuState side;
    PlotSettings plot;
    CurveSettings curves;
    HidingState hiding;
    GroupState groups;
    AttributeState attributes;
    TextState textFont;  // the font of the Text and Dims items
    DimSettings dims;
    PrintSettings printing;
    SolidSettings solids;
};

}  // namespace tess
