/*
 * Compares a screen, pixel by pixel through its palette, with an expected PNG read back as 8-bit
 * RGB, and on a mismatch saves the screen in the test output for inspection. ScreenMatchesImage
 * first clears any stale actual image, then either rewrites the expected image when
 * TESS_UPDATE_IMAGES is exactly "1" or reads and compares it. The helpers read the file, clamp the
 * height to the pixels present and format colours for the message.
 */
#include "support/screen_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace tess::test {
namespace {

int ScreenHeight(const Screen& s) {
    // Clamped to the whole rows of Screen::kWidth pixels the buffer holds, so a buffer of 200 such
    // rows under a 480-row mode gives 200 and the indexing in the comparison stays inside it.
    return std::min(s.height, static_cast<int>(s.pixels.size() / Screen::kWidth));
}

// An image file as 8-bit RGB triples; false when it cannot be read.
bool ReadRgbImage(const std::string& path, int& width, int& height, std::vector<png_byte>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    // With the format set to RGB this is width * height * 3 bytes; the row stride 0 passed to
    // finish_read means packed rows.
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

std::string Hex(uint32_t rgb) {
    char b[8];
    std::snprintf(b, sizeof b, "#%06X", rgb & 0xFFFFFF);
    return b;
}

}  // namespace

::testing::AssertionResult ScreenMatchesImage(const Screen& s, const std::string& name) {
    const std::string expectedPath = std::string(TESS_TEST_DATA) + "/" + name + ".png";
    const std::string actualPath = std::string(TESS_TEST_OUT) + "/" + name + ".actual.png";
    std::error_code ec;
    // Removed first so an actual image left by an earlier failing run never outlives a passing
    // one.
    std::filesystem::remove(actualPath, ec);

    const char* update = std::getenv("TESS_UPDATE_IMAGES");
    if (update != nullptr && std::string_view(update) == "1") {
        if (!SaveScreenPng(s, expectedPath))
            return ::testing::AssertionFailure() << "cannot write the expected image " << expectedPath;
        std::printf("expected image written: %s\n", expectedPath.c_str());
        return ::testing::AssertionSuccess();
    }

    // What differs, if anything.
    std::string difference;
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    const int screenHeight = ScreenHeight(s);
    if (!ReadRgbImage(expectedPath, width, height, rgb)) {
        difference = "there is no readable expected image " + expectedPath;
    } else if (width != Screen::kWidth || height != screenHeight) {
        difference = "the screen is 640 x " + std::to_string(screenHeight) + ", " + expectedPath + " " +
                     std::to_string(width) + " x " + std::to_string(height);
    } else {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                // Only the low four bits of a pixel pick its palette colour, as the screen shows
                // it.
                const uint32_t shown = s.paletteRgb[s.pixels[i] & 15];
                const uint32_t want = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
                if (shown == want) continue;
                // Every differing pixel is counted but only the first in row-major order is
                // described, so three differences read "3 pixels differ from ..., the first at (x,
                // y): ...".
                if (count++ == 0)
                    difference = "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + Hex(shown) +
                                 " instead of " + Hex(want);
            }
        if (count == 0) return ::testing::AssertionSuccess();
        difference = std::to_string(count) + " pixels differ from " + expectedPath + ", the " + difference;
    }

    std::filesystem::create_directories(TESS_TEST_OUT, ec);
    const std::string where = SaveScreenPng(s, actualPath) ? "the screen is in " + actualPath
                                                              : "the screen could not be written to " + actualPath;
    return ::testing::AssertionFailure() << "screen \"" << name << "\": " << difference << "; " << where
                                         << " (TESS_UPDATE_IMAGES=1 writes the expected images)";
}

}  // namespace tess::test
