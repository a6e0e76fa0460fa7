#include "exporting/export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "database/drawing_file.h"
#include "display/picture_numbers.h"
#include "display/regen.h"
#include "platform/host.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::RunCommand;
using test::RunExecutable;

namespace fs = std::filesystem;

bool Have(const std::string& program) { return RunCommand("command -v " + program) == 0; }

// A drawing PART whose window 1 shows x 0..20 and y 0..10 in mode 12: a
// yellow square face filled red (its far corner raised), a dashed green
// line, a nearer blue face over part of the square, and a line on layer 2,
// which its layer file hides.
struct SavedDrawing : test::ProgramRig {
    SavedDrawing() {
        SetUnits(0, p.cfg.Units);
        NewDrawing("PART");
        p.attrs.LineColor = 14;
        p.attrs.FillColor = 4;
        AddObject({{{2, 2, 0}, {8, 2, 0}, {8, 8, 3}, {2, 8, 0}, {2, 2, 0}}}, true, {5, 5, 0});
        p.attrs.LineColor = 2;
        p.attrs.LineStyle = static_cast<int16_t>(0xF0F0);
        AddObject({{{10, 1, 0}, {18, 9, 0}}}, false);
        p.attrs.LineStyle = -1;
        p.attrs.LineColor = 9;
        p.attrs.FillColor = 1;
        AddObject({{{6, 4, 1}, {12, 4, 1}, {12, 9, 1}, {6, 9, 1}, {6, 4, 1}}}, true, {9, 6.5f, 1});
        p.attrs.CurLayer = 2;
        AddObject({{{3, 3, 0}, {4, 4, 0}}}, false);
        p.attrs.CurLayer = 1;
        WindowRecord& w = Win();
        w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 20, w.PlaneY2 = 10;
        EXPECT_EQ(WriteDrawingHeader(p), 0);
        CloseDrawingFile(p);
        test::WriteHostFile(dir + "/PART.lyr", "Walls & doors  XHidden         -");
    }
    std::string At(const char* name) { return "'" + dir + "/" + name + "'"; }
    std::string Export(const std::string& format, const char* out, const std::string& more = "") {
        return "--export " + At("PART.gvf") + " --format " + format + " --out " + At(out) + more;
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Export, SvgShowsTheVisiblePiecesInTheirColoursAndStyles) {
    SavedDrawing r;
    ASSERT_EQ(RunExecutable(r.Export("svg", "PART.svg")), 0);
    const std::string svg = test::ReadHostFile(r.dir + "/PART.svg");
    EXPECT_EQ(Count(svg, "<path "), 3u) << "the hidden layer's line is left out";
    EXPECT_EQ(Count(svg, "stroke=\"#FFFF55\""), 1u);
    EXPECT_EQ(Count(svg, "stroke-dasharray=\"4 4 4 4\""), 1u);
    EXPECT_EQ(Count(svg, "fill=\"#AA0000\""), 0u) << "faces are filled only in the hidden picture";

    ASSERT_EQ(RunExecutable(r.Export("svg", "HIDDEN.svg", " --hidden")), 0);
    const std::string hidden = test::ReadHostFile(r.dir + "/HIDDEN.svg");
    // The red square lies farther back than the blue face: painted first.
    const size_t red = hidden.find("fill=\"#AA0000\""), blue = hidden.find("fill=\"#0000AA\"");
    ASSERT_NE(red, std::string::npos);
    ASSERT_NE(blue, std::string::npos);
    EXPECT_LT(red, blue);

    if (!Have("xmllint") || !Have("rsvg-convert")) GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    for (const char* f : {"PART.svg", "HIDDEN.svg"}) {
        EXPECT_EQ(RunCommand("xmllint --noout " + r.At(f)), 0) << f;
        EXPECT_EQ(RunCommand("rsvg-convert -o " + r.At("render.png") + " " + r.At(f)), 0) << f;
    }
}

TEST(Export, DxfIsReadCleanlyByAnotherProgram) {
    SavedDrawing r;
    ASSERT_EQ(RunExecutable(r.Export("dxf", "VIEW.dxf")), 0);
    ASSERT_EQ(RunExecutable(r.Export("dxf", "MODEL.dxf", " --model")), 0);
    const std::string model = test::ReadHostFile(r.dir + "/MODEL.dxf");
    EXPECT_NE(model.find("\n30\n3.000000\n"), std::string::npos) << "the raised corner keeps its height";
    EXPECT_NE(model.find("\n8\nWALLS___DOORS\n"), std::string::npos);
    EXPECT_EQ(model.find("4.000000\n20\n4.000000"), std::string::npos) << "the hidden layer is left out";

    if (RunCommand("/usr/bin/python3 -c 'import ezdxf'") != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
    for (const char* f : {"VIEW.dxf", "MODEL.dxf"}) {
        const std::string check =
            "/usr/bin/python3 -c 'import sys, ezdxf\n"
            "from ezdxf import recover\n"
            "doc, auditor = recover.readfile(sys.argv[1])\n"
            "assert not auditor.has_errors and not auditor.has_fixes, (auditor.errors, auditor.fixes)\n"
            "assert len(doc.modelspace()) == 3\n' " +
            r.At(f);
        EXPECT_EQ(RunCommand(check), 0) << f;
    }
}

TEST(Export, PngIsTheScreensPictureOfTheWindow) {
    SavedDrawing r;
    std::vector<std::string> layers;
    ASSERT_EQ(OpenDrawingForReading(r.p, r.dir + "/PART.gvf", layers), 0);
    ExportOptions o;
    o.format = ExportFormat::Png;
    const Raster picture = RasterOfWindow(r.p, o);
    {
        // The screen replays the list the picture was made from.
        ViewportScope keep(r.p.m.screen);
        SelectWindowView(r.p, 1);
        ClearViewport(r.p.m.screen);
        ReplayDisplayList(r.p, 1, 0, 0, kReplayAll);
    }
    const WindowRecord& w = r.Win();
    ASSERT_EQ(picture.width, w.PortX2 - w.PortX1 + 1);
    ASSERT_EQ(picture.height, w.PortY2 - w.PortY1 + 1);
    int differing = 0, drawn = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int mine = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            drawn += mine != 0;
            const int shown = GetPixel(r.p.m.screen, w.PortX1 + x, w.PortY1 + y);
            if (mine != shown && differing < 5) ADD_FAILURE() << x << "," << y << " " << mine << " vs " << shown;
            differing += mine != shown;
        }
    EXPECT_GT(drawn, 100);
    EXPECT_EQ(differing, 0);
    if (differing) {
        std::string png;
        EncodeRasterPng(picture, r.p.m.screen.paletteRgb, png);
        test::WriteHostFile(r.dir + "/raster.png", png);
        SaveScreenPng(r.p.m.screen, r.dir + "/screen.png");
    }

    // Another size keeps the proportions and the picture whole.
    ASSERT_EQ(RunExecutable(r.Export("png", "BIG.png", " --size 1200x300")), 0);
    EXPECT_EQ(test::ReadHostFile(r.dir + "/BIG.png").substr(1, 3), "PNG");
}

TEST(Export, RefusesWhatItCannotMakeAndLeavesNoFile) {
    SavedDrawing r;
    // A drawing cut inside its first object.
    std::string bytes = test::ReadHostFile(r.dir + "/PART.gvf");
    test::WriteHostFile(r.dir + "/CUT.gvf", bytes.substr(0, kFirstRecordPos + 40));
    struct Case {
        std::string args;
        int exit;
    };
    const Case cases[] = {
        {"--export " + r.At("CUT.gvf") + " --format svg --out " + r.At("X.svg"), 1},
        {r.Export("svg", "X.svg", " --window 3"), 1},
        {"--export " + r.At("NONE.gvf") + " --format svg --out " + r.At("X.svg"), 1},
        {r.Export("dxf", "X.svg", " --hidden"), 2},
        {r.Export("svg", "X.svg", " --model"), 2},
        {r.Export("png", "X.svg", " --size 10by10"), 2},
        {r.Export("tiff", "X.svg"), 2},
        {"--export " + r.At("PART.gvf") + " --format svg", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunExecutable(c.args), c.exit) << c.args;
        EXPECT_FALSE(fs::exists(r.dir + "/X.svg")) << c.args;
    }
    // An output that cannot be written is a failure, with nothing left behind.
    EXPECT_EQ(RunExecutable(r.Export("svg", "NODIR/X.svg")), 1);
    EXPECT_FALSE(fs::exists(r.dir + "/NODIR"));
}

// A drawing holding a point that is no number (made elsewhere: the program
// never writes one) gives no picture in any format, only a reason.
TEST(Export, RefusesADrawingHoldingAPointThatIsNoNumber) {
    SavedDrawing r;
    std::string bytes = test::ReadHostFile(r.dir + "/PART.gvf");
    // The first point of the square's polyline: x 2 becomes NaN.
    const size_t x = kFirstRecordPos - 1 + kElementHeaderBytes + 4;
    ASSERT_EQ(bytes.substr(x, 4), test::Le().f32(2).s);
    bytes.replace(x, 4, test::Le().f32(std::numeric_limits<float>::quiet_NaN()).s);
    test::WriteHostFile(r.dir + "/NAN.gvf", bytes);
    test::WriteHostFile(r.dir + "/NAN.lyr", test::ReadHostFile(r.dir + "/PART.lyr"));
    for (const char* more : {" --format svg", " --format svg --hidden", " --format dxf", " --format dxf --model",
                             " --format png"}) {
        EXPECT_EQ(RunExecutable("--export " + r.At("NAN.gvf") + more + " --out " + r.At("X.out")), 1) << more;
        EXPECT_FALSE(fs::exists(r.dir + "/X.out")) << more;
    }
}

// Finite points whose picture is not: a line out to 3e38, turned by 45
// degrees, lies at 3e38 * sqrt(2) across the view plane. The same line
// out to 1e6 is drawn.
TEST(Export, RefusesAViewThatSendsAPointBeyondTheRangeOfNumbers) {
    struct Case {
        float far;
        bool refused;
    };
    for (const Case& c : {Case{1e6f, false}, Case{3e38f, true}}) {
        SCOPED_TRACE(c.far);
        test::ProgramRig r;
        r.NewDrawing("FAR");
        r.AddObject({{{1, 1, 0}, {c.far, c.far, 0}}}, false);
        WindowRecord& w = r.Win();
        w.AngleZ = 45;
        w.SinZ = ViewSine(45);
        w.CosZ = ViewCosine(45);
        const std::string why = PictureNumbersFault(r.p, 1, "FAR.gvf");
        EXPECT_EQ(!why.empty(), c.refused) << why;
    }
}

TEST(Export, DxfNamesAndColours) {
    EXPECT_EQ(DxfLayerNames({"No name        ", "walls/doors", "WALLS_DOORS", "  ", "Ünder"}),
              (std::vector<std::string>{"NO_NAME", "WALLS_DOORS", "WALLS_DOORS_3", "LAYER_4", "__NDER"}));
    // A layer named 0, as a drawing made from a DXF file has, stays the
    // file's layer 0, so that an export, import and export again keep it.
    EXPECT_EQ(DxfLayerNames({"0             ", "WALLS", "0"}), (std::vector<std::string>{"0", "WALLS", "0_3"}));
    struct Case {
        uint32_t rgb;
        int index;
    } cases[] = {{0xFF0000, 1}, {0xFFFFFF, 7}, {0x000000, 250}, {0x0000FF, 5}};
    for (const Case& c : cases) EXPECT_EQ(NearestColourIndex(c.rgb), c.index) << std::hex << c.rgb;
}

}  // namespace
}  // namespace tess
