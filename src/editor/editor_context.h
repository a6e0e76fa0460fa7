// The drawing editor's part of the program: every command it runs and the
// side menu's own state.
#pragma once

#include "construction/edit_context.h"
#include "curves/curve_settings.h"
#include "editor/side_menu.h"
#include "plotting/plot.h"
#include "hiding/hiding_state.h"

namespace tess {

struct EditorContext : EditContext {
    using EditContext::EditContext;
    SideMenuState side;
    PlotSettings plot;
    CurveSettings curves;
    HidingState hiding;
};

}  // namespace tess
