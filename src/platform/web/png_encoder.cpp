// The PNG encoder of the web build: the browser encodes the pixels through a
// canvas (toBlob). The program waits for it (the browser encodes
// asynchronously) while the page goes on.
#include "platform/png_encoder.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/web/browser_png.h"

namespace tess {
namespace {

// Encodes `canvas` (or, when `rgba` is not null, a new canvas holding those
// width x height RGBA pixels) and returns a malloc'd buffer of the PNG bytes
// with its length in *length; null on failure.
EM_ASYNC_JS(uint8_t*, tess_encode_png, (const uint8_t* rgba, int width, int height, int* length), {
    let canvas;
    if (rgba) {
        canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const image = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)),
                                    width, height);
        canvas.getContext('2d').putImageData(image, 0, 0);
    } else {
        canvas = Module['canvas'];
        if (!canvas) return 0;
    }
    const blob = await new Promise(done => canvas.toBlob(done, 'image/png'));
    if (!blob) return 0;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const at = _malloc(bytes.length);
    if (!at) return 0;
    HEAPU8.set(bytes, at);
    HEAP32[length >> 2] = bytes.length;
    return at;
});

bool TakeBuffer(uint8_t* bytes, int length, std::string& out) {
    if (!bytes) return false;
    out.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    std::free(bytes);
    return true;
}

}  // namespace

bool EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb, std::string& out) {
    const size_t count = static_cast<size_t>(width) * height;
    if (width <= 0 || height <= 0 || rgb.size() != count * 3) return false;
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    int length = 0;
    return TakeBuffer(tess_encode_png(rgba.data(), width, height, &length), length, out);
}

bool VisibleCanvasPng(std::string& out) {
    int length = 0;
    return TakeBuffer(tess_encode_png(nullptr, 0, 0, &length), length, out);
}

}  // namespace tess
