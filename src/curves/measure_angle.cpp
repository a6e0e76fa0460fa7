/*
 * Measures the angle at a centre point between two others: MeasureAngle asks the three points,
 * AngleAt finds the angle from the triangle's sides by the law of cosines, and AngleText writes it
 * in degrees or radians with a chosen number of decimals and a unit suffix.
 */
#include "curves/measure_angle.h"

#include <cmath>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/geometry.h"
#include "database/numerics.h"
#include "ui/prompt.h"

namespace tess {

namespace {

std::string Cancelled(EditContext& p) {
    p.point.PointStatus = PointOutcome::Cancelled;
    return "";
}

}  // namespace

float AngleAt(const Point3& first, const Point3& centre, const Point3& last) {
    const float a = PointDistance(first, centre), b = PointDistance(last, centre);
    const float c = PointDistance(last, first);
    // A point on the centre gives no angle; -1 makes MeasureAngle cancel.
    if (a == 0 || b == 0) return -1;
    // Law of cosines: cos t = (a² + b² - c²) / 2ab; with a = b = 1 and c² = 2 it gives 0, a right
    // angle.
    const float cosine = (b * b + (a * a - c * c)) / (a * b * 2);
    // Rounding may carry the cosine a hair past 1.
    float square = 1 - cosine * cosine;
    if (square < 0) square = 0;
    return DirectionAngle(cosine, std::sqrt(square));
}

std::string AngleText(float radians, bool degrees, int decimals, const std::string& suffix) {
    std::string unit = " " + suffix;
    // An empty suffix gives the name of the chosen measure.
    if (unit == " ") unit = degrees ? " Degrees" : " Radians";
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    const float value = degrees ? radians * 57.29578f : radians;
    // Rounds by scaling: 0.5236 rad in degrees at 2 decimals is about 30.0001 x 100, rounded to
    // 3000, giving 30.
    const float rounded = static_cast<float>(Clng(value * scale)) / scale;
    return LTrim(StrNum(rounded)) + unit;
}

std::string MeasureAngle(EditContext& p) {
    const char* prompts[] = {"First angle point @", "Angle center @", "Last angle point @"};
    Point3 pts[3];
    for (int i = 0; i < 3; ++i) {
        if (!AskPoint(p, prompts[i], cstate::None)) return Cancelled(p);
        pts[i] = p.windows.CurrentPoint;
    }
    p.point.ConstructionState = cstate::None;
    const float t = AngleAt(pts[0], pts[1], pts[2]);
    // Only the -1 of a point on the centre is below 0.
    if (t < 0) return Cancelled(p);

    std::string suffix;
    std::string answer;
    for (;;) {
        answer = AskChoice(p, "Measure as < Degrees > < Radians > < New Suffix > = " + suffix);
        if (answer.empty()) return Cancelled(p);
        // Degrees or Radians ends the loop; New Suffix asks a suffix and shows the choice again
        // with it.
        if (answer != "New Suffix") break;
        bool cancelled = false;
        suffix = AskLine(p, "New suffix >", 20, suffix, cancelled);
        // Leaving the suffix question clears the suffix.
        if (cancelled) suffix.clear();
    }
    std::string typed = "2";
    float value = 0;
    if (!AskNumber(p, "Decimal points (0 to 6) =", 5, typed, value)) return Cancelled(p);
    int decimals = Cint(value);
    // A count outside 0 to 6 falls back to 2.
    if (decimals < 0 || decimals > 6) decimals = 2;
    return AngleText(t, answer == "Degrees", decimals, suffix);
}

}  // namespace tess
