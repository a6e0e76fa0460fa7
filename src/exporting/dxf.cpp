/*
 * Writes one window of a drawing as DXF text. DxfOfWindow first gathers the entity section in its
 * own string, either from the stored records in 3-D or from the window's visible picture flattened
 * onto the view plane. It then writes a header, a table with one line type, a layer table holding
 * layer 0 and one entry per drawing layer, an empty blocks section, the gathered entities and the
 * end marker. Screen colours become colour indices through the nearest-colour search, and layer
 * numbers become the names DxfLayerNames makes; every value goes out through Pair as a code line
 * followed by a value line.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "database/record_reader.h"
#include "display/projection.h"
#include "exporting/export.h"

namespace tess {

namespace {

// The standard colours of the 256 DXF colour indices (index 0 stands for
// "by block" and is never chosen).
constexpr std::array<uint32_t, 256> kColourIndexRgb = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF,
    0x808080, 0xC0C0C0, 0xFF0000, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F,
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752,
    0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F,
    0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13,
    0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, 0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226,
    0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00, 0x7F7F3F,
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552,
    0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F,
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613,
    0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    0x092600, 0x172613, 0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F,
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567,
    0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609, 0x135817, 0x00FF7F, 0x7FFFBF,
    0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13581C,
    0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42,
    0x00261C, 0x135858, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F,
    0x004C4C, 0x264C4C, 0x002626, 0x135858, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5,
    0x005F7F, 0x3F6F7F, 0x00394C, 0x26427E, 0x001C26, 0x135858, 0x007FFF, 0x7FBFFF,
    0x0052A5, 0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26397E, 0x001326, 0x131C58,
    0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F7E,
    0x000926, 0x131758, 0x0000FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F,
    0x00004C, 0x26267E, 0x000026, 0x131358, 0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5,
    0x1F007F, 0x4F3F7F, 0x13004C, 0x2F267E, 0x090026, 0x171358, 0x7F00FF, 0xBF7FFF,
    0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39267E, 0x130026, 0x1C1358,
    0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    0x1C0026, 0x581358, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F,
    0x4C004C, 0x4C264C, 0x260026, 0x581358, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291,
    0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x581358, 0xFF007F, 0xFF7FBF,
    0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x58131C,
    0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F,
    0x260009, 0x581317, 0x000000, 0x656565, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
};

// Group code and value, one line each.
void Pair(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}
void Pair(std::string& out, int code, int value) { Pair(out, code, std::to_string(value)); }
// Six decimals when they give the single-precision value back, otherwise
// the nine digits that always do: a drawing read back from its DXF file has
// the same points.
void Real(std::string& out, int code, double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    // The comparison is against the value rounded to float: 1234.5 keeps "1234.500000", while 1e-7
    // prints "0.000000", reads back as 0 and is rewritten as "1e-07".
    if (std::strtof(buf, nullptr) != static_cast<float>(value)) std::snprintf(buf, sizeof buf, "%.9g", value);
    Pair(out, code, buf);
}
// Writes x, y and z under base, base+10 and base+20: base 10 gives codes 10, 20 and 30, and base
// 11 gives 11, 21 and 31.
void Point(std::string& out, int base, double x, double y, double z) {
    Real(out, base, x);
    Real(out, base + 10, y);
    Real(out, base + 20, z);
}

struct Vertex {
    double x, y, z;
};

// One entity: a LINE for two points, a POLYLINE with its VERTEX entities
// for more.
void Entity(std::string& out, const std::string& layer, int colour, const std::vector<Vertex>& pts, bool space) {
    // A piece of fewer than two points, such as a lone move, writes nothing.
    if (pts.size() < 2) return;
    if (pts.size() == 2) {
        Pair(out, 0, "LINE");
        Pair(out, 8, layer);
        Pair(out, 62, colour);
        Point(out, 10, pts[0].x, pts[0].y, pts[0].z);
        Point(out, 11, pts[1].x, pts[1].y, pts[1].z);
        return;
    }
    Pair(out, 0, "POLYLINE");
    Pair(out, 8, layer);
    Pair(out, 62, colour);
    // Code 66 announces that VERTEX entities follow and the polyline's own point is a placeholder
    // at the origin; flag 8 with vertex flag 32 marks a 3-D polyline, and view pieces use 0 for
    // both.
    Pair(out, 66, 1);
    Point(out, 10, 0, 0, 0);
    Pair(out, 70, space ? 8 : 0);
    for (const Vertex& v : pts) {
        Pair(out, 0, "VERTEX");
        Pair(out, 8, layer);
        Point(out, 10, v.x, v.y, v.z);
        Pair(out, 70, space ? 32 : 0);
    }
    Pair(out, 0, "SEQEND");
    Pair(out, 8, layer);
}

void Section(std::string& out, const char* name) {
    Pair(out, 0, "SECTION");
    Pair(out, 2, name);
}
void EndSection(std::string& out) { Pair(out, 0, "ENDSEC"); }

}  // namespace

uint32_t ColourIndexRgb(int index) {
    // Index 0, by block, and anything outside 1..255 answer white, so the table is never read out
    // of range.
    return index >= 1 && index <= 255 ? kColourIndexRgb[static_cast<size_t>(index)] : 0xFFFFFF;
}

int NearestColourIndex(uint32_t rgb) {
    auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // A bestDistance of -1 marks that there is no candidate yet; the strict comparison keeps the
    // lowest index among equal distances, so an exact match at two indices answers the first.
    int best = 1;
    long bestDistance = -1;
    for (int k = 1; k < 256; ++k) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            // The squared difference per channel, with red, green and blue taken by shift; for
            // example, 0x102030 against 0x102433 gives 0+16+9 = 25.
            const long e = channel(rgb, shift) - channel(kColourIndexRgb[k], shift);
            d += e * e;
        }
        if (bestDistance < 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<std::string> DxfLayerNames(const std::vector<std::string>& layerNames) {
    std::vector<std::string> out;
    // Seeded with "0" so that no drawing layer other than the first one named 0 can take the name
    // of the file's own layer 0.
    std::set<std::string> taken{"0"};
    bool zeroTaken = false;
    for (size_t k = 0; k < layerNames.size(); ++k) {
        std::string name;
        std::string raw = layerNames[k];
        while (!raw.empty() && raw.back() == ' ') raw.pop_back();
        while (!raw.empty() && raw.front() == ' ') raw.erase(raw.begin());
        for (char c : raw) {
            const unsigned char u = static_cast<unsigned char>(c);
            // Each character of the trimmed name is upper-cased if it is an ASCII letter or digit,
            // kept if it is '-' or '$', and turned into '_' otherwise: " wall-2b " gives WALL-2B,
            // and "a.b" gives A_B.
            name += std::isalnum(u) && u < 128 ? static_cast<char>(std::toupper(u))
                    : (c == '-' || c == '$') ? c : '_';
        }
        const std::string number = std::to_string(k + 1);
        // A name that is empty after trimming becomes LAYER_ followed by the 1-based layer number:
        // a fourth layer that is all spaces gives LAYER_4.
        if (name.empty()) name = "LAYER_" + number;
        // A layer named 0 (as a drawing made from a DXF file has) is the
        // file's own layer 0; a second one is renamed like any clash.
        if (name == "0" && !zeroTaken) {
            zeroTaken = true;
            out.push_back(name);
            continue;
        }
        // A clash appends the layer's own number: layers "wall" and "Wall " give WALL and then
        // WALL_2.
        if (taken.count(name)) name += "_" + number;
        taken.insert(name);
        out.push_back(name);
    }
    return out;
}

std::string DxfOfWindow(DisplayContext& p, const ExportOptions& o, const std::vector<std::string>& layerNames) {
    const std::vector<std::string> names = DxfLayerNames(layerNames);
    auto layerName = [&](int layer) {
        // Layer numbers outside 1..n go to the file's layer 0; names[k] belongs to layer k+1.
        return layer >= 1 && layer <= static_cast<int>(names.size()) ? names[static_cast<size_t>(layer - 1)]
                                                                      : std::string("0");
    };
    const auto& rgb = p.m.screen.paletteRgb;
    std::string entities;
    if (o.model) {
        // The stored points of every object on a visible layer, in 3-D.
        RecordReader reader = StartReading(p.db.file, kFirstRecordPos);
        reader.hideLayers = &p.tables.LayerStates;
        DbRecord rec;
        // These defaults, colour index 7 and layer 1, hold until the first header record; each
        // Header then sets them for the Body records that follow it.
        int colour = 7, layer = 1;
        while (NextRecord(reader, rec)) {
            if (rec.kind == RecordKind::Header) {
                colour = NearestColourIndex(rgb[rec.LineColor & 15]);
                layer = rec.layer;
            } else if (rec.kind == RecordKind::Body) {
                std::vector<Vertex> pts;
                for (const Point3& pt : rec.points) pts.push_back({pt.x, pt.y, pt.z});
                // Passing true writes records of more than two points as 3-D polylines.
                Entity(entities, layerName(layer), colour, pts, true);
            }
        }
    } else {
        // The window's view: the visible pieces in view-plane coordinates.
        for (const PictureObject& obj : WindowPicture(p, o.window))
            for (const PicturePiece& piece : obj.pieces) {
                std::vector<Vertex> pts;
                // View-plane points have no depth, so z is 0.
                for (const auto& pt : piece.points) pts.push_back({pt[0], pt[1], 0});
                Entity(entities, layerName(piece.layer), NearestColourIndex(rgb[piece.colour & 15]), pts, false);
            }
    }

    std::string out;
    Section(out, "HEADER");
    Pair(out, 9, "$ACADVER");
    Pair(out, 1, "AC1009");
    EndSection(out);

    Section(out, "TABLES");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "LTYPE");
    Pair(out, 70, 1);
    Pair(out, 0, "LTYPE");
    Pair(out, 2, "CONTINUOUS");
    Pair(out, 70, 0);
    Pair(out, 3, "Solid line");
    Pair(out, 72, 65);
    Pair(out, 73, 0);
    Real(out, 40, 0);
    Pair(out, 0, "ENDTAB");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "LAYER");
    Pair(out, 70, static_cast<int>(names.size()) + 1);
    auto layerEntry = [&](const std::string& name, bool visible) {
        Pair(out, 0, "LAYER");
        Pair(out, 2, name);
        Pair(out, 70, 0);
        Pair(out, 62, visible ? 7 : -7);  // a negative colour: the layer is off
        Pair(out, 6, "CONTINUOUS");
    };
    layerEntry("0", true);
    for (size_t k = 0; k < names.size(); ++k)
        layerEntry(names[k], p.tables.LayerStates.State[k + 1] != kLayerHidden);
    Pair(out, 0, "ENDTAB");
    EndSection(out);

    Section(out, "BLOCKS");
    EndSection(out);
    Section(out, "ENTITIES");
    out += entities;
    EndSection(out);
    Pair(out, 0, "EOF");
    return out;
}

}  // namespace tess
