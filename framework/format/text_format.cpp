/*
 * Expands Pascal-style templates: Format builds a TFormatter over the pattern, arguments and
 * settings, and its Run copies literal text and hands each "%" specifier to Specifier. Specifier
 * reads the optional index, "-" flag, width, precision and type letter through Field, then Convert
 * takes an argument through Next and renders it. Every argument is taken from the shared cursor
 * next_, which an index moves, so "*" fields consume arguments in order before the value they
 * modify. A mismatch throws EConvertError; SafeFormat turns any Exception into its message text.
 */
#include "framework/format/text_format.h"

#include "framework/core/exceptions.h"
#include "framework/format/decimal_digits.h"
#include "framework/format/number_format.h"

#include <cstdint>
#include <limits>

namespace lum {

namespace {

// Widths and precisions beyond this are refused: a hostile template must not
// make us allocate without bound.
constexpr int kMaxField = 100000;

// Holds references to the pattern, arguments and settings without copying them, so it must not
// outlive them; Format uses it only as a temporary.
class TFormatter {
public:
    TFormatter(const QString& pattern, const std::vector<Variant>& args, const TFormatSettings& fs)
        : pattern_(pattern), args_(args), fs_(fs)
    {
    }

    QString Run()
    {
        QString out;
        out.reserve(pattern_.size() + 16);
        const qsizetype n = pattern_.size();
        qsizetype i = 0;
        while (i < n) {
            // Everything up to the next "%" is copied unchanged; with no "%" left the rest of the
            // pattern ends the output.
            const qsizetype pct = pattern_.indexOf(u'%', i);
            if (pct < 0) {
                out += QStringView(pattern_).mid(i);
                break;
            }
            out += QStringView(pattern_).mid(i, pct - i);
            i = pct + 1;
            // "%%" gives a single percent sign and consumes no argument.
            if (i < n && pattern_[i] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // Specifier moves i past the type letter, so the scan resumes right after it; for
            // "a%5db" it resumes at "b".
            out += Specifier(i);
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const
    {
        throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern_));
    }

    // Post-increments the cursor, so consecutive specifiers take consecutive arguments unless an
    // index resets it.
    const Variant& Next()
    {
        if (next_ < 0 || next_ >= static_cast<qsizetype>(args_.size()))
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(pattern_));
        return args_[static_cast<size_t>(next_++)];
    }

    static bool IsInteger(const Variant& v)
    {
        const VarType t = v.Type();
        return t == VarType::Smallint || t == VarType::Integer || t == VarType::Int64;
    }

    static bool IsFloat(const Variant& v)
    {
        const VarType t = v.Type();
        return t == VarType::Double || t == VarType::Currency || t == VarType::Date;
    }

    // Field bounds every real result to plus or minus kMaxField, so this minimum int can only mean
    // "absent", even where a "*" gives a negative value.
    static constexpr int kNone = std::numeric_limits<int>::min();

    // Digits, or "*" taking an integer argument; kNone when neither is there.
    int Field(qsizetype& i)
    {
        // The bound is checked after each digit, so the int64 never overflows and a long digit
        // string fails early: "123" builds 1, 12, 123.
        const qsizetype n = pattern_.size();
        if (i < n && pattern_[i] == u'*') {
            ++i;
            const Variant& v = Next();
            if (!IsInteger(v)) Invalid();
            const int64_t value = v.AsInt64();
            if (value > kMaxField || value < -kMaxField) Invalid();
            return static_cast<int>(value);
        }
        if (i >= n || pattern_[i] < u'0' || pattern_[i] > u'9') return kNone;
        int64_t value = 0;
        while (i < n && pattern_[i] >= u'0' && pattern_[i] <= u'9') {
            value = value * 10 + (pattern_[i].unicode() - u'0');
            if (value > kMaxField) Invalid();
            ++i;
        }
        return static_cast<int>(value);
    }

    QString Specifier(qsizetype& i)
    {
        // The first number may be an index or a width; only a following ":" decides. For "%1:5d"
        // it reads 1, makes it the index, then reads width 5.
        const qsizetype n = pattern_.size();
        int width = Field(i);
        if (i < n && pattern_[i] == u':') {
            // That was the argument index; later specifiers go on from it.
            if (width < 0) Invalid();
            next_ = width;
            ++i;
            width = kNone;
        }
        bool left = false;
        // "-" is accepted only before any width, so it can follow an index as in "%0:-8s".
        if (width == kNone && i < n && pattern_[i] == u'-') {
            left = true;
            ++i;
        }
        if (width == kNone) width = Field(i);
        // A missing width means no padding.
        if (width == kNone) width = 0;
        if (width < 0) {  // a negative "*" width justifies left
            left = true;
            width = -width;
        }
        int precision = -1;
        if (i < n && pattern_[i] == u'.') {
            ++i;
            precision = Field(i);
            // A "." with no digits means precision 0, e.g. "%.f" prints no decimals.
            if (precision == kNone) precision = 0;
            if (precision < 0) precision = -1;  // a negative "*" precision is none
        }
        // A pattern ending inside a specifier, such as "abc%5", has no type letter and is refused.
        if (i >= n) Invalid();
        // Type letters are case-insensitive.
        const QChar type = pattern_[i++].toLower();
        QString text = Convert(type, precision);
        // Width is only a minimum: text longer than it is never cut.
        if (text.size() < width) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    static QString ZeroPadded(QString digits, int precision)
    {
        // Precision counts digits only, not the sign: "-42" at precision 5 becomes "-00042";
        // precision -1 changes nothing.
        const bool negative = digits.startsWith(u'-');
        const qsizetype have = digits.size() - (negative ? 1 : 0);
        if (precision > have) digits.insert(negative ? 1 : 0, QString(precision - have, u'0'));
        return digits;
    }

    QString Convert(QChar type, int precision)
    {
        switch (type.unicode()) {
        case u'd': {
            const Variant& v = Next();
            if (!IsInteger(v)) Invalid();
            return ZeroPadded(QString::number(v.AsInt64()), precision);
        }
        case u'u':
        case u'x': {
            const Variant& v = Next();
            if (!IsInteger(v)) Invalid();
            // Negative values show their two's complement in the argument's own width.
            const int64_t s = v.AsInt64();
            // Int64 keeps all 64 bits; Smallint and Integer are cut to 32, so Integer -1 gives
            // 4294967295 or FFFFFFFF.
            const uint64_t u = v.Type() == VarType::Int64 ? static_cast<uint64_t>(s)
                                                          : static_cast<uint64_t>(static_cast<uint32_t>(s));
            return ZeroPadded(type == u'u' ? QString::number(u) : QString::number(u, 16).toUpper(), precision);
        }
        case u'e':
        case u'f':
        case u'g':
        case u'n':
        case u'm': {
            const Variant& v = Next();
            if (!IsFloat(v)) Invalid();
            const double d = v.AsDouble();
            // Fixed-point kinds default to 2 decimals and never exceed 18.
            const int decimals = precision < 0 ? 2 : qMin(precision, 18);
            switch (type.unicode()) {
            case u'e':
                // For e and g the precision counts significant digits: absent or above 15 gives
                // 15, and 0 is raised to 1.
                return ExponentText(d, precision < 0 || precision > 15 ? 15 : qMax(precision, 1), 3,
                                    fs_.decimalSeparator);
            case u'f': return FixedText(d, decimals, fs_.decimalSeparator);
            case u'g':
                return GeneralText(d, precision < 0 || precision > 15 ? 15 : qMax(precision, 1), fs_.decimalSeparator);
            case u'n': return FixedText(d, decimals, fs_.decimalSeparator, fs_.thousandSeparator);
            default: {
                // Without a precision, m uses the settings' currency decimals clamped to 0..18.
                const int places = precision < 0 ? qBound(0, fs_.currencyDecimals, 18) : decimals;
                QString amount = FixedText(d, places, fs_.decimalSeparator, fs_.thousandSeparator);
                // The sign is removed from the digits and passed separately to PlaceCurrency.
                const bool negative = amount.startsWith(u'-');
                if (negative) amount.remove(0, 1);
                return PlaceCurrency(amount, negative, fs_);
            }
            }
        }
        case u'p': {
            const Variant& v = Next();
            if (v.Type() != VarType::Object) Invalid();
            const auto address = reinterpret_cast<uintptr_t>(v.AsObject());
            // Uppercase hex padded with zeros to two digits per pointer byte, 16 digits where
            // pointers take 8 bytes.
            return QStringLiteral("%1").arg(static_cast<qulonglong>(address), int(sizeof(void*) * 2), 16, QLatin1Char('0')).toUpper();
        }
        case u's': {
            const Variant& v = Next();
            if (v.Type() != VarType::String) Invalid();
            QString s = v.AsString();
            // Precision is a maximum length in UTF-16 units; a cut that would leave a lone high
            // surrogate drops it too, so the result can be one unit shorter.
            if (precision >= 0 && precision < s.size()) {
                // Never split a surrogate pair.
                qsizetype cut = precision;
                if (cut > 0 && s[cut - 1].isHighSurrogate()) --cut;
                s.truncate(cut);
            }
            return s;
        }
        // Any other type letter is refused.
        default: Invalid();
        }
    }

    const QString& pattern_;
    const std::vector<Variant>& args_;
    const TFormatSettings& fs_;
    // Argument cursor; starts at the first argument and is moved by Next and by an index.
    qsizetype next_ = 0;
};

}  // namespace

QString Format(const QString& pattern, const std::vector<Variant>& args, const TFormatSettings& settings)
{
    return TFormatter(pattern, args, settings).Run();
}

QString SafeFormat(const QString& pattern, const std::vector<Variant>& args, const TFormatSettings& settings)
{
    // Catches any Exception raised while formatting, not only EConvertError, and returns its
    // message in place of the text.
    try {
        return Format(pattern, args, settings);
    } catch (const Exception& e) {
        return e.Message();
    }
}

}  // namespace lum
