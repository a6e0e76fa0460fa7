// Purge of a 50 MB drawing in which every third object is deleted, against
// a plain copy of a file of the same size made by the program's own copy.
// Both report MB/s of the source drawing over wall-clock time (the work is
// mostly file traffic); compare BM_PurgeDrawing with BM_CopyDrawing.
//
// Every purge iteration starts from a fresh copy of the untouched drawing
// (made with the timer stopped), since a purge compacts the file in place.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "platform/files.h"

namespace {

using namespace tess;

constexpr int64_t kDrawingBytes = 50LL * 1024 * 1024;
constexpr int kPointsPerPolyline = 20;

// The untouched drawing SOURCE.gvf, made once for the run in a temporary
// directory that goes when the run ends.
struct Fixture {
    std::filesystem::path dir;
    DosFileSystem fs;
    int64_t bytes = 0;       // length of SOURCE.gvf
    int64_t dataEnd = 0;     // its 0 word
    int64_t openHeader = 0;  // its object under construction
    int objects = 0;

    Fixture() {
        dir = std::filesystem::temp_directory_path() / "tess-bench-purge";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fs = MakeFileSystem(dir.string());

        DrawingDb db;
        if (db.file.Open(fs, "SOURCE.gvf", OpenMode::ReadWrite) != 0) Fail("cannot create the drawing");
        db.file.WriteBytes(std::string(kDrawingHeaderBytes, '\0'));
        db.file.WriteI16(0);
        db.DataEnd = kFirstRecordPos;
        const CurrentAttributes attrs;
        DisplayList unused;  // silently opened objects have no display entries
        if (OpenObjectSilently(db, {}, attrs) != 0) Fail("cannot open the first object");

        std::vector<Point3> pts(kPointsPerPolyline);
        std::vector<int64_t> deleted;
        while (db.DataEnd < kDrawingBytes) {
            const float k = static_cast<float>(objects);
            for (int i = 0; i < kPointsPerPolyline; ++i) pts[i] = {k + i, k - i, static_cast<float>(i)};
            const bool closed = objects % 2 == 0;
            if (objects % 3 == 2) deleted.push_back(db.Open.HeaderPos);
            if (AppendPolyline(db, pts) != 0 || CloseObject(db, unused, closed, pts[0], attrs) != 0 ||
                OpenObjectSilently(db, {}, attrs) != 0)
                Fail("cannot write the drawing");
            ++objects;
        }
        // Deleted as the group Delete does it: the header code raised by 30.
        for (int64_t h : deleted) {
            db.file.Seek(h);
            const int16_t code = db.file.ReadI16();
            db.file.Seek(h);
            db.file.WriteI16(static_cast<int16_t>(code + 30));
        }
        if (db.file.Flush() != 0 || db.file.error != 0) Fail("cannot mark the deleted objects");
        bytes = db.file.Length();
        dataEnd = db.DataEnd;
        openHeader = db.Open.HeaderPos;
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    [[noreturn]] void Fail(const char* what) {
        std::filesystem::remove_all(dir);
        throw std::runtime_error(what);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_PurgeDrawing(benchmark::State& state) {
    Fixture& f = Shared();
    const CurrentAttributes attrs;
    PurgeResult res;
    DrawingDb db;
    for (auto _ : state) {
        state.PauseTiming();
        db.file.Close();
        int err = CopyFileChecked(f.fs, "SOURCE.gvf", "DRAWING.gvf", -1);
        if (err == 0) err = db.file.Open(f.fs, "DRAWING.gvf", OpenMode::ReadWrite);
        db.DataEnd = f.dataEnd;
        Adopt(db, f.openHeader);
        state.ResumeTiming();
        if (err == 0) err = PurgeOpenDrawing(f.fs, db, "DRAWING.gvf", {}, attrs, res);
        if (err != 0) {
            state.SkipWithError("the purge failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["objects"] = f.objects;
    state.counters["removed"] = res.objectsRemoved;
    state.counters["MB_after"] = static_cast<double>(res.dataEnd + 1) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PurgeDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyDrawing(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        if (CopyFileChecked(f.fs, "SOURCE.gvf", "COPY.gvf", -1) != 0) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_CopyDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
