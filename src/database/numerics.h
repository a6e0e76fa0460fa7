// The program's number rules, shared by every part of it.
//
// Every screen text and stored integer depends on these exact rules, so they
// live in one place: rounding to the nearest integer sends halves to the even
// neighbour, integer division truncates, MOD takes the sign of the dividend,
// and a single-precision value is written with at most 7 significant digits
// (" .5", "-.25", " 1.5E+07").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the 32-bit range saturate at INT32_MIN / INT32_MAX instead of
// overflowing; NaN gives 0.
int32_t Cint(double v);
// Same rule; kept as its own name because callers convert to long integers.
int32_t Clng(double v);

// Truncation toward zero (-2.7 -> -2).
double Fix(double v);
// Largest integer not above v (-2.3 -> -3).
double Int(double v);

// a \ b: integer division truncating toward zero (-7 \ 2 = -3).
// Division by zero answers 0 rather than failing; INT32_MIN \ -1 saturates.
int32_t IntDiv(int32_t a, int32_t b);
// Real operands are first rounded by Cint, as the integer operators do.
int32_t IntDiv(double a, double b);

// a MOD b: remainder of the truncating division, with the sign of a
// (-7 MOD 3 = -1, 7 MOD -3 = 1). A zero divisor answers 0.
int32_t Mod(int32_t a, int32_t b);
int32_t Mod(double a, double b);

// Number-to-text form of a single-precision value: at most 7 significant
// digits (rounded half away from zero in decimal), no trailing zeros, no 0
// before the point of a value below 1, a leading blank for values of 0 and
// above and "-" for negative ones. Values from 1E-3 up to (not including)
// 1E7, after rounding, are written in fixed form; the others in exponent form
// "1.5E+07", "1E-04" (point only with more than one mantissa digit, at least
// two exponent digits). 0 gives " 0". Infinities and NaN give " Inf", "-Inf"
// and " NaN" (the program never produces them on purpose).
std::string StrNum(float v);
// An integer with the same sign place: " 5", "-3".
std::string StrInt(long long v);

// Removes blanks (character 32 only) at the start, the end, or both.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

// Text-to-number: skips leading blanks, then reads the longest leading number
// (sign, digits, a point, an exponent with E or D and optional sign); text
// that does not start with a number gives 0 ("abc" -> 0, "12ab" -> 12,
// "3/4" -> 3). A magnitude beyond the double range gives +-infinity, a
// magnitude below it 0.
double Val(std::string_view s);

}  // namespace tess
