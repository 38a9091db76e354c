#include "framework/format/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace lum;

namespace {

// The value's 15 significant digits as printf rounds them, trailing zeros
// dropped, and the exponent of 0.d1d2... (what TDecimalDigits gives).
struct TOracle {
    std::string digits;
    int exponent = 0;
};

TOracle PrintfDigits(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    TOracle o;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            o.digits += *p;
    o.exponent = std::atoi(p + 1) + 1;
    while (!o.digits.empty() && o.digits.back() == '0')
        o.digits.pop_back();
    return o;
}

std::string DigitsOf(const TDecimalDigits& d)
{
    std::string s;
    for (int i = 0; i < d.Count(); ++i)
        s += static_cast<char>(d.Digit(i).unicode());
    return s;
}

void ExpectPrintfDigits(double value)
{
    const TDecimalDigits d(value);
    const TOracle o = PrintfDigits(value);
    EXPECT_EQ(DigitsOf(d), o.digits) << value;
    EXPECT_EQ(d.Exponent(), o.exponent) << value;
    EXPECT_EQ(d.Negative(), std::signbit(value)) << value;
}

// Amounts of a few decimals are found by arithmetic, other values through
// their shortest text or, past 15 digits, a fixed 15: every road gives the
// digits printf rounds to.
TEST(DecimalDigits, AreTheFifteenDigitsPrintfRoundsTo)
{
    const double chosen[] = {
        1234.56,
        -1234.56,
        0.05,
        100,
        2.675,
        999999999999999,
        123456789012.345,
        1e15,
        1e15 + 2,
        0.1 + 0.2,
        1.0 / 3,
        std::ldexp(1.0, -30),
        1e300,
        1e-300,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        3 * std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        0.000123,
        9.999999999999999,
        0.995,
        // where the digits of a scaled whole number end: 15 digits and beyond
        99999999999999.9,
        12345678901234.5,
        123456789012345.6,
        1e14,
        9.99999999999999e14,
        999999999999999.9,
        5e-16,
        4.9e-16,
        1.5e-15,
        0.000000000000001,
        std::nextafter(1e15, 0.0),
        std::nextafter(0.01, 1.0),
        std::nextafter(1e-5, 0.0),
        999999999999999.5,
        99999999999999.95,
        0.1,
        std::nextafter(0.1, 0.0),
        2.0 / 3,
        1e15 / 3,
    };
    for (double v : chosen)
        ExpectPrintfDigits(v);
    std::mt19937_64 random(25);
    for (int i = 0; i < 20000; ++i) {
        const auto cents = static_cast<int64_t>(random() % 100000000000);
        ExpectPrintfDigits(static_cast<double>(cents) / 100);
        ExpectPrintfDigits(static_cast<double>(cents) / std::pow(10.0, static_cast<int>(random() % 16)));
        // Whole numbers of up to 15 digits at any decimal place, and their
        // neighbours that no such number reads back as.
        const double scaled =
            static_cast<double>(random() % 1000000000000000) / std::pow(10.0, static_cast<int>(random() % 31) - 8);
        ExpectPrintfDigits(scaled);
        ExpectPrintfDigits(std::nextafter(scaled, 1e300));
        // Values of 16 and 17 digits from 0.01 to 10^16, rounded to 15 by
        // arithmetic, and ones right by a half at the 15th digit.
        const double any17 =
            std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, static_cast<int>(random() % 62) - 7);
        ExpectPrintfDigits(any17);
        const double half = (static_cast<double>(random() % 900000000000000 + 100000000000000) + 0.5) /
            std::pow(10.0, static_cast<int>(random() % 16));
        ExpectPrintfDigits(half);
        ExpectPrintfDigits(std::nextafter(half, 0.0));
        ExpectPrintfDigits(std::nextafter(half, 1e300));
        ExpectPrintfDigits(i * 1.37 - 250000.0);
        double any = 0;
        const uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any) && any != 0)
            ExpectPrintfDigits(any);
    }
}

TEST(DecimalDigits, ZeroHasNoDigits)
{
    for (double v : {0.0, -0.0}) {
        const TDecimalDigits d(v);
        EXPECT_TRUE(d.IsZero());
        EXPECT_EQ(d.Count(), 0);
        EXPECT_EQ(d.Negative(), std::signbit(v));
    }
}

TEST(WriteDigitsBefore, WritesWhatToStringWritesWithZerosInFront)
{
    // Every length from one digit to twenty, each side of each power of ten.
    std::vector<uint64_t> values = {0, std::numeric_limits<uint64_t>::max()};
    for (uint64_t p = 1; p <= 1000000000000000000ull; p *= 10)
        for (uint64_t v : {p - 1, p, p + 1, p * 5, p * 9 + (p - 1)})
            values.push_back(v);
    for (uint64_t v = 0; v < 1000; ++v)
        values.push_back(v);
    for (uint64_t v : values) {
        const std::string digits = std::to_string(v);
        EXPECT_EQ(DigitCount(v), static_cast<int>(digits.size())) << v;
        for (int minDigits : {0, 1, 3, 25}) {
            // Zero writes no digit of its own.
            std::string expected = v == 0 ? std::string() : digits;
            if (static_cast<int>(expected.size()) < minDigits)
                expected.insert(0, minDigits - expected.size(), '0');
            QChar buffer[32];
            QChar* first = WriteDigitsBefore(std::end(buffer), v, minDigits);
            EXPECT_EQ(QString(first, std::end(buffer) - first).toStdString(), expected) << v << " " << minDigits;
        }
    }
}

}  // namespace
