// Run-time type information for published properties: what kind a value is,
// and for enumerations and sets their value names.
#pragma once

#include <QString>

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace lum {

class TMetaClass;

enum class TTypeKind { Unknown, Integer, Char, Enumeration, Float, String, Set, Class, Method, Variant, Int64 };
enum class TFloatType { Single, Double, Extended, Currency, DateTime };

// An integer constant with a name (clRed, ANSI_CHARSET); streams write the name.
struct TIdentMapEntry {
    int32_t value;
    const char* name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

bool IdentToInt(const QString& ident, int32_t& value, const TIdentMap& map);  // without regard to case
bool IntToIdent(int32_t value, QString& ident, const TIdentMap& map);

struct TTypeInfo {
    TTypeKind kind = TTypeKind::Unknown;
    QString name;
    // Integer, Char, Int64: the range; Integer may name its constants.
    int64_t minValue = 0;
    int64_t maxValue = 0;
    const TIdentMap* idents = nullptr;
    // Enumeration: value names in declaration order.
    QStringList names;
    // Set: the element enumeration.
    const TTypeInfo* element = nullptr;
    // Float.
    TFloatType floatType = TFloatType::Double;
    // Class: the class a value must inherit from.
    const TMetaClass* classType = nullptr;
};

QString GetEnumName(const TTypeInfo* type, int value);  // empty when out of range
int GetEnumValue(const TTypeInfo* type, const QString& name);  // -1 when unknown; without regard to case
QString SetToString(const TTypeInfo* setType, uint32_t bits, bool brackets = false);
uint32_t StringToSet(const TTypeInfo* setType, const QString& text);  // EPropertyConvertError on an unknown element

TTypeInfo MakeEnumTypeInfo(const char* name, const char* commaSeparatedNames);
TTypeInfo MakeSetTypeInfo(const TTypeInfo* element);

// A set of up to 32 elements of an enumeration, as published sets are.
template <class E>
class TSet {
public:
    using Element = E;
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items) Include(e);
    }
    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ >> static_cast<int>(e)) & 1u; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) { bits_ |= 1u << static_cast<int>(e); return *this; }
    constexpr TSet& Exclude(E e) { bits_ &= ~(1u << static_cast<int>(e)); return *this; }
    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    uint32_t bits_ = 0;
};

template <class T> struct IsTSet : std::false_type {};
template <class E> struct IsTSet<TSet<E>> : std::true_type {};

// Builtin types. Enumerations declared with LUM_ENUM answer through LumTypeInfo(E*).
const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* IntegerTypeInfo();   // 32-bit
const TTypeInfo* SmallintTypeInfo();
const TTypeInfo* ByteTypeInfo();
const TTypeInfo* WordTypeInfo();
const TTypeInfo* CardinalTypeInfo();
const TTypeInfo* Int64TypeInfo();
const TTypeInfo* CharTypeInfo();
const TTypeInfo* StringTypeInfo();
const TTypeInfo* VariantTypeInfo();
const TTypeInfo* FloatTypeInfo(TFloatType type);
const TTypeInfo* MethodTypeInfo();

}  // namespace lum

// Declares an enumeration together with its value names, e.g.
//   LUM_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
#define LUM_ENUM(Name, ...)                                                                \
    enum Name : int { __VA_ARGS__ };                                                       \
    inline const ::lum::TTypeInfo* LumTypeInfo(Name*)                                      \
    {                                                                                      \
        static const ::lum::TTypeInfo info = ::lum::MakeEnumTypeInfo(#Name, #__VA_ARGS__); \
        return &info;                                                                      \
    }

// The same as a scoped enumeration, for value names that would clash (Default, MM).
#define LUM_ENUM_CLASS(Name, ...)                                                          \
    enum class Name : int { __VA_ARGS__ };                                                 \
    inline const ::lum::TTypeInfo* LumTypeInfo(Name*)                                      \
    {                                                                                      \
        static const ::lum::TTypeInfo info = ::lum::MakeEnumTypeInfo(#Name, #__VA_ARGS__); \
        return &info;                                                                      \
    }
