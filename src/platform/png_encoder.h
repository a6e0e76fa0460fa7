// The one PNG encoder of the program: 8-bit RGB pixels, row by row, as the
// bytes of a PNG file. The desktop build encodes with libpng; the web build
// has the browser's own encoder do it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// `rgb` holds width * height * 3 bytes. False when the picture cannot be encoded.
bool EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb, std::string& out);

}  // namespace tess
