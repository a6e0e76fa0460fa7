// The question where a regeneration is centred.
#pragma once

namespace tess {

struct InputContext;

// "Regenerate  < Auto > < NewCenter >": Auto centres the current window's
// cursor on the picture, NewCenter asks for the centre as a point.
// PointStatus Given goes on, Cancelled when the question was left.
void AskRegenCenter(InputContext& p);

}  // namespace tess
