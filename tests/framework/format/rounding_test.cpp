/*
 * Checks the double-to-integer conversions. Round and Trunc convert into 64 bits and RoundToInt32
 * and TruncToInt32 into 32 bits, and all four raise ERangeError for NaN, infinities and results
 * out of range. RoundClamped never raises but pins its result into a given range. Each test walks
 * a table and labels failures with the value or a sentence.
 */
#include "framework/format/rounding.h"

#include "framework/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace lum;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    double value;
    std::optional<int64_t> rounded;    // none: ERangeError
    std::optional<int64_t> truncated;  // none: ERangeError
};

// Halves go to the even neighbour (2.5 gives 2, -1.5 gives -2). The literal 9007199254740993.0 is
// not a double and reads as 2^53, so both results are 9007199254740992. -2^63 converts exactly,
// while +2^63 is one past INT64_MAX and raises.
const Case kInt64Cases[] = {
    {0.5, 0, 0},
    {1.5, 2, 1},
    {2.5, 2, 2},
    {3.5, 4, 3},
    {-0.5, 0, 0},
    {-1.5, -2, -1},
    {-2.5, -2, -2},
    {2.4999999, 2, 2},
    {2.7, 3, 2},
    {-2.7, -3, -2},
    {9007199254740993.0, 9007199254740992LL, 9007199254740992LL},
    {-9223372036854775808.0, INT64_MIN, INT64_MIN},
    {9223372036854775808.0, std::nullopt, std::nullopt},
    {-9.3e18, std::nullopt, std::nullopt},
    {kNaN, std::nullopt, std::nullopt},
    {kInf, std::nullopt, std::nullopt},
    {-kInf, std::nullopt, std::nullopt},
};

TEST(Round, TiesGoToEvenAndOutOfRangeRaises)
{
    for (const auto& c : kInt64Cases) {
        SCOPED_TRACE(c.value);
        if (c.rounded) EXPECT_EQ(Round(c.value), *c.rounded);
        else EXPECT_THROW(Round(c.value), ERangeError);
        if (c.truncated) EXPECT_EQ(Trunc(c.value), *c.truncated);
        else EXPECT_THROW(Trunc(c.value), ERangeError);
    }
}

// -2147483648.5 ties to the even -2147483648 and fits, but 2147483647.5 ties to 2147483648 and
// does not. -2147483648.9 rounds to -2147483649, below INT32_MIN, while truncation brings it back
// to INT32_MIN.
const Case kInt32Cases[] = {
    {2147483647.4, 2147483647, 2147483647},
    {2147483647.5, std::nullopt, 2147483647},
    {2147483648.0, std::nullopt, std::nullopt},
    {-2147483648.5, -2147483648LL, -2147483648LL},
    {-2147483648.9, -2147483649LL, -2147483648LL},
    {-2147483649.0, std::nullopt, std::nullopt},
};

TEST(RoundToInt32, ChecksTheThirtyTwoBitRange)
{
    for (const auto& c : kInt32Cases) {
        SCOPED_TRACE(c.value);
        // The table holds 64-bit results, so a rounded value below INT32_MIN, as for
        // -2147483648.9, is expected to raise here.
        if (c.rounded && *c.rounded >= INT32_MIN) EXPECT_EQ(RoundToInt32(c.value), *c.rounded);
        else EXPECT_THROW(RoundToInt32(c.value), ERangeError);
        if (c.truncated) EXPECT_EQ(TruncToInt32(c.value), *c.truncated);
        else EXPECT_THROW(TruncToInt32(c.value), ERangeError);
    }
}

// Drawing rounds the same way but never stops a page: what lies outside the
// range is drawn at its edge.
struct ClampCase {
    const char* sentence;
    double value;
    int32_t low;
    int32_t high;
    int32_t expected;
};

// NaN goes to zero, or to whichever bound lies nearest zero when zero is outside the range: with
// 5..10 that is 5.
const ClampCase kClampCases[] = {
    {"a half goes to the even neighbour above", 0.5, INT32_MIN, INT32_MAX, 0},
    {"a half goes to the even neighbour below", 1.5, INT32_MIN, INT32_MAX, 2},
    {"a negative half goes to even", -2.5, INT32_MIN, INT32_MAX, -2},
    {"a value inside the range is only rounded", 41.6, -100, 100, 42},
    {"a value past the top stays at the top", 1e12, INT32_MIN, INT32_MAX, INT32_MAX},
    {"a value past the bottom stays at the bottom", -1e12, INT32_MIN, INT32_MAX, INT32_MIN},
    {"a billion either way holds a coordinate", 2e9, -1000000000, 1000000000, 1000000000},
    {"infinity is the top", kInf, -10, 10, 10},
    {"minus infinity is the bottom", -kInf, -10, 10, -10},
    {"no number is zero", kNaN, -10, 10, 0},
    {"no number is the bound nearest zero when zero is outside", kNaN, 5, 10, 5},
};

TEST(RoundClamped, RoundsHalvesToEvenAndHoldsTheRange)
{
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(RoundClamped(c.value, c.low, c.high), c.expected);
    }
}

}  // namespace
