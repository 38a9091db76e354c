/*
 * Checks the codec between double and the 10-byte extended format in several ways. It compares
 * fixed byte images both ways, round-trips random bit patterns, and checks that NaN stays NaN. It
 * also tests round-to-nearest-even for extended values a double cannot hold, and, on x86-64 hosts
 * whose long double has a 64-bit mantissa, compares against the native long double. Hex and
 * FromHex turn TExtendedBytes into hex text and back, so expectations can be written as strings.
 */
#include "test_printers.h"
#include "framework/streams/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace lum {
namespace {

// Renders exactly ten bytes as lowercase hex, so a mismatch prints readably and compares directly
// with the table strings once their spaces are removed.
QByteArray Hex(const TExtendedBytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 10).toHex();
}

// Copies ten decoded bytes into a zero-initialised TExtendedBytes, so the text must hold at least
// twenty hex digits.
TExtendedBytes FromHex(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    TExtendedBytes b{};
    std::memcpy(b.data(), raw.constData(), 10);
    return b;
}

struct KnownCase {
    const char* what;
    double value;
    const char* bytes;  // little-endian: mantissa, then sign and exponent
};

// The bytes are little-endian, so for 1.0 the final pair ff3f reads as exponent 0x3FFF, the bias
// of the 80-bit format, and the top mantissa byte 80 is its explicit integer bit. The spaces in
// some entries only separate mantissa from exponent.
const KnownCase kKnown[] = {
    {"zero", 0.0, "00000000000000000000"},
    {"negative zero", -0.0, "00000000000000000080"},
    {"one", 1.0, "0000000000000080ff3f"},
    {"minus two", -2.0, "000000000000008000c0"},
    {"one half", 0.5, "0000000000000080fe3f"},
    {"ten", 10.0, "00000000000000a00240"},
    {"one tenth keeps the double's 53 bits", 0.1, "00d0cccccccccccc fb3f"},
    {"largest double", DBL_MAX, "00f8ffffffffffff fe43"},
    {"smallest normal double", DBL_MIN, "0000000000000080 013c"},
    {"smallest subnormal double", std::numeric_limits<double>::denorm_min(), "0000000000000080 cd3b"},
    {"infinity", std::numeric_limits<double>::infinity(), "0000000000000080ff7f"},
    {"minus infinity", -std::numeric_limits<double>::infinity(), "0000000000000080ffff"},
};

TEST(ExtendedCodec, EncodesKnownValuesFieldByField)
{
    for (const KnownCase& c : kKnown) {
        QByteArray expected(c.bytes);
        // Dropping the spaces makes the string match Hex's output and leaves FromHex only hex
        // digits.
        expected.replace(' ', "");
        EXPECT_EQ(Hex(EncodeExtended(c.value)), expected) << c.what;
        const double back = DecodeExtended(FromHex(expected.constData()));
        // Bit patterns are compared instead of values so that -0.0 decoding as 0.0 fails;
        // EXPECT_EQ on doubles treats the two zeros as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << c.what;
    }
}

TEST(ExtendedCodec, EveryDoubleSurvivesTheTripBitForBit)
{
    // A fixed seed keeps any failing pattern reproducible.
    std::mt19937_64 rng(20240607);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = rng();
        const double d = std::bit_cast<double>(bits);
        // NaNs are left to NaNStaysNaN, which checks only that the result is still NaN, not its
        // bits.
        if (std::isnan(d))
            continue;
        ASSERT_EQ(std::bit_cast<uint64_t>(DecodeExtended(EncodeExtended(d))), bits) << d;
    }
    // Every subnormal exponent position.
    for (int shift = 0; shift < 52; ++shift) {
        // With the exponent field zero, one set bit is a subnormal: shift 0 gives denorm_min and
        // shift 51 the largest single-bit subnormal.
        const double d = std::bit_cast<double>(uint64_t{1} << shift);
        ASSERT_EQ(DecodeExtended(EncodeExtended(d)), d) << shift;
    }
}

TEST(ExtendedCodec, NaNStaysNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(nan))));
    // An extended NaN whose payload sits only in the low bits still reads as NaN.
    EXPECT_TRUE(std::isnan(DecodeExtended(FromHex("0100000000000080ff7f"))));
}

struct RoundCase {
    const char* what;
    const char* bytes;
    double expected;
};

// Extended values that a double cannot hold: nearest double, ties to even.
const RoundCase kRounding[] = {
    {"1 + 2^-63 rounds down to 1", "0100000000000080ff3f", 1.0},
    {"1 + 2^-53 is a tie and rounds to even (1)", "0004000000000080ff3f", 1.0},
    {"1 + 3*2^-53 is a tie and rounds up to even", "000c000000000080ff3f", 1.0 + 2 * DBL_EPSILON},
    {"just above the tie rounds up", "0104000000000080ff3f", 1.0 + DBL_EPSILON},
    {"all mantissa bits carry into the exponent", "ffffffffffffffffff3f", 2.0},
    {"beyond the double range is infinite", "0000000000000080ff5f", std::numeric_limits<double>::infinity()},
    {"far below the subnormals is zero", "0000000000000080003b", 0.0},
    {"half the smallest subnormal is a tie to zero", "0000000000000080cc3b", 0.0},
    {"just over half the smallest subnormal rounds up", "0100000000000080cc3b",
     std::numeric_limits<double>::denorm_min()},
    {"an unnormal (integer bit clear) is normalised", "0000000000000040ff3f", 0.5},
};

// Worked tie: "0004000000000080ff3f" has mantissa 0x8000000000000400. A double keeps the top 53
// bits, so the 11 dropped bits hold 0x400, exactly half a unit, and the even result 1.0 wins.
TEST(ExtendedCodec, ValuesBeyondADoubleRoundToNearestEven)
{
    for (const RoundCase& c : kRounding) {
        EXPECT_EQ(DecodeExtended(FromHex(c.bytes)), c.expected) << c.what;
    }
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// On this host long double is the same 80-bit format, which gives an
// independent check of both directions.
TEST(ExtendedCodec, AgreesWithTheHostsNativeExtended)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const double d = std::bit_cast<double>(rng());
        if (std::isnan(d))
            continue;
        // Widening a double to the host's long double is exact, so its bytes serve as a reference
        // encoding.
        const long double native = d;
        TExtendedBytes raw{};
        // Only ten bytes are copied because the host's long double carries padding past the value.
        std::memcpy(raw.data(), &native, 10);
        ASSERT_EQ(Hex(EncodeExtended(d)), Hex(raw)) << d;
    }
    for (int i = 0; i < 100000; ++i) {
        TExtendedBytes raw{};
        uint64_t m = rng();
        uint64_t e = rng();
        m |= uint64_t{1} << 63;  // normal encodings only: the host rejects the rest
        std::memcpy(raw.data(), &m, 8);
        raw[8] = static_cast<uint8_t>(e);
        raw[9] = static_cast<uint8_t>((e >> 8) & 0xFF);
        // Skips exponent 0x7FFF: with the integer bit set it is infinity or a NaN, and a NaN would
        // fail ASSERT_EQ since it never equals itself.
        if ((raw[9] & 0x7F) == 0x7F && raw[8] == 0xFF)
            continue;
        long double native = 0;
        std::memcpy(&native, raw.data(), 10);
        // The host's own long double to double conversion is the rounding reference.
        ASSERT_EQ(DecodeExtended(raw), static_cast<double>(native)) << Hex(raw).constData();
    }
}
#endif

}  // namespace
}  // namespace lum
