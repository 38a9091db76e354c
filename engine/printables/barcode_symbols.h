// The barcode symbologies as patterns: which bars and spaces a text codes
// to, and the check digits, without any drawing. An empty pattern means the
// text codes nothing in that symbology.
#pragma once

#include "framework/core/type_info.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lum {

// Persistent order: report files store the ordinal.
LUM_ENUM(TBarCodeType, Code39, Interleaved2Of5, PostNet, PostnetZip, PostNetZipPlus4, Postnet11, EAN, EAN8, EAN13,
         ITF14, FIMA, FIMB, FIMC)

// One bar or space of a width-modulated symbol (Code 39, Interleaved 2 of 5).
struct TBarElement {
    bool bar = false;
    bool wide = false;
    friend bool operator==(const TBarElement&, const TBarElement&) = default;
};
using TBarElements = std::vector<TBarElement>;

// Code 39: the text with small letters as capitals ("*" start and stop not
// included), or none when a character lies outside the set.
std::optional<QString> Code39Text(const QString& text);
// "*", each character, "*": nine elements each (bar first), each followed
// by one narrow space.
TBarElements Code39Elements(const QString& text);

// The digits Interleaved 2 of 5 codes: odd lengths get a leading "0"; empty
// when the text is empty or holds a non-digit.
QString Interleaved2Of5Digits(const QString& text);
// Start (narrow bar, space, bar, space), the digit pairs (first digit in the
// bars, second in the spaces), stop (wide bar, narrow space, narrow bar).
TBarElements Interleaved2Of5Elements(const QString& digits);
// ITF-14: 12 characters get an EAN-13 check digit, 13 a leading "0", fewer
// than 12 code nothing; then the Interleaved 2 of 5 digits.
QString Itf14Digits(const QString& text);

// (10 - weighted digit sum mod 10) mod 10, the weights alternating from the
// left starting with firstWeight (1 or 3).
int Mod10CheckDigit(const QString& digits, int firstWeight);

// EAN-13 (length 13) or EAN-8 (length 8): the full digits, the check digit
// appended to a text one shorter, a full-length text coded as given.
QString EanDigits(const QString& text, int length);
// The EAN modules from the first bar of the start guard to the last of the
// end guard: 0 a space, 1 a bar, 2 a guard bar (drawn longer).
std::vector<uint8_t> EanModules(const QString& digits);

// POSTNET: how many digits the type codes (5, 9 or 11); PostNet picks by the
// number of digits in the text.
int PostnetTarget(TBarCodeType type, const QString& text);
// The digits with the check digit appended; non-digits are ignored and
// anything but exactly target digits codes nothing.
QString PostnetDigits(const QString& text, int target);
// Frame bar, five bars per digit, frame bar: true a full bar, false a half.
std::vector<bool> PostnetBars(const QString& digits);

// Facing identification mark A, B or C: nine positions, true a bar.
std::vector<bool> FimPattern(TBarCodeType type);

}  // namespace lum
