// The turn of points about an axis through two points, shared by the
// group rotation and the solid commands that sweep or copy around an axis.
#pragma once

#include <cmath>

#include "database/drawing_db.h"
#include "display/projection.h"

namespace tess {

// A right-handed turn by an angle about the direction from A to B, applied
// as A + R (P - A).
struct AxisTurn {
    Point3 A;
    float R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The turn by `degrees` about the axis from a to b (a != b). The sine and
// cosine are taken in degrees so that quarter turns are exact; the diagonal
// terms are u^2 + (1 - u^2) c, which keeps an axis component of 0 or 1 exact.
inline AxisTurn AxisRotation(float degrees, const Point3& a, const Point3& b) {
    float deg = std::fmod(degrees, 360.0f);
    if (deg < 0) deg += 360.0f;
    const float c = ViewCosine(deg), s = ViewSine(deg);
    const Point3 d = b - a;
    const float len = std::sqrt(Dot(d, d));
    const float ux = d.x / len, uy = d.y / len, uz = d.z / len;
    const float k = 1 - c;
    AxisTurn t;
    t.A = a;
    t.R[0][0] = ux * ux + (1 - ux * ux) * c;
    t.R[0][1] = ux * uy * k - uz * s;
    t.R[0][2] = ux * uz * k + uy * s;
    t.R[1][0] = uy * ux * k + uz * s;
    t.R[1][1] = uy * uy + (1 - uy * uy) * c;
    t.R[1][2] = uy * uz * k - ux * s;
    t.R[2][0] = uz * ux * k - uy * s;
    t.R[2][1] = uz * uy * k + ux * s;
    t.R[2][2] = uz * uz + (1 - uz * uz) * c;
    return t;
}

inline Point3 Turn(const AxisTurn& t, const Point3& p) {
    const Point3 v = p - t.A;
    return t.A + Point3{t.R[0][0] * v.x + t.R[0][1] * v.y + t.R[0][2] * v.z,
                        t.R[1][0] * v.x + t.R[1][1] * v.y + t.R[1][2] * v.z,
                        t.R[2][0] * v.x + t.R[2][1] * v.y + t.R[2][2] * v.z};
}

}  // namespace tess
