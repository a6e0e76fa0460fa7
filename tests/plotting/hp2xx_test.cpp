// The HP-GL of a drawing, rendered by an independent HP-GL interpreter
// (hp2xx), shows the same lines as the program's own screen render of the
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/regen.h"
#include "plotting/plot.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

struct Pixel {
    int x, y;
};

// The set pixels of a binary PBM (P4) image; false when it is not one.
bool ReadPbm(const std::string& bytes, int& w, int& h, std::vector<Pixel>& set) {
    size_t at = 0;
    auto token = [&]() {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        return bytes.substr(start, at - start);
    };
    if (token() != "P4") return false;
    w = std::atoi(token().c_str());
    h = std::atoi(token().c_str());
    ++at;  // the one blank before the raster
    const size_t rowBytes = static_cast<size_t>(w + 7) / 8;
    if (w <= 0 || h <= 0 || bytes.size() < at + rowBytes * static_cast<size_t>(h)) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (static_cast<uint8_t>(bytes[at + static_cast<size_t>(y) * rowBytes + x / 8]) >> (7 - x % 8) & 1)
                set.push_back({x, y});
    return true;
}

// The centre lines of a picture's frame: the mean place of the rows and
// columns that are mostly set, in each half of the picture.
struct Frame {
    double left = 0, right = 0, top = 0, bottom = 0;
};
Frame FrameOf(const std::vector<Pixel>& set, int w, int h) {
    std::vector<int> rows(static_cast<size_t>(h), 0), cols(static_cast<size_t>(w), 0);
    for (const Pixel& p : set) ++rows[static_cast<size_t>(p.y)], ++cols[static_cast<size_t>(p.x)];
    auto centre = [](const std::vector<int>& counts, int from, int to, int full) {
        double sum = 0;
        int n = 0;
        for (int i = from; i < to; ++i)
            if (counts[static_cast<size_t>(i)] * 10 > full * 6) sum += i, ++n;
        return n > 0 ? sum / n : -1;
    };
    return {centre(cols, 0, w / 2, h), centre(cols, w / 2, w, h), centre(rows, 0, h / 2, w),
            centre(rows, h / 2, h, w)};
}

// How many pixels of `from` have no pixel of `to` within `tolerance` pixels
// either way, when `from`'s frame is laid onto `to`'s.
int Strays(const std::vector<Pixel>& from, const Frame& a, const std::vector<Pixel>& to, const Frame& b,
           int w, int h, int tolerance) {
    std::vector<uint8_t> grid(static_cast<size_t>(w) * h, 0);
    for (const Pixel& p : to) grid[static_cast<size_t>(p.y) * w + p.x] = 1;
    const double sx = (b.right - b.left) / (a.right - a.left), sy = (b.bottom - b.top) / (a.bottom - a.top);
    int strays = 0;
    for (const Pixel& p : from) {
        const int x = static_cast<int>(std::lround(b.left + (p.x - a.left) * sx));
        const int y = static_cast<int>(std::lround(b.top + (p.y - a.top) * sy));
        bool near = false;
        for (int dy = -tolerance; dy <= tolerance && !near; ++dy)
            for (int dx = -tolerance; dx <= tolerance && !near; ++dx) {
                const int u = x + dx, v = y + dy;
                near = u >= 0 && v >= 0 && u < w && v < h && grid[static_cast<size_t>(v) * w + u];
            }
        strays += !near;
    }
    return strays;
}

TEST(PlotRender, HpglDrawnByAnotherInterpreterMatchesTheScreen) {
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "hp2xx is not installed (Debian package hp2xx): the HP-GL is not rendered";

    test::ProgramRig r;
    SetUnits(0, r.p.cfg.Units);
    r.NewDrawing("STAR");
    r.p.windows.CurrentPoint = {};
    Regenerate(r.p, 1);
    const WindowRecord& win = r.Win();
    const PlaneRect plane = PlaneOf(win);

    // A frame just inside the window that fixes the picture's extent, a
    // five-pointed star, a line crossing the window from edge to edge and
    // a slanted square partly outside it.
    const float in = 0.05f;
    r.AddObject({{{plane.PlaneX1 + in, plane.PlaneY1 + in, 0}, {plane.PlaneX2 - in, plane.PlaneY1 + in, 0},
                  {plane.PlaneX2 - in, plane.PlaneY2 - in, 0}, {plane.PlaneX1 + in, plane.PlaneY2 - in, 0},
                  {plane.PlaneX1 + in, plane.PlaneY1 + in, 0}}},
                true);
    std::vector<Point3> star;
    for (int k = 0; k <= 5; ++k) {
        const double a = 1.5707963 + k * 2.5132741;
        star.push_back({static_cast<float>(4.5 * std::cos(a)), static_cast<float>(4.5 * std::sin(a)), 0});
    }
    r.AddObject({star}, true);
    r.AddObject({{{-20, -4, 0}, {20, 5, 0}}}, false);
    r.AddObject({{{6, 0, 0}, {10, 4, 0}, {6, 8, 0}, {2, 4, 0}, {6, 0, 0}}}, true);

    // 16000 x 12000 steps of paper: the window's width fills it. (hp2xx
    // draws with a pen 0.1 mm wide at the plot's true size, so fine steps
    // keep its lines as thin as the screen's.)
    PlotDriver d;
    d.InitCodes = "IN;";
    d.FinishCodes = "PU;SP0;";
    d.Width = 16, d.Length = 12, d.Step = .001f;
    std::string hpgl;
    int readError = 0;
    ASSERT_EQ(PlotWindow(r.p, 1, d, false, false,
                         [&hpgl](std::string_view t) {
                             hpgl += t;
                             return 0;
                         },
                         readError),
              0);
    ASSERT_EQ(readError, 0);
    Redraw(r.p, 1);
    ASSERT_TRUE(SaveScreenPng(r.p.m.screen, r.dir + "/screen.png"));

    // The plot's extent in steps, rendered on a picture of the viewport's
    // size at 75 dots per inch, where hp2xx's pen is one dot wide.
    const PlotFrame f = FitPlot(plane, d, false, false);
    const int xMax = PlotterStep(plane.PlaneX2, f.X0, f.J), yMax = PlotterStep(plane.PlaneY2, f.Y0, f.J);
    const int pw = win.PortX2 - win.PortX1 + 1, ph = win.PortY2 - win.PortY1 + 1;
    test::WriteHostFile(r.dir + "/star.hpg", hpgl);
    // hp2xx overflows a fixed buffer on long path names, so it runs in the
    // output folder and is given bare file names.
    const std::string command = "cd '" + r.dir + "' && hp2xx -q -m pbm -c 11111111 -p 1 -d 75 -x 0 -X " +
                                std::to_string(xMax) + " -y 0 -Y " + std::to_string(yMax) + " -w " +
                                std::to_string(pw * 25.4 / 75) + " -h " + std::to_string(ph * 25.4 / 75) +
                                " -f star.pbm star.hpg >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int w = 0, h = 0;
    std::vector<Pixel> plotted;
    ASSERT_TRUE(ReadPbm(test::ReadHostFile(r.dir + "/star.pbm"), w, h, plotted));
    std::vector<Pixel> shown;
    const Screen& s = r.p.m.screen;
    for (int y = win.PortY1; y <= win.PortY2; ++y)
        for (int x = win.PortX1; x <= win.PortX2; ++x)
            if (s.pixels[static_cast<size_t>(y) * Screen::kWidth + x] == r.p.attrs.LineColor)
                shown.push_back({x - win.PortX1, y - win.PortY1});
    ASSERT_GT(plotted.size(), 1000u);
    ASSERT_GT(shown.size(), 1000u);
    const Frame fp = FrameOf(plotted, w, h), fs = FrameOf(shown, pw, ph);
    ASSERT_TRUE(fp.left >= 0 && fp.right > fp.left && fp.top >= 0 && fp.bottom > fp.top) << "no frame plotted";
    ASSERT_TRUE(fs.left >= 0 && fs.right > fs.left && fs.top >= 0 && fs.bottom > fs.top) << "no frame shown";
    // One scale for x and y: the frames have the same shape.
    EXPECT_NEAR((fp.right - fp.left) / (fp.bottom - fp.top), (fs.right - fs.left) / (fs.bottom - fs.top), 0.01);
    EXPECT_EQ(Strays(plotted, fp, shown, fs, pw, ph, 2), 0) << "plotted pixels away from the screen's lines";
    EXPECT_EQ(Strays(shown, fs, plotted, fp, w, h, 2), 0) << "screen pixels away from the plotted lines";
}

}  // namespace
}  // namespace tess
