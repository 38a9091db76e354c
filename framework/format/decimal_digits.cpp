#include "framework/format/decimal_digits.h"

#include "framework/core/variant.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace lum {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

bool TDecimalDigits::FromScaled(double magnitude)
{
    // Amounts and quantities have a few decimals: a whole n of at most 15
    // digits over 10^k that reads back as the value is found by arithmetic
    // alone. Both are exact doubles and the division rounds correctly, so
    // n / 10^k is the value a reader of that decimal would get. No two
    // decimals of 15 digits read back as the same double, so one test at the
    // largest k that keeps n below 10^15 finds it when any k does: there the
    // product is off the true n by less than 0.2, and n only gains zeros.
    constexpr int kLast = static_cast<int>(std::size(kPowersOfTen)) - 1;
    // 15 less the whole digits, from the binary exponent (off by one at most).
    const int binaryExponent = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int k = std::clamp(kLast - 1 - ((binaryExponent * 1233) >> 12), 0, kLast);
    while (k > 0 && !(magnitude * kPowersOfTen[k] < 1e15))
        --k;
    while (k < kLast && magnitude * kPowersOfTen[k + 1] < 1e15)
        ++k;
    const double scaled = magnitude * kPowersOfTen[k];
    if (!(scaled < 1e15))
        return false;
    const double n = std::nearbyint(scaled);
    const bool exact = n != 0 && n / kPowersOfTen[k] == magnitude;
    // Otherwise no decimal of 15 digits reads back as the value: its 15
    // digits are the product rounded, which is the exact one rounded unless
    // the product is near a half (it is off by 1/16 at most).
    if (!exact && !(scaled >= 1e14 && std::fabs(n - scaled) < 0.375))
        return false;
    char reversed[kSignificant + 1];
    int count = 0;
    for (auto u = static_cast<uint64_t>(n); u != 0 && count <= kSignificant; u /= 10)
        reversed[count++] = static_cast<char>(u % 10);
    for (int i = 0; i < count; ++i)
        digits_[i] = reversed[count - 1 - i];
    count_ = count;
    exponent_ = count - k;
    while (count_ > 0 && digits_[count_ - 1] == 0)
        --count_;
    return true;
}

TDecimalDigits::TDecimalDigits(double value)
{
    negative_ = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(magnitude))
        return;
    if (FromScaled(magnitude))
        return;
    // to_chars never looks at the C locale, unlike printf. The shortest text
    // that reads back as the value is much cheaper to make than a fixed
    // number of digits, and when it has at most 15 digits it is the value
    // rounded to 15: a decimal of 15 digits survives the trip through a
    // double (not so for subnormal values).
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const char* mantissaEnd = std::find(buf, res.ptr, 'e');
    const auto shortestDigits = mantissaEnd - buf - (mantissaEnd - buf > 1 ? 1 : 0);  // without the point
    if (shortestDigits > kSignificant || magnitude < std::numeric_limits<double>::min())
        res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kSignificant - 1);
    // "d.dddddddddddddde+XX"
    const char* p = buf;
    digits_[count_++] = static_cast<char>(*p++ - '0');
    if (*p == '.')
        ++p;
    while (p < res.ptr && *p != 'e')
        digits_[count_++] = static_cast<char>(*p++ - '0');
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, e);
    exponent_ = e + 1;
    while (count_ > 0 && digits_[count_ - 1] == 0)
        --count_;
}

void TDecimalDigits::RoundAt(int keep)
{
    if (keep >= count_)
        return;
    if (keep < 0) {
        count_ = 0;
        return;
    }
    const bool up = digits_[keep] >= 5;
    count_ = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits_[i] == 9)
            digits_[i--] = 0;
        if (i >= 0) {
            ++digits_[i];
        } else {
            // 999.5 -> 1000: one digit, one place higher.
            digits_[0] = 1;
            count_ = 1;
            ++exponent_;
        }
    }
    while (count_ > 0 && digits_[count_ - 1] == 0)
        --count_;
}

void TDecimalDigits::RoundToDecimals(int decimals) { RoundAt(exponent_ + decimals); }

void TDecimalDigits::RoundToSignificant(int n) { RoundAt(n < 1 ? 1 : n); }

QString TDecimalDigits::IntegerDigits() const
{
    QString out;
    if (count_ == 0)
        return out;
    out.reserve(qMax(exponent_, 0));
    for (int i = 0; i < exponent_; ++i)
        out += Digit(i);
    return out;
}

QString FixedText(double value, int decimals, QChar decimalSeparator, QChar thousands)
{
    if (!std::isfinite(value))
        return FloatToTextGeneral(value, decimalSeparator);
    TDecimalDigits d(value);
    d.RoundToDecimals(decimals);
    const int intDigits = qMax(d.Exponent(), 1);
    QString out;
    out.reserve(intDigits + intDigits / 3 + decimals + 2);
    if (d.Negative() && !d.IsZero())
        out += u'-';
    if (d.Exponent() <= 0) {
        out += u'0';
    } else {
        for (int i = 0; i < intDigits; ++i) {
            out += d.Digit(i);
            const int left = intDigits - 1 - i;
            if (!thousands.isNull() && left > 0 && left % 3 == 0)
                out += thousands;
        }
    }
    if (decimals > 0) {
        out += decimalSeparator;
        const int first = d.Exponent();
        for (int j = 0; j < decimals; ++j)
            out += first + j < 0 ? QChar(u'0') : d.Digit(first + j);
    }
    return out;
}

QString GeneralText(double value, int precision, QChar decimalSeparator)
{
    if (precision >= TDecimalDigits::kSignificant || !std::isfinite(value))
        return FloatToTextGeneral(value, decimalSeparator);
    if (precision < 1)
        precision = 1;
    TDecimalDigits d(value);
    d.RoundToSignificant(precision);
    if (d.IsZero())
        return QStringLiteral("0");
    const int sciExponent = d.Exponent() - 1;
    QString out;
    if (d.Negative())
        out += u'-';
    if (sciExponent >= -5 && sciExponent < precision) {
        if (sciExponent < 0) {
            out += u'0';
            out += decimalSeparator;
            out += QString(-sciExponent - 1, u'0');
            for (int i = 0; i < d.Count(); ++i)
                out += d.Digit(i);
        } else {
            out += d.IntegerDigits();
            if (d.Count() > d.Exponent()) {
                out += decimalSeparator;
                for (int i = d.Exponent(); i < d.Count(); ++i)
                    out += d.Digit(i);
            }
        }
        return out;
    }
    out += d.Digit(0);
    if (d.Count() > 1) {
        out += decimalSeparator;
        for (int i = 1; i < d.Count(); ++i)
            out += d.Digit(i);
    }
    out += u'E';
    if (sciExponent < 0)
        out += u'-';
    out += QString::number(std::abs(sciExponent));
    return out;
}

QString ExponentText(double value, int precision, int exponentDigits, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return FloatToTextGeneral(value, decimalSeparator);
    precision = qBound(1, precision, static_cast<int>(TDecimalDigits::kSignificant));
    TDecimalDigits d(value);
    d.RoundToSignificant(precision);
    const int exponent = d.IsZero() ? 0 : d.Exponent() - 1;
    QString out;
    if (d.Negative() && !d.IsZero())
        out += u'-';
    out += d.Digit(0);
    if (precision > 1) {
        out += decimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += d.Digit(i);
    }
    out += u'E';
    out += exponent < 0 ? u'-' : u'+';
    const QString e = QString::number(std::abs(exponent));
    if (e.size() < exponentDigits)
        out += QString(exponentDigits - e.size(), u'0');
    out += e;
    return out;
}

}  // namespace lum
