/*
 * Checks the numeric and text helpers against BASIC-style rules: rounding halves to even,
 * truncating and flooring, integer division and MOD including zero divisors, the text form of
 * numbers with a sign column, trimming of blanks, and reading the leading number of a string.
 */
#include "database/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tess {
namespace {

TEST(NumericsTest, RoundingAndTruncation) {
    struct Case {
        double v;
        int32_t cint;
        double fix, floor;
    };
    // Cint and Clng round halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2),
    // Fix drops the fraction toward zero and Int goes down, so -0.5 gives 0 with Fix and -1 with
    // Int.
    const Case cases[] = {
        {0.5, 0, 0, 0},       {1.5, 2, 1, 1},        {2.5, 2, 2, 2},
        {3.5, 4, 3, 3},       {-0.5, 0, 0, -1},      {-1.5, -2, -1, -2},
        {-2.5, -2, -2, -3},   {2.4999, 2, 2, 2},     {-2.7, -3, -2, -3},
        {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Cint(c.v), c.cint);
        EXPECT_EQ(Clng(c.v), c.cint);
        EXPECT_EQ(Fix(c.v), c.fix);
        EXPECT_EQ(Int(c.v), c.floor);
    }
    // Out of range saturates instead of wrapping.
    EXPECT_EQ(Cint(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Cint(-3e9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Cint(2147483647.4), 2147483647);
    // Infinity saturates like any large value, and NaN gives 0.
    EXPECT_EQ(Cint(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Cint(std::nan("")), 0);
}

TEST(NumericsTest, IntegerDivisionAndMod) {
    struct Case {
        int32_t a, b, quot, mod;
    };
    const Case cases[] = {
        {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {6, 3, 2, 0},   {0, 5, 0, 0},    {5, 0, 0, 0},   {-5, 0, 0, 0},
        {std::numeric_limits<int32_t>::min(), -1, std::numeric_limits<int32_t>::max(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " , " << c.b);
        EXPECT_EQ(IntDiv(c.a, c.b), c.quot);
        EXPECT_EQ(Mod(c.a, c.b), c.mod);
    }
    // Real operands are rounded (halves to even) before dividing.
    EXPECT_EQ(IntDiv(7.5, 2.0), 4);   // 8 \ 2
    EXPECT_EQ(IntDiv(6.5, 2.4), 3);   // 6 \ 2
    EXPECT_EQ(Mod(7.5, 2.5), 0);      // 8 MOD 2
    EXPECT_EQ(Mod(-6.6, 4.0), -3);    // -7 MOD 4
    EXPECT_EQ(IntDiv(3.0, 0.4), 0);   // divisor rounds to 0
}

TEST(NumericsTest, StrNumForms) {
    struct Case {
        float v;
        const char* text;
    };
    // A number not below zero gets a leading blank where a minus sign would go, and no 0 stands
    // before the point. Up to 7 significant digits are kept; from 0.0001 down and from 1E+07 up
    // the E form is used, with a signed exponent of at least two digits.
    const Case cases[] = {
        {0.0f, " 0"},
        {5.0f, " 5"},
        {-3.0f, "-3"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {12.0f, " 12"},
        {30.5f, " 30.5"},
        {1.0f / 3.0f, " .3333333"},
        {2.0f / 3.0f, " .6666667"},
        {0.1f, " .1"},
        {0.01f, " .01"},
        {0.001f, " .001"},
        {0.0001f, " 1E-04"},
        {1e-5f, " 1E-05"},
        {1e-6f, " 1E-06"},
        {0.00012345f, " 1.2345E-04"},
        {1234567.0f, " 1234567"},
        {1000000.0f, " 1000000"},
        {12345678.0f, " 1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {1.5e7f, " 1.5E+07"},
        {1e7f, " 1E+07"},
        {9999999.0f, " 9999999"},
        {123.456f, " 123.456"},
        {1.0e20f, " 1E+20"},
        {3.4028235e38f, " 3.402823E+38"},
        {1e-30f, " 1E-30"},
        // Rounding to 7 digits can carry into the next power of ten.
        {99999.99609375f, " 100000"},
        // A tie in decimal rounds away from zero: 12345665 is exact in a float.
        {12345665.0f, " 1.234567E+07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrNum(c.v), c.text);
    }
    // StrInt uses the same sign column and takes values beyond the int32 range, as 2147483648
    // shows.
    EXPECT_EQ(StrInt(5), " 5");
    EXPECT_EQ(StrInt(0), " 0");
    EXPECT_EQ(StrInt(-3), "-3");
    EXPECT_EQ(StrInt(2147483648LL), " 2147483648");
}

TEST(NumericsTest, TrimBlanks) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a b  "), "a b  ");
    EXPECT_EQ(RTrim("  a b  "), "  a b");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim("\tx\t"), "\tx\t");  // only blanks are removed
}

TEST(NumericsTest, ValReadsLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Val skips leading blanks, takes an optional sign, digits, a point and an exponent marked by
    // E or D in either case, and stops at the first character that doesn't fit; an exponent with
    // no digits is dropped, so "1E+" is 1, and text with no number gives 0.
    const Case cases[] = {
        {"", 0},          {"abc", 0},       {"12ab", 12},     {"-.5", -0.5},
        {"1E3", 1000},    {"1e3", 1000},    {"2D2", 200},     {"1.5E-2", 0.015},
        {"3/4", 3},       {"  42", 42},     {"+7", 7},        {"-", 0},
        {".", 0},         {"5.", 5},        {"1E", 1},        {"1E+", 1},
        {"12 34", 12},    {"--5", 0},       {"0.25x", 0.25},  {"-0", 0},
        {"1e-400", 0},    {"0.1", 0.1},     {"1.5d+1", 15},
        // Long digit strings are rounded correctly, not digit by digit.
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"9007199254740993", 9007199254740992.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Val(c.text), c.value);
    }
    // Overflow gives infinity with the sign of the text; underflow, as 1e-400 in the table, gives
    // 0.
    EXPECT_TRUE(std::isinf(Val("1E400")));
    EXPECT_LT(Val("-1E400"), 0);
}

}  // namespace
}  // namespace tess
