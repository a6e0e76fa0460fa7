// PNG pictures made by the browser's own encoder (canvas toBlob).
#pragma once

#include <cstdint>
#include <string>

namespace tess {

// The canvas the page shows the program in, as it shows it, as PNG bytes.
// False when the page has no such canvas or the browser cannot encode it.
bool VisibleCanvasPng(std::string& out);

}  // namespace tess
