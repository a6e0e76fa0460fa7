// The record reader over any record area: the first input byte chooses how
// it reads (points or not, hidden layers skipped or not), the rest follows
// an 898-byte header. Every record must lie inside the file and move the
// reading strictly forward, and a clean end must be a 0 word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/record_reader.h"
#include "fuzz_support.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::string bytes(kDrawingHeaderBytes, '\0');
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = fuzz::PutFile("records.gvf", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    BinFile f;
    fuzz::OpenForReading(f, path);
    LayerStates states;
    for (int k = 0; k <= kMaxLayers; ++k) states.State[k] = (k % 3 == 1) ? kLayerHidden : 'X';
    RecordReader r = StartReading(f);
    r.readPoints = (flags & 1) != 0;
    if (flags & 2) r.hideLayers = &states;
    DbRecord rec;
    int64_t last = 0;
    int64_t records = 0;
    while (NextRecord(r, rec)) {
        TESS_FUZZ_CHECK(rec.pos > last);
        TESS_FUZZ_CHECK(rec.next > rec.pos);
        TESS_FUZZ_CHECK(rec.next <= f.Length() + 1);
        if (rec.kind == RecordKind::Body && r.readPoints) TESS_FUZZ_CHECK(rec.points.size() == size_t(rec.n));
        last = rec.pos;
        TESS_FUZZ_CHECK(++records <= f.Length());
    }
    if (r.error == 0) {
        f.ClearError();
        f.Seek(r.pos);
        TESS_FUZZ_CHECK(f.ReadI16() == 0 && f.error == 0);
    } else {
        TESS_FUZZ_CHECK(r.errorPos >= kFirstRecordPos && r.errorPos <= f.Length() + 1);
    }
    return 0;
}
