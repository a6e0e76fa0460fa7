/*
 * Turns DXF text into a Model by running the DXF library's reader with a Gatherer that receives
 * its callbacks in file order. Each entity callback goes through Add, which takes the current
 * attributes and appends an Entity to the block being read or to model space. Later records of the
 * same object (vertices, control points, fit points, knots) attach to the entity held in open_.
 * Polyface face lists come from the scan, one per polyface polyline in file order, and ReadModel
 * copies the scan's units and left-out counts before reading.
 */
#include "importing/dxf_read.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <sstream>
#include <string>

namespace tess::dxf {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Gathers the library's callbacks: entities go to the block being read, or
// to model space; paper-space entities are counted and left out.
class Gatherer final : public DL_CreationAdapter {
public:
    // The scan's face lists are queued so that each polyface polyline, in file order, takes the
    // one at the front.
    Gatherer(Model& m, const ScanResult& scan) : model_(m), polyfaces_(scan.polyfaces.begin(), scan.polyfaces.end()) {}

    void addLayer(const DL_LayerData& d) override {
        Layer l;
        l.name = d.name;
        l.colour = attributes.getColor();
        l.trueColour = attributes.getColor24();
        l.frozen = (d.flags & 1) != 0;
        // An off layer is marked by negating its colour, so colour 3 on an off layer is stored as
        // -3; a colour of 0 or less is left as it is.
        if (d.off && l.colour > 0) l.colour = -l.colour;
        l.linetype = attributes.getLinetype();
        model_.layers.push_back(l);
    }
    void addLinetype(const DL_LinetypeData& d) override {
        // Names are upper-cased because Builder looks linetypes up by the upper-cased name that an
        // entity or a layer gives.
        model_.linetypes.push_back({Upper(d.name), {}});
    }
    void addLinetypeDash(double length) override {
        if (!model_.linetypes.empty()) model_.linetypes.back().dashes.push_back(length);
    }
    void addBlock(const DL_BlockData& d) override {
        block_ = Upper(d.name);
        // Touching the map creates an empty list, so a block with no entities still exists and an
        // INSERT of it is not counted as one of a missing block.
        model_.blocks[block_];
        model_.blockBase[block_] = {d.bpx, d.bpy, d.bpz};
        inBlock_ = true;
    }
    void endBlock() override {
        inBlock_ = false;
        // Closing the open entity keeps records that follow the block from attaching to its last
        // entity.
        open_ = nullptr;
    }

    void addPoint(const DL_PointData& d) override { Add(Kind::Point, {{{d.x, d.y, d.z}}}); }
    void addLine(const DL_LineData& d) override {
        Add(Kind::Line, {{{d.x1, d.y1, d.z1}}, {{d.x2, d.y2, d.z2}}});
    }
    void addCircle(const DL_CircleData& d) override {
        if (Entity* e = Add(Kind::Circle, {})) e->values = {d.cx, d.cy, d.cz, d.radius};
    }
    void addArc(const DL_ArcData& d) override {
        if (Entity* e = Add(Kind::Arc, {})) e->values = {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2};
    }
    void addEllipse(const DL_EllipseData& d) override {
        if (Entity* e = Add(Kind::Ellipse, {}))
            e->values = {d.cx, d.cy, d.cz, d.mx, d.my, d.mz, d.ratio, d.angle1, d.angle2};
    }
    void addPolyline(const DL_PolylineData& d) override {
        const bool polyface = (d.flags & 64) != 0;
        Entity* e = Add(polyface ? Kind::Polyface : Kind::Polyline, {});
        // The front face list is taken even when Add returns null for a paper-space polyline, so
        // the queue stays in step with the polyface polylines that follow.
        if (polyface && !polyfaces_.empty()) {
            if (e) e->faces = polyfaces_.front();
            polyfaces_.pop_front();
        }
        if (!e) return;
        e->flags = d.flags;
        // Kept as elevation, m, n: Builder reads values[0] as the elevation of 2D vertices and
        // values[1] and values[2] as the sizes of a polygon mesh.
        e->values = {d.elevation, static_cast<double>(d.m), static_cast<double>(d.n)};
        // Set after Add, which clears open_, so the VERTEX records up to endSequence join this
        // polyline.
        open_ = e;
    }
    void addVertex(const DL_VertexData& d) override {
        if (open_ && (open_->kind == Kind::Polyline || open_->kind == Kind::Polyface))
            open_->points.push_back({{d.x, d.y, d.z}, d.bulge});
    }
    void endSequence() override { open_ = nullptr; }
    void addSpline(const DL_SplineData& d) override {
        if (Entity* e = Add(Kind::Spline, {})) {
            e->flags = d.flags;
            e->values = {static_cast<double>(d.degree)};
            open_ = e;
        }
    }
    void addControlPoint(const DL_ControlPointData& d) override {
        if (open_ && open_->kind == Kind::Spline) {
            open_->points.push_back({{d.x, d.y, d.z}, 0});
            open_->weights.push_back(d.w);
        }
    }
    void addFitPoint(const DL_FitPointData& d) override {
        if (open_ && open_->kind == Kind::Spline) open_->fitPoints.push_back({d.x, d.y, d.z});
    }
    void addKnot(const DL_KnotData& d) override {
        if (open_ && open_->kind == Kind::Spline) open_->knots.push_back(d.k);
    }
    void add3dFace(const DL_3dFaceData& d) override { Corners(d, false); }
    void addSolid(const DL_SolidData& d) override { Corners(d, true); }
    void addTrace(const DL_TraceData& d) override { Corners(d, true); }
    void addText(const DL_TextData& d) override {
        if (Entity* e = Add(Kind::Text, {{{d.ipx, d.ipy, d.ipz}}})) {
            e->values = {d.height, d.angle, d.xScaleFactor, static_cast<double>(d.hJustification),
                         static_cast<double>(d.vJustification), d.apx, d.apy, d.apz};
            e->text = d.text;
        }
    }
    void addMText(const DL_MTextData& d) override {
        // MTEXT text arrives as chunks before its final part; moving them out and clearing chunk_
        // leaves the next MTEXT starting empty, even when this one is dropped as paper space.
        const std::string chunks = std::move(chunk_);
        chunk_.clear();
        if (Entity* e = Add(Kind::MText, {{{d.ipx, d.ipy, d.ipz}}})) {
            e->values = {d.height, d.angle, static_cast<double>(d.attachmentPoint), d.width, d.dirx, d.diry, d.dirz,
                         d.lineSpacingFactor};
            e->text = chunks + d.text;
        }
    }
    void addMTextChunk(const std::string& text) override { chunk_ += text; }
    void addInsert(const DL_InsertData& d) override {
        if (Entity* e = Add(Kind::Insert, {{{d.ipx, d.ipy, d.ipz}}})) {
            e->values = {d.sx, d.sy, d.sz, d.angle, static_cast<double>(d.cols), static_cast<double>(d.rows),
                         d.colSp, d.rowSp};
            // Upper-cased to match the keys of model_.blocks, which addBlock upper-cases too.
            e->text = Upper(d.name);
        }
    }

private:
    // A new entity with the present attributes, in the list it belongs to;
    // null for one in paper space.
    Entity* Add(Kind k, std::vector<Vertex> points) {
        // Every new entity closes the one open before it, so no later vertex or knot lands on it,
        // and open_ never points into a list that the push_back below may reallocate.
        open_ = nullptr;
        // Only entities outside blocks are tested for paper space; those within a block are all
        // kept.
        if (!inBlock_ && attributes.isInPaperSpace()) {
            ++model_.leftOut["in paper space"];
            return nullptr;
        }
        Entity e;
        e.kind = k;
        e.points = std::move(points);
        e.style.layer = attributes.getLayer();
        e.style.colour = attributes.getColor();
        e.style.trueColour = attributes.getColor24();
        e.style.linetype = Upper(attributes.getLinetype());
        const double* dir = getExtrusion()->getDirection();
        e.style.extrusion = {dir[0], dir[1], dir[2]};
        std::vector<Entity>& list = inBlock_ ? model_.blocks[block_] : model_.entities;
        list.push_back(std::move(e));
        return &list.back();
    }
    void Corners(const DL_TraceData& d, bool solid) {
        std::vector<Vertex> p;
        for (int i = 0; i < 4; ++i) p.push_back({{d.x[i], d.y[i], d.z[i]}, 0});
        // A SOLID's third and fourth corners are stored crosswise.
        if (solid) std::swap(p[2], p[3]);
        // Flag 1 marks a SOLID or TRACE, whose corners Builder maps through the entity's plane; a
        // 3DFACE, with flag 0, is taken in world coordinates.
        if (Entity* e = Add(Kind::Face, p)) e->flags = solid ? 1 : 0;
    }

    Model& model_;
    std::deque<std::vector<std::array<int, 4>>> polyfaces_;
    std::string block_, chunk_;
    bool inBlock_ = false;
    Entity* open_ = nullptr;
};

}  // namespace

Model ReadModel(std::string_view text, const ScanResult& scan) {
    Model m;
    m.units = scan.units;
    m.leftOut = scan.leftOut;
    Gatherer g(m, scan);
    // The library leaves the version of its own that it reads a file as
    // unset unless a comment of the file names one, and reads MTEXT angles
    // by it: a first comment naming the library's present version makes
    // every file read the same way.
    std::istringstream in{"999\ndxflib " DL_VERSION "\n" + std::string(text)};
    DL_Dxf reader;
    // The library drives every callback of g during this call, so the Model is complete when it
    // returns.
    reader.in(in, &g);
    return m;
}

}  // namespace tess::dxf
