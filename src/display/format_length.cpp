/*
 * Turns a length in inches into display text for a units mode. Modes 0..6 give feet and fractional
 * inches, 7..10 feet and decimal inches, 11..15 inches, and 16..20 feet. Modes 21..25 give metres
 * and centimetres, 26..30 centimetres, and 31..35 metres; higher modes give a plain signed number.
 * Each branch rounds to 1/UnitDenominator (the fraction branch to FractionStep), adds the trimmed
 * unit marks, and falls back to "0" when nothing is left. FormatLengthField pads or cuts the text
 * to the field width.
 */
#include "display/format_length.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "database/numerics.h"

namespace tess {

namespace {

// x rounded to 1/d of its unit. A value whose scaled form does not fit a
// long integer is left as it is.
float RoundToUnit(float x, int32_t d) {
    const float scaled = x * static_cast<float>(d);
    // Negating the range test also returns NaN unchanged, because every comparison with NaN is
    // false.
    if (!(scaled < 2147483647.0f && scaled > -2147483647.0f)) return x;
    return static_cast<float>(static_cast<double>(Clng(scaled)) / d);
}

// A whole count as text, with or without the sign place.
std::string Whole(int64_t v) { return Trim(StrInt(v)); }

}  // namespace

std::string FormatLength(float value, int unitsMode, const UnitsAndScreen& units) {
    // A units mode out of range is treated as the last mode.
    const int u = unitsMode >= 0 && unitsMode < kMeasurementCount ? unitsMode : kMeasurementCount - 1;
    const int32_t d = units.UnitDenominator >= 1 ? units.UnitDenominator : 1;
    const std::string mark1 = RTrim(units.MajorMark);
    const std::string mark2 = RTrim(units.MinorMark);
    const float v = std::fabs(value);
    const std::string sign = value < 0 ? "-" : "";
    // Whole inches and their split into feet and inches.
    const float whole = static_cast<float>(Fix(v));

    std::string t;
    if (u <= 6) {
        int32_t ft = IntDiv(static_cast<double>(whole), 12.0);
        int32_t in = Mod(static_cast<double>(whole), 12.0);
        const float frac = value - static_cast<float>(Fix(value));
        // The fraction is counted in FractionStep steps. For example, 35.97 with step 0.0625 and
        // denominator 16 gives ft 2, in 11 and n 16 (15.52 rounded). That n carries into the
        // inches, and from 11 inches into the feet, so the result is 3 feet with no inches.
        int64_t n = std::llabs(static_cast<int64_t>(Cint(frac / units.FractionStep)));
        if (n == d) {
            // A fraction that rounds to a whole inch carries into the inches,
            // and a twelfth inch into the feet.
            n = 0;
            if (in == 11) {
                ++ft;
                in = 0;
            } else {
                ++in;
            }
        }
        t = sign;
        if (ft != 0) t += Whole(ft) + mark1;
        if (in != 0) t += StrInt(in);
        if (n != 0) {
            t += StrInt(n) + "/" + Whole(d) + mark2;
        } else if (in != 0) {
            t += mark2;
        }
    } else if (u <= 10) {
        const int32_t ft = IntDiv(static_cast<double>(whole), 12.0);
        // The inches keep their decimal part, so 15.25 gives 1 foot and 3.25 inches before
        // rounding.
        const float inches = static_cast<float>(Mod(static_cast<double>(whole), 12.0)) + (v - whole);
        const float x = RoundToUnit(inches, d);
        t = sign;
        if (ft != 0) t += Whole(ft) + mark1;
        if (x != 0) t += StrNum(x) + mark2;
    } else if (u <= 15) {
        const float x = RoundToUnit(v, d);
        t = sign;
        if (x != 0) t += Trim(StrNum(x)) + mark2;
    } else if (u <= 20) {
        const float x = RoundToUnit(v / 12.0f, d);
        t = sign;
        if (x != 0) t += Trim(StrNum(x)) + mark1;
    } else if (u <= 25) {
        const float cm = v * 2.54f;
        // The centimetres are split into whole metres and the rest. For example, 50 inches is 127
        // cm, which gives 1 followed by mark1, then 27 followed by mark2.
        const int32_t m = IntDiv(Clng(cm), 100);
        const float r = RoundToUnit(cm - static_cast<float>(100 * m), d);
        t = sign;
        if (m != 0) t += Whole(m) + mark1;
        if (r != 0) t += Trim(StrNum(r)) + mark2;
    } else if (u <= 30) {
        const float x = RoundToUnit(v * 2.54f, d);
        t = sign;
        if (x != 0) t += Trim(StrNum(x)) + mark2;
    } else if (u <= 35) {
        // The value is rounded in centimetres first and then divided by 100 to give metres.
        const float x = RoundToUnit(v * 2.54f, d) / 100.0f;
        t = sign;
        if (x != 0) t += Trim(StrNum(x)) + mark1;
    } else if (u <= 42) {
        // Here the sign stays in the value itself rather than in the sign prefix.
        const float x = RoundToUnit(value, d);
        if (x != 0) t = StrNum(x);
    } else {
        if (value != 0) t = StrNum(value);
    }
    t = Trim(t);
    // A length that rounds away entirely, leaving nothing or just a minus sign, shows as "0".
    if (t.empty() || t == "-") t = "0";
    return t;
}

std::string FormatLengthField(float value, int unitsMode, const UnitsAndScreen& units) {
    std::string t = FormatLength(value, unitsMode, units);
    // Shorter text is padded with spaces, and longer text is cut to kLengthFieldWidth.
    t.resize(kLengthFieldWidth, ' ');
    return t;
}

}  // namespace tess
