// Font files: the sizes W and N, the reference cell and every glyph as the
// text engine streams it, then the font opened for editing as the font
// editor opens it, slot by slot. Reading a glyph ends within the file, and
// opening a slot for editing never changes a byte outside that slot.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/font_file.h"
#include "database/object_writer.h"
#include "fuzz_support.h"
#include "platform/headless/headless_host.h"
#include "text/text_engine.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    const std::string host = fuzz::PutFile("F.FNT", data, size);
    {
        BinFile f;
        fuzz::OpenForReading(f, host);
        FontLayout layout;
        if (ReadFontLayout(f, layout) == 0) {
            TESS_FUZZ_CHECK(layout.Storage >= kFontMinStorage);
            TESS_FUZZ_CHECK(layout.Count >= kFontMinChars && layout.Count <= kFontMaxChars);
        }
        if (const std::optional<CharCell> cell = ReadCharCell(f, kFirstRecordPos)) {
            TESS_FUZZ_CHECK(cell->Width() > 0 && cell->Height() > 0);
            const int64_t slotBytes = 2 * int64_t{cell->storage};
            for (int k = 33; k <= cell->count + 31 && k < 256; ++k) {
                int64_t points = 0;
                ReadGlyph(f, kFirstRecordPos + 4 + (k - 32) * slotBytes, [&](std::vector<Point3>& pts) {
                    TESS_FUZZ_CHECK(!pts.empty());
                    points += int64_t(pts.size());
                    // Every point took 12 bytes of the file.
                    TESS_FUZZ_CHECK(points * 12 <= f.Length());
                    return 0;
                });
            }
        }
    }

    HeadlessHost quiet({});
    const std::unique_ptr<Machine> machine(new Machine{quiet, {}, MakeFileSystem(fuzz::ScratchDir()), {}});
    Machine& m = *machine;
    DatabaseContext p(m);
    int copyError = 0;
    if (OpenDrawingFiles(p, "F.FNT", DrawingKind::Font, copyError) != 0) {
        AbandonOpening(p);
        return 0;
    }
    const FontLayout layout = p.drawing.Font;
    for (int slot : {0, 1, layout.Count / 2, layout.Count - 1}) {
        p.db.file.Flush();
        const std::string before = fuzz::ReadHostFileBytes(host);
        // The slot opened, and a line drawn into it when it has room.
        if (OpenFontSlot(p, slot) == 0 && FontSlotHasRoom(p, kPolylineFixedBytes + 2 * kPointBytes)) {
            const std::vector<Point3> line = {{0, 0, 0}, {1, 1, 0}};
            AppendPolyline(p.db, line);
        }
        p.db.file.Flush();
        const std::string after = fuzz::ReadHostFileBytes(host);
        const size_t from = size_t(SlotStart(layout, slot) - 1), to = size_t(SlotEnd(layout, slot) - 1);
        TESS_FUZZ_CHECK(after.compare(0, std::min(from, after.size()), before, 0, std::min(from, before.size())) == 0);
        if (before.size() > to)
            TESS_FUZZ_CHECK(after.size() == before.size() && after.compare(to, std::string::npos, before, to) == 0);
        p.drawing.DrawingOpen = false;
    }
    CloseDrawingFile(p);
    return 0;
}
