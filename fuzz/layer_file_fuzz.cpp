// The layer file: the list of layers loaded with a current layer taken from
// the first two input bytes, every layer's state turned over and back, and
// the list loaded again. The list never holds more layers than the program
// has, names keep their width, and turning a state twice changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/layer_file.h"
#include "fuzz_support.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int16_t curLayer = int16_t(data[0] | data[1] << 8);
    const std::string path = fuzz::PutFile("D.LYR", data + 2, size - 2);
    BinFile f;
    if (f.Raw().OpenHost(path, OpenMode::ReadWrite) != 0) std::abort();

    LayerStates states;
    DirEntries entries;
    LayerList list;
    if (ReadLayerList(f, curLayer, states, entries, list) != 0) return 0;
    TESS_FUZZ_CHECK(list.Count >= 1 && list.Count <= kMaxLayers);
    TESS_FUZZ_CHECK(curLayer >= 1 && curLayer <= list.Count);
    TESS_FUZZ_CHECK(list.CurLayerName.size() == 15);
    TESS_FUZZ_CHECK(states.State[curLayer] == 'X');

    const int64_t length = f.Length();
    for (int k = 0; k <= list.Count + 1; ++k) {
        LayerRecord before, after;
        const bool had = ReadLayerRecord(f, k, before) == 0;
        if (ToggleLayerState(f, k, curLayer) != 0) return 0;
        if (ToggleLayerState(f, k, curLayer) != 0) return 0;
        if (had && before.State != 'X' && before.State != '-') continue;  // becomes 'X'
        if (had) {
            TESS_FUZZ_CHECK(ReadLayerRecord(f, k, after) == 0);
            TESS_FUZZ_CHECK(after.Name == before.Name && after.State == before.State);
        }
    }
    TESS_FUZZ_CHECK(f.Length() == length);

    LayerList again;
    TESS_FUZZ_CHECK(ReadLayerList(f, curLayer, states, entries, again) == 0);
    TESS_FUZZ_CHECK(again.Count == list.Count);
    return 0;
}
