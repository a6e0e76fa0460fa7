// The Rdrw items that ask where the new regeneration is centred.
#pragma once

namespace tess {

struct InputContext;

// Rdrw side-menu items.
void ReGenerateItem(InputContext& p);
void ReGenAllItem(InputContext& p);
void ReGenNewItem(InputContext& p);

}  // namespace tess
