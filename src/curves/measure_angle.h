// The size of an angle given by three points, as the text a dimension
// shows: in degrees or radians, with a chosen number of decimals and a unit
// suffix.
#pragma once

#include <string>

#include "database/drawing_db.h"

namespace tess {

struct EditContext;

// Asks "First angle point @", "Angle center @" and "Last angle point @",
// then how to show the angle (0 to 180 degrees: the measurement knows no
// direction of turn). Answers the text, or "" with PointStatus Cancelled
// when the user left a question or gave an end point on the centre.
std::string MeasureAngle(EditContext& p);

// The angle at `centre` between the directions to `first` and `last`, in
// radians 0..pi, from the three distances. Negative when an end point lies
// on the centre (there is no angle).
float AngleAt(const Point3& first, const Point3& centre, const Point3& last);

// The angle as text: rounded to `decimals` places in degrees or radians,
// followed by " " + suffix, or " Degrees" / " Radians" for an empty suffix.
std::string AngleText(float radians, bool degrees, int decimals, const std::string& suffix);

}  // namespace tess
