// Circles, arcs, ellipses and regular polygons, built as chains of straight
// segments in the plane of the current window's UCS.
//
// A figure of `sides` sides is stored as sides + 1 points in an arc record
// (code 11) with its centre. A whole figure (a sweep of a full turn or more)
// becomes a closed object of its own with the centre as its centre point; a
// part figure joins the object under construction. While the last point is
// placed, the whole figure follows the cursor as the rubber band, and the
// figure computed at the accepted point is the one written.
#pragma once

#include <string>
#include <string_view>

#include "curves/curve_settings.h"
#include "database/drawing_db.h"

namespace tess {

struct EditContext;
struct InputContext;

enum class CircleKind {
    PtRad,        // centre and a point on the circle
    TwoPt,        // the two ends of a diameter
    ThreePtCirc,  // through three points, swept as the parameters say
    ThreePtArc,   // through three points, from the first to the third
    Ellipse,      // centre and a corner of the bounding box
};

// The plane figures are built in: the UCS origin and its unit axes.
struct FigurePlane {
    Point3 Origin, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
};

// The plane of the current window's UCS; while a lock has replaced the
// window's axes, the axes it kept.
FigurePlane CurrentPlane(const InputContext& p);

// A point's coordinates along the plane's axes, from its origin.
Point3 PlaneCoordinates(const FigurePlane& plane, const Point3& pt);

// One figure being drawn: what its first points fixed, and the last figure
// computed from the cursor.
struct CircleFigure {
    CircleKind Kind = CircleKind::PtRad;
    int Sides = 16;
    // Radians. The centre-point commands and the ellipse always run
    // counter-clockwise from A0; 3PtCirc runs the signed sweep; 3PtArc gets
    // its start and sweep from its three points.
    float A0 = 0, Step = 0, Sweep = 0;
    // PtRad and Ellipse: the centre; TwoPt: the first end of the diameter.
    Point3 First;
    // Ellipse: the centre's plane coordinates.
    Point3 FirstInPlane;
    // Three-point figures: the first two points in plane coordinates.
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // The last figure computed.
    Point3 Centre;
};

// Degrees to radians as each group converts them.
float CentreGroupRadians(float degrees);  // degrees x 3.141593 / 180
float ThreePointRadians(float degrees);   // degrees / 57.29578

// Starts a figure of `kind` with the group's parameters: its sides and, for
// every kind but 3PtArc, its start angle and sweep.
CircleFigure StartFigure(CircleKind kind, const CircleParams& params);
// Three-point figures: fixes the first two points (plane coordinates).
// False when they have the same x and y.
bool SetChord(CircleFigure& f, float x1, float y1, float x2, float y2);

// Computes the figure for the cursor point into points 1..Sides+1 of `pts`
// and keeps its centre (and, for 3PtArc, its start and sweep). False, with
// nothing changed, when three points give no circle (they lie on one line,
// or the third is on the first).
bool ComputeFigure(CircleFigure& f, const FigurePlane& plane, const Point3& cursor,
                   PointBuffer& pts);

// True when the figure sweeps a full turn of its group or more.
bool FigureIsWhole(const CircleFigure& f);

// The sides typed for a group: the centre-point group rounds and keeps at
// most 255; the three-point group takes the magnitude, rounds it and
// reduces it modulo 256; the ellipse rounds and keeps at most 255. (Figures
// are built in a buffer of 256 points.)
int SidesFromText(CircleKind kind, std::string_view text);

// The parameter line of a group, after settling the values it shows: sides
// below 3 become 16; an end angle of 0 becomes 360 for the centre-point
// group and the ellipse, and for the three-point group only when the start
// is 0 too. 3PtArc shows only the sides.
std::string ParameterLine(CircleKind kind, CircleParams& params);

// The "Curv" sub-menu's circle commands.
void PtRadCircCommand(EditContext& p, CurveSettings& s);
void TwoPtCircCommand(EditContext& p, CurveSettings& s);
void ThreePtCircCommand(EditContext& p, CurveSettings& s);
void ThreePtArcCommand(EditContext& p, CurveSettings& s);
void TwoPtEllipseCommand(EditContext& p, CurveSettings& s);

}  // namespace tess
