// Solids: bodies made of four-sided faces from the profile of an existing
// object and a moved or turned copy of it (Thickness, Extrude, Join,
// CutatPlane, Revolve, RadArray of the "Surf" sub-menu).
//
// Every command first closes what the object under construction holds,
// remembers where the new objects start in the file and the display list,
// then picks its profile. Each face between two consecutive points of the
// profile and of its copy is a closed object of its own, one polyline of
// five points centred on the face, in the current attributes. The profile
// itself is never changed. At the end the new objects are drawn in every
// open window and an empty object is left under construction.
#pragma once

#include <span>

#include "database/drawing_db.h"

namespace tess {

struct EditContext;

// Revolve and RadArray settings, kept between commands (not saved).
struct SolidSettings {
    int RevolveSides = 16;      // below 1 becomes 16 whenever the settings line is shown
    float RevolveAngle = 360;   // degrees; 0 becomes 360 likewise
};

// Surf sub-menu commands.
void ThicknessCommand(EditContext& p);
void ExtrudeCommand(EditContext& p);
void JoinCommand(EditContext& p);
void CutatPlaneCommand(EditContext& p);
void RevolveCommand(EditContext& p, SolidSettings& s);
void RadArrayCommand(EditContext& p, SolidSettings& s);

// Writes the m faces a[b], a[b+1], b[b+1], b[b], a[b] (b from 0) as closed
// objects at the end of the data, after closing a pending object as an open
// one. m is cut to what both profiles hold. Answers 0 or the file error.
int WriteSideFaces(EditContext& p, std::span<const Point3> a, std::span<const Point3> b, int m);

// The offset point c of profile point s cut back to the plane through o
// with unit normal n when the plane lies between them along the normal;
// otherwise c as it is.
Point3 CutToPlane(const Point3& s, const Point3& c, const Point3& o, const Point3& n);

// Largest number of Revolve and RadArray steps the Sides entry takes (more
// is refused at the question).
inline constexpr int kMostRevolveSides = 256;

// Most points Join pairs from one object.
inline constexpr int kJoinPointLimit = 256;

}  // namespace tess
