#include "exporting/export.h"
#include "platform/host.h"

namespace tess {

Raster RasterOfWindow(DisplayContext& p, const ExportOptions& o) {
    const std::array<int, 2> size = PictureSize(p, o);
    const WorldMapping m = PictureMapping(p, o);
    Raster r = MakeRaster(size[0], size[1], 0);
    // At the window's own size the points are mapped onto its viewport as
    // on the screen (the rounding of halves depends on where the pixels
    // lie), then moved to the raster's corner.
    int x0 = 0, y0 = 0;
    if (!(o.width > 0 && o.height > 0)) {
        const WindowRecord& win = WindowAt(p, o.window);
        x0 = win.PortX1;
        y0 = win.PortY1;
    }
    for (const PictureObject& obj : WindowPicture(p, o.window)) {
        for (const PicturePiece& piece : obj.pieces) {
            std::optional<std::array<int, 2>> prev;
            for (const auto& pt : piece.points) {
                auto at = MapRealToPixel(m, x0, y0, x0 + r.width - 1, y0 + r.height - 1, pt[0], pt[1]);
                if (at) *at = {(*at)[0] - x0, (*at)[1] - y0};
                if (prev && at) DrawRasterLine(r, (*prev)[0], (*prev)[1], (*at)[0], (*at)[1], piece.colour, piece.mask);
                prev = at;
            }
        }
    }
    return r;
}

bool PngOfWindow(DisplayContext& p, const ExportOptions& o, std::string& bytes) {
    return EncodeRasterPng(RasterOfWindow(p, o), p.m.screen.paletteRgb, bytes);
}

}  // namespace tess
