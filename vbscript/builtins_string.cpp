// String functions: Asc, AscW, Chr, ChrW, InStr, InStrRev, LCase, UCase,
// Left, Right, Mid, Len, LTrim, RTrim, Trim, Replace, Space, String,
// StrComp, StrReverse. A Null text gives Null where the language says so.
#include "framework/core/cp1252.h"
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

namespace {

// A text compare matches case-insensitively, and a binary compare matches only exact case.
Qt::CaseSensitivity Sensitivity(bool text) { return text ? Qt::CaseInsensitive : Qt::CaseSensitive; }

TVbsValue Asc(TVbsBuiltinCall& c)
{
    // Only the first character counts. An empty text goes to c.Invalid before any byte is read.
    const QString s = c.String(0);
    if (s.isEmpty())
        c.Invalid();
    const QByteArray b = EncodeCp1252(QStringView(s).left(1));
    // The byte passes through uint8_t so that code page 1252 characters above 127 stay positive.
    // For example, byte 0xE9 gives 233, not -23.
    return TVbsValue::Integer(static_cast<int16_t>(static_cast<uint8_t>(b.at(0))));
}

TVbsValue AscW(TVbsBuiltinCall& c)
{
    const QString s = c.String(0);
    if (s.isEmpty())
        c.Invalid();
    // The UTF-16 unit is narrowed to int16_t, so units above 0x7FFF come out negative. For
    // example, U+8000 gives -32768.
    return TVbsValue::Integer(static_cast<int16_t>(s.at(0).unicode()));
}

TVbsValue Chr(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(0);
    if (n < 0 || n > 255)
        c.Invalid();
    const char byte = static_cast<char>(n);
    return TVbsValue::String(DecodeCp1252(QByteArrayView(&byte, 1)));
}

TVbsValue ChrW(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(0);
    if (n < -32768 || n > 65535)
        c.Invalid();
    // Masking to 16 bits folds the negative range onto the units AscW returns. ChrW(-1) gives
    // U+FFFF and ChrW(-32768) gives U+8000.
    return TVbsValue::String(QString(QChar(static_cast<char16_t>(n & 0xFFFF))));
}

TVbsValue InStr(TVbsBuiltinCall& c)
{
    // InStr([start,] string1, string2[, compare])
    const bool hasStart = c.Count() >= 3;
    // With three or more arguments the first one is start, so both texts move one place right. A
    // three-argument call is therefore always read as start plus two texts.
    const int first = hasStart ? 1 : 0;
    int32_t start = 1;
    if (hasStart) {
        // A Null start raises invalid-use-of-Null. Null texts only yield Null further down.
        if (c[0].IsNull())
            ThrowVbs(kVbsInvalidNull, c.Name());
        start = c.Long(0, 1);
        if (start < 1)
            c.Invalid();
    }
    const bool text = c.Count() == 4 && c.TextCompare(3);
    if (c[first].IsNull() || c[first + 1].IsNull())
        return TVbsValue::Null();
    const QString s1 = c.String(first), s2 = c.String(first + 1);
    if (s1.isEmpty())
        return TVbsValue::Long(0);
    // An empty search text matches at start itself while start lies inside string1. InStr(2,
    // "abc", "") gives 2, and InStr(4, "abc", "") gives 0.
    if (s2.isEmpty())
        return TVbsValue::Long(start <= s1.size() ? start : 0);
    if (start > s1.size())
        return TVbsValue::Long(0);
    // indexOf returns -1 when nothing matches, so adding 1 gives 0. InStr("abcabc", "c") finds
    // index 2 and returns 3.
    return TVbsValue::Long(static_cast<int32_t>(s1.indexOf(s2, start - 1, Sensitivity(text)) + 1));
}

TVbsValue InStrRev(TVbsBuiltinCall& c)
{
    // InStrRev(string1, string2[, start[, compare]])
    const int32_t start = c.Long(2, -1);
    // Start -1 means search the whole text. Any other value below 1 is rejected before the texts
    // are checked for Null.
    if (start == 0 || start < -1)
        c.Invalid();
    const bool text = c.TextCompare(3);
    if (c[0].IsNull() || c[1].IsNull())
        return TVbsValue::Null();
    const QString s1 = c.String(0), s2 = c.String(1);
    const qsizetype end = start == -1 ? s1.size() : start;
    if (s1.isEmpty() || end > s1.size())
        return TVbsValue::Long(0);
    if (s2.isEmpty())
        return TVbsValue::Long(static_cast<int32_t>(end));
    // The backward search starts at end minus the pattern length, so the whole match stays inside
    // the first end characters. InStrRev("abcabc", "bc", 4) searches from index 2, finds "bc" at
    // index 1 and returns 2.
    const qsizetype from = end - s2.size();
    if (from < 0)
        return TVbsValue::Long(0);
    return TVbsValue::Long(static_cast<int32_t>(s1.lastIndexOf(s2, from, Sensitivity(text)) + 1));
}

TVbsValue LCase(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(c.String(0).toLower());
}

TVbsValue UCase(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(c.String(0).toUpper());
}

TVbsValue Left(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(1);
    // The count is checked before the Null test, so a negative count is an error even for a Null
    // text. A count past the end returns the whole text.
    if (n < 0)
        c.Invalid();
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(c.String(0).left(n));
}

TVbsValue Right(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(1);
    if (n < 0)
        c.Invalid();
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(c.String(0).right(n));
}

TVbsValue Mid(TVbsBuiltinCall& c)
{
    const int32_t start = c.Long(1);
    // An omitted length becomes -1, which QString::mid reads as the rest of the text. Mid("hello",
    // 2, 3) takes mid(1, 3) = "ell", and a start past the end gives an empty text.
    const int32_t length = c.Has(2) ? c.Long(2) : -1;
    if (start < 1 || (c.Has(2) && length < 0))
        c.Invalid();
    if (c[0].IsNull())
        return TVbsValue::Null();
    const TVbsValue& s = c[0];
    if (s.IsString())
        return TVbsValue::String(s.AsString().mid(start - 1, length));
    return TVbsValue::String(c.String(0).mid(start - 1, length));
}

TVbsValue Len(TVbsBuiltinCall& c)
{
    const TVbsValue& v = c[0];
    if (v.IsNull())
        return TVbsValue::Null();
    if (v.IsString())
        return TVbsValue::Long(static_cast<int32_t>(v.AsString().size()));
    // Length counts UTF-16 units. Other subtypes are measured by their text form, so Len(123)
    // gives 3 and Empty gives 0.
    return TVbsValue::Long(static_cast<int32_t>(VbsToString(v).size()));
}

// Only U+0020 is trimmed, and tabs stay. For example, "  a\t " trims to "a\t".
QString TrimSpaces(const QString& s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s.at(b) == u' ')
            ++b;
    if (right)
        while (e > b && s.at(e - 1) == u' ')
            --e;
    return s.mid(b, e - b);
}

TVbsValue LTrim(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(TrimSpaces(c.String(0), true, false));
}

TVbsValue RTrim(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(TrimSpaces(c.String(0), false, true));
}

TVbsValue Trim(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::String(TrimSpaces(c.String(0), true, true));
}

TVbsValue Replace(TVbsBuiltinCall& c)
{
    // Replace(expression, find, replacewith[, start[, count[, compare]]])
    const int32_t start = c.Long(3, 1);
    const int32_t count = c.Long(4, -1);
    if (start < 1 || count < -1)
        c.Invalid();
    const bool text = c.TextCompare(5);
    // The text before start is dropped from the result, not kept. Replace("abcabc", "a", "x", 3)
    // works on "cabc" and returns "cxbc".
    const QString source = c.String(0).mid(start - 1);
    const QString find = c.String(1), with = c.String(2);
    // An empty search text or a zero count returns the cut text unchanged.
    if (find.isEmpty() || count == 0)
        return c.Text(source);
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = source.indexOf(find, pos, Sensitivity(text));
        if (at < 0)
            break;
        // The length is checked before each append, so the growing result is bounded before it is
        // built.
        c.CheckLength(out.size() + (at - pos) + with.size());
        out += QStringView(source).mid(pos, at - pos);
        out += with;
        // The search resumes after the whole match, so matches never overlap. Replace("aaa", "aa",
        // "b") gives "ba".
        pos = at + find.size();
        ++done;
    }
    c.CheckLength(out.size() + (source.size() - pos));
    out += QStringView(source).mid(pos);
    return TVbsValue::String(std::move(out));
}

TVbsValue Space(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(0);
    if (n < 0)
        c.Invalid();
    // CheckLength is asked before the string of n blanks is allocated.
    c.CheckLength(n);
    return TVbsValue::String(QString(n, u' '));
}

TVbsValue String(TVbsBuiltinCall& c)
{
    const int32_t n = c.Long(0);
    if (n < 0)
        c.Invalid();
    if (c[1].IsNull())
        return TVbsValue::Null();
    QChar ch;
    // A text argument gives its first character. A number keeps only its low byte, read as code
    // page 1252, so String(2, 321) gives "AA", the same as String(2, 65).
    if (c[1].IsString()) {
        if (c[1].AsString().isEmpty())
            c.Invalid();
        ch = c[1].AsString().at(0);
    } else {
        const char byte = static_cast<char>(c.Long(1) & 0xFF);
        ch = DecodeCp1252(QByteArrayView(&byte, 1)).at(0);
    }
    c.CheckLength(n);
    return TVbsValue::String(QString(n, ch));
}

TVbsValue StrComp(TVbsBuiltinCall& c)
{
    const bool text = c.TextCompare(2);
    if (c[0].IsNull() || c[1].IsNull())
        return TVbsValue::Null();
    // The compare mode is read before the Null test. A Null on either side gives Null, and
    // otherwise the comparison result is narrowed to an Integer.
    return TVbsValue::Integer(static_cast<int16_t>(VbsCompareText(c.String(0), c.String(1), text)));
}

TVbsValue StrReverse(TVbsBuiltinCall& c)
{
    const QString s = c.String(0);
    QString out;
    out.reserve(s.size());
    // Walks from the end down to index 0. Reserving the input length fits exactly, since reversal
    // keeps every unit.
    for (qsizetype i = s.size(); i > 0;) {
        // Keep a surrogate pair in order.
        if (i >= 2 && s.at(i - 1).isLowSurrogate() && s.at(i - 2).isHighSurrogate()) {
            out += s.at(i - 2);
            out += s.at(i - 1);
            i -= 2;
        } else {
            out += s.at(--i);
        }
    }
    return TVbsValue::String(std::move(out));
}

// The two numbers match each function's fewest and most arguments. For example, InStr takes 2 to 4
// and Replace takes 3 to 6.
constexpr TVbsBuiltin kBuiltins[] = {
    {"Asc", 1, 1, Asc},     {"AscW", 1, 1, AscW},         {"Chr", 1, 1, Chr},         {"ChrW", 1, 1, ChrW},
    {"InStr", 2, 4, InStr}, {"InStrRev", 2, 4, InStrRev}, {"LCase", 1, 1, LCase},     {"UCase", 1, 1, UCase},
    {"Left", 2, 2, Left},   {"Right", 2, 2, Right},       {"Mid", 2, 3, Mid},         {"Len", 1, 1, Len},
    {"LTrim", 1, 1, LTrim}, {"RTrim", 1, 1, RTrim},       {"Trim", 1, 1, Trim},       {"Replace", 3, 6, Replace},
    {"Space", 1, 1, Space}, {"String", 2, 2, String},     {"StrComp", 2, 3, StrComp}, {"StrReverse", 1, 1, StrReverse},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole program.
std::span<const TVbsBuiltin> VbsStringBuiltins() { return kBuiltins; }

}  // namespace lum
