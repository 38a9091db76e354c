/*
 * Implements Variant, a tagged value held in a std::variant whose alternative index determines its
 * VarType through a table. The As* readers convert between kinds on demand. Most numeric reads
 * funnel through AsInt64 or AsDouble, strings are parsed after trimming, and any conversion with
 * no rule throws EVariantError through CannotConvert. Arrays are held behind a shared pointer to a
 * const vector, so copies of an array Variant share one set of elements. Equality compares
 * same-kind values directly and compares mixed numeric kinds by value.
 */
#include "framework/core/variant.h"

#include "framework/core/exceptions.h"

#include <cmath>
#include <charconv>
#include <limits>

namespace lum {

QString VarTypeName(VarType t)
{
    // Ordered like VarType's enumerators, because the cast below uses the enumerator as the index.
    static const char* const kNames[] = {"Empty", "Null", "Boolean", "Smallint", "Integer", "Int64",
                                         "Double", "Currency", "Date", "String", "Array", "Object"};
    return QString::fromLatin1(kNames[static_cast<int>(t)]);
}

Variant::Variant(std::vector<Variant> items) : v_(std::make_shared<const std::vector<Variant>>(std::move(items))) {}

Variant Variant::Null()
{
    Variant v;
    // A default Variant is Empty, so Null needs its own tag to stay a distinct kind.
    v.v_ = NullTag{};
    return v;
}

Variant Variant::FromDate(TDateTime d)
{
    Variant v;
    // The tag puts dates in a different alternative from plain double, even though both hold a
    // double.
    v.v_ = DateTag{d};
    return v;
}

VarType Variant::Type() const
{
    // Maps v_.index() to VarType, so this table must list kinds in the same order as the
    // alternatives of v_.
    static constexpr VarType kTypes[] = {VarType::Empty,  VarType::Null,     VarType::Boolean, VarType::Smallint,
                                         VarType::Integer, VarType::Int64,   VarType::Double,  VarType::Currency,
                                         VarType::Date,    VarType::String,  VarType::Array,   VarType::Object};
    return kTypes[v_.index()];
}

bool Variant::IsOrdinal() const
{
    const VarType t = Type();
    return t == VarType::Boolean || t == VarType::Smallint || t == VarType::Integer || t == VarType::Int64;
}

bool Variant::IsNumeric() const
{
    const VarType t = Type();
    return IsOrdinal() || t == VarType::Double || t == VarType::Currency || t == VarType::Date;
}

// Always throws. The switches below fall through after calling it and rely on that.
void Variant::CannotConvert(VarType to) const
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeName(Type()), VarTypeName(to)));
}

bool Variant::AsBoolean() const
{
    switch (Type()) {
    case VarType::Boolean: return std::get<bool>(v_);
    case VarType::String: {
        // Accepts "true" or "false" in any case, or else any number, with nonzero meaning true. So
        // "0.0" gives false, and "yes" throws.
        const QString s = std::get<QString>(v_).trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) CannotConvert(VarType::Boolean);
        return d != 0;
    }
    // Empty reads as false. Null is not numeric, so it reaches the default branch and throws.
    case VarType::Empty: return false;
    default:
        if (IsNumeric()) return AsDouble() != 0;
        CannotConvert(VarType::Boolean);
    }
}

int64_t Variant::AsInt64() const
{
    switch (Type()) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case VarType::Smallint: return std::get<int16_t>(v_);
    case VarType::Integer: return std::get<int32_t>(v_);
    case VarType::Int64: return std::get<int64_t>(v_);
    case VarType::String: {
        const QString s = std::get<QString>(v_).trimmed();
        bool ok = false;
        // Tries an exact integer parse first, so large values keep every digit. Only then does it
        // parse as a double and round; "2.5" gives 2 under the default round-to-even mode.
        const qlonglong i = s.toLongLong(&ok);
        if (ok) return i;
        const double d = s.toDouble(&ok);
        // 9.2e18 lies below the int64_t maximum of about 9.22e18, so the cast cannot overflow. The
        // negated test also rejects NaN.
        if (!ok || !(std::fabs(d) < 9.2e18)) CannotConvert(VarType::Int64);
        return static_cast<int64_t>(std::nearbyint(d));
    }
    // Dividing scaled by 10000 truncates toward zero, so a scaled value of 19900 gives 1, while
    // Double values round.
    case VarType::Currency: return std::get<Currency>(v_).scaled / 10000;
    case VarType::Double:
    case VarType::Date: {
        const double d = AsDouble();
        if (!(std::fabs(d) < 9.2e18)) CannotConvert(VarType::Int64);
        return static_cast<int64_t>(std::nearbyint(d));
    }
    default: CannotConvert(VarType::Int64);
    }
}

int32_t Variant::AsInteger() const
{
    const int64_t v = AsInt64();
    // Checks the range after widening, so an Int64 of 3000000000 throws instead of wrapping.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        CannotConvert(VarType::Integer);
    return static_cast<int32_t>(v);
}

double Variant::AsDouble() const
{
    switch (Type()) {
    case VarType::Double: return std::get<double>(v_);
    case VarType::Date: return std::get<DateTag>(v_).v;
    case VarType::Currency: return std::get<Currency>(v_).ToDouble();
    case VarType::String: {
        bool ok = false;
        const double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        if (!ok) CannotConvert(VarType::Double);
        return d;
    }
    default:
        // Ordinals and Empty go through AsInt64, so Empty gives 0.0. Null, Array and Object throw.
        if (IsOrdinal() || IsEmpty()) return static_cast<double>(AsInt64());
        CannotConvert(VarType::Double);
    }
}

Currency Variant::AsCurrency() const
{
    if (Type() == VarType::Currency) return std::get<Currency>(v_);
    // Other kinds go through AsDouble, so strings are parsed and ordinals widened first.
    return Currency::FromDouble(AsDouble());
}

// Converts through AsDouble, so any numeric kind or numeric string reads as a date.
TDateTime Variant::AsDateTime() const { return AsDouble(); }

QString Variant::AsString() const
{
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::String: return std::get<QString>(v_);
    case VarType::Boolean: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Double: return FloatToTextGeneral(std::get<double>(v_));
    case VarType::Currency: return FloatToTextGeneral(std::get<Currency>(v_).ToDouble());
    case VarType::Date: return FloatToTextGeneral(std::get<DateTag>(v_).v);
    case VarType::Array:
    // CannotConvert throws, so these cases never fall into the default branch.
    case VarType::Object: CannotConvert(VarType::String);
    // Only the ordinals remain here, printed as integers. Boolean is handled above, so it reads
    // "True" rather than "1".
    default: return QString::number(AsInt64());
    }
}

TObject* Variant::AsObject() const
{
    if (Type() == VarType::Object) return std::get<TObject*>(v_);
    // Empty and Null both read as no object.
    if (IsEmptyOrNull()) return nullptr;
    CannotConvert(VarType::Object);
}

const std::vector<Variant>& Variant::AsArray() const
{
    if (Type() != VarType::Array) CannotConvert(VarType::Array);
    return *std::get<Array>(v_);
}

bool operator==(const Variant& a, const Variant& b)
{
    // For the same alternative, values compare directly. Arrays compare element by element rather
    // than by shared pointer, so two separately built arrays with equal items are equal.
    if (a.v_.index() == b.v_.index()) {
        if (a.Type() == VarType::Array) return a.AsArray() == b.AsArray();
        return a.v_ == b.v_;
    }
    // Mixed numeric kinds compare by value: Smallint 3 equals Int64 3 as integers, and Integer 3
    // equals Double 3.0 through doubles. Boolean never equals a number, and strings never equal
    // numbers.
    if (a.IsNumeric() && b.IsNumeric() && a.Type() != VarType::Boolean && b.Type() != VarType::Boolean) {
        if (a.IsOrdinal() && b.IsOrdinal()) return a.AsInt64() == b.AsInt64();
        return a.AsDouble() == b.AsDouble();
    }
    return false;
}

QString FloatToTextGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");
    // 15 significant digits; to_chars ignores the process locale.
    char buf[64];
    // Scientific notation with 14 fraction digits gives 15 significant digits; 1234.5 yields
    // "1.23450000000000e+03".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    // Split into digits and exponent, then lay out fixed or scientific.
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) s.remove(0, 1);
    const int ePos = s.indexOf(QLatin1Char('e'));
    int exponent = s.mid(ePos + 1).toInt();
    // Drops the point and trailing zeros, so that example becomes digits "12345" with exponent 3.
    QString digits = s.left(ePos).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    QString out;
    // Uses fixed notation for exponents -5..14. With exponent 3, the point goes after four digits:
    // "1234.5". For 0.0001, digits "1" and exponent -4 give "0.0001".
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out = QStringLiteral("0") + decimalSeparator + QString(-exponent - 1, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent + 1) {
            // Whole numbers are padded with zeros: 1.5e10 has digits "15" and exponent 10, giving
            // "15000000000".
            out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        } else {
            out = digits.left(exponent + 1) + decimalSeparator + digits.mid(exponent + 1);
        }
    } else {
        // Outside that range, it writes one digit before the point and then the exponent, signed
        // only when negative: 1e20 gives "1E20" and 1.5e-7 gives "1.5E-7".
        out = digits.left(1);
        if (digits.size() > 1) out += decimalSeparator + digits.mid(1);
        out += QLatin1Char('E');
        if (exponent < 0) out += QLatin1Char('-');
        out += QString::number(std::abs(exponent));
    }
    return negative ? QLatin1Char('-') + out : out;
}

}  // namespace lum
