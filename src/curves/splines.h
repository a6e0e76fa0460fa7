// Fitted splines: PtSpline through up to 32 given points and AnchrSplin,
// a three-point spline whose middle point is dragged with the cursor.
//
// The curve is a parametric cubic spline with chord-length parameters and
// relaxed ends, sampled by SplineChords straight chords per segment, and
// stored as one curve record (code 10) in the object under construction,
// its extra word holding the number of control points.
#pragma once

#include "curves/curve_settings.h"
#include "database/drawing_db.h"

namespace tess {

struct EditContext;

// Computes the curve through control points 1..n of `control` into
// `curve` 1..N and answers N = (n - 1) x chords + 1 (0 when n < 2). With
// `altOrder` control points 2 and 3 are taken the other way round, so that
// the curve runs start, end, middle. Consecutive control points must
// differ.
int FitSpline(const PointBuffer& control, int n, int chords, bool altOrder, PointBuffer& curve);

// The ranges of the spline settings: points below 3 become 3, above 32
// become 32; chords below 2 become 8, above 64 become 64.
void SettleSplineSettings(CurveSettings& s);

// The "Curv" sub-menu's spline commands.
void PtSplineCommand(EditContext& p, CurveSettings& s);
void AnchrSplinCommand(EditContext& p, CurveSettings& s);

}  // namespace tess
