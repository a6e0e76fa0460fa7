/*
 * Turns a printfile on disk into a PNG of its dots. The whole file is read into memory and decoded
 * by LoadPrintfile. Its dot rows are then stretched to square proportions, encoded with a
 * two-colour palette, and written over the output file. Every failure stops at once with a
 * one-line message and the result 1.
 */
#include "printing/printfile_render.h"

#include <array>
#include <cstdint>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "printing/print_format.h"

namespace tess {
namespace {

// Beyond this many pixels the picture is refused rather than made.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

int ReadWhole(const std::string& path, std::string& bytes) {
    HostFile f;
    if (int err = f.OpenHost(path, OpenMode::Read)) return err;
    // The buffer is sized from the file's length; a read that returns fewer bytes counts as a
    // device error.
    bytes.assign(static_cast<size_t>(f.Length()), '\0');
    size_t got = 0;
    // An empty file is not read at all and is left to LoadPrintfile to reject.
    const int err = bytes.empty() ? 0 : f.Read(1, bytes.data(), bytes.size(), got);
    f.Close();
    if (err == 0 && got != bytes.size()) return fileerr::DeviceIo;
    return err;
}

}  // namespace

int RenderPrintfile(const PrintfileRenderJob& job, std::string& message) {
    std::string bytes;
    if (int err = ReadWhole(job.Printfile, bytes)) {
        message = job.Printfile + ": cannot be read (file error " + std::to_string(err) + ")";
        return 1;
    }
    PrintfileImage img;
    if (std::string why = LoadPrintfile(bytes, img); !why.empty()) {
        message = job.Printfile + ": not a printfile: " + why;
        return 1;
    }
    if (img.height == 0) {
        message = job.Printfile + ": the printfile holds no band lines";
        return 1;
    }
    const int cpi = img.driver.ColumnsPerInch, rpi = img.driver.RowsPerInch;
    // Rows are rescaled from row to column resolution with rounding: 480 dot rows at 72 rows and
    // 120 columns per inch give (480 * 120 + 36) / 72 = 800 picture rows.
    const int64_t rows = cpi > 0 && rpi > 0 ? (int64_t(img.height) * cpi + rpi / 2) / rpi : img.height;
    if (rows < 1 || rows * img.width > kMaxPixels) {
        message = job.Printfile + ": the picture would be too large";
        return 1;
    }
    Raster r = MakeRaster(img.width, static_cast<int>(rows), 0);
    for (int64_t y = 0; y < rows; ++y) {
        // Each picture row copies the source dot row at or above its scaled position; with equal
        // resolutions the rows map one to one.
        const int64_t from = rows == img.height ? y : std::min<int64_t>(img.height - 1, y * img.height / rows);
        const uint8_t* src = img.dots.data() + from * img.width;
        uint8_t* dst = r.pixels.data() + y * img.width;
        for (int x = 0; x < img.width; ++x) dst[x] = src[x];
    }
    std::array<uint32_t, 16> rgb{};
    rgb.fill(0x000000);
    // Dots are 0 or 1: 0 becomes white paper and any other index black.
    rgb[0] = 0xFFFFFF;
    std::string png;
    if (!EncodeRasterPng(r, rgb, png)) {
        message = "the picture could not be encoded";
        return 1;
    }
    if (int err = ReplaceHostFile(job.Output, png)) {
        message = job.Output + ": cannot be written (file error " + std::to_string(err) + ")";
        return 1;
    }
    return 0;
}

}  // namespace tess
