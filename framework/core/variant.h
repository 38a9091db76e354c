// Variant: a value of one of the platform's variant kinds. Conversions follow
// the platform's rules; a conversion that cannot be made raises EVariantError.
#pragma once

#include "framework/core/currency.h"
#include "framework/core/date_time.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace lum {

class TObject;

enum class VarType { Empty, Null, Boolean, Smallint, Integer, Int64, Double, Currency, Date, String, Array, Object };

QString VarTypeName(VarType t);

class Variant {
public:
    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(const char* v) : v_(QString::fromUtf8(v)) {}
    Variant(TObject* v) : v_(v) {}
    Variant(std::vector<Variant> items);

    static Variant Null();
    static Variant FromDate(TDateTime v);

    VarType Type() const;
    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
    bool IsOrdinal() const;   // Boolean or an integer kind
    bool IsNumeric() const;   // ordinal, Double, Currency or Date

    bool AsBoolean() const;
    int32_t AsInteger() const;   // EVariantError when out of the 32-bit range
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    QString AsString() const;
    TObject* AsObject() const;
    const std::vector<Variant>& AsArray() const;

    // Same kind and value; numbers of different kinds compare by value.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct NullTag { bool operator==(const NullTag&) const = default; };
    struct DateTag { double v; bool operator==(const DateTag&) const = default; };
    using Array = std::shared_ptr<const std::vector<Variant>>;
    using Storage = std::variant<std::monostate, NullTag, bool, int16_t, int32_t, int64_t, double, Currency,
                                 DateTag, QString, Array, TObject*>;
    [[noreturn]] void CannotConvert(VarType to) const;

    Storage v_;
};

// The general float text: 15 significant digits, "." as separator, fixed
// notation from 1E-5 up to 1E15, otherwise mantissa and exponent.
QString FloatToTextGeneral(double value, QChar decimalSeparator = QLatin1Char('.'));

}  // namespace lum
