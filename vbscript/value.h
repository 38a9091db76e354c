// A script value: one of the language's variant subtypes (Empty, Null,
// Boolean, Byte, Integer, Long, Single, Double, Currency, Date, String,
// Object or Nothing, Error) or an array of values. Arrays are shared until
// written, so assigning one copies it in effect without copying its items.
#pragma once

#include "vbscript/dispatch.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace lum {

class TVbsArray;

// Bytes of strings and array slots made on this thread since the script
// engine last measured what its values hold (TVbsInterp::CheckMemory): a
// cheap count that says when measuring is due.
extern thread_local int64_t vbsMadeBytes;

// The internal tags; the heap kinds come last so one compare tells whether
// a value owns anything. `Ref` only ever sits in the slot of a ByRef
// parameter and points at the caller's variable.
enum class TVbsType : uint8_t {
    Empty,
    Null,
    Boolean,
    Byte,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    Error,
    Ref,
    String,
    Object,
    Array,
};

// VarType numbers.
constexpr int vbEmpty = 0;
constexpr int vbNull = 1;
constexpr int vbInteger = 2;
constexpr int vbLong = 3;
constexpr int vbSingle = 4;
constexpr int vbDouble = 5;
constexpr int vbCurrency = 6;
constexpr int vbDate = 7;
constexpr int vbString = 8;
constexpr int vbObject = 9;
constexpr int vbError = 10;
constexpr int vbBoolean = 11;
constexpr int vbVariant = 12;
constexpr int vbByte = 17;
constexpr int vbArray = 8192;

class TVbsValue {
public:
    TVbsValue() noexcept : type_(TVbsType::Empty) { u_.i64 = 0; }
    TVbsValue(const TVbsValue& o) : type_(o.type_)
    {
        if (o.IsHeap())
            CopyHeap(o);
        else
            u_.i64 = o.u_.i64;
    }
    // Qt strings may be moved in memory as bytes (they are relocatable), so
    // a move copies the payload and leaves the source Empty.
    TVbsValue(TVbsValue&& o) noexcept : type_(o.type_)
    {
        std::memcpy(static_cast<void*>(&u_), static_cast<const void*>(&o.u_), sizeof u_);
        o.type_ = TVbsType::Empty;
    }
    TVbsValue& operator=(const TVbsValue& o)
    {
        if (this != &o) {
            TVbsValue copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    TVbsValue& operator=(TVbsValue&& o) noexcept
    {
        if (this != &o) {
            Clear();
            new (this) TVbsValue(std::move(o));
        }
        return *this;
    }
    ~TVbsValue()
    {
        if (IsHeap())
            ReleaseHeap();
    }

    static TVbsValue Null() { return TVbsValue(TVbsType::Null); }
    static TVbsValue Boolean(bool v) { return Scalar<&U::b>(TVbsType::Boolean, v); }
    static TVbsValue Byte(uint8_t v) { return Scalar<&U::by>(TVbsType::Byte, v); }
    static TVbsValue Integer(int16_t v) { return Scalar<&U::i16>(TVbsType::Integer, v); }
    static TVbsValue Long(int32_t v) { return Scalar<&U::i32>(TVbsType::Long, v); }
    static TVbsValue Single(float v) { return Scalar<&U::f>(TVbsType::Single, v); }
    static TVbsValue Double(double v) { return Scalar<&U::d>(TVbsType::Double, v); }
    // Ten-thousandths.
    static TVbsValue Currency(int64_t scaled) { return Scalar<&U::i64>(TVbsType::Currency, scaled); }
    // Days since 1899-12-30.
    static TVbsValue Date(double v) { return Scalar<&U::d>(TVbsType::Date, v); }
    static TVbsValue String(QString v)
    {
        TVbsValue r(TVbsType::String);
        vbsMadeBytes += v.size() * int64_t(sizeof(QChar));
        new (r.u_.s) QString(std::move(v));
        return r;
    }
    // Adds a reference of its own; null is Nothing.
    static TVbsValue Object(IVbsDispatch* v)
    {
        TVbsValue r(TVbsType::Object);
        r.u_.obj = v;
        if (v)
            v->AddRef();
        return r;
    }
    static TVbsValue Nothing() { return Object(nullptr); }
    // Takes over the caller's reference.
    static TVbsValue AdoptArray(TVbsArray* v) { return Scalar<&U::arr>(TVbsType::Array, v); }
    static TVbsValue Error(int32_t code) { return Scalar<&U::i32>(TVbsType::Error, code); }
    // An argument left out of a call ("f(1, , 3)").
    static TVbsValue Missing() { return Error(DISP_E_PARAMNOTFOUND); }
    static TVbsValue RefTo(TVbsValue* target) { return Scalar<&U::ref>(TVbsType::Ref, target); }

    TVbsType Type() const { return type_; }
    bool IsHeap() const { return type_ >= TVbsType::String; }
    bool IsEmpty() const { return type_ == TVbsType::Empty; }
    bool IsNull() const { return type_ == TVbsType::Null; }
    bool IsString() const { return type_ == TVbsType::String; }
    bool IsObject() const { return type_ == TVbsType::Object; }
    bool IsNothing() const { return type_ == TVbsType::Object && !u_.obj; }
    bool IsArray() const { return type_ == TVbsType::Array; }
    bool IsRef() const { return type_ == TVbsType::Ref; }
    bool IsMissing() const { return type_ == TVbsType::Error && u_.i32 == DISP_E_PARAMNOTFOUND; }
    // Byte, Integer, Long (and Boolean, which computes as an Integer).
    bool IsIntegral() const { return type_ >= TVbsType::Boolean && type_ <= TVbsType::Long; }

    bool AsBoolean() const { return u_.b; }
    uint8_t AsByte() const { return u_.by; }
    int16_t AsInteger() const { return u_.i16; }
    int32_t AsLong() const { return u_.i32; }
    float AsSingle() const { return u_.f; }
    double AsDouble() const { return u_.d; }
    int64_t AsCurrency() const { return u_.i64; }
    double AsDate() const { return u_.d; }
    int32_t AsError() const { return u_.i32; }
    const QString& AsString() const { return *Str(); }
    QString& StringRef() { return *Str(); }
    IVbsDispatch* AsObject() const { return u_.obj; }
    const TVbsArray* AsArray() const { return u_.arr; }
    // The array for writing: a shared one is copied first.
    TVbsArray* MutableArray();
    TVbsValue* RefTarget() const { return u_.ref; }

    // An integral value (Boolean, Byte, Integer, Long) as a 32-bit number;
    // True is -1.
    int32_t IntegralValue() const
    {
        switch (type_) {
        case TVbsType::Boolean: return u_.b ? -1 : 0;
        case TVbsType::Byte: return u_.by;
        case TVbsType::Integer: return u_.i16;
        default: return u_.i32;
        }
    }

    // The value a variable slot holds, through a ByRef reference.
    const TVbsValue& Deref() const { return type_ == TVbsType::Ref ? *u_.ref : *this; }
    TVbsValue& Deref() { return type_ == TVbsType::Ref ? *u_.ref : *this; }

    void Clear()
    {
        if (IsHeap())
            ReleaseHeap();
        type_ = TVbsType::Empty;
        u_.i64 = 0;
    }

    // The VarType number (8204 for an array of values).
    int VarType() const;
    // TypeName's answer.
    QString TypeName() const;

private:
    explicit TVbsValue(TVbsType t) noexcept : type_(t) { u_.i64 = 0; }
    QString* Str() { return std::launder(reinterpret_cast<QString*>(u_.s)); }
    const QString* Str() const { return std::launder(reinterpret_cast<const QString*>(u_.s)); }
    void CopyHeap(const TVbsValue& o);
    void ReleaseHeap();

    union U {
        bool b;
        uint8_t by;
        int16_t i16;
        int32_t i32;
        float f;
        double d;
        int64_t i64;
        IVbsDispatch* obj;
        TVbsArray* arr;
        TVbsValue* ref;
        alignas(QString) unsigned char s[sizeof(QString)];
    };

    template <auto Member, class T>
    static TVbsValue Scalar(TVbsType type, T v)
    {
        TVbsValue r(type);
        r.u_.*Member = v;
        return r;
    }

    TVbsType type_;
    U u_;
};

// An array of values with zero-based bounds in up to 60 dimensions, stored
// with the first index running fastest so that ReDim Preserve of the last
// dimension keeps every item in place. Shared by reference count.
class TVbsArray {
public:
    static constexpr int kMaxDimensions = 60;

    // A new array (one reference) of the given upper bounds; -1 gives an
    // empty dimension. No bounds: the dynamic array not yet dimensioned.
    static TVbsArray* Create(std::vector<int32_t> upper);
    // A one-dimensional array of the values.
    static TVbsArray* FromValues(std::vector<TVbsValue> values);

    void AddRef() { ++refs_; }
    void Release()
    {
        if (--refs_ == 0)
            delete this;
    }
    bool Shared() const { return refs_ > 1; }
    TVbsArray* Clone() const;

    int Dimensions() const { return static_cast<int>(upper_.size()); }
    int32_t UpperBound(int dimension) const { return upper_[dimension]; }
    const std::vector<int32_t>& UpperBounds() const { return upper_; }
    size_t Count() const { return items_.size(); }
    // The item's place, or -1 when an index is outside its bounds or the
    // number of indices is wrong.
    int64_t FlatIndex(std::span<const int32_t> indices) const;

    const TVbsValue& At(size_t flat) const { return items_[flat]; }
    // Stores a value; false when it would nest arrays deeper than the limit.
    bool Set(size_t flat, TVbsValue value);
    const std::vector<TVbsValue>& Items() const { return items_; }

    // Keeps the first dimensions and gives the last one a new bound.
    void ResizeLast(int32_t upper);
    // Empties every item, keeping the bounds.
    void ClearItems();

    // How deeply arrays nest inside this one (1 for an array of scalars).
    int Depth() const { return depth_; }
    static constexpr int kMaxDepth = 64;

private:
    TVbsArray() = default;
    ~TVbsArray() = default;

    int refs_ = 1;
    int depth_ = 1;
    std::vector<int32_t> upper_;
    std::vector<TVbsValue> items_;
};

// Element count of the bounds, -1 when it passes `limit`.
int64_t VbsArrayCount(std::span<const int32_t> upper, int64_t limit);

}  // namespace lum
