// The 80-bit extended float of the binary form stream, encoded field by field
// (sign, 15-bit exponent, 64-bit mantissa with its explicit integer bit) so it
// does not depend on the host's long double. Every double survives the trip.
#pragma once

#include <array>
#include <cstdint>

namespace lum {

using TExtendedBytes = std::array<uint8_t, 10>;  // little-endian, as stored

TExtendedBytes EncodeExtended(double value);
// Rounds to the nearest double (ties to even); too large gives an infinity.
double DecodeExtended(const TExtendedBytes& bytes);

}  // namespace lum
