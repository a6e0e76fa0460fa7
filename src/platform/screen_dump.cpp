// Dumps of the screen to host files: the picture as a PNG through the
// palette, and the text layer as UTF-8 lines.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/host.h"

namespace tess {

namespace {

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail, so the rows are prepared by
// the caller.
bool WritePng(std::FILE* f, int width, int height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SaveScreenPng(const Screen& s, const std::string& hostPath) {
    const int width = Screen::kWidth;
    const int height = std::min(s.height, static_cast<int>(s.pixels.size() / width));
    if (height <= 0) return false;

    std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t c = s.paletteRgb[s.pixels[i] & 15];
        rgb[i * 3] = static_cast<png_byte>(c >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(c >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(c);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;

    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) return false;
    const bool written = WritePng(f, width, height, rows);
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed)) {
        std::remove(hostPath.c_str());
        return false;
    }
    return true;
}

bool SaveScreenText(const Screen& s, const std::string& hostPath) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (int row = 1; row <= s.textRows; ++row) {
        std::string line;
        for (int col = 1; col <= Screen::kTextCols; ++col) line += Cp437ToUtf8(ReadChar(s, row, col));
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
    out.close();
    return static_cast<bool>(out);
}

}  // namespace tess
