/*
 * Makes one drawing from a DXF file without a screen. The file's text is scanned and read into a
 * model, the entities are turned into shapes (texts drawn in a stroke font when one loads), and
 * shapes whose numbers a float cannot hold are dropped and counted, both before and after arcs are
 * sampled. The layers are planned from the shapes that remain. A headless machine is then given a
 * file system rooted at the output's directory. The drawing files are made, the shapes written as
 * objects, then the header and layer records; on any write failure both files are deleted.
 */
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/layer_file.h"
#include "database/object_writer.h"
#include "importing/dxf_read.h"
#include "importing/dxf_scan.h"
#include "importing/dxf_shapes.h"
#include "importing/import.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/machine.h"
#include "text/text_engine.h"

namespace tess {

namespace {

using dxf::Shape;
using dxf::Vec3;

// Layers past this count get no record of their own; their shapes go on layer 256.
constexpr int kMaxLayers = 256;
constexpr size_t kLayerNameCut = 14;

// Layer names are compared case-insensitively through this, both for the table's duplicates and
// for the cut names.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The measurement of a DXF $INSUNITS value.
int UnitsModeOfDxf(int insunits) {
    // Only codes 1, 2, 4, 5 and 6 have a measurement of their own; any other value, 0 and 3 among
    // them, gives that of "none".
    switch (insunits) {
    case 1: return UnitsModeOfName("inch");
    case 2: return UnitsModeOfName("foot");
    case 4: return UnitsModeOfName("mm");
    case 5: return UnitsModeOfName("cm");
    case 6: return UnitsModeOfName("m");
    default: return UnitsModeOfName("none");
    }
}

// True when every number of the shape is a finite single-precision value:
// the one check between the file's numbers and the drawing.
bool FitsSingle(const Shape& s) {
    // Rejects NaN, infinities and any magnitude over FLT_MAX, which would become infinite when
    // narrowed to float.
    auto fits = [](const Vec3& v) {
        for (double c : {v.x, v.y, v.z})
            if (!std::isfinite(c) || std::abs(c) > FLT_MAX) return false;
        return true;
    };
    if (!fits(s.centre)) return false;
    for (const dxf::Piece& p : s.pieces) {
        // For a piece not yet sampled, the sums c+u+v and c-u-v are checked as well, since a
        // centre and axes that each fit can still reach past the float range at the ellipse's
        // corners.
        if (!p.sampled && (!fits(p.c) || !fits(p.u) || !fits(p.v) || !fits(p.c + p.u + p.v) || !fits(p.c - p.u - p.v)))
            return false;
        for (const Vec3& q : p.points)
            if (!fits(q)) return false;
    }
    return true;
}

// Only finite after FitsSingle has passed the shape; every shape reaching WriteShapes has been
// through that filter.
Point3 Single(const Vec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The layers of the drawing: the layer table's, in its order (layer 0 only
// when something is drawn on it or nothing else is there), then any used
// but not listed; names cut to 14 characters and made unique.
struct LayerPlan {
    std::vector<LayerRecord> records;
    std::map<std::string, int> number;  // upper-case DXF name -> 1..256
    int merged = 0;                     // layers beyond the 256th, drawn on the last
};

LayerPlan PlanLayers(const dxf::Model& m, const std::vector<Shape>& shapes) {
    std::set<std::string> used;
    for (const Shape& s : shapes) used.insert(s.layer);
    std::vector<std::pair<std::string, char>> order;  // name as written, state
    std::set<std::string> seen;
    for (const dxf::Layer& l : m.layers) {
        const std::string u = Upper(l.name);
        // Skips table entries whose upper-cased name was already seen. Layer "0" is skipped when
        // no shape uses it, unless it is the table's only entry.
        if (seen.count(u) || (u == "0" && !used.count(u) && m.layers.size() > 1)) continue;
        seen.insert(u);
        // Frozen layers and those with a negative colour, which DXF uses for a layer that is off,
        // get state '-'; all others get 'X'.
        order.push_back({l.name, l.frozen || l.colour < 0 ? '-' : 'X'});
    }
    for (const std::string& u : used)
        if (!seen.count(u)) {
            seen.insert(u);
            order.push_back({u, 'X'});
        }
    // Only when the table is empty and there are no shapes, so the drawing always has at least one
    // layer.
    if (order.empty()) order.push_back({kFirstLayerName, 'X'});
    LayerPlan plan;
    std::set<std::string> names;
    for (const auto& [name, state] : order) {
        const int k = static_cast<int>(plan.records.size()) + 1;
        // After 256 records exist, each further name maps to layer 256 and is counted in merged.
        if (k > kMaxLayers) {
            plan.number[Upper(name)] = kMaxLayers;
            ++plan.merged;
            continue;
        }
        std::string cut = name.substr(0, kLayerNameCut);
        // Example: FLOORPLAN_LEVEL_1 and FLOORPLAN_LEVEL_2 both cut to FLOORPLAN_LEVE. The second
        // then takes n=2, tail "~2", and becomes FLOORPLAN_LE~2, still 14 characters.
        for (int n = 2; names.count(Upper(cut)); ++n) {
            std::string tail = std::to_string(n);
            tail.insert(tail.begin(), '~');
            cut = name.substr(0, kLayerNameCut - tail.size());
            cut.append(tail);
        }
        names.insert(Upper(cut));
        plan.records.push_back({cut, state});
        // Keyed by the full upper-cased DXF name, not the cut one, so WriteShapes finds a shape's
        // layer by its DXF name.
        plan.number[Upper(name)] = k;
    }
    return plan;
}

// Kinds come out in std::map key order. For example {"a":2,"b":1} gives "2 a, 1 b"; an empty map
// gives "".
std::string LeftOutLine(const std::map<std::string, int>& leftOut) {
    std::string line;
    for (const auto& [kind, count] : leftOut) {
        if (!line.empty()) line += ", ";
        line += std::to_string(count) + " " + kind;
    }
    return line;
}

// Writes the shapes into the open drawing: each surface an object of its
// own; runs of open shapes with the same attributes share an open object.
int WriteShapes(DatabaseContext& p, const std::vector<Shape>& shapes, const LayerPlan& layers) {
    DisplayList& list = p.tables.DisplayList;
    // pending holds the attributes of the object currently open; lo and hi hold the box of the
    // points written into it since it was opened.
    CurrentAttributes pending = p.attrs;
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    auto closePending = [&]() -> int {
        // Nothing written means nothing is closed, so no empty object is made. The box centre
        // becomes the closed object's centre, and a fresh object is opened with the same
        // attributes.
        if (!AnythingWritten(p.db)) return 0;
        const Point3 centre{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        std::fill(lo, lo + 3, FLT_MAX);
        std::fill(hi, hi + 3, -FLT_MAX);
        if (int err = CloseObject(p.db, list, false, centre, pending)) return err;
        return OpenObjectSilently(p.db, {}, pending);
    };
    for (const Shape& s : shapes) {
        CurrentAttributes a = p.attrs;
        const auto layer = layers.number.find(s.layer);
        // A shape whose layer has no number in the plan goes on layer 1.
        a.CurLayer = static_cast<int16_t>(layer == layers.number.end() ? 1 : layer->second);
        a.LineColor = static_cast<int16_t>(s.colour);
        a.FillColor = static_cast<int16_t>(s.colour);
        a.LineStyle = s.lineStyle;
        const bool sameAsPending = a.CurLayer == pending.CurLayer && a.LineColor == pending.LineColor &&
                                   a.LineStyle == pending.LineStyle && a.FillColor == pending.FillColor;
        // A surface always starts a new object, so it never shares one with the open shapes before
        // it. A change of layer, colours or style also closes the open object.
        if (s.surface || !sameAsPending)
            if (int err = closePending()) return err;
        for (const dxf::Piece& piece : s.pieces) {
            std::vector<Point3> pts;
            for (const Vec3& v : piece.points) {
                pts.push_back(Single(v));
                const Point3& q = pts.back();
                for (int k = 0; k < 3; ++k) {
                    const float c = k == 0 ? q.x : k == 1 ? q.y : q.z;
                    lo[k] = std::min(lo[k], c);
                    hi[k] = std::max(hi[k], c);
                }
            }
            int err = 0;
            if (piece.code == 11) {
                err = AppendArc(p.db, Single(piece.c), pts);
            } else if (piece.code == 10) {
                err = AppendCurve(p.db, static_cast<int16_t>(piece.controlPoints), pts);
            } else {
                // A long series goes into records of at most 256 points, each
                // starting where the one before ended.
                for (size_t from = 0; err == 0 && from + 1 < pts.size(); from += dxf::kMaxRecordPoints - 1) {
                    const size_t count = std::min<size_t>(dxf::kMaxRecordPoints, pts.size() - from);
                    err = AppendPolyline(p.db, std::span<const Point3>(pts.data() + from, count));
                }
            }
            if (err) return err;
        }
        // The next open shape with equal attributes is appended to this same object.
        pending = a;
        if (s.surface) {
            // A surface is closed at once, flagged true and centred on its own centre. The box is
            // then reset so its points do not move the next object's centre.
            if (int err = CloseObject(p.db, list, true, Single(s.centre), a)) return err;
            if (int err = OpenObjectSilently(p.db, {}, a)) return err;
            std::fill(lo, lo + 3, FLT_MAX);
            std::fill(hi, hi + 3, -FLT_MAX);
        }
    }
    return closePending();
}

// The glyphs of a stroke font file for the texts of a DXF file, with the
// capitals' foot and height taken from its "H" and the descent from its
// "g", "j", "p", "q" and "y". False when the file cannot be read as a font.
bool LoadStrokeFont(const std::string& path, dxf::StrokeFont& font) {
    HostFile host;
    if (host.OpenHost(path, OpenMode::Read) != 0) return false;
    BinFile f(std::move(host));
    const int64_t dataStart = 1 + kDrawingHeaderBytes;
    const std::optional<CharCell> cell = ReadFont(f, dataStart);
    if (!cell) return false;
    const int64_t slotBase = dataStart + 4, slotBytes = 2 * int64_t{cell->storage};
    // Glyph k is character k+32, so 95 slots cover 32..126. Slot 0, the space, is never read and
    // stays without strokes.
    font.glyphs.assign(static_cast<size_t>(std::min<int>(cell->count, 95)), {});
    for (size_t k = 1; k < font.glyphs.size(); ++k)
        ReadGlyph(f, slotBase + static_cast<int64_t>(k) * slotBytes, [&](std::vector<Point3>& pts) {
            std::vector<Vec3>& stroke = font.glyphs[k].emplace_back();
            for (const Point3& q : pts) stroke.push_back({q.x, q.y, 0});
            return 0;
        });
    // Lowest or highest y over the given characters' strokes. The result stays at ±DBL_MAX when
    // none of them has ink.
    auto span = [&](const char* chars, bool lowest) {
        double v = lowest ? DBL_MAX : -DBL_MAX;
        for (const char* c = chars; *c; ++c) {
            const size_t k = static_cast<size_t>(*c - 32);
            if (k < font.glyphs.size())
                for (const auto& stroke : font.glyphs[k])
                    for (const Vec3& q : stroke) v = lowest ? std::min(v, q.y) : std::max(v, q.y);
        }
        return v;
    };
    const double foot = span("H", true), top = span("H", false), bottom = span("gjpqy", true);
    // Holds only when "H" has ink of some height. Example: H from y=0 to 21 and g down to -7 give
    // baseline 0, cap height 21 and descent 7.
    if (foot < top) {
        font.baseline = foot;
        font.capHeight = top - foot;
        font.descent = bottom < foot ? foot - bottom : 0;
    } else {
        // A font without an "H": the cell from its foot to its top.
        font.baseline = std::min(cell->y1, cell->y3);
        font.capHeight = cell->Height();
        font.descent = 0;
    }
    // Each glyph steps on by its ink and a bearing on either side of 4/21
    // of the capitals' height; a space (or a glyph without ink) by 16/21.
    for (const auto& glyph : font.glyphs) {
        double lo = DBL_MAX, hi = -DBL_MAX;
        for (const auto& stroke : glyph)
            for (const Vec3& q : stroke) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
        const bool ink = lo <= hi;
        font.left.push_back(ink ? lo : 0);
        // Example with cap height 21: a glyph inked from x=-5 to 5 advances 10+8=18, and a space
        // advances 16.
        font.advance.push_back(ink ? hi - lo + font.capHeight * 8 / 21 : font.capHeight * 16 / 21);
    }
    return true;
}

// Only '/' separates components: "out/plan.gvf" gives "plan.gvf", and "plan.gvf" stays as it is.
std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

int UnitsModeOfName(const std::string& units) {
    static const std::map<std::string, int> modes = {
        {"inch", 12}, {"foot", 17}, {"mm", 37}, {"cm", 27}, {"m", 32}, {"none", 37}};
    const auto it = modes.find(units);
    // The lookup is case-sensitive; any name not in the table gives -1.
    return it == modes.end() ? -1 : it->second;
}

int ImportDxfFile(const ImportJob& job, std::string& message, std::string& leftOut) {
    leftOut.clear();
    std::string text;
    {
        HostFile f;
        int err = f.OpenHost(job.Input, OpenMode::Read);
        if (err == 0) {
            text.assign(static_cast<size_t>(std::max<int64_t>(0, f.Length())), '\0');
            size_t got = 0;
            if (!text.empty()) err = f.Read(1, text.data(), text.size(), got);
            // Trimmed to what was actually read, so a short read leaves a shorter text rather than
            // trailing zero bytes.
            text.resize(got);
        }
        if (err) {
            message = HostFileFailure("cannot read", job.Input, err);
            return 1;
        }
    }
    const dxf::ScanResult scan = dxf::ScanDxf(text);
    if (!scan.error.empty()) {
        message = job.Input + " is not a DXF file that can be read: " + scan.error;
        return 1;
    }
    const dxf::Model model = dxf::ReadModel(text, scan);
    std::map<std::string, int> left = model.leftOut;
    dxf::StrokeFont font;
    const std::string fontPath = job.Font.empty() ? ExecutableDirectory() + "/" + kShippedTextFont : job.Font;
    // A font that fails to load is not an error: BuildShapes then gets no font and leaves the
    // texts out.
    const bool haveFont = LoadStrokeFont(fontPath, font);
    std::vector<Shape> shapes = dxf::BuildShapes(model, left, haveFont ? &font : nullptr);
    std::erase_if(shapes, [&](const Shape& s) {
        if (FitsSingle(s)) return false;
        ++left["beyond single precision"];
        return true;
    });
    // Measured after the first filter, so shapes a float cannot hold do not widen the limits. The
    // second filter catches points made by sampling.
    const double side = dxf::LimitsSide(shapes);
    dxf::SampleArcs(shapes, side);
    std::erase_if(shapes, [&](const Shape& s) {
        if (FitsSingle(s)) return false;
        ++left["beyond single precision"];
        return true;
    });
    // Planned from the surviving shapes, so layers used only by dropped shapes are not counted as
    // used.
    const LayerPlan layers = PlanLayers(model, shapes);
    if (layers.merged) left["layers beyond 256 drawn on layer 256"] = layers.merged;
    // Set before any writing, so the summary is returned even when a later step fails.
    leftOut = LeftOutLine(left);

    // The drawing is made in the output's directory, as drive C:.
    const std::string file = StemOf(job.Output);
    // Needs a name of at least one character before ".gvf", matched in any case; ".gvf" alone is
    // refused.
    if (file.size() < 5 || Upper(file.substr(file.size() - 4)) != ".GVF") {
        message = job.Output + ": the drawing's name must end in .gvf";
        return 1;
    }
    const std::string name = file.substr(0, file.size() - 4);
    // Keeps the trailing slash: "out/plan.gvf" gives "out/", and a bare "plan.gvf" gives ".".
    const std::string dir = job.Output.size() > file.size() ? job.Output.substr(0, job.Output.size() - file.size()) : ".";
    HeadlessHost quiet({});
    Machine m{quiet, {}, MakeFileSystem(dir), {}};
    DatabaseContext p(m);
    SetScreenGeometry(p.cfg.Units, 12);
    p.UnitsMode = job.Units.empty() ? UnitsModeOfDxf(model.units) : UnitsModeOfName(job.Units);
    SetUnits(p.UnitsMode, p.cfg.Units);
    // The limits: the smallest square about the origin that holds the
    // drawing, with a margin; window 1 shows them as ZoomLimits would.
    const float h = static_cast<float>(std::max(side / 2 * 1.05, 1.0));
    if (!std::isfinite(h)) {
        message = job.Input + ": the drawing reaches beyond single precision";
        return 1;
    }
    p.windows.Limits = {-h, h, -h, h};
    ResetViewForNewDrawing(p);
    // Fails before any file is made, so nothing needs deleting on this path.
    if (int err = NewNameStatus(p, DrawingKind::Drawing, name)) {
        message = err == fileerr::FileExists ? job.Output + " exists (or its layer file); it is not replaced"
                                             : HostFileFailure("cannot make", job.Output, err);
        return 1;
    }
    // Deletes both files, so a failed write leaves no partial drawing or layer file behind.
    auto fail = [&](int err) {
        CloseDrawingFile(p);
        DiscardUnpublished(p);
        DeleteFiles(m.fs, "C:\\" + name + ".gvf");
        DeleteFiles(m.fs, "C:\\" + name + ".lyr");
        message = HostFileFailure("cannot write", job.Output, err);
        return 1;
    };
    if (int err = MakeNewFiles(p, DrawingKind::Drawing, name)) return fail(err);
    // WriteShapes starts its pending attributes from p.attrs, so this first visible layer, or
    // layer 1 when none is visible, is the layer it starts from.
    p.attrs.CurLayer = 1;
    for (size_t k = 0; k < layers.records.size(); ++k)
        if (layers.records[k].State == 'X') {
            p.attrs.CurLayer = static_cast<int16_t>(k + 1);
            break;
        }
    if (int err = OpenNewDrawing(p)) return fail(err);
    if (int err = WriteShapes(p, shapes, layers)) return fail(err);
    if (int err = WriteDrawingHeader(p)) return fail(err);
    // Records are numbered from 1 in plan order, matching the numbers in layers.number that the
    // shapes were written with.
    for (size_t k = 0; k < layers.records.size(); ++k)
        if (int err = WriteLayerRecord(p.drawing.LayerFile, static_cast<int>(k + 1), layers.records[k]))
            return fail(err);
    CloseDrawingFile(p);
    return 0;
}

}  // namespace tess
