// The "Text" sub-menu (placing strings six ways, choosing the font and the
// text scales) and part insertion ("Surf Part").
#pragma once

#include <optional>
#include <string>

#include "text/text_engine.h"

namespace tess {

struct EditContext;

// The six placements: how the box of SeriesPoints 1..3 is asked for.
enum class Placement { Box, Stacked, Left, Right, Centered, Between };

// Asks the points of a placement and leaves its box in SeriesPoints 1..3.
// False when a point request was cancelled, or for Box and Stacked when the
// third point equals the first or the second (nothing is to be drawn).
bool AskPlacementBox(EditContext& p, Placement how);
// Layout kind a placement passes to PlaceText.
int PlacementKind(Placement how);

// The text question "Text >": the typed text, nothing when cancelled.
std::optional<std::string> AskText(EditContext& p);

// The choice "HEAD < X scale > =x < Y scale > =y < Auto > LAST" until an
// answer other than the scales and Auto (AutoSize for both) ends it.
void AskScalePair(EditContext& p, const std::string& head, float& x, float& y, const char* last);
// A scale of 0 becomes AutoSize (done whenever a text item is chosen).
void DefaultTextScales(EditContext& p);
// Messages of a text item that cannot run or whose text could not be drawn.
void ShowNoFont(EditContext& p);
void ShowTextError(EditContext& p, int err);

// Text items.
void BoxTextCommand(EditContext& p, TextState& t);
void StackedBoxCommand(EditContext& p, TextState& t);
void LeftJustfyCommand(EditContext& p, TextState& t);
void RightJstfyCommand(EditContext& p, TextState& t);
void CenteredCommand(EditContext& p, TextState& t);
void BetweenCommand(EditContext& p, TextState& t);
void FontSelectCommand(EditContext& p, TextState& t);
void TextScaleCommand(EditContext& p);

// Surf Part: a part file placed like the glyph of "!" in one of the six ways.
void SurfPartCommand(EditContext& p, TextState& t);

}  // namespace tess
