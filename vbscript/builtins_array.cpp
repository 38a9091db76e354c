// Arrays: Array, UBound, LBound, and the text-list functions Split, Join
// and Filter.
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"
#include "vbscript/interpreter.h"

namespace lum {

namespace {

// Every array a builtin returns passes through here: the element count is checked against the
// interpreter's maxArrayElements limit before the array is built, and the built array's nesting
// depth is checked against kMaxDepth afterwards, so arrays that hold arrays cannot nest deeper
// than that limit.
TVbsValue MakeArray(TVbsBuiltinCall& c, std::vector<TVbsValue> items)
{
    if (static_cast<int64_t>(items.size()) > c.in.Limits().maxArrayElements)
        ThrowVbs(kVbsOutOfMemory, c.Name());
    TVbsArray* a = TVbsArray::FromValues(std::move(items));
    if (a->Depth() > TVbsArray::kMaxDepth) {
        // The new array is released before the throw because on this path no value has taken it
        // over yet.
        a->Release();
        ThrowVbs(kVbsOutOfMemory, c.Name());
    }
    return TVbsValue::AdoptArray(a);
}

TVbsValue Array(TVbsBuiltinCall& c)
{
    std::vector<TVbsValue> items;
    items.reserve(static_cast<size_t>(c.Count()));
    for (int i = 0; i < c.Count(); ++i)
        items.push_back(c[i].IsMissing() ? TVbsValue() : c[i]);
    return MakeArray(c, std::move(items));
}

const TVbsArray& ArrayArg(TVbsBuiltinCall& c, int i)
{
    // Any argument that is not an array, Empty and Null included, is a type mismatch.
    if (!c[i].IsArray())
        ThrowVbs(kVbsTypeMismatch, c.Name());
    return *c[i].AsArray();
}

int Dimension(TVbsBuiltinCall& c, const TVbsArray& a)
{
    // The dimension argument is 1-based and defaults to 1; it becomes a 0-based index, so
    // UBound(a, 2) on a two-dimensional array asks for index 1, while 0 or a number past
    // Dimensions() is a subscript error.
    const int32_t d = c.Long(1, 1);
    if (d < 1 || d > a.Dimensions())
        ThrowVbs(kVbsSubscript, c.Name());
    return d - 1;
}

TVbsValue UBound(TVbsBuiltinCall& c)
{
    const TVbsArray& a = ArrayArg(c, 0);
    return TVbsValue::Long(a.UpperBound(Dimension(c, a)));
}

TVbsValue LBound(TVbsBuiltinCall& c)
{
    // The lower bound is always 0, but the dimension argument is still checked so that a bad one
    // fails just as it does for UBound.
    Dimension(c, ArrayArg(c, 0));
    return TVbsValue::Long(0);
}

// A one-dimensional list of texts.
const TVbsArray& ListArg(TVbsBuiltinCall& c, int i)
{
    const TVbsArray& a = ArrayArg(c, i);
    // Join and Filter take only one-dimensional arrays; any other shape is an invalid call.
    if (a.Dimensions() != 1)
        c.Invalid();
    return a;
}

TVbsValue Split(TVbsBuiltinCall& c)
{
    const QString text = c.String(0);
    // The delimiter defaults to one space and the count to -1, meaning no limit; any count below
    // -1 is invalid.
    const QString delimiter = c.String(1, QStringLiteral(" "));
    const int32_t count = c.Long(2, -1);
    if (count < -1)
        c.Invalid();
    const Qt::CaseSensitivity cs = c.TextCompare(3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<TVbsValue> parts;
    // Empty text or a count of 0 gives an empty array, not an array holding one empty string.
    if (text.isEmpty() || count == 0)
        return MakeArray(c, std::move(parts));
    // An empty delimiter matches nowhere, so the whole text comes back as the only element.
    if (delimiter.isEmpty()) {
        parts.push_back(TVbsValue::String(text));
        return MakeArray(c, std::move(parts));
    }
    qsizetype pos = 0;
    for (;;) {
        // The loop stops one element short of count, so the last element takes the rest of the
        // text, delimiters included: Split("a,b,c", ",", 2) gives "a" and "b,c".
        if (count != -1 && static_cast<int32_t>(parts.size()) == count - 1)
            break;
        const qsizetype at = text.indexOf(delimiter, pos, cs);
        if (at < 0)
            break;
        parts.push_back(TVbsValue::String(text.mid(pos, at - pos)));
        // The search resumes past the delimiter, so matches never overlap and two adjacent
        // delimiters give an empty element between them.
        pos = at + delimiter.size();
        // The limit is checked inside the loop, so a huge text fails before an oversized vector is
        // built.
        if (static_cast<int64_t>(parts.size()) > c.in.Limits().maxArrayElements)
            ThrowVbs(kVbsOutOfMemory, c.Name());
    }
    // The tail after the last delimiter is always appended, even when empty, so "a," splits into
    // "a" and "".
    parts.push_back(TVbsValue::String(text.mid(pos)));
    return MakeArray(c, std::move(parts));
}

TVbsValue Join(TVbsBuiltinCall& c)
{
    const TVbsArray& a = ListArg(c, 0);
    const QString delimiter = c.String(1, QStringLiteral(" "));
    QString out;
    for (size_t i = 0; i < a.Count(); ++i) {
        const QString item = VbsToText(a.At(i));
        // The length the text would reach is checked before appending; the delimiter counts only
        // from the second element on, so a one-element list never includes it.
        c.CheckLength(out.size() + (i ? delimiter.size() : 0) + item.size());
        if (i)
            out += delimiter;
        out += item;
    }
    return TVbsValue::String(std::move(out));
}

TVbsValue Filter(TVbsBuiltinCall& c)
{
    const TVbsArray& a = ListArg(c, 0);
    const QString value = c.String(1);
    const bool include = c.Boolean(2, true);
    const Qt::CaseSensitivity cs = c.TextCompare(3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<TVbsValue> kept;
    for (size_t i = 0; i < a.Count(); ++i) {
        // Each element is compared as its string form, and a kept element is stored as that string
        // whatever its subtype; include True keeps elements containing the value, False keeps
        // those without it.
        const QString item = VbsToString(a.At(i));
        if (item.contains(value, cs) == include)
            kept.push_back(TVbsValue::String(item));
    }
    return MakeArray(c, std::move(kept));
}

// Each entry gives the name, the fewest and most arguments, and the handler; Array accepts up to 1
// << 20 arguments.
constexpr TVbsBuiltin kBuiltins[] = {
    {"Array", 0, 1 << 20, Array}, {"UBound", 1, 2, UBound}, {"LBound", 1, 2, LBound},
    {"Split", 1, 4, Split},       {"Join", 1, 2, Join},     {"Filter", 2, 4, Filter},
};

}  // namespace

std::span<const TVbsBuiltin> VbsArrayBuiltins() { return kBuiltins; }

}  // namespace lum
