#include "database/numerics.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/stdcompat.h"

namespace tess {

int32_t Cint(double v) {
    if (std::isnan(v)) return 0;
    // nearbyint rounds halves to even in the default rounding mode, which
    // the program never changes.
    double r = std::nearbyint(v);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t Clng(double v) { return Cint(v); }

double Fix(double v) { return std::trunc(v); }

double Int(double v) { return std::floor(v); }

int32_t IntDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) {
        // -INT32_MIN does not fit.
        return a == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -a;
    }
    return a / b;  // C++ division truncates toward zero
}

int32_t IntDiv(double a, double b) { return IntDiv(Cint(a), Cint(b)); }

int32_t Mod(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;  // C++ remainder takes the sign of the dividend
}

int32_t Mod(double a, double b) { return Mod(Cint(a), Cint(b)); }

std::string StrNum(float v) {
    if (std::isnan(v)) return " NaN";
    if (std::isinf(v)) return v > 0 ? " Inf" : "-Inf";
    if (v == 0) return " 0";
    const std::string sign = v < 0 ? "-" : " ";

    // The exact decimal expansion of a float has at most about 110
    // significant digits, so 121 digits lose nothing and the decimal
    // rounding below sees the true value.
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.120e", std::fabs(static_cast<double>(v)));
    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') digits += *p++;
    int exp = std::atoi(p + 1);  // p points at 'e'

    // Round to 7 significant digits, halves away from zero.
    std::string m = digits.substr(0, 7);
    if (digits[7] >= '5') {
        int i = 6;
        while (i >= 0 && m[i] == '9') m[i--] = '0';
        if (i < 0) {
            m = "1000000";
            ++exp;
        } else {
            ++m[i];
        }
    }
    while (m.size() > 1 && m.back() == '0') m.pop_back();
    const int k = static_cast<int>(m.size());

    std::string out = sign;
    if (exp >= -3 && exp <= 6) {
        if (exp >= 0) {
            if (k <= exp + 1) {
                out += m + std::string(exp + 1 - k, '0');
            } else {
                out += m.substr(0, exp + 1) + "." + m.substr(exp + 1);
            }
        } else {
            out += "." + std::string(-exp - 1, '0') + m;
        }
        return out;
    }
    out += m[0];
    if (k > 1) out += "." + m.substr(1);
    out += exp < 0 ? "E-" : "E+";
    int e = std::abs(exp);
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
}

std::string StrInt(long long v) {
    return v >= 0 ? " " + std::to_string(v) : std::to_string(v);
}

std::string LTrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double Val(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    // Collect the number in the plain decimal form (no sign, "e" exponent).
    std::string num;
    int intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(s[i])) {
        num += s[i++];
        ++intDigits;
    }
    if (i < n && s[i] == '.') {
        num += s[i++];
        while (i < n && IsDigit(s[i])) {
            num += s[i++];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return 0.0;

    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < n && IsDigit(s[j])) {
            num += expNegative ? "e-" : "e";
            while (j < n && IsDigit(s[j])) {
                num += s[j];
                ++j;
            }
        }
    }

    // Out of range, the number reads as infinity or as zero.
    double value = 0.0;
    ParseDecimal(num, value);
    return negative ? -value : value;
}

}  // namespace tess
