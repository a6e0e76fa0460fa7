// Drawings whose display lists run over several pages, loaded through
// File, Load: the picture is the same whether the pages stay in memory or
// spill to page files, and page files appear only beyond the memory budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/object_writer.h"
#include "display/regen.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

enum class Shape {
    Grid,   // rows and columns right across window 1
    Short,  // wiggles of 1 to 3 pixel steps all over it
};

// 3000 open objects of one 10-point polyline each: 45 000 entries, seven
// pages. Window 1 shows x about -8.4..8.4 and y -6..6.
struct LargeRig : test::ProgramRig {
    explicit LargeRig(Shape shape) {
        SetUnits(0, p.cfg.Units);
        NewDrawing("BIG");
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> at(-6, 6), step(-0.06f, 0.06f);
        std::vector<Point3> pts(10);
        for (int i = 0; i < 3000; ++i) {
            if (shape == Shape::Grid) {
                const float c = -5.9f + 11.8f * static_cast<float>(i % 1000) / 1000.0f;
                for (int k = 0; k < 10; ++k) {
                    const float along = -8.5f + 1.9f * static_cast<float>(k) + 0.01f * static_cast<float>(i % 7);
                    pts[static_cast<size_t>(k)] = i / 1000 == 1 ? Point3{c, along, 0} : Point3{along, c, 0};
                }
            } else {
                Point3 pt{at(rng) * 1.4f, at(rng), 0};
                for (Point3& v : pts) {
                    v = pt;
                    pt.x += step(rng);
                    pt.y += step(rng);
                }
            }
            EXPECT_EQ(AppendPolyline(p.db, pts), 0);
            EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, false, {}, p.attrs), 0);
            EXPECT_EQ(OpenObjectSilently(p.db, {}, p.attrs), 0);
        }
    }
    void Load() { ASSERT_EQ(LoadDrawing(p, "BIG.gvf", DrawingKind::Drawing), 0); }
    int PageFiles() const { return PageFiles(dir); }
    static int PageFiles(const std::string& in) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(in)) n += e.path().extension() == ".2df";
        return n;
    }
};

// FNV-1a of the whole screen.
uint64_t Checksum(const Screen& s) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t v : s.pixels) h = (h ^ v) * 1099511628211ull;
    return h;
}

TEST(LargeDrawing, LoadedPicturesAreTheSameWithPagesInMemoryOrInFiles) {
    struct Case {
        Shape shape;
        uint64_t picture;  // the screen after the load
    };
    for (const Case& c : {Case{Shape::Grid, 0xcde09506e9ee97b7ull}, Case{Shape::Short, 0xc71df1a28e1c67dfull}}) {
        LargeRig r(c.shape);
        Program& p = r.p;
        r.Load();
        const DisplayList& list = p.tables.DisplayList;
        EXPECT_EQ(list.ElemPages, 6);
        EXPECT_EQ(r.PageFiles(), 0) << "within the budget the pages stay in memory";
        const uint64_t inMemory = Checksum(p.m.screen);
        EXPECT_EQ(inMemory, c.picture) << std::hex << inMemory;
        // The regeneration drew while it listed: a replay of the list draws
        // the same picture.
        Redraw(p, 1);
        EXPECT_EQ(Checksum(p.m.screen), inMemory);

        // Without memory for pages every page but the last goes to its file,
        // and the picture does not change.
        p.m.listMemory = 0;
        r.Load();
        EXPECT_EQ(r.PageFiles(), 6);
        EXPECT_EQ(Checksum(p.m.screen), inMemory);

        // Three pages' worth: the first pages stay, the rest spill.
        p.m.listMemory = 3 * kDisplayPageMemory;
        RemovePageFiles(p);
        r.Load();
        EXPECT_EQ(r.PageFiles(), 4);
        Redraw(p, 1);
        EXPECT_EQ(Checksum(p.m.screen), inMemory);
        RemovePageFiles(p);
        EXPECT_EQ(r.PageFiles(), 0);

        // In the redraw directory the page files stay out of the drawing's
        // directory.
        fs::create_directory(r.dir + "/REDRAW");
        p.cfg.RedrawOptSwitch() = "On ";
        p.cfg.RedrawOptPath() = "C:\\REDRAW";
        p.m.listMemory = 0;
        r.Load();
        EXPECT_EQ(r.PageFiles(), 0);
        EXPECT_EQ(r.PageFiles(r.dir + "/REDRAW"), 6);
        EXPECT_EQ(Checksum(p.m.screen), inMemory);
        RemovePageFiles(p);
        EXPECT_EQ(r.PageFiles(r.dir + "/REDRAW"), 0);
        p.cfg.RedrawOptSwitch() = "Off";
    }
}

}  // namespace
}  // namespace tess
