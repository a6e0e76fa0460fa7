/*
 * Plane direction angles and distances between points.
 */
#include "database/geometry.h"

#include <cmath>

namespace tess {

float DirectionAngle(float dx, float dy) {
    // A vertical vector is handled first, which keeps dy/dx from dividing by zero.
    if (dx == 0) return dy >= 0 ? kGeomHalfPi : kGeomThreeHalfPi;
    const float a = static_cast<float>(std::atan(static_cast<double>(std::fabs(dy / dx))));
    // The quadrant picks the result from a = atan|dy/dx|: dx = -1, dy = 1 gives π - π/4 = 3π/4.
    if (dy >= 0) return dx > 0 ? a : kGeomPi - a;
    return dx < 0 ? a + kGeomPi : kGeomTwoPi - a;
}

float VectorLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

float PointDistance(const Point3& a, const Point3& b) { return VectorLength(a - b); }

}  // namespace tess
