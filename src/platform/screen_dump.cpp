// Dumps of the screen to host files: the picture as a PNG through the
// palette, and the text layer as UTF-8 lines.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/files.h"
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
    Raster r;
    r.width = Screen::kWidth;
    r.height = std::min(s.height, static_cast<int>(s.pixels.size() / Screen::kWidth));
    if (r.height <= 0) return false;
    r.pixels.assign(s.pixels.begin(), s.pixels.begin() + static_cast<ptrdiff_t>(r.width) * r.height);
    std::string png;
    return EncodeRasterPng(r, s.paletteRgb, png) && ReplaceHostFile(hostPath, png) == 0;
}

namespace {

// 8-bit RGB bytes, row by row, as the bytes of a PNG.
bool EncodeRgbBytes(int width, int height, std::vector<png_byte>& bytes, std::string& out) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    if (!f) return false;
    const bool written = WritePng(f, width, height, rows);
    const bool closed = std::fclose(f) == 0;
    if (written && closed) out.assign(buffer, size);
    std::free(buffer);
    return written && closed;
}

void PutRgb(png_byte* at, uint32_t c) {
    at[0] = static_cast<png_byte>(c >> 16);
    at[1] = static_cast<png_byte>(c >> 8);
    at[2] = static_cast<png_byte>(c);
}

}  // namespace

bool EncodeRasterPng(const Raster& r, const std::array<uint32_t, 16>& rgb, std::string& out) {
    const size_t count = static_cast<size_t>(r.width) * r.height;
    if (r.width <= 0 || r.height <= 0 || r.pixels.size() != count) return false;
    std::vector<png_byte> bytes(count * 3);
    for (size_t i = 0; i < count; ++i) PutRgb(&bytes[i * 3], rgb[r.pixels[i] & 15]);
    return EncodeRgbBytes(r.width, r.height, bytes, out);
}

bool EncodeRgbPng(int width, int height, const std::vector<uint32_t>& xrgb, std::string& out) {
    const size_t count = static_cast<size_t>(width) * height;
    if (width <= 0 || height <= 0 || xrgb.size() != count) return false;
    std::vector<png_byte> bytes(count * 3);
    for (size_t i = 0; i < count; ++i) PutRgb(&bytes[i * 3], xrgb[i]);
    return EncodeRgbBytes(width, height, bytes, out);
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
