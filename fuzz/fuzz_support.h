// What the fuzz targets share: a scratch directory of their own and the
// bytes of an input put into a file there, read through the program's own
// file layer, and a check that stops the run loudly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "database/binfile.h"
#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "platform/files.h"

namespace tess::fuzz {

// A directory of this process's own under the system's temporary
// directory, emptied of what the last input left.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        fs::path d = fs::temp_directory_path() / ("tess-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d.string();
    }();
    return dir;
}

inline void EmptyScratchDir() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

// Puts bytes into ScratchDir()/name; answers the host path.
inline std::string PutFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    HostFile f;
    if (f.OpenHost(path, OpenMode::Write) != 0 || (size > 0 && f.Write(1, data, size) != 0) || f.Close() != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

// Opens a host file for reading (aborts when it cannot).
inline void OpenForReading(BinFile& f, const std::string& path) {
    if (f.Raw().OpenHost(path, OpenMode::Read) != 0) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::abort();
    }
}

// A property every input must keep; a broken one is a finding.
#define TESS_FUZZ_CHECK(cond)                                                        \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

}  // namespace tess::fuzz

namespace tess::fuzz {

// The bytes of a host file ("" when it cannot be read).
inline std::string ReadHostFileBytes(const std::string& path) {
    HostFile f;
    if (f.OpenHost(path, OpenMode::Read) != 0) return "";
    std::string bytes(size_t(f.Length()), '\0');
    size_t got = 0;
    if (!bytes.empty() && f.Read(1, bytes.data(), bytes.size(), got) != 0) return "";
    bytes.resize(got);
    return bytes;
}

// Makes the drawing NAME in the scratch directory with its first objects:
// a closed square, and an open object of a curve and an arc; a new object
// is left open. The drawing stays open for more.
inline void StartSampleDrawing(DatabaseContext& p, const std::string& name) {
    SetScreenGeometry(p.cfg.Units, 12);
    ResetViewForNewDrawing(p);
    TESS_FUZZ_CHECK(MakeNewFiles(p, DrawingKind::Drawing, name) == 0);
    TESS_FUZZ_CHECK(OpenNewDrawing(p) == 0);
    DisplayList& list = p.tables.DisplayList;
    const std::vector<Point3> square = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0, 0}};
    TESS_FUZZ_CHECK(AppendPolyline(p.db, square) == 0);
    TESS_FUZZ_CHECK(CloseObject(p.db, list, true, {2.5f, 2.5f, 0}, p.attrs) == 0);
    TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
    const std::vector<Point3> curve = {{-3, -3, 1}, {-1, 2, 0}, {2, -2, 3}, {4, 4, 0}};
    TESS_FUZZ_CHECK(AppendCurve(p.db, 3, curve) == 0);
    const std::vector<Point3> arc = {{6, 0, 0}, {8, 2, 0}, {10, 0, 0}};
    TESS_FUZZ_CHECK(AppendArc(p.db, {8, 0, 0}, arc) == 0);
    TESS_FUZZ_CHECK(CloseObject(p.db, list, false, {}, p.attrs) == 0);
    TESS_FUZZ_CHECK(OpenObject(p.db, list, {}, p.attrs) == 0);
}

}  // namespace tess::fuzz
