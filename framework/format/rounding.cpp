/*
 * Converts doubles to integers, checking the range before each cast so no NaN or out-of-range
 * value reaches static_cast.
 */
#include "framework/format/rounding.h"

#include "framework/core/exceptions.h"

#include <cmath>

namespace lum {

namespace {

// 2^63: the first double past the int64 range.
constexpr double kTwo63 = 9223372036854775808.0;

int64_t Checked(double whole, double original)
{
    // NaN fails both comparisons and throws; -2^63 is accepted, 2^63 is not.
    if (!(whole >= -kTwo63 && whole < kTwo63))
        throw ERangeError(QStringLiteral("Value %1 is out of the integer range").arg(original));
    return static_cast<int64_t>(whole);
}

int32_t Narrow(int64_t v, double original)
{
    if (v < INT32_MIN || v > INT32_MAX)
        throw ERangeError(QStringLiteral("Value %1 is out of the integer range").arg(original));
    return static_cast<int32_t>(v);
}

}  // namespace

// nearbyint follows the current rounding mode, which is to nearest, ties to even.
int64_t Round(double value) { return Checked(std::nearbyint(value), value); }
int64_t Trunc(double value) { return Checked(std::trunc(value), value); }
// The range is checked twice: first against int64, then the rounded result against int32.
int32_t RoundToInt32(double value) { return Narrow(Round(value), value); }
int32_t TruncToInt32(double value) { return Narrow(Trunc(value), value); }

int32_t RoundClamped(double value, int32_t low, int32_t high)
{
    const double r = std::isnan(value) ? 0.0 : std::nearbyint(value);
    // Compared as doubles before the cast, so 3e9 with the default bounds gives INT32_MAX instead
    // of overflowing.
    if (r <= low)
        return low;
    if (r >= high)
        return high;
    return static_cast<int32_t>(r);
}

}  // namespace lum
