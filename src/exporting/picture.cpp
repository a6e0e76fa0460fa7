/*
 * Turns a window's display list into objects and pieces for the writers, and works out the
 * picture's pixel size and the view-plane rectangle it shows. WindowPicture lists the window's
 * view, then walks it once, carrying the current colour, style and layer in look and copying them
 * into each piece as it starts.
 */
#include <algorithm>
#include <cmath>

#include "database/numerics.h"
#include "display/regen.h"
#include "exporting/export.h"

namespace tess {

std::vector<PictureObject> WindowPicture(DisplayContext& p, int w) {
    std::vector<PictureObject> objects;
    ListWindowView(p, w);
    PicturePiece look;  // colour, style and layer of the pieces to come
    WalkDisplayList(p, {}, [&](const DisplayEntry& d, ListPosition) {
        switch (d.Code) {
        case dispcode::Start:
            objects.push_back({});
            objects.back().closed = Cint(d.A) == 33 - reccode::HeaderClosed;
            objects.back().headerPos = static_cast<int64_t>(d.B);
            break;
        case dispcode::LineLook:
            look.colour = Cint(d.A) & 15;
            look.mask = static_cast<uint16_t>(Cint(d.B));
            break;
        case dispcode::Fill:
            if (!objects.empty()) objects.back().fillColour = Cint(d.A) & 15;
            break;
        case dispcode::Layer:
            look.layer = Cint(d.A);
            break;
        case dispcode::MoveTo:
            if (objects.empty()) break;
            // A later LineLook or Layer entry changes only pieces started after it; entries before
            // the first Start are dropped.
            objects.back().pieces.push_back(look);
            objects.back().pieces.back().points.push_back({d.A, d.B});
            break;
        case dispcode::DrawTo:
            if (!objects.empty() && !objects.back().pieces.empty())
                objects.back().pieces.back().points.push_back({d.A, d.B});
            break;
        default:
            break;
        }
        return true;
    });
    return objects;
}

std::array<int, 2> PictureSize(const DisplayContext& p, const ExportOptions& o) {
    if (o.width > 0 && o.height > 0) return {o.width, o.height};
    const WindowRecord& win = WindowAt(p, o.window);
    // Viewport bounds are inclusive, so 0..639 gives 640 pixels, and the size is never less than
    // 1.
    return {std::max(win.PortX2 - win.PortX1 + 1, 1), std::max(win.PortY2 - win.PortY1 + 1, 1)};
}

WorldMapping PictureMapping(const DisplayContext& p, const ExportOptions& o) {
    const WindowRecord& win = WindowAt(p, o.window);
    WorldMapping m{true, win.PlaneX1, win.PlaneY1, win.PlaneX2, win.PlaneY2};
    if (!(o.width > 0 && o.height > 0)) return m;
    const double w = m.x2 - m.x1, h = m.y2 - m.y1;
    // A flat or inverted rectangle is answered unchanged.
    if (!(w > 0 && h > 0)) return m;
    // Units per pixel along each axis; the larger one holds for both.
    const double per = std::max(w / std::max(o.width - 1, 1), h / std::max(o.height - 1, 1));
    const double cx = (static_cast<double>(m.x1) + m.x2) / 2, cy = (static_cast<double>(m.y1) + m.y2) / 2;
    const double hw = per * std::max(o.width - 1, 1) / 2, hh = per * std::max(o.height - 1, 1) / 2;
    m.x1 = static_cast<float>(cx - hw);
    m.x2 = static_cast<float>(cx + hw);
    m.y1 = static_cast<float>(cy - hh);
    m.y2 = static_cast<float>(cy + hh);
    return m;
}

}  // namespace tess
