// Float-to-integer conversions: rounding to nearest with halves to even, and
// truncation toward zero. A NaN or a result outside the integer type raises
// ERangeError instead of wrapping.
#pragma once

#include <cstdint>

namespace lum {

int64_t Round(double value);
int64_t Trunc(double value);
int32_t RoundToInt32(double value);
int32_t TruncToInt32(double value);

}  // namespace lum
