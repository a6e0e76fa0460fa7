#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>

#include "database/record_reader.h"
#include "display/projection.h"
#include "exporting/export.h"
#include "hiding/surface_sort.h"

namespace tess {

namespace {

std::string Hex(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// The dash mask as runs of drawn and skipped pixels, drawn first (bit 15
// is the first pixel of a line); "" for a solid line.
std::string DashArray(uint16_t mask) {
    if (mask == 0xFFFF) return "";
    std::string out;
    int run = 0;
    bool on = true;
    int runs = 0;
    for (int bit = 15; bit >= 0; --bit) {
        const bool set = (mask >> bit) & 1;
        if (set != on) {
            out += (runs++ ? " " : "") + std::to_string(run);
            run = 0;
            on = set;
        }
        ++run;
    }
    out += (runs++ ? " " : "") + std::to_string(run);
    // An odd count would swap drawn and skipped runs on the repeat.
    if (runs % 2) out += " 0";
    return out;
}

// Far to near, as the hidden-line picture paints its surfaces: by the depth
// key of each object's reference point, the largest key first; objects of
// equal keys keep the order of the drawing.
void PaintersOrder(DisplayContext& p, int w, std::vector<PictureObject>& objects) {
    const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, w)));
    std::vector<std::pair<float, size_t>> keys;
    for (size_t i = 0; i < objects.size(); ++i) {
        RecordReader reader = StartReading(p.db.file, objects[i].headerPos);
        DbRecord rec;
        const bool read = NextRecord(reader, rec) && rec.kind == RecordKind::Header;
        keys.push_back({read ? DepthKey(t, rec.ref) : 0.0f, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PictureObject> sorted;
    for (const auto& k : keys) sorted.push_back(std::move(objects[k.second]));
    objects = std::move(sorted);
}

}  // namespace

std::string SvgOfWindow(DisplayContext& p, const ExportOptions& o) {
    const std::array<int, 2> size = PictureSize(p, o);
    const WorldMapping m = PictureMapping(p, o);
    const auto& rgb = p.m.screen.paletteRgb;
    // Pixel centres of the screen picture sit at half units.
    auto sx = [&](float x) { return 0.5 + (static_cast<double>(x) - m.x1) * (size[0] - 1) / (static_cast<double>(m.x2) - m.x1); };
    auto sy = [&](float y) { return 0.5 + (size[1] - 1) - (static_cast<double>(y) - m.y1) * (size[1] - 1) / (static_cast<double>(m.y2) - m.y1); };
    auto pathOf = [&](const PicturePiece& piece) {
        std::string d;
        for (size_t i = 0; i < piece.points.size(); ++i)
            d += (i ? " L" : "M") + Num(sx(piece.points[i][0])) + " " + Num(sy(piece.points[i][1]));
        return d;
    };

    std::vector<PictureObject> objects = WindowPicture(p, o.window);
    if (o.hidden) PaintersOrder(p, o.window, objects);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size[0]) + "\" height=\"" +
           std::to_string(size[1]) + "\" viewBox=\"0 0 " + std::to_string(size[0]) + " " +
           std::to_string(size[1]) + "\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + Hex(rgb[0]) + "\"/>\n";
    out += "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\">\n";
    for (const PictureObject& obj : objects) {
        if (o.hidden && obj.closed) {
            // The face painted in its fill colour under its edges.
            std::string d;
            for (const PicturePiece& piece : obj.pieces) d += (d.empty() ? "" : " ") + pathOf(piece);
            if (!d.empty()) out += "<path d=\"" + d + " Z\" fill=\"" + Hex(rgb[obj.fillColour & 15]) + "\"/>\n";
        }
        for (const PicturePiece& piece : obj.pieces) {
            if (piece.mask == 0 || piece.points.size() < 2) continue;
            out += "<path d=\"" + pathOf(piece) + "\" stroke=\"" + Hex(rgb[piece.colour & 15]) + "\"";
            const std::string dash = DashArray(piece.mask);
            if (!dash.empty()) out += " stroke-dasharray=\"" + dash + "\"";
            out += "/>\n";
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace tess
