// What an imported DXF file holds, in the terms the drawing needs: the
// entities as read (model space and blocks), the layer and linetype
// tables, and the shapes they turn into after blocks are expanded.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tess::dxf {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, const Vec3& a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// An affine map: p' = m * p + t, columns m[0..2] the images of the axes.
struct Transform {
    std::array<Vec3, 3> axis{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    Vec3 origin;
    Vec3 Apply(const Vec3& p) const { return origin + p.x * axis[0] + p.y * axis[1] + p.z * axis[2]; }
    Vec3 ApplyVector(const Vec3& v) const { return v.x * axis[0] + v.y * axis[1] + v.z * axis[2]; }
};
// a after b: first b, then a.
Transform Compose(const Transform& a, const Transform& b);

// The common attributes of an entity.
struct EntityStyle {
    std::string layer = "0";
    int colour = 256;       // DXF colour index; 0 by block, 256 by layer
    int trueColour = -1;    // 0xRRGGBB, or -1
    std::string linetype;   // "" or BYLAYER: by layer
    Vec3 extrusion{0, 0, 1};
};

struct Vertex {
    Vec3 p;
    double bulge = 0;
};

enum class Kind { Line, Point, Circle, Arc, Ellipse, Polyline, Polyface, Face, Spline, Text, MText, Insert };

// One entity as read. The meaning of `values` by kind:
//   Circle: cx, cy, cz, r. Arc: cx, cy, cz, r, start, end (degrees).
//   Ellipse: cx, cy, cz, mx, my, mz (major axis), ratio, t0, t1 (radians).
//   Spline: degree. Text: height, angle (radians), x scale, h and v
//   justification, second point x, y, z. MText: height, angle (radians),
//   attachment point, box width, x direction x, y, z, line spacing factor.
//   Insert: sx, sy, sz, angle (degrees), columns, rows, column and row spacing.
struct Entity {
    Kind kind = Kind::Line;
    EntityStyle style;
    std::vector<Vertex> points;  // vertices, corners, control points; the base point of text and inserts
    std::vector<double> values;
    std::vector<double> knots, weights;
    std::vector<Vec3> fitPoints;
    std::vector<std::array<int, 4>> faces;  // polyface mesh faces: 1-based vertex numbers, 0 unused
    int flags = 0;
    std::string text;  // text, or the block name of an insert
};

struct Layer {
    std::string name;
    int colour = 7;  // negative: off
    bool frozen = false;
    std::string linetype;
    int trueColour = -1;
};

struct Linetype {
    std::string name;
    std::vector<double> dashes;  // + dash, - gap, 0 dot
};

// A stroke font as texts are drawn with: the strokes of the characters 32
// to 126 in cell units. Characters are spaced by their own widths, as the
// DXF file's own fonts space them: each glyph's ink with a bearing on
// either side.
struct StrokeFont {
    std::vector<std::vector<std::vector<Vec3>>> glyphs;  // [code - 32][stroke][point]
    std::vector<double> left, advance;                   // [code - 32]: the ink's left edge, the step on
    double baseline = 0;    // y of the capitals' foot
    double capHeight = 1;   // from the foot to the top of the capitals
    double descent = 0;     // from the foot down to the lowest descender
};

struct Model {
    std::vector<Entity> entities;                        // model space
    std::map<std::string, std::vector<Entity>> blocks;   // upper-case names
    std::map<std::string, Vec3> blockBase;
    std::vector<Layer> layers;                           // table order
    std::vector<Linetype> linetypes;
    int units = 0;                                       // $INSUNITS
    std::map<std::string, int> leftOut;                  // entity kinds not held, with counts
};

// A body record of the drawing: a series (code 4), a curve (10, with its
// number of control points) or an arc (11, with its centre); an arc may be
// given by its ellipse (centre c, axes u and v, angles a0 + sweep) and is
// sampled once the size of the drawing is known.
struct Piece {
    int code = 4;
    std::vector<Vec3> points;
    int controlPoints = 0;
    bool sampled = true;
    Vec3 c, u, v;
    double a0 = 0, sweep = 0;
};

// One object of the drawing: its pieces, whether it is a closed surface
// and its centre, with the attributes resolved.
struct Shape {
    std::vector<Piece> pieces;
    bool surface = false;
    Vec3 centre;
    bool hasCentre = false;
    std::string layer;      // the DXF layer name, upper case
    int colour = 7;         // 0..14
    int16_t lineStyle = -1;
};

}  // namespace tess::dxf
