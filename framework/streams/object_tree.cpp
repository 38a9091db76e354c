/*
 * Builds and compares tree values. Each Make function starts from a default Null value, sets the
 * kind and fills only the field that kind uses, leaving the others empty or zero. Equality walks
 * the tree structurally and looks only at the fields each kind uses, so stale data in unused
 * fields never makes two values differ. Property lookup searches one object's own list, not its
 * children.
 */
#include "framework/streams/object_tree.h"

#include <bit>

namespace lum {

TStreamValue::TStreamValue() = default;
TStreamValue::~TStreamValue() = default;
TStreamValue::TStreamValue(const TStreamValue&) = default;
TStreamValue::TStreamValue(TStreamValue&&) noexcept = default;
TStreamValue& TStreamValue::operator=(const TStreamValue&) = default;
TStreamValue& TStreamValue::operator=(TStreamValue&&) noexcept = default;

TStreamValue TStreamValue::MakeNil()
{
    TStreamValue v;
    v.kind = TStreamValueKind::Nil;
    return v;
}

TStreamValue TStreamValue::MakeInteger(int64_t i)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Integer;
    v.integer = i;
    return v;
}

TStreamValue TStreamValue::MakeExtended(double d)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Extended;
    v.real = d;
    return v;
}

TStreamValue TStreamValue::MakeSingle(float f)
{
    // The float is widened to double exactly, so the text writer can narrow it back to the same
    // float.
    TStreamValue v;
    v.kind = TStreamValueKind::Single;
    v.real = f;
    return v;
}

TStreamValue TStreamValue::MakeDouble(double d)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Double;
    v.real = d;
    return v;
}

TStreamValue TStreamValue::MakeCurrency(Currency c)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Currency;
    v.currency = c;
    return v;
}

TStreamValue TStreamValue::MakeDate(double d)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Date;
    v.real = d;
    return v;
}

TStreamValue TStreamValue::MakeString(const QString& s)
{
    TStreamValue v;
    v.kind = TStreamValueKind::String;
    v.text = s;
    return v;
}

TStreamValue TStreamValue::MakeIdent(const QString& s)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Ident;
    v.text = s;
    return v;
}

TStreamValue TStreamValue::MakeBoolean(bool b)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Boolean;
    // Stored as 0 or 1, so any two true values compare equal through integer.
    v.integer = b ? 1 : 0;
    return v;
}

TStreamValue TStreamValue::MakeBinary(const QByteArray& bytes)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Binary;
    v.bytes = bytes;
    return v;
}

TStreamValue TStreamValue::MakeSet(const QStringList& names)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Set;
    v.names = names;
    return v;
}

TStreamValue TStreamValue::MakeList(std::vector<TStreamValue> items)
{
    TStreamValue v;
    v.kind = TStreamValueKind::List;
    v.items = std::move(items);
    return v;
}

TStreamValue TStreamValue::MakeCollection(std::vector<TStreamCollectionItem> elements)
{
    TStreamValue v;
    v.kind = TStreamValueKind::Collection;
    v.elements = std::move(elements);
    return v;
}

bool TStreamValue::IsFloat() const
{
    switch (kind) {
    case TStreamValueKind::Extended:
    case TStreamValueKind::Single:
    case TStreamValueKind::Double:
    case TStreamValueKind::Currency:
    // Currency counts as a float kind here even though its value lives in currency, not real.
    case TStreamValueKind::Date: return true;
    default: return false;
    }
}

bool operator==(const TStreamValue& a, const TStreamValue& b)
{
    // Different kinds never compare equal, even Integer 1 against Boolean true, or Single against
    // Double with the same real.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case TStreamValueKind::Null:
    case TStreamValueKind::Nil: return true;
    case TStreamValueKind::Integer:
    case TStreamValueKind::Boolean: return a.integer == b.integer;
    case TStreamValueKind::Extended:
    case TStreamValueKind::Single:
    case TStreamValueKind::Double:
    // Comparing bits also tells +0.0 from -0.0, and NaNs with different payloads compare unequal.
    case TStreamValueKind::Date: return std::bit_cast<uint64_t>(a.real) == std::bit_cast<uint64_t>(b.real);
    case TStreamValueKind::Currency: return a.currency == b.currency;
    case TStreamValueKind::String:
    case TStreamValueKind::Ident: return a.text == b.text;
    case TStreamValueKind::Binary: return a.bytes == b.bytes;
    case TStreamValueKind::Set: return a.names == b.names;
    case TStreamValueKind::List: return a.items == b.items;
    case TStreamValueKind::Collection: return a.elements == b.elements;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

bool operator==(const TStreamCollectionItem& a, const TStreamCollectionItem& b)
{
    // The order counts only when the item carries one, so an order left behind a false hasOrder is
    // ignored.
    return a.hasOrder == b.hasOrder && (!a.hasOrder || a.order == b.order) && a.properties == b.properties;
}

bool operator==(const TStreamProperty& a, const TStreamProperty& b)
{
    return a.name == b.name && a.value == b.value;
}

bool operator==(const TStreamObject& a, const TStreamObject& b)
{
    // Flags must match exactly. Position is compared only under ffChildPos, the only case in which
    // the text reader sets it. Children compare in order, recursively.
    return a.flags == b.flags && ((a.flags & ffChildPos) == 0 || a.position == b.position) &&
           a.className == b.className && a.name == b.name && a.properties == b.properties && a.children == b.children;
}

const TStreamProperty* TStreamObject::FindProperty(const QString& n) const
{
    // Returns the first match in list order, so "font.name" finds "Font.Name". With names that
    // differ only in case, the earlier one wins. The pointer refers into properties and goes stale
    // once that vector changes.
    for (const TStreamProperty& p : properties)
        if (p.name.compare(n, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

}  // namespace lum
