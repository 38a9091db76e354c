// Float-to-integer conversions: rounding to nearest with halves to even, and
// truncation toward zero. The one rounding of the program: model values,
// device coordinates and font metrics all round here. A NaN or a result
// outside the integer type raises ERangeError instead of wrapping; the
// clamped form is for drawing, where a value out of range (from a broken
// file or an absurd zoom) is drawn at the edge rather than stopping the page.
#pragma once

#include <cstdint>

namespace lum {

int64_t Round(double value);
int64_t Trunc(double value);
int32_t RoundToInt32(double value);
int32_t TruncToInt32(double value);
// Rounded to nearest, halves to even, then held inside low..high; a NaN
// gives 0 (or the bound nearest to it).
int32_t RoundClamped(double value, int32_t low = INT32_MIN, int32_t high = INT32_MAX);

}  // namespace lum
