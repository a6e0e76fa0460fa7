// Plane and space geometry shared by the drawing commands: the direction
// angle of a vector, lengths and distances.
//
// Angles here are radians; the program's constants for pi and its
// multiples are the ones stored drawings were computed with.
#pragma once

#include "database/drawing_db.h"

namespace tess {

inline constexpr float kGeomPi = 3.141593f;
inline constexpr float kGeomTwoPi = 6.283185f;
inline constexpr float kGeomHalfPi = 1.570796f;
inline constexpr float kGeomThreeHalfPi = 4.712389f;

// The direction of the vector (dx, dy) in radians, 0 up to 2 pi: the angle
// from the positive x axis, counter-clockwise. A vertical vector gives pi/2
// upwards and 3 pi/2 downwards; the zero vector counts as upwards.
float DirectionAngle(float dx, float dy);

// Length of a vector and the distance of two points.
float VectorLength(const Point3& v);
float PointDistance(const Point3& a, const Point3& b);

}  // namespace tess
