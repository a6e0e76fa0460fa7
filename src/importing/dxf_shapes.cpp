/*
 * Turns a Model into drawing Shapes. BuildShapes runs a Builder over model space with the identity
 * transform; for each entity, Builder::One resolves layer, colour and linetype against what it
 * inherits, maps points through the current transform and the entity's plane, and emits pieces:
 * point runs (code 4), spline curves (10) or arcs (11) left unsampled. An INSERT recurses into its
 * block with a composed transform, passing the insert's own attributes down as the inherited ones.
 * SampleArcs later turns arc pieces into points with a tolerance drawn from a span, and LimitsSide
 * measures the shapes' extent. PlainTextLines, NearestDrawingColour and NearestLineStyle map text,
 * colours and dash patterns onto what the drawing holds.
 */
#include "importing/dxf_shapes.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>

#include "curves/splines.h"
#include "database/drawing_db.h"
#include "exporting/export.h"
#include "platform/screen.h"

namespace tess::dxf {

Transform Compose(const Transform& a, const Transform& b) {
    Transform t;
    // The axes of b are mapped as vectors by a and its origin as a point; with a a shift by
    // (1,0,0) and b a scaling by 2, the result maps p to (1 + 2p.x, 2p.y, 2p.z).
    for (size_t k = 0; k < 3; ++k) t.axis[k] = a.ApplyVector(b.axis[k]);
    t.origin = a.Apply(b.origin);
    return t;
}

namespace {

constexpr double kPi = std::numbers::pi;
// The most points the spline command fits a curve through.
constexpr size_t kMaxSplinePoints = 32;

double Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
Vec3 Unit(const Vec3& v) {
    const double l = Length(v);
    // A zero vector gives +Z, so a zero extrusion counts as the default one.
    return l > 0 ? (1 / l) * v : Vec3{0, 0, 1};
}

// The plane of an entity with extrusion direction n (the arbitrary axis
// rule of the format): its x axis is Y x n, or Z x n for a direction near
// the world Z axis.
Transform PlaneOf(const Vec3& extrusion) {
    const Vec3 n = Unit(extrusion);
    Transform t;
    // An exact +Z direction gives the identity, so ordinary 2D entities pass unchanged.
    if (n.x == 0 && n.y == 0 && n.z == 1) return t;
    const Vec3 ax = std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64 ? Unit(Cross({0, 1, 0}, n))
                                                                          : Unit(Cross({0, 0, 1}, n));
    // For n = (0,0,-1) the x axis is Y x n = (-1,0,0) and the y axis n x ax = (0,1,0): the plane
    // is the world mirrored in x.
    t.axis = {ax, Unit(Cross(n, ax)), n};
    return t;
}

Transform Translation(const Vec3& d) {
    Transform t;
    t.origin = d;
    return t;
}
Transform RotationZ(double degrees) {
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    Transform t;
    t.axis = {Vec3{c, s, 0}, Vec3{-s, c, 0}, Vec3{0, 0, 1}};
    return t;
}
Transform Scaling(double sx, double sy, double sz) {
    Transform t;
    t.axis = {Vec3{sx, 0, 0}, Vec3{0, sy, 0}, Vec3{0, 0, sz}};
    return t;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Attributes as inherited from the insert an entity is drawn through.
struct Inherited {
    // These defaults are what model-space entities inherit, so ByBlock there means layer 0, colour
    // 7 and a continuous line.
    std::string layer = "0";
    int colour = 7;
    int trueColour = -1;
    std::string linetype = "CONTINUOUS";
};

class Builder {
public:
    Builder(const Model& m, std::map<std::string, int>& leftOut, const StrokeFont* font)
        : m_(m), leftOut_(leftOut), font_(font) {
        // Layers are keyed upper-case, a later duplicate name replacing an earlier one; the stored
        // pointers refer into m, which must outlive the Builder.
        for (const Layer& l : m.layers) layers_[Upper(l.name)] = &l;
        for (const Linetype& t : m.linetypes) linetypes_[t.name] = &t;
    }

    std::vector<Shape> shapes;

    void Entities(const std::vector<Entity>& list, const Transform& t, const Inherited& in, int depth) {
        for (const Entity& e : list) One(e, t, in, depth);
    }

private:
    void One(const Entity& e, const Transform& t, const Inherited& in, int depth) {
        // The cap counts each entity it turns away, including those met inside blocks.
        if (shapes.size() >= kMaxShapes) {
            ++leftOut_["beyond " + std::to_string(kMaxShapes) + " objects"];
            return;
        }
        Inherited own = Resolve(e.style, in);
        Shape s;
        s.layer = own.layer;
        s.colour = NearestDrawingColour(own.colour, own.trueColour);
        s.lineStyle = StyleOf(own.linetype);
        // plane serves entities given in their own coordinate system; lines, points, ellipses, 3D
        // polylines and 3DFACEs are mapped by t alone.
        const Transform plane = Compose(t, PlaneOf(e.style.extrusion));
        auto P = [&](size_t k) { return e.points[k].p; };
        switch (e.kind) {
        case Kind::Line:
        case Kind::Point: {
            Piece p;
            p.points = {t.Apply(P(0)), t.Apply(P(e.kind == Kind::Line ? 1 : 0))};
            s.pieces.push_back(p);
            Push(s);
            return;
        }
        case Kind::Circle:
        case Kind::Arc: {
            const double r = e.values[3];
            double a0 = 0, sweep = 2 * kPi;
            if (e.kind == Kind::Arc) {
                a0 = e.values[4] * kPi / 180;
                // The sweep is the counter-clockwise angle from start to end: start 350, end 10
                // gives fmod(-340, 360) + 360 = 20 degrees; equal angles give 0, then a full 360.
                sweep = std::fmod(e.values[5] - e.values[4], 360.0);
                if (sweep <= 0) sweep += 360;
                sweep *= kPi / 180;
            }
            const Vec3 c{e.values[0], e.values[1], e.values[2]};
            Ellipse(s, plane.Apply(c), plane.ApplyVector({r, 0, 0}), plane.ApplyVector({0, r, 0}), a0, sweep,
                    e.kind == Kind::Circle);
            return;
        }
        case Kind::Ellipse: {
            const Vec3 c{e.values[0], e.values[1], e.values[2]}, major{e.values[3], e.values[4], e.values[5]};
            // The minor axis is ratio times n x major, in world coordinates like the centre and
            // major axis, so only t maps them.
            const Vec3 minor = e.values[6] * Cross(Unit(e.style.extrusion), major);
            double sweep = e.values[8] - e.values[7];
            while (sweep <= 0) sweep += 2 * kPi;
            const bool whole = sweep >= 2 * kPi - 1e-9;
            if (sweep > 2 * kPi) sweep = 2 * kPi;
            Ellipse(s, t.Apply(c), t.ApplyVector(major), t.ApplyVector(minor), e.values[7], sweep, whole);
            return;
        }
        case Kind::Polyline: Polyline(e, s, t, plane); return;
        case Kind::Polyface: {
            // Each face becomes its own surface shape with the entity's attributes; vertex numbers
            // of 0 or past the vertices are skipped, so a triangle face gives three corners.
            for (const auto& f : e.faces) {
                std::vector<Vec3> pts;
                for (int k : f)
                    if (k >= 1 && static_cast<size_t>(k) <= e.points.size())
                        pts.push_back(t.Apply(e.points[static_cast<size_t>(k - 1)].p));
                Surface(s, pts);
            }
            return;
        }
        case Kind::Face: {
            std::vector<Vec3> pts;
            // Flag 1, set by the reader for SOLID and TRACE, maps the corners through the plane; a
            // 3DFACE's corners are world points.
            const Transform& tf = e.flags ? plane : t;
            for (size_t k = 0; k < 4; ++k) pts.push_back(tf.Apply(P(k)));
            Surface(s, pts);
            return;
        }
        case Kind::Spline: Spline(e, s, t); return;
        case Kind::Insert: Insert(e, t, own, depth); return;
        case Kind::Text:
        case Kind::MText:
            if (font_ == nullptr) {
                ++leftOut_[e.kind == Kind::Text ? "TEXT" : "MTEXT"];
                return;
            }
            if (e.kind == Kind::Text) Text(e, s, plane);
            else MText(e, s, t);
            return;
        }
    }

    Inherited Resolve(const EntityStyle& st, const Inherited& in) {
        Inherited r;
        r.layer = Upper(st.layer);
        // An entity on layer 0 takes the layer of the insert it is drawn through; in model space
        // that is layer 0 itself.
        if (r.layer == "0" || r.layer.empty()) r.layer = in.layer;
        const auto layer = layers_.find(r.layer);
        const Layer* l = layer == layers_.end() ? nullptr : layer->second;
        // Colour order: a true colour wins; index 0 takes the inherited colour; 256 or any index
        // outside 1 to 255 takes the layer's (its absolute value, since off layers are negative)
        // or 7 without a layer; otherwise the index itself.
        if (st.trueColour >= 0) {
            r.colour = 256, r.trueColour = st.trueColour;
        } else if (st.colour == 0) {
            r.colour = in.colour, r.trueColour = in.trueColour;
        } else if (st.colour == 256 || st.colour < 0 || st.colour > 256) {
            r.colour = l ? std::abs(l->colour) : 7;
            r.trueColour = l ? l->trueColour : -1;
        } else {
            r.colour = st.colour;
        }
        r.linetype = st.linetype;
        // BYBLOCK takes the inherited linetype; empty or BYLAYER takes the layer's, or CONTINUOUS
        // when the layer is unknown.
        if (r.linetype == "BYBLOCK") r.linetype = in.linetype;
        if (r.linetype.empty() || r.linetype == "BYLAYER") r.linetype = l ? Upper(l->linetype) : "CONTINUOUS";
        return r;
    }

    int16_t StyleOf(const std::string& linetype) {
        const auto t = linetypes_.find(linetype);
        // A linetype not in the table gives -1, as does one without dashes through
        // NearestLineStyle.
        return t == linetypes_.end() ? int16_t{-1} : NearestLineStyle(t->second->dashes);
    }

    void Push(Shape& s) {
        // A shape with no pieces is dropped; pieces and flags are cleared but the attributes kept,
        // so one entity can push several shapes, as mesh faces do.
        if (!s.pieces.empty()) shapes.push_back(s);
        s.pieces.clear();
        s.surface = s.hasCentre = false;
    }

    void Ellipse(Shape& s, const Vec3& c, const Vec3& u, const Vec3& v, double a0, double sweep, bool whole) {
        Piece p;
        p.code = 11;
        p.sampled = false;
        p.c = c, p.u = u, p.v = v, p.a0 = a0, p.sweep = sweep;
        s.pieces.push_back(p);
        // Only a whole circle or ellipse is a surface with a centre; an arc stays an open curve.
        s.surface = s.hasCentre = whole;
        s.centre = c;
        Push(s);
    }

    // Corners A, B, C, C give q = A, B, C, centre (A+B+C)/3 and the piece A, B, C, A; corners that
    // are all one point give a piece of three copies of it.
    void Surface(Shape& s, std::vector<Vec3> pts) {
        // Repeated corners (a triangle given as four) are dropped.
        std::vector<Vec3> q;
        for (const Vec3& p : pts)
            if (q.empty() || Length(p - q.back()) > 0) q.push_back(p);
        while (q.size() > 1 && Length(q.back() - q.front()) == 0) q.pop_back();
        if (q.size() < 2) {
            if (q.empty()) return;
            q.push_back(q.front());
        }
        Vec3 centre;
        for (const Vec3& p : q) centre = centre + (1.0 / static_cast<double>(q.size())) * p;
        q.push_back(q.front());
        Piece piece;
        piece.points = q;
        s.pieces.push_back(piece);
        s.surface = s.hasCentre = true;
        s.centre = centre;
        Push(s);
    }

    void Polyline(const Entity& e, Shape& s, const Transform& t, const Transform& plane) {
        const bool closed = (e.flags & 1) != 0;
        if (e.flags & 16) {  // a polygon mesh of m x n vertices
            const size_t m = static_cast<size_t>(e.values[1]), n = static_cast<size_t>(e.values[2]);
            if (m < 2 || n < 2 || m > e.points.size() || n > e.points.size() || m * n > e.points.size()) return;
            // Flags 1 and 32 close the mesh in m and n, the last row or column joining the first
            // through the modulo in at; an open mesh with m = 3, n = 2 gives 2 x 1 quads.
            const size_t mEnd = (e.flags & 1) ? m : m - 1, nEnd = (e.flags & 32) ? n : n - 1;
            for (size_t i = 0; i < mEnd; ++i)
                for (size_t j = 0; j < nEnd; ++j) {
                    auto at = [&](size_t a, size_t b) { return t.Apply(e.points[(a % m) * n + (b % n)].p); };
                    Surface(s, {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
                }
            return;
        }
        const bool threeD = (e.flags & 8) != 0;
        // A 3D polyline's vertices are world points without bulges; a 2D one's lie in its plane, a
        // z of 0 taking the elevation.
        const Transform& tf = threeD ? t : plane;
        const size_t count = e.points.size();
        if (count == 0) return;
        auto at = [&](size_t k) {
            Vec3 p = e.points[k % count].p;
            if (!threeD && p.z == 0) p.z = e.values[0];
            return p;
        };
        Piece run;
        Vec3 sum;
        // A closed polyline has one more segment, from the last vertex back to the first through k
        // % count.
        const size_t segments = closed ? count : count - 1;
        run.points.push_back(tf.Apply(at(0)));
        for (size_t k = 0; k < segments; ++k) {
            const Vec3 a = at(k), b = at(k + 1);
            // sum averages the first `segments` vertices over count; it is used only when closed,
            // where that covers every vertex.
            sum = sum + (1.0 / static_cast<double>(count)) * tf.Apply(a);
            const double bulge = threeD ? 0 : e.points[k].bulge;
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            if (bulge == 0 || chord == 0) {
                run.points.push_back(tf.Apply(b));
                continue;
            }
            // The arc of the bulge: its sweep is 4 atan(bulge), counter-clockwise
            // for a positive bulge.
            const double sweep = 4 * std::atan(bulge);
            // Bulge 1 gives a sweep of π, a half circle: for a chord of 2, r = 2 / (2 sin(π/2)) =
            // 1 and d = cos(π/2) = 0, so the centre is the chord's midpoint.
            const double r = chord / (2 * std::sin(std::abs(sweep) / 2));
            const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            const double d = r * std::cos(sweep / 2);  // centre's distance from the chord, signed
            // (nx, ny) is the unit normal to the left of a to b; a sweep over π makes d negative,
            // which moves the centre across the chord.
            const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
            const double side = sweep > 0 ? 1 : -1;
            const Vec3 c{mx + side * d * nx, my + side * d * ny, a.z};
            // The straight run collected so far is emitted before the arc, and a new run starts at
            // the arc's end.
            if (run.points.size() > 1) s.pieces.push_back(run);
            Piece arc;
            arc.code = 11;
            arc.sampled = false;
            arc.c = tf.Apply(c);
            arc.u = tf.ApplyVector({r, 0, 0});
            arc.v = tf.ApplyVector({0, r, 0});
            arc.a0 = std::atan2(a.y - c.y, a.x - c.x);
            arc.sweep = sweep;
            s.pieces.push_back(arc);
            run.points = {tf.Apply(b)};
        }
        // The last run is kept if it has a segment or nothing else was made; a one-vertex polyline
        // thus gives a run of two equal points.
        if (run.points.size() > 1 || s.pieces.empty()) {
            if (run.points.size() == 1) run.points.push_back(run.points.front());
            s.pieces.push_back(run);
        }
        if (closed && count > 2) {
            s.surface = s.hasCentre = true;
            s.centre = sum;
        }
        Push(s);
    }

    // Lines of text drawn with the font. In the text's frame the first
    // line's baseline runs along x from 0, y is up, one unit is one unit of
    // the drawing; `frame` takes that frame into the world. Each line is
    // moved by `align` times its width (0 left, 0.5 centred, 1 right), and
    // lines follow each other `spacing` apart, downwards.
    void Strokes(Shape& s, const std::vector<std::string>& lines, double height, double widthFactor, double align,
                 double spacing, const Transform& frame) {
        const StrokeFont& f = *font_;
        // scale makes the capitals `height` tall; sx also applies the width factor.
        const double scale = height / f.capHeight, sx = scale * widthFactor;
        for (size_t row = 0; row < lines.size(); ++row) {
            const std::string& line = lines[row];
            // The line is shifted left by align times its width, so a right-aligned line (1) ends
            // at x = 0.
            double x = -align * LineWidth(line) * sx;
            const double y = -spacing * static_cast<double>(row);
            for (char ch : line) {
                const size_t k = Slot(ch);
                // Slot wraps characters below 32 to a huge index, so they and those past the table
                // are skipped without a step.
                if (k >= f.glyphs.size()) continue;
                // The ink is centred in the glyph's advance: with advance 10 and ink 6 the bearing
                // is 2, and q.x - left puts the ink's left edge at 0.
                const double bearing = (f.advance[k] - Ink(k)) / 2;
                for (const std::vector<Vec3>& stroke : f.glyphs[k]) {
                    Piece p;
                    for (const Vec3& q : stroke)
                        p.points.push_back(
                            frame.Apply({x + (q.x - f.left[k] + bearing) * sx, y + (q.y - f.baseline) * scale, 0}));
                    // A single-point stroke is doubled so it draws as a dot.
                    if (p.points.size() == 1) p.points.push_back(p.points.front());
                    s.pieces.push_back(std::move(p));
                }
                x += f.advance[k] * sx;
            }
        }
        Push(s);
    }

    static size_t Slot(char ch) { return static_cast<size_t>(static_cast<unsigned char>(ch)) - 32; }
    // The width of a glyph's ink, and of a line in font units.
    double Ink(size_t k) const {
        double hi = font_->left[k];
        for (const auto& stroke : font_->glyphs[k])
            for (const Vec3& q : stroke) hi = std::max(hi, q.x);
        return hi - font_->left[k];
    }
    double LineWidth(const std::string& line) const {
        double w = 0;
        for (char ch : line)
            if (Slot(ch) < font_->advance.size()) w += font_->advance[Slot(ch)];
        return w;
    }

    // TEXT: one line at the insertion point, or at the second point when it
    // is justified; "aligned" and "fit" stretch it between the two points.
    void Text(const Entity& e, Shape& s, const Transform& plane) {
        const std::vector<std::string> lines = PlainTextLines(e.text, false);
        if (lines.empty() || lines[0].empty()) return;
        double height = e.values[0], angle = e.values[1] * 180 / kPi, widthFactor = e.values[2] > 0 ? e.values[2] : 1;
        const int h = static_cast<int>(e.values[3]), v = static_cast<int>(e.values[4]);
        const Vec3 first = e.points[0].p, second{e.values[5], e.values[6], e.values[7]};
        const double width = LineWidth(lines[0]);
        const double natural = width * height / font_->capHeight;  // the width at factor 1
        // A left baseline text (h 0, v 0) sits at the first point; every other justification uses
        // the second.
        Vec3 anchor = h == 0 && v == 0 ? first : second;
        double align = h == 1 || h == 4 ? 0.5 : h == 2 ? 1 : 0, lift = 0;
        // Aligned (3) and fit (5) run from the first point to the second: with a natural width of
        // 20 at height 2 and points 40 apart, aligned doubles the height to 4 and keeps factor 1,
        // while fit keeps height 2 and sets factor 2.
        if ((h == 3 || h == 5) && natural > 0) {
            const double dx = second.x - first.x, dy = second.y - first.y, along = std::hypot(dx, dy);
            if (along > 0) {
                angle = std::atan2(dy, dx) * 180 / kPi;
                if (h == 3) height *= along / (natural * widthFactor);
                widthFactor = along / (width * height / font_->capHeight);
            }
            anchor = first;
            align = 0;
        } else if (h == 4) {
            lift = -height / 2;
        } else if (v == 1) {
            lift = font_->descent * height / font_->capHeight;
        } else if (v == 2) {
            lift = -height / 2;
        } else if (v == 3) {
            lift = -height;
        }
        const Transform frame =
            Compose(plane, Compose(Translation(anchor), Compose(RotationZ(angle), Translation({0, lift, 0}))));
        Strokes(s, lines, height, widthFactor, align, 0, frame);
    }

    // MTEXT: its lines at the attachment point (1 to 9: top, middle, bottom
    // rows of left, centre, right), in the direction of its x axis, or
    // turned by its angle in its plane; no wrapping at the box width.
    void MText(const Entity& e, Shape& s, const Transform& t) {
        const std::vector<std::string> lines = PlainTextLines(e.text, true);
        if (lines.empty()) return;
        const double height = e.values[0];
        const int attach = std::clamp(static_cast<int>(e.values[2]), 1, 9);
        const double factor = e.values.size() > 7 && e.values[7] > 0 ? e.values[7] : 1;
        // Lines are 5/3 of the height apart, times the spacing factor.
        const double spacing = height * 5 / 3 * factor;
        const Vec3 n = Unit(e.style.extrusion);
        Vec3 xAxis{e.values[4], e.values[5], e.values[6]};
        // Without a direction, the x axis is the angle's direction in the extrusion's plane;
        // values[1] is in radians, while RotationZ takes degrees.
        if (Length(xAxis) == 0) xAxis = PlaneOf(n).ApplyVector(RotationZ(e.values[1] * 180 / kPi).axis[0]);
        xAxis = Unit(xAxis);
        Transform frame;
        frame.axis = {xAxis, Unit(Cross(n, xAxis)), n};
        frame.origin = e.points[0].p;
        const double block = spacing * static_cast<double>(lines.size() - 1) + height;
        const int row = (attach - 1) / 3, column = (attach - 1) % 3;
        // lift places the first baseline so that the block of lines meets the point at its top,
        // middle or bottom: for three lines of height 1 and factor 1, spacing is 5/3 and block
        // 13/3, and bottom attachment lifts by 10/3, putting the last baseline on the point.
        const double lift = row == 0 ? -height : row == 1 ? block / 2 - height : block - height;
        Strokes(s, lines, height, 1, column * 0.5, spacing, Compose(t, Compose(frame, Translation({0, lift, 0}))));
    }

    void Spline(const Entity& e, Shape& s, const Transform& t) {
        const size_t degree = static_cast<size_t>(e.values[0]);
        const size_t n = e.points.size();
        Piece p;
        // A NURBS curve needs n + degree + 1 knots, and it runs over knots[degree] to knots[n].
        if (degree >= 1 && n > degree && e.knots.size() == n + degree + 1) {
            // The NURBS curve sampled by de Boor's rule.
            const double lo = e.knots[degree], hi = e.knots[n];
            // Eight samples per control span plus one, capped by kMaxRecordPoints: 4 control
            // points ask for 25.
            const size_t samples = std::min<size_t>(kMaxRecordPoints, std::max<size_t>(2, (n - 1) * 8 + 1));
            for (size_t i = 0; i < samples; ++i) {
                // The last sample is set to hi exactly so the curve ends at its end point.
                const double u = i + 1 == samples ? hi : lo + (hi - lo) * static_cast<double>(i) /
                                                                 static_cast<double>(samples - 1);
                size_t span = degree;
                while (span + 1 < n && e.knots[span + 1] <= u) ++span;
                std::vector<Vec3> d(degree + 1);
                std::vector<double> w(degree + 1);
                for (size_t j = 0; j <= degree; ++j) {
                    const size_t k = span - degree + j;
                    // Points are taken in homogeneous form, a missing or non-positive weight
                    // counting as 1, and divided by the weight at the end.
                    w[j] = k < e.weights.size() && e.weights[k] > 0 ? e.weights[k] : 1;
                    d[j] = w[j] * e.points[k].p;
                }
                for (size_t r = 1; r <= degree; ++r)
                    for (size_t j = degree; j >= r; --j) {
                        const size_t k = span - degree + j;
                        const double den = e.knots[k + degree + 1 - r] - e.knots[k];
                        const double a = den > 0 ? (u - e.knots[k]) / den : 0;
                        d[j] = (1 - a) * d[j - 1] + a * d[j];
                        w[j] = (1 - a) * w[j - 1] + a * w[j];
                    }
                p.points.push_back(t.Apply(w[degree] != 0 ? (1 / w[degree]) * d[degree] : d[degree]));
            }
            p.code = 10;
            p.controlPoints = static_cast<int>(std::min<size_t>(n, 32767));
        } else if (e.fitPoints.size() >= 2) {
            std::vector<Vec3> fit;
            for (const Vec3& f : e.fitPoints)
                if (fit.empty() || Length(t.Apply(f) - fit.back()) > 0) fit.push_back(t.Apply(f));
            // Three to 32 distinct points get a fitted curve; two points, or more than 32, are
            // kept as a straight run through them.
            if (fit.size() >= 3 && fit.size() <= kMaxSplinePoints) {
                // Through the fit points as the spline command draws a curve
                // through its points, with as many chords as a record holds.
                const int n = static_cast<int>(fit.size());
                // Chords per span are capped at 64 and so that the n - 1 spans fit in one record.
                const int chords = std::min(64, (kMaxRecordPoints - 1) / (n - 1));
                auto control = std::make_unique<PointBuffer>();
                auto curve = std::make_unique<PointBuffer>();
                for (int k = 1; k <= n; ++k) {
                    const Vec3& f = fit[static_cast<size_t>(k - 1)];
                    SetBufferPoint(*control, k, {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.z)});
                }
                const int count = FitSpline(*control, n, chords, false, *curve);
                for (int k = 1; k <= count; ++k) {
                    const Point3 q = BufferPoint(*curve, k);
                    p.points.push_back({q.x, q.y, q.z});
                }
                p.code = 10;
                p.controlPoints = n;
            } else {
                p.points = fit;
            }
        } else {
            // A SPLINE with neither valid knots nor two fit points is counted and skipped.
            ++leftOut_["SPLINE without knots"];
            return;
        }
        s.pieces.push_back(p);
        Push(s);
    }

    void Insert(const Entity& e, const Transform& t, const Inherited& own, int depth) {
        const auto block = m_.blocks.find(e.text);
        if (block == m_.blocks.end()) {
            ++leftOut_["INSERT of a missing block"];
            return;
        }
        if (depth >= kMaxInsertDepth) {
            ++leftOut_["INSERT nested too deep"];
            return;
        }
        // A block without a base point is based at the origin.
        const Vec3 base = m_.blockBase.count(e.text) ? m_.blockBase.at(e.text) : Vec3{};
        // Columns and rows are clamped to 1 to 1000, so a count of 0 still places one copy.
        const int cols = std::clamp(static_cast<int>(e.values[4]), 1, 1000);
        const int rows = std::clamp(static_cast<int>(e.values[5]), 1, 1000);
        // A block point is moved by minus the base, scaled, shifted to its cell by column and row
        // spacing, rotated by the insert angle, moved to the insertion point, then mapped through
        // the insert's plane and the outer transform.
        const Transform placed = Compose(Compose(t, PlaneOf(e.style.extrusion)),
                                         Compose(Translation(e.points[0].p), RotationZ(e.values[3])));
        const Transform scaled = Compose(Scaling(e.values[0], e.values[1], e.values[2]), Translation((-1.0) * base));
        // The loops stop once the shape cap is reached, so a huge array does not walk every cell.
        for (int r = 0; r < rows && shapes.size() < kMaxShapes; ++r)
            for (int c = 0; c < cols && shapes.size() < kMaxShapes; ++c) {
                const Transform cell = Compose(placed, Compose(Translation({c * e.values[6], r * e.values[7], 0}), scaled));
                // The insert's resolved attributes become what the block's entities inherit
                // through layer 0 or ByBlock.
                Entities(block->second, cell, own, depth + 1);
            }
    }

    const Model& m_;
    std::map<std::string, int>& leftOut_;
    const StrokeFont* font_;
    std::map<std::string, const Layer*> layers_;
    std::map<std::string, const Linetype*> linetypes_;
};

}  // namespace

std::vector<Shape> BuildShapes(const Model& m, std::map<std::string, int>& leftOut, const StrokeFont* font) {
    Builder b(m, leftOut, font);
    b.Entities(m.entities, Transform{}, Inherited{}, 0);
    return std::move(b.shapes);
}

std::vector<std::string> PlainTextLines(const std::string& text, bool mtext) {
    // Lines start as one empty line, and trailing empty lines are removed, so empty text gives no
    // lines.
    std::vector<std::string> lines(1);
    const size_t n = text.size();
    for (size_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        std::string& line = lines.back();
        if (c >= 0x80) {
            // A character of several UTF-8 bytes is one character the font
            // does not have.
            while (k + 1 < n && (static_cast<unsigned char>(text[k + 1]) & 0xC0) == 0x80) ++k;
            line += '?';
        } else if (c == '%' && k + 2 < n && text[k + 1] == '%') {
            // %%d degree, %%p plus-minus, %%c diameter, %%u and %%o lines
            // over and under (not drawn), %%% a percent sign, %%nnn a code.
            const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k + 2])));
            k += 2;
            // "%%p0.5" becomes "+/-0.5"; an unlisted code such as %%u adds nothing.
            if (code == '%') line += '%';
            else if (code == 'p') line += "+/-";
            else if (code == 'd' || code == 'c') line += '?';
            else if (std::isdigit(static_cast<unsigned char>(code))) {
                int value = 0;
                size_t digits = 0;
                // Up to three digits are read: %%065 gives 'A', and a value outside 32 to 126
                // gives '?'; k then steps back one so that the loop's increment lands just after
                // the digits.
                while (digits < 3 && k < n && std::isdigit(static_cast<unsigned char>(text[k]))) {
                    value = value * 10 + (text[k] - '0');
                    ++k, ++digits;
                }
                --k;
                line += value >= 32 && value <= 126 ? static_cast<char>(value) : '?';
            }
        } else if (mtext && c == '\\' && k + 1 < n) {
            const char code = text[++k];
            switch (code) {
            case 'P': lines.emplace_back(); break;
            case '~': line += ' '; break;
            case '\\':
            case '{':
            case '}': line += code; break;
            case 'S': {
                // A stacked fraction "a^b;" or "a/b;" written as a/b.
                for (++k; k < n && text[k] != ';'; ++k) line += text[k] == '^' || text[k] == '#' ? '/' : text[k];
                break;
            }
            case 'U':
                // \U+ and four hex digits are skipped whole, leaving k on the last digit.
                if (k + 5 < n && text[k + 1] == '+') k += 5;
                line += '?';
                break;
            case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
            default:
                // \f, \H, \C, \A, \W, \Q, \T, \p ...: settings up to ";".
                while (k < n && text[k] != ';') ++k;
            }
        } else if (mtext && (c == '{' || c == '}')) {
        } else if (c < 32) {
            // A newline splits an MTEXT; any other control character becomes a space.
            if (mtext && c == '\n') lines.emplace_back();
            else line += ' ';
        } else {
            line += static_cast<char>(c);
        }
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void SampleArcs(std::vector<Shape>& shapes, double span) {
    // The tolerance, span / 1280, is the most a chord may stray from its arc.
    const double tolerance = span > 0 ? span / 1280 : 0;
    for (Shape& s : shapes)
        for (Piece& p : s.pieces) {
            if (p.sampled) continue;
            const double r = std::max(Length(p.u), Length(p.v));
            // step is the angle whose chord sags by the tolerance: span 1280 gives tolerance 1,
            // and for r = 100 step = 2 acos(0.99), about 0.283, so a full circle takes ceil(22.2)
            // = 23 sides.
            const double step = r > tolerance && tolerance > 0 ? 2 * std::acos(1 - tolerance / r) : kPi / 2;
            const double turns = std::abs(p.sweep) / (2 * kPi);
            double sides = std::ceil(std::abs(p.sweep) / step);
            // Sides are at least 16 per full turn and at least 2, at most 255; with no tolerance,
            // or one past the radius, step is π/2 and a circle still gets 16.
            sides = std::clamp(sides, std::max(2.0, std::ceil(16 * turns)), 255.0);
            const int n = static_cast<int>(sides);
            p.points.clear();
            // n sides give n + 1 points, the last at a0 + sweep.
            for (int k = 0; k <= n; ++k) {
                const double a = p.a0 + p.sweep * k / n;
                p.points.push_back(p.c + std::cos(a) * p.u + std::sin(a) * p.v);
            }
            p.sampled = true;
        }
}

double LimitsSide(const std::vector<Shape>& shapes) {
    double h = 0;
    auto take = [&](const Vec3& p, double reach) {
        // Twice the largest |x| or |y| is the side of a square about the origin holding every
        // point, so points out to x = -30 give 60; an unsampled arc counts by its centre plus |u|
        // + |v|.
        h = std::max({h, std::abs(p.x) + reach, std::abs(p.y) + reach});
    };
    for (const Shape& s : shapes)
        for (const Piece& p : s.pieces) {
            if (!p.sampled) take(p.c, Length(p.u) + Length(p.v));
            for (const Vec3& q : p.points) take(q, 0);
        }
    return 2 * h;
}

int NearestDrawingColour(int colourIndex, int trueColour) {
    const uint32_t rgb = trueColour >= 0 ? static_cast<uint32_t>(trueColour) & 0xFFFFFF
                                         : ColourIndexRgb(colourIndex);
    int best = 7;
    long bestDistance = -1;
    for (int k = 0; k < 15; ++k) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long e = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((kStandardColours[k] >> shift) & 0xFF);
            d += e * e;
        }
        // The squared RGB distance to each of the 15 standard colours picks the nearest, and on a
        // tie the lower index stays.
        if (bestDistance < 0 || d < bestDistance) best = k, bestDistance = d;
    }
    return best;
}

int16_t NearestLineStyle(const std::vector<double>& dashes) {
    double period = 0;
    for (double d : dashes) period += std::abs(d);
    if (dashes.empty() || period <= 0) return -1;
    // The pattern laid over 16 pixels: a dash sets its pixels, a gap clears
    // them, a dot sets one.
    uint16_t mask = 0;
    double at = 0;
    for (double d : dashes) {
        // Each entry takes its share of the 16 pixels: dashes {0.5, -0.5} have period 1, the dash
        // sets pixels 0 to 7 and the gap none, giving 0xFF00; a dot sets at least one pixel.
        const double len = std::abs(d) / period * 16;
        const int from = static_cast<int>(std::lround(at)), to = std::max(from + (d == 0 ? 1 : 0), static_cast<int>(std::lround(at + len)));
        if (d >= 0)
            for (int b = from; b < to && b < 16; ++b) mask = static_cast<uint16_t>(mask | (0x8000u >> b));
        at += len;
    }
    // A pattern that fills all 16 pixels is solid and gets -1.
    if (mask == 0xFFFF) return -1;
    int16_t best = -1;
    int bestDistance = 17;
    for (int16_t style : kLineStyles) {
        const uint16_t s = static_cast<uint16_t>(style);
        for (int shift = 0; shift < 16; ++shift) {
            // Each style is tried in all 16 rotations and scored by its differing bits; the first
            // best match is kept.
            const uint16_t rotated = static_cast<uint16_t>((s << shift) | (s >> ((16 - shift) & 15)));
            const int d = std::popcount(static_cast<uint16_t>(rotated ^ mask));
            if (d < bestDistance) best = style, bestDistance = d;
        }
    }
    return best;
}

}  // namespace tess::dxf
