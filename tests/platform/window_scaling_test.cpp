// The window shows the 640 x 480 screen in whole multiples, centred, where
// it can: every glyph keeps its 8 x 8 pixels even.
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

TEST(WindowScaling, WholeMultiplesOnlyWhereTheScreenKeepsItsShape) {
    struct Case {
        int width, height, rows;
        bool whole;
    } cases[] = {
        {1000, 700, 480, true}, {640, 480, 480, true},   {1280, 960, 480, true},
        {639, 480, 480, false}, {800, 479, 480, false},  // smaller than the screen: filtered
        {1280, 960, 350, false}, {1280, 960, 200, false},  // stretched to 4:3 by a fraction
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeScaling(c.width, c.height, c.rows), c.whole) << c.width << "x" << c.height << " " << c.rows;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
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

TEST(WindowScaling, AWindowOf1000By700ShowsTheScreenOnceOverCentred) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = test::FreshDir();
    test::WriteVgaSettings(dir);
    test::WriteHostFile(dir + "/w.tss",
                        "key Enter\nwait 0.3\nwindow 1000 700\nwait 0.3\nwshot window.png\nshot screen.png\n");
    const std::string command = "cd '" + dir + "' && env -u SDL_VIDEODRIVER xvfb-run -a '" + TESS_EXE + "' --script w.tss >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the script runs out at its end";
    Picture window, screen;
    ASSERT_TRUE(ReadPng(dir + "/window.png", window));
    ASSERT_TRUE(ReadPng(dir + "/screen.png", screen));
    ASSERT_EQ(window.width, 1000);
    ASSERT_EQ(window.height, 700);
    const int x0 = (1000 - 640) / 2, y0 = (700 - 480) / 2;
    int differing = 0, border = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            const bool inside = x >= x0 && x < x0 + 640 && y >= y0 && y < y0 + 480;
            if (inside) differing += window.At(x, y) != screen.At(x - x0, y - y0);
            else border += window.At(x, y) != 0;
        }
    EXPECT_EQ(differing, 0) << "every screen pixel, the glyphs' included, shown once";
    EXPECT_EQ(border, 0) << "black borders";
}

}  // namespace
}  // namespace tess
