// Dumps of the screen to host files: the picture as a PNG through the
// palette, and the text layer as UTF-8 lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/png_encoder.h"

namespace tess {

// Turns the screen into host files. SaveScreenPng copies the shown pixel rows into a Raster;
// EncodeRasterPng looks up each attribute's low four bits in a 16-entry 0xRRGGBB table, splits the
// colour into three bytes and hands them to EncodePngRgb. EncodeRgbPng does the same for whole
// 0xRRGGBB words. SaveScreenText writes each text row as one UTF-8 line.
bool SaveScreenPng(const Screen& s, const std::string& hostPath) {
    Raster r;
    r.width = Screen::kWidth;
    // The height is also limited by the buffer's size, so the copy below never reads past the
    // pixel vector.
    r.height = std::min(s.height, static_cast<int>(s.pixels.size() / Screen::kWidth));
    if (r.height <= 0) return false;
    r.pixels.assign(s.pixels.begin(), s.pixels.begin() + static_cast<ptrdiff_t>(r.width) * r.height);
    std::string png;
    return EncodeRasterPng(r, s.paletteRgb, png) && ReplaceHostFile(hostPath, png) == 0;
}

namespace {

void PutRgb(uint8_t* at, uint32_t c) {
    at[0] = static_cast<uint8_t>(c >> 16);
    at[1] = static_cast<uint8_t>(c >> 8);
    at[2] = static_cast<uint8_t>(c);
}

}  // namespace

bool EncodeRasterPng(const Raster& r, const std::array<uint32_t, 16>& rgb, std::string& out) {
    const size_t count = static_cast<size_t>(r.width) * r.height;
    if (r.width <= 0 || r.height <= 0 || r.pixels.size() != count) return false;
    std::vector<uint8_t> bytes(count * 3);
    for (size_t i = 0; i < count; ++i) PutRgb(&bytes[i * 3], rgb[r.pixels[i] & 15]);
    return EncodePngRgb(r.width, r.height, bytes, out);
}

bool EncodeRgbPng(int width, int height, const std::vector<uint32_t>& xrgb, std::string& out) {
    const size_t count = static_cast<size_t>(width) * height;
    if (width <= 0 || height <= 0 || xrgb.size() != count) return false;
    std::vector<uint8_t> bytes(count * 3);
    for (size_t i = 0; i < count; ++i) PutRgb(&bytes[i * 3], xrgb[i]);
    return EncodePngRgb(width, height, bytes, out);
}

bool SaveScreenText(const Screen& s, const std::string& hostPath) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (int row = 1; row <= s.textRows; ++row) {
        std::string line;
        for (int col = 1; col <= Screen::kTextCols; ++col) line += Cp437ToUtf8(ReadChar(s, row, col));
        // For an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the line
        // becomes empty.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
    // Closing flushes the buffer, so a failed final write still shows in the stream state
    // returned.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace tess
