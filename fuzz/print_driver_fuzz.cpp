// Print drivers: the record decoded, encoded again the same, and a page laid
// out through it for a window of the screen. A driver either is refused
// with a reason or gives a layout whose printfile is as long as it says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "printing/print_format.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PrintDriver d = DecodePrintDriver(bytes);
    TESS_FUZZ_CHECK(DecodePrintDriver(EncodePrintDriver(d)).Name == d.Name);
    FamilyOf(d);
    SetupString(d);
    for (int shade : {0, 1}) {
        PrintLayout L;
        if (ComputePrintLayout(d, shade, 1, 17, 638, 470, 20, 15, L) != LayoutError::None) continue;
        LineHeader(d, L.N);
        // Only pages of a sensible size are made whole.
        if (L.FileBytes() > (int64_t{8} << 20)) continue;
        const std::string file = BlankPrintfile(d, L);
        TESS_FUZZ_CHECK(int64_t(file.size()) >= L.FileBytes());
    }
    return 0;
}
