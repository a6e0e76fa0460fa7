// Printfiles as the renderer and the bitmap touch-up editor read them: the
// image decoded whole, and regions read as the editor shows them, at the
// start, the far corner and past it. Nothing is read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "printing/print_format.h"
#include "touchup/bitmap_region.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PrintfileImage image;
    if (LoadPrintfile(bytes, image).empty())
        TESS_FUZZ_CHECK(image.dots.size() == size_t(image.width) * size_t(image.height));
    for (int rows : {200, 350, 480}) {
        BitmapLayout layout;
        BitmapRegion region;
        if (!ReadBitmapRegion(bytes, rows, 0, 0, layout, region).empty()) continue;
        ReadBitmapRegion(bytes, rows, layout.maxLine, layout.maxByte, layout, region);
        ReadBitmapRegion(bytes, rows, layout.maxLine + 1, layout.maxByte + 1, layout, region);
    }
    return 0;
}
