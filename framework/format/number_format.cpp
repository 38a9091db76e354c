#include "framework/format/number_format.h"

#include "framework/core/variant.h"
#include "framework/format/decimal_digits.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace lum {

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToTextGeneral(value, settings.decimalSeparator);
}

QString FormatFixedInvariant(double value, int decimals)
{
    return FixedText(value, qBound(0, decimals, 18), QLatin1Char('.'));
}

QString PlaceCurrency(const QString& amount, bool negative, int format, const QString& symbol)
{
    const QString& a = amount;
    const QString& s = symbol;
    if (!negative) {
        switch (format) {
        case 1: return a + s;
        case 2: return s + u' ' + a;
        case 3: return a + u' ' + s;
        default: return s + a;
        }
    }
    switch (format) {
    case 1: return u'-' + s + a;
    case 2: return s + u'-' + a;
    case 3: return s + a + u'-';
    case 4: return u'(' + a + s + u')';
    case 5: return u'-' + a + s;
    case 6: return a + u'-' + s;
    case 7: return a + s + u'-';
    case 8: return u'-' + a + u' ' + s;
    case 9: return u'-' + s + u' ' + a;
    case 10: return a + u' ' + s + u'-';
    case 11: return s + u' ' + a + u'-';
    case 12: return s + QLatin1String(" -") + a;
    case 13: return a + QLatin1String("- ") + s;
    case 14: return u'(' + s + u' ' + a + u')';
    case 15: return u'(' + a + u' ' + s + u')';
    default: return u'(' + s + a + u')';
    }
}

QString PlaceCurrency(const QString& amount, bool negative, const TFormatSettings& settings)
{
    return PlaceCurrency(amount, negative, negative ? settings.negCurrFormat : settings.currencyFormat,
                         settings.currencyString);
}

namespace {

// One mask section, split into what it prints.
struct TMaskToken {
    enum Kind { Literal, IntDigit, FracDigit, Point, Exponent } kind;
    QString text;             // Literal
    QChar e;                  // Exponent: "E" or "e" as written
    bool alwaysSign = false;  // Exponent: "E+" signs positive exponents too
    int exponentDigits = 0;   // Exponent: the zeros after the sign
};

struct TMaskSection {
    std::vector<TMaskToken> tokens;
    int intPlaceholders = 0;
    int firstIntZero = -1;  // index among the integer placeholders
    int fracPlaceholders = 0;
    int lastFracZero = -1;  // index among the fraction placeholders
    bool thousands = false;
    bool scientific = false;
    bool empty = true;
    // Digit placeholders and a point side by side, with text only before
    // and after them: PlainFixedText writes these without walking the tokens.
    bool plain = false;
    bool point = false;
    QString prefix;  // plain: the text before the number and after it
    QString suffix;
    bool affixed = false;  // either is there
};

struct TParsedMask {
    QString mask;
    std::vector<TMaskSection> sections;  // 1 to 3
};

TMaskSection ParseSection(QStringView text)
{
    TMaskSection sec;
    sec.empty = text.isEmpty();
    bool afterPoint = false;
    auto literal = [&](QStringView piece) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == TMaskToken::Literal)
            sec.tokens.back().text += piece;
        else
            sec.tokens.push_back({TMaskToken::Literal, piece.toString(), {}, false, 0});
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'"':
        case u'\'': {
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            literal(text.mid(i + 1, end - i - 1));
            i = end;
            break;
        }
        case u'0':
        case u'#':
            // Placeholders after the exponent belong to no part of the number.
            if (sec.scientific)
                break;
            if (!afterPoint) {
                if (c == u'0' && sec.firstIntZero < 0)
                    sec.firstIntZero = sec.intPlaceholders;
                ++sec.intPlaceholders;
                sec.tokens.push_back({TMaskToken::IntDigit, {}, {}, false, 0});
            } else {
                if (c == u'0')
                    sec.lastFracZero = sec.fracPlaceholders;
                ++sec.fracPlaceholders;
                sec.tokens.push_back({TMaskToken::FracDigit, {}, {}, false, 0});
            }
            break;
        case u'.':
            // Only the first point counts; later ones print nothing.
            if (!afterPoint) {
                afterPoint = true;
                sec.tokens.push_back({TMaskToken::Point, {}, {}, false, 0});
            }
            break;
        case u',': sec.thousands = true; break;
        case u'E':
        case u'e':
            if (!sec.scientific && i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
                TMaskToken tok{TMaskToken::Exponent, {}, c, text[i + 1] == u'+', 0};
                i += 2;
                while (i < n && text[i] == u'0') {
                    ++tok.exponentDigits;
                    ++i;
                }
                --i;
                tok.exponentDigits = qMin(tok.exponentDigits, 4);
                sec.scientific = true;
                sec.tokens.push_back(tok);
                break;
            }
            literal(text.mid(i, 1));
            break;
        default: literal(text.mid(i, 1)); break;
        }
    }
    sec.point = afterPoint;
    auto isNumber = [](const TMaskToken& t) { return t.kind != TMaskToken::Literal && t.kind != TMaskToken::Exponent; };
    const auto first = std::find_if(sec.tokens.begin(), sec.tokens.end(), isNumber);
    const auto last = std::find_if(sec.tokens.rbegin(), sec.tokens.rend(), isNumber).base();
    sec.plain = !sec.scientific && first != sec.tokens.end() && std::all_of(first, last, isNumber);
    if (sec.plain) {
        for (auto t = sec.tokens.begin(); t != first; ++t)
            sec.prefix += t->text;
        for (auto t = last; t != sec.tokens.end(); ++t)
            sec.suffix += t->text;
        sec.affixed = !sec.prefix.isEmpty() || !sec.suffix.isEmpty();
    }
    return sec;
}

// Splits a mask into its sections. Out of line: the check before it is what
// runs for every value.
[[gnu::noinline]] void Parse(TParsedMask& parsed, const QString& mask)
{
    parsed.mask = mask;
    parsed.sections.clear();
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i <= mask.size() && parsed.sections.size() < 3; ++i) {
        if (i < mask.size()) {
            const QChar c = mask[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
                continue;
            }
            if (c != u';')
                continue;
        }
        parsed.sections.push_back(ParseSection(QStringView(mask).mid(start, i - start)));
        start = i + 1;
    }
}

// Kept small so that it is inlined into FormatFloat: reports format every
// record through the same few masks, mostly the very string seen last.
const TParsedMask& ParseMask(const QString& mask)
{
    thread_local TParsedMask cache;
    const bool same =
        cache.mask.size() == mask.size() && (cache.mask.constData() == mask.constData() || cache.mask == mask);
    if (cache.sections.empty() || !same)
        Parse(cache, mask);
    return cache;
}

// Scientific masks round to their number of significant digits, fixed ones
// to their decimals.
void RoundFor(const TMaskSection& sec, TDecimalDigits& d)
{
    if (sec.scientific)
        d.RoundToSignificant(qMax(1, sec.intPlaceholders + sec.fracPlaceholders));
    else
        d.RoundToDecimals(sec.fracPlaceholders);
}

QString Render(const TMaskSection& sec, const TDecimalDigits& d, bool minus, const TFormatSettings& fs)
{
    const int p = sec.intPlaceholders;
    // Digits as small character buffers: this runs once per printed value.
    QVarLengthArray<char16_t, 32> intDigits;
    QVarLengthArray<char16_t, 32> frac;
    int exponent = 0;
    if (sec.scientific) {
        int i = 0;
        while (i < p && d.Digit(i) == u'0')
            ++i;  // only a zero value has leading zeros
        for (; i < p; ++i)
            intDigits.append(d.Digit(i).unicode());
        for (int k = 0; k < sec.fracPlaceholders; ++k)
            frac.append(d.Digit(p + k).unicode());
        exponent = d.IsZero() ? 0 : d.Exponent() - p;
    } else {
        for (int i = 0; i < d.Exponent(); ++i)
            intDigits.append(d.Digit(i).unicode());
        const int first = d.Exponent();
        for (int k = 0; k < sec.fracPlaceholders; ++k)
            frac.append(first + k < 0 ? u'0' : d.Digit(first + k).unicode());
    }
    const int minInt = sec.firstIntZero >= 0 ? p - sec.firstIntZero : 0;
    if (intDigits.size() < minInt)
        intDigits.insert(intDigits.begin(), minInt - intDigits.size(), u'0');
    const int minFrac = sec.lastFracZero + 1;
    while (frac.size() > minFrac && frac.back() == u'0')
        frac.removeLast();

    const int len = static_cast<int>(intDigits.size());
    const QChar group = sec.thousands ? fs.thousandSeparator : QChar();
    // Characters go into a buffer on the stack and become a string once.
    struct TOut {
        QVarLengthArray<char16_t, 64> chars;
        TOut& operator+=(char16_t c)
        {
            chars.append(c);
            return *this;
        }
        TOut& operator+=(QChar c) { return *this += c.unicode(); }
        TOut& operator+=(const QString& text)
        {
            chars.append(reinterpret_cast<const char16_t*>(text.constData()), text.size());
            return *this;
        }
    } out;
    if (minus)
        out += u'-';
    auto emitInt = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            out += intDigits[i];
            const int left = len - 1 - i;
            if (!group.isNull() && left > 0 && left % 3 == 0)
                out += group;
        }
    };
    int k = 0;
    int j = 0;
    for (const TMaskToken& tok : sec.tokens) {
        switch (tok.kind) {
        case TMaskToken::Literal: out += tok.text; break;
        case TMaskToken::IntDigit:
            if (k == 0) {
                emitInt(0, qMax(0, len - p + 1));
            } else if (len - p + k >= 0) {
                emitInt(len - p + k, len - p + k + 1);
            }
            ++k;
            break;
        case TMaskToken::Point:
            if (p == 0)
                emitInt(0, len);  // ".00" still shows the whole part
            if (!frac.isEmpty())
                out += fs.decimalSeparator;
            break;
        case TMaskToken::FracDigit:
            if (j < frac.size())
                out += frac[j];
            ++j;
            break;
        case TMaskToken::Exponent: {
            out += tok.e;
            if (exponent < 0)
                out += u'-';
            else if (tok.alwaysSign)
                out += u'+';
            const QString digits = QString::number(std::abs(exponent));
            if (digits.size() < tok.exponentDigits)
                out += QString(tok.exponentDigits - digits.size(), u'0');
            out += digits;
            break;
        }
        }
    }
    return QString(reinterpret_cast<const QChar*>(out.chars.constData()), out.chars.size());
}

// Powers of ten a double holds exactly, and as whole numbers.
constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr uint64_t kWholeScales[] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull};

// A magnitude as a whole number of 10^-decimals when that is the very value:
// n / 10^decimals reads back as it and n has at most 15 digits. No other
// decimal of 15 digits reads back as the same double, so these are the
// digits TDecimalDigits finds, and rounding them to the mask's decimals
// changes nothing. 0 for any other magnitude (and for zero).
uint64_t WholeScaled(double magnitude, int decimals)
{
    if (decimals >= static_cast<int>(std::size(kScales)))
        return 0;
    const double scaled = magnitude * kScales[decimals];
    if (!(scaled < 1e15))
        return 0;
    const double n = std::nearbyint(scaled);
    if (n / kScales[decimals] != magnitude)
        return 0;
    return static_cast<uint64_t>(n);
}

// What Render writes for a plain section, from the value in whole units of
// its last decimal place (not zero), right to left into a string of the
// right size: the minus, the text before, the number, the text after.
QString PlainFixedText(const TMaskSection& sec, uint64_t scaled, bool minus, const TFormatSettings& fs)
{
    const int decimals = sec.fracPlaceholders;
    uint64_t whole = scaled / kWholeScales[decimals];
    uint64_t fraction = scaled % kWholeScales[decimals];
    int fracLen = decimals;
    while (fracLen > sec.lastFracZero + 1 && fraction % 10 == 0) {
        fraction /= 10;
        --fracLen;
    }
    const bool point = sec.point && fracLen > 0;
    // The whole part with the zeros the mask asks for before it.
    const int minInt = sec.firstIntZero >= 0 ? sec.intPlaceholders - sec.firstIntZero : 0;
    const int len = std::max(whole == 0 ? 0 : DigitCount(whole), minInt);
    const QChar group = sec.thousands ? fs.thousandSeparator : QChar();
    const int groups = group.isNull() || len == 0 ? 0 : (len - 1) / 3;

    const qsizetype affixes = sec.affixed ? sec.prefix.size() + sec.suffix.size() : 0;
    QString text((minus ? 1 : 0) + len + groups + (point ? 1 + fracLen : 0) + affixes, Qt::Uninitialized);
    QChar* out = text.data() + text.size();
    if (sec.affixed) {
        out -= sec.suffix.size();
        std::copy(sec.suffix.begin(), sec.suffix.end(), out);
    }
    if (point) {
        out = WriteDigitsBefore(out, fraction, fracLen);
        *--out = fs.decimalSeparator;
    }
    int left = len;
    for (int g = 0; g < groups; ++g) {
        out = WriteDigitsBefore(out, whole % 1000, 3);
        *--out = group;
        whole /= 1000;
        left -= 3;
    }
    out = WriteDigitsBefore(out, whole, left);
    if (sec.affixed) {
        out -= sec.prefix.size();
        std::copy(sec.prefix.begin(), sec.prefix.end(), out);
    }
    if (minus)
        *--out = u'-';
    return text;
}

QString FormatMasked(const QString& mask, double value, const TFormatSettings& settings, bool shortcut)
{
    if (mask.isEmpty() || !std::isfinite(value))
        return FloatToStr(value, settings);
    const TParsedMask& parsed = ParseMask(mask);
    const auto& sections = parsed.sections;
    auto usable = [&](size_t i) { return i < sections.size() && !sections[i].empty; };

    const bool negative = value < 0;
    size_t which = negative && usable(1) ? 1 : 0;
    // The negative section writes its own sign; the first one needs a minus.
    bool minus = negative && which == 0;
    // Amounts with no more decimals than the mask shows: their digits are
    // found by arithmetic and written without the token walk. Zero goes the
    // long way for its own section.
    if (shortcut && sections[which].plain)
        if (const uint64_t scaled = WholeScaled(std::fabs(value), sections[which].fracPlaceholders))
            return PlainFixedText(sections[which], scaled, minus, settings);
    TDecimalDigits digits(value);
    if (!sections[which].scientific && digits.Exponent() > 18)
        return FloatToStr(value, settings);
    RoundFor(sections[which], digits);
    if (digits.IsZero()) {
        // What rounds to zero is zero: no sign, and the zero section if any.
        minus = false;
        which = usable(2) ? 2 : 0;
        digits = TDecimalDigits(0.0);
    }
    return Render(sections[which], digits, minus, settings);
}

}  // namespace

QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings)
{
    return FormatMasked(mask, value, settings, true);
}

QString FormatFloatTokenWalk(const QString& mask, double value, const TFormatSettings& settings)
{
    return FormatMasked(mask, value, settings, false);
}

}  // namespace lum
