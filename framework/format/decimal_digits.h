// The decimal digits of a double as the formatters see them: the 15
// significant digits the general format shows, rounded further on demand with
// halves away from zero, so a mask rounds what the user sees (2.675 -> 2.68).
#pragma once

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace lum {

class TDecimalDigits {
public:
    static constexpr int kSignificant = 15;

    // A finite value; the sign is kept apart from the digits.
    explicit TDecimalDigits(double value);

    bool Negative() const { return negative_; }
    bool IsZero() const { return count_ == 0; }
    // value = 0.d1 d2 ... dn * 10^Exponent(); 0 when the value is zero.
    int Exponent() const { return count_ == 0 ? 0 : exponent_; }
    int Count() const { return count_; }
    // Digit i of the significant digits (0 past the last one), as a character.
    QChar Digit(int i) const { return QChar(u'0' + (i >= 0 && i < count_ ? digits_[i] : 0)); }

    // Keep the digits down to 10^-decimals.
    void RoundToDecimals(int decimals);
    // Keep at most n significant digits (n >= 1).
    void RoundToSignificant(int n);

    // The integer part's digits, without leading zeros ("" below 1).
    QString IntegerDigits() const;

private:
    // The digits by arithmetic on the value times a power of ten, for values
    // from 0.1 to 10^15 and for smaller ones that are a whole number of 15
    // digits or fewer over a power of ten; false for any other, and near a
    // half at the 15th digit.
    bool FromScaled(double magnitude);
    void RoundAt(int keep);

    bool negative_ = false;
    int count_ = 0;
    int exponent_ = 0;
    char digits_[kSignificant + 1] = {};
};

// The digits of a whole number, for texts written straight into a string:
// reports write one or more for every record, so these are inline.
inline int DigitCount(uint64_t n)  // 1 for zero
{
    int count = 1;
    for (; n >= 100; n /= 100)
        count += 2;
    return n >= 10 ? count + 1 : count;
}

// Writes the digits of n so that the last one goes just before `end`, none
// for zero, then zeros in front up to minDigits in all; returns where the
// first one went. Two digits for each division.
inline QChar* WriteDigitsBefore(QChar* end, uint64_t n, int minDigits)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    QChar* p = end;
    for (; n >= 100; n /= 100) {
        const auto pair = static_cast<size_t>(n % 100) * 2;
        *--p = QLatin1Char(kPairs[pair + 1]);
        *--p = QLatin1Char(kPairs[pair]);
    }
    if (n >= 10) {
        *--p = QLatin1Char(kPairs[n * 2 + 1]);
        *--p = QLatin1Char(kPairs[n * 2]);
    } else if (n > 0) {
        *--p = QLatin1Char(static_cast<char>('0' + n));
    }
    while (end - p < minDigits)
        *--p = QLatin1Char('0');
    return p;
}

// Fixed notation with `decimals` digits after the point (halves away from
// zero), grouped with `thousands` when it is not null. A value that rounds to
// zero has no minus sign.
QString FixedText(double value, int decimals, QChar decimalSeparator, QChar thousands = QChar());

// The general format with `precision` significant digits (1..15): fixed
// notation from 1E-5 up to 10^precision, otherwise mantissa and "E" with an
// exponent signed only when negative.
QString GeneralText(double value, int precision, QChar decimalSeparator);

// Scientific notation "d.dddE+ddd": `precision` significant digits, the
// exponent always signed and at least `exponentDigits` long.
QString ExponentText(double value, int precision, int exponentDigits, QChar decimalSeparator);

}  // namespace lum
