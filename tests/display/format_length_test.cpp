#include "display/format_length.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

std::string Format(float value, int mode) {
    UnitsAndScreen u;
    SetUnits(mode, u);
    return FormatLength(value, mode, u);
}

TEST(FormatLengthTest, EveryGroup) {
    const struct {
        int mode;
        float value;
        const char* text;
    } cases[] = {
        // Feet, inches and fractions (mode 1: halves, mode 4: sixteenths).
        {1, 30.5f, "2' 6 1/2\""},
        {1, 12, "1'"},
        {1, 0.5f, "1/2\""},
        {1, 6, "6\""},
        {1, -30.5f, "-2' 6 1/2\""},
        {1, -0.5f, "- 1/2\""},
        {1, -0.2f, "0"},               // a lone sign is no length
        {4, 11.99f, "1'"},             // fraction -> inch -> foot carry
        {4, 23.97f, "2'"},
        {4, 5.03125f, "5\""},          // half a sixteenth rounds to even
        {4, 5.09375f, "5 2/16\""},     // fractions are not reduced
        {0, 7.6f, "8\""},
        // Feet and decimal inches: no carry into the feet.
        {7, 30.25f, "2' 6.2\""},
        {7, 11.96f, "12\""},
        {8, 0.125f, ".12\""},
        // Decimal inches.
        {11, 3.5f, "4\""},
        {11, 2.5f, "2\""},
        {13, -0.25f, "-.25\""},
        {13, 1234.567f, "1234.57\""},
        {13, 1e8f, "1E+08\""},         // too large to round: shown as it is
        // Decimal feet.
        {16, 30, "2'"},
        {17, 30, "2.5'"},
        // Metres and centimetres.
        {21, 100, "2m54cm"},
        {21, 39.37f, "1m"},
        {21, 10, "25cm"},
        {22, 10, "25.4cm"},
        {22, 78.58268f, "2m-.4cm"},    // metres come from the rounded centimetres
        // Centimetres.
        {26, 1, "3cm"},
        {28, -1, "-2.54cm"},
        // Metres.
        {31, 100, "2.54m"},
        {31, 39.37f, "1m"},
        // Plain rounded numbers keep their sign.
        {36, -2.5f, "-2"},
        {36, 1234567, "1234567"},
        {38, 0.125f, ".12"},
        {42, 1.2345679f, "1.234568"},
        {36, 0.4f, "0"},
        // Scientific: not rounded.
        {43, 15000000, "1.5E+07"},
        {43, -0.25f, "-.25"},
        {43, 1.2345678f, "1.234568"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value);
        EXPECT_EQ(Format(c.value, c.mode), c.text);
    }
}

TEST(FormatLengthTest, ZeroInEveryMode) {
    for (int mode = 0; mode < kMeasurementCount; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Format(0, mode), "0");
    }
}

TEST(FormatLengthTest, UnusualSettings) {
    UnitsAndScreen u;
    SetUnits(13, u);
    EXPECT_EQ(FormatLength(-0.25f, 99, u), "-.25");  // unknown mode: plain
    u.UnitDenominator = 0;                           // taken as 1
    EXPECT_EQ(FormatLength(2.4f, 13, u), "2\"");
}

TEST(FormatLengthTest, FieldIsPaddedOrCut) {
    UnitsAndScreen u;
    SetUnits(43, u);
    EXPECT_EQ(FormatLengthField(1.5f, 43, u), "1.5" + std::string(14, ' '));
    SetUnits(6, u);
    EXPECT_EQ(FormatLength(-1234571.5f, 6, u), "-102880' 11 32/64\"");
    EXPECT_EQ(FormatLengthField(-1234571.5f, 6, u), "-102880' 11 32/64");
}

}  // namespace
}  // namespace tess
