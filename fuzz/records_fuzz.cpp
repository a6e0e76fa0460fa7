// The record reader over any record area: the first input byte chooses how
// it reads (points or not, hidden layers skipped or not, hidden objects read
// through or not), the rest follows an 898-byte header. Every record must
// lie inside the file and move the reading strictly forward, and a clean end
// must be a 0 word. Reading hidden objects through, when it ends cleanly,
// returns the records that reading by their links returns and ends at the
// same 0 word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    r.readHidden = (flags & 4) != 0;
    DbRecord rec;
    int64_t last = 0;
    int64_t records = 0;
    std::vector<int64_t> returned;
    while (NextRecord(r, rec)) {
        returned.push_back(rec.pos);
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
        if (r.readHidden && r.hideLayers) {
            RecordReader byLinks = StartReading(f);
            byLinks.readPoints = false;
            byLinks.hideLayers = &states;
            std::vector<int64_t> linked;
            while (NextRecord(byLinks, rec)) {
                linked.push_back(rec.pos);
                TESS_FUZZ_CHECK(linked.size() <= returned.size());
            }
            TESS_FUZZ_CHECK(byLinks.error == 0 && byLinks.pos == r.pos && linked == returned);
        }
    } else {
        TESS_FUZZ_CHECK(r.errorPos >= kFirstRecordPos && r.errorPos <= f.Length() + 1);
    }
    return 0;
}
