#include "view/regen.h"

namespace tess {

void RegenerateAllWindows(Program&) {}

}  // namespace tess
