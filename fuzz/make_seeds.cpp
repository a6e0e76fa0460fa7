// Writes the seed corpora of the fuzz targets into fuzz/corpus/TARGET/,
// made by the program's own writers: a drawing with every record kind (a
// closed surface, an open object with a curve and an arc, a deleted object,
// the object under construction with a polyline), its layer file, a font
// with a cell and two characters, settings files, a plot driver and the
// journal of a group edit. Run it from the source tree's fuzz folder:
//   make_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/config.h"
#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/journal.h"
#include "database/layer_file.h"
#include "database/object_writer.h"
#include "fuzz_support.h"
#include "platform/headless/headless_host.h"
#include "plotting/plot_driver.h"

using namespace tess;

namespace {

std::string corpus;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(corpus + "/" + target);
    std::ofstream(corpus + "/" + target + "/" + name, std::ios::binary) << bytes;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_DIR\n");
        return 2;
    }
    corpus = argv[1];
    fuzz::EmptyScratchDir();
    const std::string dir = fuzz::ScratchDir();
    HeadlessHost quiet({});
    Machine m{quiet, {}, MakeFileSystem(dir), {}};

    // The drawing.
    std::string drawing, layers;
    {
        DatabaseContext p(m);
        fuzz::StartSampleDrawing(p, "D");
        DisplayList& list = p.tables.DisplayList;
        // A deleted object on layer 2: a closed one whose header becomes a
        // skip record.
        const int64_t skip = p.db.Open.HeaderPos;
        const std::vector<Point3> line = {{1, 1, 1}, {2, 2, 2}};
        p.attrs.CurLayer = 2;
        TESS_FUZZ_CHECK(AppendPolyline(p.db, line) == 0);
        TESS_FUZZ_CHECK(CloseObject(p.db, list, true, {1.5f, 1.5f, 1.5f}, p.attrs) == 0);
        TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
        p.db.file.Seek(skip);
        p.db.file.WriteI16(reccode::SkipClosed);
        p.db.file.Seek(p.db.DataEnd);
        // The object under construction holds the square again.
        const std::vector<Point3> square = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0, 0}};
        TESS_FUZZ_CHECK(AppendPolyline(p.db, square) == 0);
        TESS_FUZZ_CHECK(WriteDrawingHeader(p) == 0);
        LayerRecord second{"Walls", '-'};
        TESS_FUZZ_CHECK(WriteLayerRecord(p.drawing.LayerFile, 2, second) == 0);
        CloseDrawingFile(p);
        drawing = fuzz::ReadHostFileBytes(dir + "/D.gvf");
        layers = fuzz::ReadHostFileBytes(dir + "/D.lyr");
    }
    const std::string data = drawing.substr(kDrawingHeaderBytes);
    for (char flags : {'\0', '\1', '\2', '\3'}) Seed("records", std::string("drawing-") + char('0' + flags), flags + data);
    Seed("drawing_load", "drawing", drawing);
    Seed("drawing_load", "drawing-with-layers", drawing + "LYR!" + layers);
    Seed("drawing_load", "cut-in-last-record", drawing.substr(0, drawing.size() - 7));
    Seed("layer_file", "current-1", std::string("\1\0", 2) + layers);
    Seed("layer_file", "current-2", std::string("\2\0", 2) + layers);

    // The journal of an edit of the square's header and points.
    {
        BinFile f;
        TESS_FUZZ_CHECK(f.Open(m.fs, "C:\\D.gvf", OpenMode::ReadWrite) == 0);
        Journal j;
        TESS_FUZZ_CHECK(BeginJournal(m.fs, f, "C:\\D.gvf", {{kFirstRecordPos, 30}, {kFirstRecordPos + 30, 68}}, j) == 0);
        Seed("journal", "two-regions", fuzz::ReadHostFileBytes(dir + "/D.gvj"));
        TESS_FUZZ_CHECK(EndJournal(m.fs, f, j) == 0);
    }

    // A font: the cell in slot 0, 'A' a diagonal and 'B' an arc and a curve.
    {
        DatabaseContext p(m);
        SetScreenGeometry(p.cfg.Units, 12);
        ResetViewForNewDrawing(p);
        TESS_FUZZ_CHECK(MakeNewFiles(p, DrawingKind::Font, "F") == 0);
        FontLayout layout{100, 40};
        TESS_FUZZ_CHECK(LayOutNewFont(p, layout) == 0);
        DisplayList& list = p.tables.DisplayList;
        auto glyph = [&](int slot, auto draw) {
            TESS_FUZZ_CHECK(OpenFontSlot(p, slot) == 0);
            draw();
            TESS_FUZZ_CHECK(CloseObject(p.db, list, false, {}, p.attrs) == 0);
            TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
        };
        glyph(0, [&] {
            const std::vector<Point3> cell = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
            TESS_FUZZ_CHECK(AppendPolyline(p.db, cell) == 0);
        });
        glyph('A' - 32, [&] {
            const std::vector<Point3> diagonal = {{-1, -1, 0}, {1, 1, 0}};
            TESS_FUZZ_CHECK(AppendPolyline(p.db, diagonal) == 0);
        });
        glyph('B' - 32, [&] {
            const std::vector<Point3> arc = {{-1, 1, 0}, {0, 0, 0}, {1, -1, 0}};
            TESS_FUZZ_CHECK(AppendArc(p.db, {0, 0, 0}, arc) == 0);
            const std::vector<Point3> curve = {{0, 0, 0}};
            TESS_FUZZ_CHECK(AppendCurve(p.db, 1, curve) == 0);
        });
        TESS_FUZZ_CHECK(WriteDrawingHeader(p) == 0);
        CloseDrawingFile(p);
        Seed("font_file", "cell-a-b", fuzz::ReadHostFileBytes(dir + "/F.fnt"));
    }

    // Settings of each screen mode, and one cut short.
    for (int mode : {8, 9, 12}) {
        ConfigFile c;
        ConfigStartupValues(c);
        ConfigDefaults(c);
        SetScreenGeometry(c.Units, mode);
        const std::string bytes = Bytes(SerializeConfig(c));
        Seed("config", "mode-" + std::to_string(mode), bytes);
        if (mode == 12) Seed("config", "cut", bytes.substr(0, 300));
    }

    PlotDriver d;
    d.InitCodes = "IN;SP1;";
    d.FinishCodes = "SP0;";
    d.Width = 400;
    d.Length = 280;
    d.Step = 0.025f;
    d.Pens = 8;
    d.Styles = 6;
    Seed("plot_driver", "a3", EncodePlotDriver(d));
    d.Step = 50;
    d.Pens = 1;
    Seed("plot_driver", "coarse", EncodePlotDriver(d));
    fuzz::EmptyScratchDir();
    std::filesystem::remove(dir);
    return 0;
}
