/*
 * Implements the heap side of script values and arrays: copying and releasing strings, objects and
 * arrays by their tag, copy-on-write of shared arrays, the VarType and TypeName answers, and array
 * creation, indexing and resizing. Create, FromValues, Clone and a growing ResizeLast each add
 * their new slots to vbsMadeBytes, so the engine's memory check knows when to measure. Set and
 * FromValues raise an array's depth when nested arrays go in.
 */
#include "vbscript/value.h"

#include <algorithm>

namespace lum {

thread_local int64_t vbsMadeBytes = 0;

namespace {

// Counts only the slots themselves; a string's characters are counted when TVbsValue::String makes
// it.
void CountSlots(size_t count) { vbsMadeBytes += int64_t(count * sizeof(TVbsValue)); }

}  // namespace

// Runs with type_ already copied from o and the union unused. An array gains a reference instead
// of being cloned, and its pointer is taken as non-null.
void TVbsValue::CopyHeap(const TVbsValue& o)
{
    switch (o.type_) {
    case TVbsType::String: new (u_.s) QString(*o.Str()); break;
    case TVbsType::Object:
        u_.obj = o.u_.obj;
        if (u_.obj)
            u_.obj->AddRef();
        break;
    case TVbsType::Array:
        u_.arr = o.u_.arr;
        u_.arr->AddRef();
        break;
    default: u_.i64 = o.u_.i64; break;
    }
}

void TVbsValue::ReleaseHeap()
{
    switch (type_) {
    case TVbsType::String: Str()->~QString(); break;
    case TVbsType::Object:
        if (u_.obj)
            u_.obj->Release();
        break;
    case TVbsType::Array: u_.arr->Release(); break;
    default: break;
    }
    // Leaving the value Empty makes a later Clear or destructor do nothing.
    type_ = TVbsType::Empty;
    u_.i64 = 0;
}

TVbsArray* TVbsValue::MutableArray()
{
    // Copy-on-write, for example after a = b the array has two references, and writing through a
    // clones it, drops one reference from the original (left to b) and keeps the clone with one
    // reference.
    if (u_.arr->Shared()) {
        TVbsArray* copy = u_.arr->Clone();
        u_.arr->Release();
        u_.arr = copy;
    }
    return u_.arr;
}

int TVbsValue::VarType() const
{
    switch (type_) {
    case TVbsType::Empty: return vbEmpty;
    case TVbsType::Null: return vbNull;
    case TVbsType::Boolean: return vbBoolean;
    case TVbsType::Byte: return vbByte;
    case TVbsType::Integer: return vbInteger;
    case TVbsType::Long: return vbLong;
    case TVbsType::Single: return vbSingle;
    case TVbsType::Double: return vbDouble;
    case TVbsType::Currency: return vbCurrency;
    case TVbsType::Date: return vbDate;
    case TVbsType::Error: return vbError;
    case TVbsType::String: return vbString;
    case TVbsType::Object: return vbObject;
    // 8192 + 12 gives 8204.
    case TVbsType::Array: return vbArray + vbVariant;
    case TVbsType::Ref: return u_.ref->VarType();
    }
    return vbEmpty;
}

QString TVbsValue::TypeName() const
{
    switch (type_) {
    case TVbsType::Empty: return QStringLiteral("Empty");
    case TVbsType::Null: return QStringLiteral("Null");
    case TVbsType::Boolean: return QStringLiteral("Boolean");
    case TVbsType::Byte: return QStringLiteral("Byte");
    case TVbsType::Integer: return QStringLiteral("Integer");
    case TVbsType::Long: return QStringLiteral("Long");
    case TVbsType::Single: return QStringLiteral("Single");
    case TVbsType::Double: return QStringLiteral("Double");
    case TVbsType::Currency: return QStringLiteral("Currency");
    case TVbsType::Date: return QStringLiteral("Date");
    case TVbsType::Error: return QStringLiteral("Error");
    case TVbsType::String: return QStringLiteral("String");
    case TVbsType::Object: return u_.obj ? u_.obj->TypeName() : QStringLiteral("Nothing");
    case TVbsType::Array: return QStringLiteral("Variant()");
    case TVbsType::Ref: return u_.ref->TypeName();
    }
    return QString();
}

int64_t VbsArrayCount(std::span<const int32_t> upper, int64_t limit)
{
    // No bounds yields 0 items, the undimensioned dynamic array; a bound of -1 makes a zero
    // factor. Example: {2, 4} gives 3 * 5 = 15, and {3, -1} gives 0.
    int64_t count = upper.empty() ? 0 : 1;
    for (int32_t u : upper) {
        if (u < -1)
            return -1;
        count *= static_cast<int64_t>(u) + 1;
        if (count > limit)
            return -1;
    }
    return count;
}

TVbsArray* TVbsArray::Create(std::vector<int32_t> upper)
{
    auto* a = new TVbsArray;
    const int64_t count = VbsArrayCount(upper, INT64_MAX / 4);
    a->upper_ = std::move(upper);
    // A count of -1 leaves no items.
    a->items_.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    CountSlots(a->items_.size());
    return a;
}

TVbsArray* TVbsArray::FromValues(std::vector<TVbsValue> values)
{
    auto* a = new TVbsArray;
    // An empty vector gives the upper bound -1, an empty one-dimensional array.
    a->upper_.push_back(static_cast<int32_t>(values.size()) - 1);
    for (const TVbsValue& v : values)
        if (v.IsArray())
            a->depth_ = std::max(a->depth_, v.AsArray()->Depth() + 1);
    a->items_ = std::move(values);
    CountSlots(a->items_.size());
    return a;
}

TVbsArray* TVbsArray::Clone() const
{
    auto* a = new TVbsArray;
    a->depth_ = depth_;
    a->upper_ = upper_;
    // Nested arrays are shared by reference, not cloned.
    a->items_ = items_;
    CountSlots(a->items_.size());
    return a;
}

int64_t TVbsArray::FlatIndex(std::span<const int32_t> indices) const
{
    // Example: upper {2, 4} and indices {1, 3} give 1 + 3 * 3 = 10, the first index running
    // fastest.
    if (indices.size() != upper_.size() || upper_.empty())
        return -1;
    int64_t flat = 0;
    int64_t stride = 1;
    for (size_t d = 0; d < indices.size(); ++d) {
        if (indices[d] < 0 || indices[d] > upper_[d])
            return -1;
        flat += indices[d] * stride;
        stride *= static_cast<int64_t>(upper_[d]) + 1;
    }
    return flat;
}

bool TVbsArray::Set(size_t flat, TVbsValue value)
{
    if (value.IsArray()) {
        const int depth = value.AsArray()->Depth() + 1;
        if (depth > kMaxDepth)
            return false;
        // Depth only grows; overwriting a nested array does not lower it.
        depth_ = std::max(depth_, depth);
    }
    items_[flat] = std::move(value);
    return true;
}

void TVbsArray::ResizeLast(int32_t upper)
{
    // The last dimension is the slowest, so resizing only drops or appends items at the end and
    // every kept item stays at its flat index. Needs at least one dimension.
    upper_.back() = upper;
    const int64_t count = VbsArrayCount(upper_, INT64_MAX / 4);
    const size_t before = items_.size();
    items_.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    // Only added slots are counted.
    if (items_.size() > before)
        CountSlots(items_.size() - before);
}

void TVbsArray::ClearItems()
{
    // Clearing each item releases the strings, objects and arrays it held; bounds and depth stay.
    for (TVbsValue& v : items_)
        v.Clear();
}

}  // namespace lum
