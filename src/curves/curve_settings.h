// Settings of the "Curv" commands, kept from one use to the next until the
// program ends (a restart makes them new).
#pragma once

namespace tess {

// Sides and sweep of one group of circle commands. Sides below 3 and, for
// the groups that show it so, an end angle of 0 are settled each time the
// parameter line is shown.
struct CircleParams {
    int Sides = 16;
    float Start = 0;  // degrees
    float End = 0;    // degrees
};

struct CurveSettings {
    CircleParams CentrePoint;  // PtRadCirc and 2PtCirc
    CircleParams ThreePoint;   // 3PtCirc and 3PtArc
    CircleParams Ellipse;      // 2PtEllipse
    int SplinePoints = 3;      // points of PtSpline, 3..32
    int SplineChords = 8;      // chords per spline segment, 2..64
    // AnchrSplin's point order: start, end, then the dragged point.
    bool AltSpline = false;
};

}  // namespace tess
