#include "framework/streams/extended.h"

#include <bit>

namespace lum {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

TExtendedBytes Pack(bool negative, uint32_t exponent, uint64_t mantissa)
{
    TExtendedBytes out{};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    const uint32_t top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
    out[8] = static_cast<uint8_t>(top);
    out[9] = static_cast<uint8_t>(top >> 8);
    return out;
}

double Make(bool negative, uint64_t bits)
{
    return std::bit_cast<double>(bits | (negative ? kIntegerBit : 0));
}

// Shifts right by shift bits, rounding to nearest with ties to even.
uint64_t ShiftRound(uint64_t value, int shift)
{
    if (shift <= 0)
        return value;
    if (shift > 64)
        return 0;
    const uint64_t kept = shift == 64 ? 0 : value >> shift;
    const uint64_t rest = shift == 64 ? value : value & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1)))
        return kept + 1;
    return kept;
}

}  // namespace

TExtendedBytes EncodeExtended(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = bits >> 63;
    const uint32_t exponent = static_cast<uint32_t>(bits >> 52) & 0x7FF;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);

    if (exponent == 0x7FF) {
        // Infinity keeps only the integer bit; a NaN keeps its payload and stays quiet or signalling.
        return Pack(negative, 0x7FFF, kIntegerBit | (fraction << 11));
    }
    if (exponent == 0) {
        if (fraction == 0)
            return Pack(negative, 0, 0);
        // A subnormal double is a normal extended: move the leading bit to the top.
        const int lead = 63 - std::countl_zero(fraction);  // 0..51
        const int e = lead - 1074;                         // value = fraction * 2^-1074
        return Pack(negative, static_cast<uint32_t>(e + kExtendedBias), fraction << (63 - lead));
    }
    return Pack(negative, exponent - kDoubleBias + kExtendedBias, kIntegerBit | (fraction << 11));
}

double DecodeExtended(const TExtendedBytes& bytes)
{
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= uint64_t{bytes[i]} << (8 * i);
    const uint32_t top = bytes[8] | (uint32_t{bytes[9]} << 8);
    const bool negative = top & 0x8000u;
    const int exponent = static_cast<int>(top & 0x7FFFu);

    if (exponent == 0x7FFF) {
        const uint64_t payload = mantissa & ~kIntegerBit;
        if (payload == 0)
            return Make(negative, uint64_t{0x7FF} << 52);
        // Keep the top payload bits; a payload that would vanish still makes a NaN.
        uint64_t fraction = payload >> 11;
        if (fraction == 0)
            fraction = uint64_t{1} << 51;
        return Make(negative, (uint64_t{0x7FF} << 52) | fraction);
    }
    if (mantissa == 0)
        return Make(negative, 0);

    // Unnormal and denormal encodings: normalise so the integer bit is set.
    int e = (exponent == 0 ? 1 : exponent) - kExtendedBias;
    const int lead = std::countl_zero(mantissa);
    mantissa <<= lead;
    e -= lead;

    if (e > kDoubleBias)
        return Make(negative, uint64_t{0x7FF} << 52);
    if (e >= 1 - kDoubleBias) {
        uint64_t m = ShiftRound(mantissa, 11);
        if (m == (uint64_t{1} << 53)) {
            m >>= 1;
            ++e;
            if (e > kDoubleBias)
                return Make(negative, uint64_t{0x7FF} << 52);
        }
        return Make(negative, (static_cast<uint64_t>(e + kDoubleBias) << 52) | (m & ((uint64_t{1} << 52) - 1)));
    }
    // Subnormal result: the fraction counts units of 2^-1074. A carry into bit 52
    // gives the smallest normal, which the same bit pattern already encodes.
    const int shift = 11 + (1 - kDoubleBias - e);
    return Make(negative, ShiftRound(mantissa, shift));
}

}  // namespace lum
