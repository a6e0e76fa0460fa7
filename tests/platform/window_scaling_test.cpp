// The window shows the screen on a 4:3 picture as large as it allows,
// scaled sharply: whole multiples first, then a smooth reduction, so every
// screen pixel stays a block of its own colour.
#include "platform/window_scaling.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tess {
namespace {

TEST(WindowScaling, TheFourByThreePictureFillsTheWindowOneWay) {
    struct Case {
        int width, height, rows;
        WindowPicture want;
    } cases[] = {
        {1280, 960, 480, {0, 0, 1280, 960, 2, 2}},   // a whole multiple: nothing to reduce
        {1100, 900, 480, {0, 37, 1100, 825, 2, 2}},  // twice, reduced to the width
        {1000, 700, 480, {33, 0, 933, 700, 2, 2}},   // twice, reduced to the height
        {320, 240, 480, {0, 0, 320, 240, 1, 1}},     // smaller than the screen: only reduced
        {1280, 960, 200, {0, 0, 1280, 960, 2, 5}},   // the EGA rows stretched to 4:3
        {1280, 960, 350, {0, 0, 1280, 960, 2, 3}},
    };
    for (const Case& c : cases) {
        const WindowPicture got = PlacePicture(c.width, c.height, c.rows);
        const WindowPicture& w = c.want;
        EXPECT_TRUE(got.x == w.x && got.y == w.y && got.width == w.width && got.height == w.height &&
                    got.wholeX == w.wholeX && got.wholeY == w.wholeY)
            << c.width << "x" << c.height << " " << c.rows << ": " << got.x << "," << got.y << " " << got.width
            << "x" << got.height << " x" << got.wholeX << " x" << got.wholeY;
    }
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool ReadPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// The window's picture against the screen: black outside the 4:3 picture,
// and the middle of every screen pixel's block within `tolerance` of that
// pixel's colour (a smooth enlargement blends neighbours far into it).
void ExpectShowsScreen(const Picture& window, const Picture& screen, int tolerance) {
    const WindowPicture pic = PlacePicture(window.width, window.height, screen.height);
    int bars = 0, blurred = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            const bool inside = x >= pic.x && x < pic.x + pic.width && y >= pic.y && y < pic.y + pic.height;
            const uint8_t* p = window.At(x, y);
            if (!inside) bars += p[0] != 0 || p[1] != 0 || p[2] != 0;
        }
    for (int sy = 0; sy < screen.height; ++sy)
        for (int sx = 0; sx < screen.width; ++sx) {
            const int x = pic.x + (2 * sx + 1) * pic.width / (2 * screen.width);
            const int y = pic.y + (2 * sy + 1) * pic.height / (2 * screen.height);
            const uint8_t *p = window.At(x, y), *q = screen.At(sx, sy);
            for (int k = 0; k < 3; ++k) blurred += std::abs(p[k] - q[k]) > tolerance;
        }
    EXPECT_EQ(bars, 0) << "black outside the picture";
    EXPECT_EQ(blurred, 0) << "every screen pixel shown in its own colour";
}

TEST(WindowScaling, WindowsOfAnySizeAndFullScreenShowTheScreenSharply) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    // The virtual display is 1280 x 1024: full screen puts the picture
    // between bars of 32 rows.
    test::WriteHostFile(dir + "/w.tss",
                        "key Enter\nwait 0.3\nshot screen.png\n"
                        "window 1280 960\nwait 0.3\nwshot double.png\n"
                        "window 1100 900\nwait 0.3\nwshot between.png\n"
                        "fullscreen\nwait 0.3\nwshot full.png\n");
    const std::string command = "cd '" + dir + "' && env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                TESS_EXE + "' --scale 1 --script w.tss >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the script runs out at its end";
    Picture screen;
    ASSERT_TRUE(ReadPng(dir + "/screen.png", screen));
    struct Case {
        const char* file;
        int width, height, tolerance;
    } cases[] = {
        {"double.png", 1280, 960, 0},     // whole multiples: the screen's pixels exactly
        {"between.png", 1100, 900, 48},   // blended only at the blocks' edges
        {"full.png", 1280, 1024, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture window;
        ASSERT_TRUE(ReadPng(dir + "/" + c.file, window));
        ASSERT_EQ(window.width, c.width);
        ASSERT_EQ(window.height, c.height);
        ExpectShowsScreen(window, screen, c.tolerance);
    }
}

}  // namespace
}  // namespace tess
