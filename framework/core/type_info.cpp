/*
 * Implements lookups between names and values for the run-time type records: identifier maps for
 * named integer constants, enumeration names by position, and sets as 32-bit masks where bit i
 * stands for element name i. The builders return TTypeInfo records by value. Each builtin accessor
 * keeps one function-local static record and returns its address, so that pointer stays valid for
 * the life of the program. Set conversion reads names through setType->element without a null
 * check, so both setType and its element must be non-null.
 */
#include "framework/core/type_info.h"

#include "framework/core/exceptions.h"

#include <limits>

namespace lum {

// Scans in map order, and the first entry whose name matches without regard to case wins. When
// nothing matches, value is left untouched.
bool IdentToInt(const QString& ident, int32_t& value, const TIdentMap& map)
{
    for (const auto& e : map)
        if (ident.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            value = e.value;
            return true;
        }
    return false;
}

// When several names share a value, the first entry in the map wins. ident is unchanged on
// failure.
bool IntToIdent(int32_t value, QString& ident, const TIdentMap& map)
{
    for (const auto& e : map)
        if (e.value == value) {
            ident = QLatin1String(e.name);
            return true;
        }
    return false;
}

QString GetEnumName(const TTypeInfo* type, int value)
{
    // Enumeration values are positions in names, so a null type or a value outside 0..size-1
    // yields an empty string.
    if (!type || value < 0 || value >= type->names.size())
        return {};
    return type->names[value];
}

int GetEnumValue(const TTypeInfo* type, const QString& name)
{
    if (!type)
        return -1;
    // Returns the first matching position, e.g. "TRUE" against Boolean's names gives 1.
    for (int i = 0; i < type->names.size(); ++i)
        if (type->names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString SetToString(const TTypeInfo* setType, uint32_t bits, bool brackets)
{
    QStringList parts;
    const TTypeInfo* element = setType->element;
    // Bit i maps to names[i], and bits past 31 or beyond the name count are not written. E.g. bits
    // 0b101 over names a,b,c give "a,c", or "[a,c]" with brackets.
    for (int i = 0; i < 32 && i < element->names.size(); ++i)
        if (bits & (1u << i))
            parts << element->names[i];
    const QString s = parts.join(QLatin1Char(','));
    return brackets ? QLatin1Char('[') + s + QLatin1Char(']') : s;
}

uint32_t StringToSet(const TTypeInfo* setType, const QString& text)
{
    // Accepts both "[a, b]" and "a,b", stripping one bracket at each end after trimming. Empty
    // text or "[]" yields 0.
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('['))) s.remove(0, 1);
    if (s.endsWith(QLatin1Char(']'))) s.chop(1);
    uint32_t bits = 0;
    for (const QString& part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // Skips items that are blank after trimming, as in "a, ,b".
        if (name.isEmpty()) continue;
        const int v = GetEnumValue(setType->element, name);
        // Rejects unknown names and positions that cannot fit in a 32-bit mask.
        if (v < 0 || v >= 32)
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(name));
        bits |= 1u << v;
    }
    return bits;
}

TTypeInfo MakeEnumTypeInfo(const char* name, const char* commaSeparatedNames)
{
    TTypeInfo t;
    t.kind = TTypeKind::Enumeration;
    t.name = QLatin1String(name);
    // The names come from the macro's stringized argument list, which keeps the blanks after
    // commas. Trimming turns "False, True" into "False" and "True".
    for (const QString& part : QString::fromLatin1(commaSeparatedNames).split(QLatin1Char(','), Qt::SkipEmptyParts))
        t.names << part.trimmed();
    t.minValue = 0;
    // Values run from 0 to count-1, so an empty name list gives maxValue -1.
    t.maxValue = t.names.size() - 1;
    return t;
}

TTypeInfo MakeSetTypeInfo(const TTypeInfo* element)
{
    TTypeInfo t;
    t.kind = TTypeKind::Set;
    // A set record has no range or names of its own; element names are read through element.
    t.name = QStringLiteral("set of ") + element->name;
    t.element = element;
    return t;
}

namespace {

// Builds the builtin ordinal, string, variant and method records, which differ only in kind, name
// and range.
TTypeInfo Ordinal(TTypeKind kind, const char* name, int64_t lo, int64_t hi)
{
    TTypeInfo t;
    t.kind = kind;
    t.name = QLatin1String(name);
    t.minValue = lo;
    t.maxValue = hi;
    return t;
}

}  // namespace

const TTypeInfo* BooleanTypeInfo()
{
    // Boolean is an enumeration, so it converts by name through GetEnumName and GetEnumValue
    // rather than as an integer range.
    static const TTypeInfo t = MakeEnumTypeInfo("Boolean", "False, True");
    return &t;
}
const TTypeInfo* IntegerTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Integer, "Integer", INT32_MIN, INT32_MAX);
    return &t;
}
const TTypeInfo* SmallintTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Integer, "Smallint", INT16_MIN, INT16_MAX);
    return &t;
}
const TTypeInfo* ByteTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Integer, "Byte", 0, 255);
    return &t;
}
const TTypeInfo* WordTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Integer, "Word", 0, 65535);
    return &t;
}
const TTypeInfo* CardinalTypeInfo()
{
    // UINT32_MAX fits in the int64_t maxValue, so Cardinal keeps its full unsigned range.
    static const TTypeInfo t = Ordinal(TTypeKind::Integer, "Cardinal", 0, UINT32_MAX);
    return &t;
}
const TTypeInfo* Int64TypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Int64, "Int64", INT64_MIN, INT64_MAX);
    return &t;
}
const TTypeInfo* CharTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Char, "Char", 0, 65535);
    return &t;
}
const TTypeInfo* StringTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::String, "String", 0, 0);
    return &t;
}
const TTypeInfo* VariantTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Variant, "Variant", 0, 0);
    return &t;
}
const TTypeInfo* MethodTypeInfo()
{
    static const TTypeInfo t = Ordinal(TTypeKind::Method, "TMethod", 0, 0);
    return &t;
}
const TTypeInfo* FloatTypeInfo(TFloatType type)
{
    static const auto make = [](TFloatType ft, const char* name) {
        TTypeInfo t;
        t.kind = TTypeKind::Float;
        t.name = QLatin1String(name);
        t.floatType = ft;
        return t;
    };
    static const TTypeInfo all[] = {make(TFloatType::Single, "Single"), make(TFloatType::Double, "Double"),
                                    make(TFloatType::Extended, "Extended"), make(TFloatType::Currency, "Currency"),
                                    make(TFloatType::DateTime, "TDateTime")};
    // Indexes the table by the enumerator's position, so the table order must follow TFloatType's
    // declaration order. Each float type gets one shared record.
    return &all[static_cast<int>(type)];
}

}  // namespace lum
