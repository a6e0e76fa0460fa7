// The viewing chain: database point -> view rotation -> parallel or
// one-point perspective projection onto the view plane -> clipping to the
// window's view-plane rectangle -> viewport pixels.
//
// Everything here is a pure computation on single-precision values, done in
// the literal order of the formulas so that projected points compare exactly
// between runs (the build forbids fused multiply-add).
//
// The functions take small parameter records whose field names are those of
// the window record, so a window record converts field by field:
//   ViewParams <- AngleX, AngleY, AngleZ, SinX, CosX, SinY, CosY, SinZ, CosZ,
//                 Projection, VanishX, VanishY, ViewDistance, ClipDistance, NearZ
//   PlaneRect  <- PlaneX1, PlaneY1, PlaneX2, PlaneY2
//   PortRect   <- PortX1, PortY1, PortX2, PortY2
// The templates ViewParamsOf, PlaneOf, PortOf, SetPlane and
// SetViewSinesCosines at the end do that for any record with these fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "database/drawing_db.h"
#include "database/geometry.h"

namespace tess {

inline constexpr float kDegreesPerRadian = 57.29578f;
inline constexpr int16_t kParallel = 1;
inline constexpr int16_t kPerspective = 2;

// The view and projection fields of a window.
struct ViewParams {
    float AngleX = 0, AngleY = 0, AngleZ = 0;  // degrees
    float SinX = 0, CosX = 1, SinY = 0, CosY = 1, SinZ = 0, CosZ = 1;
    int16_t Projection = kParallel;  // 1 parallel, 2 perspective
    float VanishX = 0, VanishY = 0;  // vanishing point on the view plane
    float ViewDistance = 0;
    float ClipDistance = 0;
    float NearZ = 0;  // ViewDistance - ClipDistance, as stored
};

// The visible view-plane rectangle of a window (x1 left, y1 bottom).
struct PlaneRect {
    float PlaneX1 = 0, PlaneY1 = 0, PlaneX2 = 0, PlaneY2 = 0;
};

// The viewport of a window in screen pixels (y downwards).
struct PortRect {
    int PortX1 = 0, PortY1 = 0, PortX2 = 0, PortY2 = 0;
};

// --- Angles ----------------------------------------------------------------

// Brings an entered or computed view angle of any finite size into
// (-360, 360) by whole turns of its rounded value and rounds it to three
// decimals: 450 -> 90, -450 -> -90, 359.6 -> -0.4, 3E9 -> 120.
float NormaliseAngle(float v);

// Sine and cosine of an angle in degrees; exact at 0, 90, 180 and 270.
float ViewSine(float degrees);
float ViewCosine(float degrees);

// The view angles that make the view rotation equal the matrix whose rows
// are the UCS axes (the view looks down the UCS Z axis). `v` supplies the
// sines and cosines kept when the UCS Z axis makes the Y cosine 0; the
// answer is (AngleX, AngleY, AngleZ) in degrees 0..360, rounded to three
// decimals. The caller then recomputes the sines and cosines from them.
std::array<float, 3> ViewAnglesFromUcs(const Point3& axisX, const Point3& axisY,
                                       const Point3& axisZ, const ViewParams& v);

// --- Projection ------------------------------------------------------------

// A window's view prepared for projecting many points.
struct ViewTransform {
    bool RotateX = false, RotateY = false, RotateZ = false;  // angle not 0
    bool Perspective = false;
    float SinX = 0, CosX = 1, SinY = 0, CosY = 1, SinZ = 0, CosZ = 1;
    float VanishX = 0, VanishY = 0, ViewDistance = 0, ClipDistance = 0, NearZ = 0;
};

ViewTransform MakeViewTransform(const ViewParams& v);

// A view-plane point and its depth (the caller's LastDepth): the distance
// from the eye in perspective, ClipDistance in parallel projection.
struct ProjectedPoint {
    float x = 0, y = 0, depth = 0;
};

// Rotation of a database point into view coordinates (z towards the viewer).
// Each rotation whose angle is 0 is skipped, whatever its stored sine.
inline Point3 RotatePoint(const ViewTransform& t, Point3 p) {
    if (t.RotateX) {
        const float y = t.CosX * p.y - t.SinX * p.z;
        const float z = t.SinX * p.y + t.CosX * p.z;
        p.y = y;
        p.z = z;
    }
    if (t.RotateY) {
        const float x = t.CosY * p.x + t.SinY * p.z;
        const float z = t.CosY * p.z - t.SinY * p.x;
        p.x = x;
        p.z = z;
    }
    if (t.RotateZ) {
        const float x = t.CosZ * p.x + t.SinZ * p.y;
        const float y = t.CosZ * p.y - t.SinZ * p.x;
        p.x = x;
        p.y = y;
    }
    return p;
}

// Perspective division of a view point at eye distance d (0 becomes 1E-10).
inline ProjectedPoint PerspectiveDivide(const ViewTransform& t, float x, float y, float d) {
    if (d == 0) d = 1E-10f;
    const float f = t.ViewDistance / d;
    return {t.VanishX + (x - t.VanishX) * f, t.VanishY + (y - t.VanishY) * f, d};
}

// Projection of a point already in view coordinates.
inline ProjectedPoint ProjectRotated(const ViewTransform& t, const Point3& v) {
    if (!t.Perspective) return {v.x, v.y, t.ClipDistance};
    return PerspectiveDivide(t, v.x, v.y, t.ViewDistance - v.z);
}

// The one way from database coordinates to the view plane. A point lies in
// front of the near plane when depth >= ClipDistance.
inline ProjectedPoint ProjectPoint(const ViewTransform& t, const Point3& p) {
    return ProjectRotated(t, RotatePoint(t, p));
}

// The point in the depth plane of `from` (the plane through it facing the
// viewer) that projects onto (x, y) of the view plane; `from` itself when
// there is none (a perspective view without distance) or when it would not
// be finite.
Point3 PointProjectingTo(const ViewTransform& t, const Point3& from, float x, float y);

// --- Clipping --------------------------------------------------------------

// Result of ClipSegment: which end points were outside at the start (and
// so moved), or that nothing of the segment is visible.
inline constexpr int kClipVisible = 0, kClipMovedP1 = 1, kClipMovedP2 = 2,
                     kClipMovedBoth = 3, kClipRejected = 4;

// Clips the segment (x1, y1)-(x2, y2) to the rectangle, moving the end
// points in place. Answers 0..4 as above.
int ClipSegment(const PlaneRect& r, float& x1, float& y1, float& x2, float& y2);

struct ClippedSegment {
    int Result = kClipRejected;  // 0..4 as for ClipSegment
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Projects and clips a segment given by its two end points in view
// coordinates (after RotatePoint). In perspective the segment is first cut
// at the near plane; an end moved there counts as moved in the result.
ClippedSegment ClipViewSegment(const ViewTransform& t, const PlaneRect& r, const Point3& v1,
                               const Point3& v2);

// --- Window geometry -------------------------------------------------------

// A view-plane point as a screen pixel, rounded to the nearest pixel (halves
// to even); nothing when a coordinate does not fit a 16-bit pixel coordinate.
std::optional<std::array<int, 2>> PlaneToScreen(const PlaneRect& r, const PortRect& p, float px,
                                                float py);

// The view-plane rectangle that fits the square drawing limits into the
// viewport in its tighter direction, with `aspect` the pixel height/width.
PlaneRect FitLimits(float xMin, float xMax, float yMin, float yMax, const PortRect& p,
                    float aspect);

struct WindowScale {
    float UnitsPerPixelX = 0, UnitsPerPixelY = 0;
    float ApertureWorld = 0;  // half-size of the cursor and pick box
};

// Drawing units per pixel of a window; `aperture` is the pick box half-size
// in pixels.
WindowScale ComputeWindowScale(const PlaneRect& r, const PortRect& p, int aperture);

// --- Adapters for records with the window record's field names ------------
// (ViewParams has them too, so SetViewSinesCosines serves it as well.)

template <class Rec>
ViewParams ViewParamsOf(const Rec& w) {
    ViewParams v;
    v.AngleX = w.AngleX;
    v.AngleY = w.AngleY;
    v.AngleZ = w.AngleZ;
    v.SinX = w.SinX;
    v.CosX = w.CosX;
    v.SinY = w.SinY;
    v.CosY = w.CosY;
    v.SinZ = w.SinZ;
    v.CosZ = w.CosZ;
    v.Projection = static_cast<int16_t>(w.Projection);
    v.VanishX = w.VanishX;
    v.VanishY = w.VanishY;
    v.ViewDistance = w.ViewDistance;
    v.ClipDistance = w.ClipDistance;
    v.NearZ = w.NearZ;
    return v;
}

template <class Rec>
PlaneRect PlaneOf(const Rec& w) {
    return {w.PlaneX1, w.PlaneY1, w.PlaneX2, w.PlaneY2};
}

template <class Rec>
PortRect PortOf(const Rec& w) {
    return {static_cast<int>(w.PortX1), static_cast<int>(w.PortY1), static_cast<int>(w.PortX2),
            static_cast<int>(w.PortY2)};
}

template <class Rec>
void SetPlane(Rec& w, const PlaneRect& r) {
    w.PlaneX1 = r.PlaneX1;
    w.PlaneY1 = r.PlaneY1;
    w.PlaneX2 = r.PlaneX2;
    w.PlaneY2 = r.PlaneY2;
}

// Sets a record's six sines and cosines from its three angles.
template <class Rec>
void SetViewSinesCosines(Rec& w) {
    w.SinX = ViewSine(w.AngleX);
    w.CosX = ViewCosine(w.AngleX);
    w.SinY = ViewSine(w.AngleY);
    w.CosY = ViewCosine(w.AngleY);
    w.SinZ = ViewSine(w.AngleZ);
    w.CosZ = ViewCosine(w.AngleZ);
}

}  // namespace tess
