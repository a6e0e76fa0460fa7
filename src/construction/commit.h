// The commit step: what a construction command does with the point the
// user has just given, chosen by the ConstructionState it asked with. The
// segments of a series are drawn in their final look, the figures of
// Triangle, Rectangle and Prllogram are written as closed objects, the
// curve states leave their figure in the AuxDisplayList for the command.
#pragma once

namespace tess {

struct EditContext;

// Runs the commit step of the present ConstructionState; AskPoint calls it
// when a point has been given. A failure that writes the drawing is shown
// and kept in CommitError.
void CommitStep(EditContext& p);

}  // namespace tess
