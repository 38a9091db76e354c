/*
 * Converts text to integers, floats, dates and times. The Try forms return false on bad input and
 * leave out unchanged; the Str forms throw EConvertError through Fail, quoting the text cut to 255
 * units. Integers are decimal or hexadecimal ("$" or "0x"), bounds-checked to 32 or 64 bits.
 * Floats are copied into ASCII with "." as the point and read with std::from_chars. Dates and
 * times go through TScanner using the separators, short date order, AM/PM strings and two-digit
 * year window from TFormatSettings. Only spaces and tabs count as blanks.
 */
#include "framework/format/conversions.h"

#include "framework/core/exceptions.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lum {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QStringView Trimmed(QStringView s)
{
    while (!s.isEmpty() && IsBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && IsBlank(s.back())) s.chop(1);
    return s;
}

// The text as a message shows it: at most 255 units, no pair split.
QString Quoted(const QString& text)
{
    // The cut is 255 UTF-16 units, or 254 when unit 255 would leave a lone high surrogate.
    QString s = text;
    if (s.size() > 255) {
        qsizetype cut = 255;
        if (s[cut - 1].isHighSurrogate()) --cut;
        s.truncate(cut);
    }
    return s;
}

[[noreturn]] void Fail(const char* what, const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(Quoted(text), QLatin1String(what)));
}

int HexValue(QChar c)
{
    if (IsDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Hex takes the type's full unsigned width and reads it as two's complement. In 32 bits,
// "$FFFFFFFF" and "-$1" both give -1.
bool ParseInteger(QStringView s, int bits, int64_t& out)
{
    s = Trimmed(s);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    const uint64_t widthMask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    if (s.startsWith(u'$') || s.startsWith(u"0x", Qt::CaseInsensitive)) {
        s = s.mid(s.front() == u'$' ? 1 : 2);
        if (s.isEmpty()) return false;
        uint64_t v = 0;
        for (QChar c : s) {
            const int h = HexValue(c);
            // The check runs before the shift, so no digit is shifted past the width.
            if (h < 0 || v > (widthMask >> 4)) return false;
            v = v << 4 | static_cast<uint64_t>(h);
        }
        if (negative) v = (~v + 1) & widthMask;
        // The bit pattern in the type's width, read as signed.
        const uint64_t sign = uint64_t(1) << (bits - 1);
        out = (v & sign) ? static_cast<int64_t>(v | ~widthMask) : static_cast<int64_t>(v);
        return true;
    }
    if (s.isEmpty()) return false;
    // 2^(bits-1)-1 for positive numbers and 2^(bits-1) for negative ones. In 32 bits, "2147483648"
    // fails at its last digit (214748364 > 214748363), while "-2147483648" passes.
    const uint64_t limit = (uint64_t(1) << (bits - 1)) - (negative ? 0 : 1);
    uint64_t v = 0;
    for (QChar c : s) {
        if (!IsDigit(c)) return false;
        const uint64_t d = c.unicode() - u'0';
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    // Negation goes through unsigned arithmetic, so the most negative value is reached without
    // signed overflow.
    out = negative ? static_cast<int64_t>(~v + 1) : static_cast<int64_t>(v);
    return true;
}

// The ASCII copy always uses ".", so from_chars, which ignores locale, can read it. acceptPoint
// also admits "." besides the settings separator; there are no thousands separators.
bool ParseFloat(QStringView s, QChar separator, bool acceptPoint, double& out)
{
    s = Trimmed(s);
    std::string ascii;
    ascii.reserve(static_cast<size_t>(s.size()) + 1);
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    int digits = 0;
    int intDigits = 0;  // significant digits before the point, for telling overflow from underflow
    while (i < n && IsDigit(s[i])) {
        if (intDigits > 0 || s[i] != u'0') ++intDigits;
        ascii += static_cast<char>(s[i++].unicode());
        ++digits;
    }
    if (i < n && (s[i] == separator || (acceptPoint && s[i] == u'.'))) {
        ascii += '.';
        ++i;
        while (i < n && IsDigit(s[i])) {
            ascii += static_cast<char>(s[i++].unicode());
            ++digits;
        }
    }
    // At least one mantissa digit is needed: ".5" is accepted, "." and "e5" are not.
    if (digits == 0) return false;
    long long exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) {
            negativeExponent = s[i] == u'-';
            ascii += static_cast<char>(s[i++].unicode());
        }
        const qsizetype start = i;
        while (i < n && IsDigit(s[i])) {
            // The exponent stops growing past 100000; it only decides overflow versus underflow
            // below.
            if (exponent < 100000) exponent = exponent * 10 + (s[i].unicode() - u'0');
            ascii += static_cast<char>(s[i++].unicode());
        }
        if (i == start) return false;
        if (negativeExponent) exponent = -exponent;
    }
    // Trailing text, such as a unit, makes the whole text fail.
    if (i != n) return false;
    double v = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // from_chars reports both too large and too small as out of range. "1e400" gives 1+400 > 0 and
    // fails; "1e-400" gives 1-400 and becomes 0.
    if (res.ec == std::errc::result_out_of_range) {
        if (intDigits + exponent > 0) return false;  // too large for a double
        v = 0;                                        // too small: it is zero
    } else if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

// A cursor over date and time text; every scan skips blanks first.
class TScanner {
public:
    explicit TScanner(QStringView s) : s_(s) {}

    bool AtEnd()
    {
        SkipBlanks();
        return pos_ >= s_.size();
    }

    // At most nine digits, so value never overflows an int (999999999).
    bool Number(int& value, int& digits)
    {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) {
            if (++digits > 9) return false;
            value = value * 10 + (s_[pos_++].unicode() - u'0');
        }
        return digits > 0;
    }

    bool Char(QChar c)
    {
        SkipBlanks();
        // A null separator never matches.
        if (c.isNull() || pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // An AM/PM marker: 0 none, 1 AM, 2 PM.
    int Marker(const TFormatSettings& fs)
    {
        // Settings strings are tried first, then "AM"/"PM", then "A"/"P"; "AM" comes before "A",
        // so it is not read as "A" followed by "M". Even positions mean AM, odd mean PM.
        SkipBlanks();
        const QStringView rest = s_.mid(pos_);
        const QString candidates[] = {fs.timeAMString, fs.timePMString, QStringLiteral("AM"), QStringLiteral("PM"),
                                      QStringLiteral("A"), QStringLiteral("P")};
        for (int k = 0; k < 6; ++k) {
            const QString& m = candidates[k];
            if (!m.isEmpty() && rest.startsWith(m, Qt::CaseInsensitive)) {
                pos_ += m.size();
                return k % 2 == 0 ? 1 : 2;
            }
        }
        return 0;
    }

    qsizetype Pos() const { return pos_; }
    void SetPos(qsizetype p) { pos_ = p; }

private:
    void SkipBlanks()
    {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    }

    QStringView s_;
    qsizetype pos_ = 0;
};

// Where day, month and year stand in a date of three numbers.
enum class TDateOrder { MDY, DMY, YMD };

// The first unquoted d, y or m decides: "dd.mm.yyyy" gives DMY and "yyyy-mm-dd" gives YMD. Quoted
// text is skipped, and MDY is the default.
TDateOrder DateOrder(const QString& shortDateFormat)
{
    bool quoted = false;
    QChar quote;
    for (QChar c : shortDateFormat) {
        if (quoted) {
            if (c == quote) quoted = false;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quoted = true;
            quote = c;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'd': return TDateOrder::DMY;
        case u'y': return TDateOrder::YMD;
        case u'm': return TDateOrder::MDY;
        default: break;
        }
    }
    return TDateOrder::MDY;
}

// Years given with three or more digits stay as they are. With a window of zero or less, the
// current century is added. Otherwise the year lands in the hundred years starting at current
// minus window: with pivot 1975, 75 becomes 1975 and 74 becomes 2074.
int ExpandYear(int year, int digits, const TFormatSettings& fs)
{
    if (digits > 2) return year;
    const int current = QDate::currentDate().year();
    const int window = fs.twoDigitYearCenturyWindow;
    if (window <= 0) return year + current / 100 * 100;
    const int pivot = current - window;
    year += pivot / 100 * 100;
    if (year < pivot) year += 100;
    return year;
}

bool ScanDate(TScanner& sc, const TFormatSettings& fs, TDateTime& out)
{
    int n[3] = {};
    int digits[3] = {};
    if (!sc.Number(n[0], digits[0]) || !sc.Char(fs.dateSeparator) || !sc.Number(n[1], digits[1])) return false;
    int count = 2;
    const qsizetype afterTwo = sc.Pos();
    if (sc.Char(fs.dateSeparator)) {
        if (!sc.Number(n[2], digits[2])) return false;
        count = 3;
    } else {
        // Char skipped blanks even though it failed; this puts the position back just after the
        // second number.
        sc.SetPos(afterTwo);
    }
    const TDateOrder order = DateOrder(fs.shortDateFormat);
    int y = 0, m = 0, d = 0, yDigits = 4;
    // With two numbers the current year is used and the year is not expanded. Any order other than
    // DMY, YMD included, reads month then day.
    if (count == 2) {
        y = QDate::currentDate().year();
        if (order == TDateOrder::DMY) {
            d = n[0];
            m = n[1];
        } else {
            m = n[0];
            d = n[1];
        }
    } else {
        switch (order) {
        case TDateOrder::MDY: m = n[0], d = n[1], y = n[2], yDigits = digits[2]; break;
        case TDateOrder::DMY: d = n[0], m = n[1], y = n[2], yDigits = digits[2]; break;
        case TDateOrder::YMD: y = n[0], m = n[1], d = n[2], yDigits = digits[0]; break;
        }
        // The expansion uses the digit count of whichever number holds the year.
        y = ExpandYear(y, yDigits, fs);
    }
    // TryEncodeDate rejects impossible days and months.
    return TryEncodeDate(y, m, d, out);
}

bool ScanTime(TScanner& sc, const TFormatSettings& fs, TDateTime& out)
{
    // The marker may come first ("PM 3") or last ("3 PM").
    int marker = sc.Marker(fs);
    int h = 0, m = 0, s = 0, ms = 0, digits = 0;
    if (!sc.Number(h, digits)) return false;
    bool hasMinutes = false;
    if (sc.Char(fs.timeSeparator)) {
        if (!sc.Number(m, digits)) return false;
        hasMinutes = true;
        if (sc.Char(fs.timeSeparator)) {
            if (!sc.Number(s, digits)) return false;
            if (sc.Char(fs.decimalSeparator) || sc.Char(QChar(u'.'))) {
                // The fraction may use the settings decimal separator or ".", and holds at most
                // three digits.
                if (!sc.Number(ms, digits) || digits > 3) return false;
            }
        }
    }
    if (marker == 0) marker = sc.Marker(fs);
    // A bare hour needs a marker: "3" fails, "3 PM" gives 15.
    if (!hasMinutes && marker == 0) return false;
    if (marker != 0) {
        // With a marker the hour must be 1 to 12: 12 AM becomes 0 and 12 PM stays 12.
        if (h < 1 || h > 12) return false;
        h %= 12;
        if (marker == 2) h += 12;
    }
    return TryEncodeTime(h, m, s, ms, out);
}

bool ParseDate(const QString& text, const TFormatSettings& fs, TDateTime& out)
{
    TScanner sc(text);
    TDateTime d = 0;
    // Text left after the date makes the parse fail, and out is not written.
    if (!ScanDate(sc, fs, d) || !sc.AtEnd()) return false;
    out = d;
    return true;
}

bool ParseTime(const QString& text, const TFormatSettings& fs, TDateTime& out)
{
    TScanner sc(text);
    TDateTime t = 0;
    if (!ScanTime(sc, fs, t) || !sc.AtEnd()) return false;
    out = t;
    return true;
}

bool ParseDateTime(const QString& text, const TFormatSettings& fs, TDateTime& out)
{
    TScanner sc(text);
    TDateTime d = 0;
    TDateTime t = 0;
    // A date, then optionally a time; when no date can be read, the text is tried as a time alone.
    if (ScanDate(sc, fs, d) && (sc.AtEnd() || (ScanTime(sc, fs, t) && sc.AtEnd()))) {
        // Before the epoch the time still runs forward from midnight.
        out = d < 0 ? d - t : d + t;
        return true;
    }
    return ParseTime(text, fs, out);
}

}  // namespace

bool TryStrToInt(const QString& text, int32_t& out)
{
    int64_t v = 0;
    if (!ParseInteger(text, 32, v)) return false;
    // The narrowing cast is exact, because ParseInteger already kept the value within 32 bits.
    out = static_cast<int32_t>(v);
    return true;
}

bool TryStrToInt64(const QString& text, int64_t& out) { return ParseInteger(text, 64, out); }

int32_t StrToInt(const QString& text)
{
    int32_t v = 0;
    // Throws, for example, "'abc' is not a valid integer value".
    if (!TryStrToInt(text, v)) Fail("integer value", text);
    return v;
}

int64_t StrToInt64(const QString& text)
{
    int64_t v = 0;
    if (!TryStrToInt64(text, v)) Fail("integer value", text);
    return v;
}

bool TryStrToFloat(const QString& text, double& out, const TFormatSettings& settings)
{
    return ParseFloat(text, settings.decimalSeparator, false, out);
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    double v = 0;
    if (!TryStrToFloat(text, v, settings)) Fail("floating point value", text);
    return v;
}

bool TryStrToFloatStored(const QString& text, double& out, const TFormatSettings& settings)
{
    // Unlike TryStrToFloat, this also takes "." whatever the separator, so "1.5" parses when the
    // separator is ",".
    return ParseFloat(text, settings.decimalSeparator, true, out);
}

double StrToFloatStored(const QString& text, const TFormatSettings& settings)
{
    double v = 0;
    if (!TryStrToFloatStored(text, v, settings)) Fail("floating point value", text);
    return v;
}

bool TryStrToDate(const QString& text, TDateTime& out, const TFormatSettings& settings)
{
    return ParseDate(text, settings, out);
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    TDateTime v = 0;
    if (!ParseDate(text, settings, v)) Fail("date", text);
    return v;
}

bool TryStrToTime(const QString& text, TDateTime& out, const TFormatSettings& settings)
{
    return ParseTime(text, settings, out);
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime v = 0;
    if (!ParseTime(text, settings, v)) Fail("time", text);
    return v;
}

bool TryStrToDateTime(const QString& text, TDateTime& out, const TFormatSettings& settings)
{
    return ParseDateTime(text, settings, out);
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime v = 0;
    if (!ParseDateTime(text, settings, v)) Fail("date and time", text);
    return v;
}

}  // namespace lum
