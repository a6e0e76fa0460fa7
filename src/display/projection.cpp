/*
 * Carries points from database coordinates to screen pixels. MakeViewTransform packs a window's
 * view once, RotatePoint and the projection helpers map points onto the view plane, ClipSegment
 * and ClipViewSegment cut segments to the plane rectangle, and PlaneToScreen rounds to pixels. The
 * angle helpers keep angles and their sines and cosines in step, and ViewAnglesFromUcs goes from
 * an axis frame back to angles.
 */
#include "display/projection.h"

#include <cmath>
#include <utility>

#include "database/numerics.h"

namespace tess {

namespace {

// Radians to degrees rounded to three decimals.
float RadiansToDegrees3(float radians) {
    // 57295.78 is kDegreesPerRadian times 1000, so Cint rounds to thousandths: 1.570796 radians
    // gives 90000, then 90.
    return static_cast<float>(Cint(radians * 57295.78f)) / 1000.0f;
}

// The bits are 1 for left of PlaneX1, 2 for below PlaneY1, 4 for right of PlaneX2 and 8 for above
// PlaneY2; 0 means inside or on an edge.
int Outcode(const PlaneRect& r, float x, float y) {
    int c = 0;
    if (x < r.PlaneX1) c |= 1;
    if (x > r.PlaneX2) c |= 4;
    if (y < r.PlaneY1) c |= 2;
    if (y > r.PlaneY2) c |= 8;
    return c;
}

// Each move puts the moving end on an edge it crosses along the segment, so
// a real segment needs at most eight moves; the limit only stops inputs
// such as infinities from cycling.
constexpr int kMaxClipMoves = 64;

}  // namespace

float NormaliseAngle(float v) {
    // The whole turns of the rounded value (halves to even) come out as its
    // remainder, exactly and whatever its size: no 32-bit quotient, so 3E9
    // gives 120.
    const double whole = std::nearbyint(static_cast<double>(v));
    // E.g. 725.25 has whole part 725 and remainder 0.25; adding fmod(725, 360) = 5 gives 5.25. A
    // negative value keeps its sign through fmod, so -725.25 gives -5.25.
    const float a = static_cast<float>((static_cast<double>(v) - whole) + std::fmod(whole, 360.0));
    return static_cast<float>(Cint(a * 1000.0f)) / 1000.0f;
}

float ViewSine(float degrees) {
    // The four quarter turns are answered exactly, since the float radian values would leave small
    // nonzero residues there.
    if (degrees == 0) return 0;
    if (degrees == 90) return 1;
    if (degrees == 180) return 0;
    if (degrees == 270) return -1;
    const float radians = degrees / kDegreesPerRadian;
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

float ViewCosine(float degrees) {
    if (degrees == 0) return 1;
    if (degrees == 90) return 0;
    if (degrees == 180) return -1;
    if (degrees == 270) return 0;
    const float radians = degrees / kDegreesPerRadian;
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

std::array<float, 3> ViewAnglesFromUcs(const Point3& axisX, const Point3& axisY,
                                       const Point3& axisZ, const ViewParams& v) {
    const float sinY = -axisZ.x;
    // Rounding can leave |sinY| a hair above 1; that is a cosine of 0.
    float square = 1 - sinY * sinY;
    if (square < 0) square = 0;
    float cosY = std::sqrt(square);
    float sinX = v.SinX, cosX = v.CosX, sinZ = v.SinZ, cosZ = v.CosZ;
    // At cosY 0 those divisions are impossible, so the X and Z values stay as `v` gave them, and
    // cosY becomes 1E-8 for the Y angle alone.
    if (cosY != 0) {
        cosX = axisZ.z / cosY;
        sinX = axisZ.y / cosY;
        cosZ = axisX.x / cosY;
        sinZ = -axisY.x / cosY;
    } else {
        cosY = 1E-8f;
    }
    return {RadiansToDegrees3(DirectionAngle(cosX, sinX)),
            RadiansToDegrees3(DirectionAngle(cosY, sinY)),
            RadiansToDegrees3(DirectionAngle(cosZ, sinZ))};
}

ViewTransform MakeViewTransform(const ViewParams& v) {
    ViewTransform t;
    t.RotateX = v.AngleX != 0;
    t.RotateY = v.AngleY != 0;
    t.RotateZ = v.AngleZ != 0;
    t.Perspective = v.Projection == kPerspective;
    t.SinX = v.SinX;
    t.CosX = v.CosX;
    t.SinY = v.SinY;
    t.CosY = v.CosY;
    t.SinZ = v.SinZ;
    t.CosZ = v.CosZ;
    t.VanishX = v.VanishX;
    t.VanishY = v.VanishY;
    t.ViewDistance = v.ViewDistance;
    t.ClipDistance = v.ClipDistance;
    t.NearZ = v.NearZ;
    return t;
}

int ClipSegment(const PlaneRect& r, float& x1, float& y1, float& x2, float& y2) {
    float ax = x1, ay = y1, bx = x2, by = y2;
    int ca = Outcode(r, ax, ay), cb = Outcode(r, bx, by);
    // The result depends only on which ends start outside; the moves below do not change it.
    const int result = (ca != 0 ? kClipMovedP1 : 0) | (cb != 0 ? kClipMovedP2 : 0);
    bool exchanged = false;
    // Each pass moves the end that is outside, swapping the ends when only the second is;
    // `exchanged` restores their order at the end. E.g. on a 0..10 square, (-5,5)-(5,5) moves its
    // first end to (0,5) and answers kClipMovedP1.
    for (int moves = 0; (ca | cb) != 0; ++moves) {
        // Both ends beyond the same edge means the whole segment misses the rectangle.
        if ((ca & cb) != 0 || moves == kMaxClipMoves) return kClipRejected;
        if (ca == 0) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(ca, cb);
            exchanged = !exchanged;
        }
        // Each branch slides the end along the segment to the line of an edge it lies beyond.
        // Since ca & cb is 0, the other end is not beyond that edge, so for finite values the
        // divisor is nonzero.
        if (ca & 1) {
            ay = ay + (by - ay) * (r.PlaneX1 - ax) / (bx - ax);
            ax = r.PlaneX1;
        } else if (ca & 2) {
            ax = ax + (bx - ax) * (r.PlaneY1 - ay) / (by - ay);
            ay = r.PlaneY1;
        } else if (ca & 4) {
            ay = ay + (by - ay) * (r.PlaneX2 - ax) / (bx - ax);
            ax = r.PlaneX2;
        } else {
            ax = ax + (bx - ax) * (r.PlaneY2 - ay) / (by - ay);
            ay = r.PlaneY2;
        }
        ca = Outcode(r, ax, ay);
    }
    if (exchanged) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return result;
}

ClippedSegment ClipViewSegment(const ViewTransform& t, const PlaneRect& r, const Point3& v1,
                               const Point3& v2) {
    ClippedSegment s;
    int nearMoved = 0;
    // In perspective the ends are cut at the near plane in view space before the divide, so the
    // 2-D clip below sees only points in front of the eye.
    if (t.Perspective) {
        float x1 = v1.x, y1 = v1.y, x2 = v2.x, y2 = v2.y;
        float d1 = t.ViewDistance - v1.z;
        float d2 = t.ViewDistance - v2.z;
        const bool behind1 = d1 < t.ClipDistance;
        const bool behind2 = d2 < t.ClipDistance;
        if (behind1 && behind2) return s;
        if (behind1) {
            // k is where z reaches NearZ along the segment. With NearZ stored as ViewDistance -
            // ClipDistance, the depth there equals ClipDistance, which the moved end then takes.
            const float k = (v1.z - t.NearZ) / (v1.z - v2.z);
            x1 = x1 + (x2 - x1) * k;
            y1 = y1 + (y2 - y1) * k;
            d1 = t.ClipDistance;
            nearMoved = kClipMovedP1;
        } else if (behind2) {
            const float k = (t.NearZ - v1.z) / (v2.z - v1.z);
            x2 = x1 + (x2 - x1) * k;
            y2 = y1 + (y2 - y1) * k;
            d2 = t.ClipDistance;
            nearMoved = kClipMovedP2;
        }
        const ProjectedPoint p1 = PerspectiveDivide(t, x1, y1, d1);
        const ProjectedPoint p2 = PerspectiveDivide(t, x2, y2, d2);
        s.X1 = p1.x;
        s.Y1 = p1.y;
        s.X2 = p2.x;
        s.Y2 = p2.y;
    } else {
        s.X1 = v1.x;
        s.Y1 = v1.y;
        s.X2 = v2.x;
        s.Y2 = v2.y;
    }
    s.Result = ClipSegment(r, s.X1, s.Y1, s.X2, s.Y2);
    // The near-plane bit is added only to a visible result, so kClipRejected is never mixed with
    // other bits.
    if (s.Result != kClipRejected) s.Result |= nearMoved;
    return s;
}

std::optional<std::array<int, 2>> PlaneToScreen(const PlaneRect& r, const PortRect& p, float px,
                                                float py) {
    // Same arithmetic as the display's own mapping, so that a computed pixel
    // is the one the line is drawn through.
    const double sx = p.PortX1 + (static_cast<double>(px) - r.PlaneX1) * (p.PortX2 - p.PortX1) /
                                     (static_cast<double>(r.PlaneX2) - r.PlaneX1);
    // Screen y grows downwards, so the plane's bottom maps to PortY2. With plane y 0..10 on rows
    // 0..100, y = 10 lands on row 0 and y = 0 on row 100.
    const double sy = p.PortY2 - (static_cast<double>(py) - r.PlaneY1) * (p.PortY2 - p.PortY1) /
                                     (static_cast<double>(r.PlaneY2) - r.PlaneY1);
    if (std::isnan(sx) || std::isnan(sy)) return std::nullopt;
    const int32_t ix = Cint(sx), iy = Cint(sy);
    auto fits = [](int32_t v) { return v >= -32768 && v <= 32767; };
    if (!fits(ix) || !fits(iy)) return std::nullopt;
    return std::array<int, 2>{ix, iy};
}

PlaneRect FitLimits(float xMin, float xMax, float yMin, float yMax, const PortRect& p,
                    float aspect) {
    const float range = xMax - xMin;
    const float width = static_cast<float>(p.PortX2 - p.PortX1);
    const float height = static_cast<float>(p.PortY2 - p.PortY1);
    // ux and uy are the units per pixel needed to fit the x range across the width or across the
    // height; the larger one wins, and only the x range is measured. E.g. range 100 on 640x400
    // pixels with aspect 1 gives ux 0.156 and uy 0.25, so y spans yMin..yMax and x spans 160.
    const float ux = std::fabs(range / width);
    const float uy = std::fabs(range / (aspect * height));
    PlaneRect r;
    if (uy < ux) {
        r.PlaneX1 = xMin;
        r.PlaneX2 = xMax;
        r.PlaneY1 = yMin;
        r.PlaneY2 = yMin + height * aspect * ux;
    } else {
        r.PlaneY1 = yMin;
        r.PlaneY2 = yMax;
        r.PlaneX1 = xMin;
        r.PlaneX2 = xMin + width * uy;
    }
    return r;
}

Point3 PointProjectingTo(const ViewTransform& t, const Point3& from, float x, float y) {
    const ProjectedPoint c = ProjectPoint(t, from);
    // The offset is measured on the view plane. In perspective it is divided by that depth plane's
    // scale: ViewDistance 100 at depth 200 gives f 0.5, so a view-plane step of 1 becomes 2 units.
    float dx = x - c.x, dy = y - c.y;
    if (t.Perspective) {
        // Within one depth plane the perspective divide is a scaling about
        // the vanishing point by ViewDistance / depth.
        const float f = t.ViewDistance / c.depth;
        if (!(f != 0) || !std::isfinite(f)) return from;
        dx = dx / f;
        dy = dy / f;
    }
    // The view rotation turned back: the rotated unit points are its
    // columns, so a view-plane step (dx, dy) is dx along the first row and
    // dy along the second.
    const Point3 u1 = RotatePoint(t, {1, 0, 0});
    const Point3 u2 = RotatePoint(t, {0, 1, 0});
    const Point3 u3 = RotatePoint(t, {0, 0, 1});
    const Point3 moved{from.x + dx * u1.x + dy * u1.y, from.y + dx * u2.x + dy * u2.y,
                       from.z + dx * u3.x + dy * u3.y};
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y) || !std::isfinite(moved.z)) return from;
    return moved;
}

WindowScale ComputeWindowScale(const PlaneRect& r, const PortRect& p, int aperture) {
    WindowScale s;
    s.UnitsPerPixelY = (r.PlaneY2 - r.PlaneY1) / static_cast<float>(p.PortY2 - p.PortY1);
    s.UnitsPerPixelX = (r.PlaneX2 - r.PlaneX1) / static_cast<float>(p.PortX2 - p.PortX1);
    // The aperture uses the horizontal scale only. A plane 100 wide over 500 pixels gives 0.2
    // units per pixel, so an aperture of 5 pixels is 1 unit.
    s.ApertureWorld = static_cast<float>(aperture) * s.UnitsPerPixelX;
    return s;
}

}  // namespace tess
