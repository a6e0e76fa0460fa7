// Loading a drawing as File, Load does, and opening it read-only as a plot
// or picture from the command line does. The input is the drawing file; the
// bytes after a last "LYR!" are its layer file instead. A load that answers
// 0 must leave a drawing that reads cleanly to its data end and takes a new
// polyline that reads back after closing and loading again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "fuzz_support.h"
#include "platform/headless/headless_host.h"

using namespace tess;

namespace {

// Reads the open drawing to its end: false on damage or when the end is not
// the writer's data end.
bool ReadsCleanly(DatabaseContext& p) {
    RecordReader r = StartReading(p.db.file);
    DbRecord rec;
    int64_t count = 0;
    while (NextRecord(r, rec)) TESS_FUZZ_CHECK(++count <= p.db.file.Length());
    return r.error == 0 && r.pos == p.db.DataEnd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view drawing = in, layers;
    const size_t mark = in.rfind("LYR!");
    if (mark != std::string_view::npos) {
        drawing = in.substr(0, mark);
        layers = in.substr(mark + 4);
    }
    const std::string host = fuzz::PutFile("D.GVF", reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size());
    if (mark != std::string_view::npos)
        fuzz::PutFile("D.LYR", reinterpret_cast<const uint8_t*>(layers.data()), layers.size());

    HeadlessHost quiet({});
    const std::unique_ptr<Machine> machine(new Machine{quiet, {}, MakeFileSystem(fuzz::ScratchDir()), {}});
    Machine& m = *machine;
    {
        DatabaseContext p(m);
        std::vector<std::string> names;
        if (OpenDrawingForReading(p, host, names) == 0) {
            RecordReader r = StartReading(p.db.file);
            DbRecord rec;
            while (NextRecord(r, rec)) {
            }
            TESS_FUZZ_CHECK(r.error == 0);
        }
    }
    {
        // The first load hands the opening what a reading of the data like
        // the regeneration's found (hidden objects read through); the load
        // after the append judges the data itself.
        DatabaseContext p(m);
        int copyError = 0;
        int err = BeginOpeningDrawing(p, "D.GVF", DrawingKind::Drawing, copyError);
        DataOutcome read;
        if (err == 0) {
            RecordReader r = StartReading(p.db.file);
            r.hideLayers = &p.tables.LayerStates;
            r.readHidden = true;
            r.rawPoints = true;
            DbRecord rec;
            int64_t count = 0;
            while (NextRecord(r, rec)) TESS_FUZZ_CHECK(++count <= p.db.file.Length());
            read = OutcomeOf(r);
            err = FinishOpeningDrawing(p, &read);
        }
        if (err != 0) {
            AbandonOpening(p);
            return 0;
        }
        TESS_FUZZ_CHECK(ReadsCleanly(p));
        const std::vector<Point3> line = {{1, 2, 3}, {4, 5, 6}};
        const bool appended = AppendPolyline(p.db, line) == 0;
        CloseDrawingFile(p);
        if (!appended) return 0;
        TESS_FUZZ_CHECK(OpenDrawingFiles(p, "D.GVF", DrawingKind::Drawing, copyError) == 0);
        TESS_FUZZ_CHECK(p.drawing.DamagedCopy.empty());
        TESS_FUZZ_CHECK(ReadsCleanly(p));
        CloseDrawingFile(p);
    }
    return 0;
}
