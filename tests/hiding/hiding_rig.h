// A program whose window 1 shows the view plane (0, 0)-(64, 50) on 512 x 400
// pixels from (0, 40) down, with the neutral view: a point (x, y, z) is
// listed at (x, y) and shown at pixel (8 x, 440 - 8 y). Numbers are typed
// as plain numbers. "$D" in a script stands for the test directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/config.h"
#include "display/regen.h"
#include "support/test_support.h"

namespace tess::test {

struct HideRig : ProgramRig {
    explicit HideRig(const std::string& script = "", bool scratch = true) : ProgramRig(script) {
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        if (scratch) OpenScratchDrawing(true);
        SetWindow();
    }
    void SetWindow() {
        WindowRecord& w = Win();
        w.IsOpen = 1;
        w.PortX1 = 0, w.PortY1 = 40, w.PortX2 = 512, w.PortY2 = 440;
        w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 64, w.PlaneY2 = 50;
        p.windows.CurrentWindow = 1;
    }

    // A closed object of one polyline with its own look.
    void Surface(const std::vector<Point3>& outline, Point3 centre, int line, int fill,
                 int pattern = 0, int fill2 = 0) {
        p.attrs.LineColor = static_cast<int16_t>(line);
        p.attrs.LineStyle = -1;
        p.attrs.FillColor = static_cast<int16_t>(fill);
        p.attrs.FillColor2 = static_cast<int16_t>(fill2);
        p.attrs.FillPattern = static_cast<int16_t>(pattern);
        AddObject({outline}, true, centre);
    }
    void Wire(const std::vector<Point3>& line, int colour) {
        p.attrs.LineColor = static_cast<int16_t>(colour);
        p.attrs.LineStyle = -1;
        AddObject({line}, false);
    }

    // Lists window 1 and, with `show`, draws the wire picture.
    void Publish(bool show = true) {
        p.regen.ReplayIndex = 0;
        p.regen.ListPage = 0;
        ASSERT_EQ(BuildDisplayList(p, 1, kFirstRecordPos), 0);
        if (!show) return;
        ViewportScope keep(p.m.screen);
        SelectWindowView(p, 1);
        ReplayDisplayList(p, 1, 0, 0, kReplayUpdate);
    }

    // Colour of the pixel showing view-plane point (x, y).
    int At(float x, float y) {
        return GetPixel(p.m.screen, static_cast<int>(x * 8), static_cast<int>(440 - y * 8));
    }
    // Pixels of the viewport in colour c.
    int Count(int c) {
        int n = 0;
        for (int y = 40; y <= 440; ++y)
            for (int x = 0; x <= 512; ++x) n += GetPixel(p.m.screen, x, y) == c;
        return n;
    }
    static constexpr int kViewportPixels = 513 * 401;
    bool ViewportBlank() { return Count(0) == kViewportPixels; }
};

// A square in the plane z from its lower left corner, closed back to it.
inline std::vector<Point3> Square(float x, float y, float side, float z = 0) {
    return {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}, {x, y, z}};
}

}  // namespace tess::test
