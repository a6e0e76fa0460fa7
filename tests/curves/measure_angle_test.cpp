/*
 * Checks the angle measurement: AngleAt gives the unsigned angle at a centre point in radians,
 * AngleText turns it into text with a unit and a number of decimals, and MeasureAngle runs the
 * dialogue that asks three points and the text options. The dialogue tests drive MeasureAngle with
 * scripted keys and check both the returned text and the point status it leaves behind.
 */
#include "curves/measure_angle.h"

#include <gtest/gtest.h>

#include <string>

#include "input/point_input.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(MeasureAngle, SizeOfTheAngleAtItsCentre) {
    struct Case {
        Point3 first, centre, last;
        float degrees;
    };
    // The first two cases show that swapping the end points gives the same 90, and the third is a
    // straight angle off the XY plane.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90},
        {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 90},     // no direction of turn
        {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}, 180},    // straight, in space
        {{3, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0},      // the same direction
        {{1, 0, 0}, {0, 0, 0}, {-1, 1, 0}, 135},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleAt(c.first, c.centre, c.last) * 57.29578f, c.degrees, 1e-3) << c.degrees;
    }
    // An end point on the centre gives no angle.
    EXPECT_LT(AngleAt({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_LT(AngleAt({1, 0, 0}, {0, 0, 0}, {0, 0, 0}), 0);
}

TEST(MeasureAngle, TextInDegreesOrRadians) {
    // right is pi/2, about 1.5708: whole degrees drop their decimals ("90"), and 0 decimals rounds
    // radians up to "2". 0.0001 radians is about 0.0057 degrees, which shows as ".01" with no
    // leading zero.
    const float right = AngleAt({1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(AngleText(right, true, 2, ""), "90 Degrees");
    EXPECT_EQ(AngleText(right, false, 3, ""), "1.571 Radians");
    EXPECT_EQ(AngleText(right, false, 0, "rad"), "2 rad");
    EXPECT_EQ(AngleText(0.5f, true, 4, "deg"), "28.6479 deg");
    EXPECT_EQ(AngleText(0.0001f, true, 2, ""), ".01 Degrees");
}

// Each case gets a fresh program opened on a scratch drawing.
struct AngleRig : test::ProgramRig {
    explicit AngleRig(const std::string& script) : ProgramRig(script) {
        p.UnitsMode = 36;
        OpenScratchDrawing(true);
    }
};

TEST(MeasureAngle, TheWholeDialogue) {
    const std::string points =
        test::TypedPoint("1", "0", "0") + test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "1", "0");
    struct Case {
        const char* name;
        std::string answers;
        std::string text;
    };
    const Case cases[] = {
        {"degrees", "key Enter\nkey Enter\n", "90 Degrees"},
        {"radians, 3 decimals", "key R\nkey Enter\ntype 3\nkey Enter\n", "1.571 Radians"},
        // A suffix typed, then 9 decimals: two are used.
        {"suffix", "key N\nkey Enter\ntype deg\nkey Enter\nkey Enter\ntype 9\nkey Enter\n", "90 deg"},
        {"suffix question left", "key N\nkey Enter\nkey Esc\nkey Enter\nkey Enter\n", "90 Degrees"},
        {"choice left", "key Esc\n", ""},
        {"decimals left", "key Enter\nkey Esc\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleRig r(points + c.answers);
        EXPECT_EQ(MeasureAngle(r.p), c.text);
        // An empty text means the dialogue was left, so the status must read Cancelled, not Given.
        EXPECT_EQ(r.p.point.PointStatus, c.text.empty() ? PointOutcome::Cancelled : PointOutcome::Given);
    }
    // A cancelled point, and an end point on the centre.
    AngleRig cancelled(test::TypedPoint("1", "0", "0") + test::CancelPoint());
    EXPECT_EQ(MeasureAngle(cancelled.p), "");
    AngleRig onCentre(test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "0", "0") + test::TypedPoint("0", "1", "0"));
    EXPECT_EQ(MeasureAngle(onCentre.p), "");
    // Three valid points whose first lies on the centre still end as Cancelled.
    EXPECT_EQ(onCentre.p.point.PointStatus, PointOutcome::Cancelled);
}

}  // namespace
}  // namespace tess
