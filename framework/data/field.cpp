/*
 * Implements the field classes: property registration for streaming, binding a field to a data
 * set, and reading the current row's value as text, numbers, Boolean, date-time, bytes or variant.
 * Every reader starts from CurrentValue, which gives a TFieldValue from the data set's row (data
 * fields), from calcValue_ (calculated fields) or from another data set (lookup fields). The As*
 * methods then convert it by storage kind and call ConvertError when that fails. DisplayText
 * routes non-null values (and null blobs) through the virtual GetDisplayText, which subclasses
 * override to apply masks, currency, precision or labels through the display_text functions.
 * Setters that change the data set, name, kind or size throw while the data set is open.
 */
#include "framework/data/field.h"

#include "framework/data/data_error.h"
#include "framework/data/data_set.h"
#include "framework/data/display_text.h"
#include "framework/format/decimal_digits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {

// The defaults here match the constructors: string size 20, BCD size 4, bytes size 16, float
// precision 15. Lookup is not stored because its value is derived entirely from FieldKind, and
// DisplayLabel is stored only when it differs from the field name.
LUM_REGISTER(TField,
             // name                  getter / setter                                          default
             Prop("DisplayLabel", &Self::DisplayLabel, &Self::SetDisplayLabel).Stored(&Self::DisplayLabelStored),
             Prop("FieldKind", &Self::FieldKind, &Self::SetFieldKind).Default(fkData),
             Prop("FieldName", &Self::FieldName, &Self::SetFieldName),
             Prop("KeyFields", &Self::KeyFields, &Self::SetKeyFields),
             Prop("LookupDataSet", &Self::LookupDataSet, &Self::SetLookupDataSet),
             Prop("LookupKeyFields", &Self::LookupKeyFields, &Self::SetLookupKeyFields),
             Prop("LookupResultField", &Self::LookupResultField, &Self::SetLookupResultField),
             Prop("Lookup", &Self::Lookup, &Self::SetLookup).Stored(false),
             Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true))
LUM_REGISTER(TStringField, Prop("Size", &Self::Size, &Self::SetSize).Default(20))
LUM_REGISTER(TWideStringField)
LUM_REGISTER(TNumericField, Prop("DisplayFormat", &Self::DisplayFormat, &Self::SetDisplayFormat))
LUM_REGISTER(TIntegerField)
LUM_REGISTER(TSmallintField)
LUM_REGISTER(TWordField)
LUM_REGISTER(TAutoIncField)
LUM_REGISTER(TLargeintField)
LUM_REGISTER(TFloatField, Prop("Currency", &Self::IsCurrency, &Self::SetCurrency).Default(false),
             Prop("Precision", &Self::Precision, &Self::SetPrecision).Default(15))
LUM_REGISTER(TCurrencyField, Prop("Currency", &Self::IsCurrency, &Self::SetCurrency).Default(true))
LUM_REGISTER(TBCDField, Prop("Currency", &Self::IsCurrency, &Self::SetCurrency).Default(false),
             Prop("Precision", &Self::Precision, &Self::SetPrecision).Default(0),
             Prop("Size", &Self::Size, &Self::SetSize).Default(4))
LUM_REGISTER(TBooleanField, Prop("DisplayValues", &Self::DisplayValues, &Self::SetDisplayValues))
LUM_REGISTER(TDateTimeField, Prop("DisplayFormat", &Self::DisplayFormat, &Self::SetDisplayFormat))
LUM_REGISTER(TDateField)
LUM_REGISTER(TTimeField)
LUM_REGISTER(TBytesField, Prop("Size", &Self::Size, &Self::SetSize).Default(16))
LUM_REGISTER(TVarBytesField)
LUM_REGISTER(TBlobField, Prop("Size", &Self::Size, &Self::SetSize).Default(0))
LUM_REGISTER(TMemoField)
LUM_REGISTER(TGraphicField)

void RegisterFieldClasses()
{
    RegisterClasses({TStringField::StaticClass(), TWideStringField::StaticClass(), TSmallintField::StaticClass(),
                     TIntegerField::StaticClass(), TWordField::StaticClass(), TAutoIncField::StaticClass(),
                     TLargeintField::StaticClass(), TFloatField::StaticClass(), TCurrencyField::StaticClass(),
                     TBCDField::StaticClass(), TBooleanField::StaticClass(), TDateField::StaticClass(),
                     TTimeField::StaticClass(), TDateTimeField::StaticClass(), TBytesField::StaticClass(),
                     TVarBytesField::StaticClass(), TBlobField::StaticClass(), TMemoField::StaticClass(),
                     TGraphicField::StaticClass()});
}

namespace {

// Converts a value of any kind to the storage of a field type.
TFieldValue FromVariant(const Variant& v, TFieldType type)
{
    // A default TFieldValue has null set, so an empty or null variant gives a null value of any
    // type.
    TFieldValue out;
    if (v.IsEmptyOrNull())
        return out;
    out.null = false;
    switch (StorageKindOf(type)) {
    // Booleans are kept as 0 or 1 in integer storage; ValueText and Value read them back as v.i !=
    // 0.
    case TStorageKind::Integer: out.i = type == ftBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsInt64(); break;
    case TStorageKind::Float: out.f = v.AsDouble(); break;
    case TStorageKind::String: out.s = v.AsString(); break;
    // Bytes are taken from the variant's string form as UTF-8, the same encoding AsBytes and Value
    // use in the other direction. A failed conversion in any of these As* calls throws
    // EVariantError, which SetValue turns into EDatabaseError.
    case TStorageKind::Bytes: out.b = v.AsString().toUtf8(); break;
    }
    return out;
}

}  // namespace

TField::TField(TComponent* owner) : TComponent(owner), storageKind_(StorageKindOf(ftUnknown)) {}

TField::TField(TComponent* owner, TFieldType type, int size)
    : TComponent(owner), dataType_(type), storageKind_(StorageKindOf(type)), size_(size)
{}

TField::~TField()
{
    // Removes the field from its data set's list so the data set keeps no pointer to a destroyed
    // field.
    if (dataSet_)
        dataSet_->RemoveField(this);
}

void TField::CheckInactive(const char* what) const
{
    // Only a field attached to an open data set is locked; a detached field or one on a closed
    // data set can change freely.
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(QStringLiteral("Cannot change %1 of field '%2' while the dataset is open")
                                 .arg(QLatin1String(what), fieldName_));
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    CheckInactive("the dataset");
    // The target data set must be closed too; the message reuses ClosedDataSetText with the word
    // "closed" replaced by "open".
    if (dataSet && dataSet->Active())
        throw EDatabaseError(ClosedDataSetText().replace(QLatin1String("closed"), QLatin1String("open")));
    // A nameless field skips the duplicate check, so several unnamed fields can join one data set.
    if (dataSet && !fieldName_.isEmpty() && dataSet->FindField(fieldName_))
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(fieldName_));
    if (dataSet_)
        dataSet_->RemoveField(this);
    // After this line the method does not assign dataSet_ again; only AddField, reached as a
    // TDataSet friend, can.
    dataSet_ = nullptr;
    if (dataSet)
        dataSet->AddField(this);
}

void TField::SetFieldName(const QString& name)
{
    if (name == fieldName_)
        return;
    CheckInactive("the name");
    if (dataSet_ && !name.isEmpty()) {
        TField* other = dataSet_->FindField(name);
        // A match that is this field itself is allowed, so a rename that FindField resolves back
        // to the same field does not fail.
        if (other && other != this)
            throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name));
    }
    fieldName_ = name;
}

void TField::SetFieldKind(TFieldKind kind)
{
    if (kind == fieldKind_)
        return;
    CheckInactive("the kind");
    fieldKind_ = kind;
}

// SetLookup(false) turns only a lookup field back into a data field; a calculated field stays
// calculated.
void TField::SetLookup(bool value) { SetFieldKind(value ? fkLookup : (fieldKind_ == fkLookup ? fkData : fieldKind_)); }

// Setting the label equal to the field name stores nothing, so DisplayLabel keeps following later
// renames and DisplayLabelStored stays false.
void TField::SetDisplayLabel(const QString& label) { displayLabel_ = label == fieldName_ ? QString() : label; }

void TField::SetSize(int size)
{
    // A negative size is refused before the open check, so it fails even on a closed data set.
    if (size < 0)
        throw EDatabaseError(QStringLiteral("Invalid field size %1").arg(size));
    CheckInactive("the size");
    size_ = size;
}

void TField::SetLookupDataSet(TDataSet* dataSet)
{
    if (dataSet == lookupDataSet_)
        return;
    if (dataSet && dataSet == dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot look up its own dataset").arg(fieldName_));
    // The free notification makes Notification clear lookupDataSet_ when that data set is removed,
    // so LookupValue never reads it afterwards.
    if (lookupDataSet_)
        RemoveFreeNotification(lookupDataSet_);
    lookupDataSet_ = dataSet;
    if (dataSet)
        FreeNotification(dataSet);
}

void TField::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == lookupDataSet_)
        lookupDataSet_ = nullptr;
}

int TField::Index() const
{
    if (!dataSet_)
        return -1;
    const auto& list = dataSet_->FieldList();
    // A field missing from its data set's list gives the list's size here, not -1.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TField::GetParentComponent() const { return dataSet_; }

void TField::SetParentComponent(TComponent* parent)
{
    if (auto* ds = dynamic_cast<TDataSet*>(parent))
        SetDataSet(ds);
}

TFieldValue TField::CurrentValue() const
{
    // No data set, a closed data set or an empty one all read as null, whatever the field kind.
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return {};
    switch (fieldKind_) {
    case fkCalculated: return calcValue_;
    case fkLookup: return LookupValue();
    default: break;
    }
    TFieldValue v;
    // fieldNo_ is 1-based and ReadCell takes a 0-based column: fieldNo_ 3 reads column 2. An
    // unbound field (0) stays null.
    if (fieldNo_ > 0)
        dataSet_->ReadCell(fieldNo_ - 1, v);
    return v;
}

TFieldValue TField::LookupValue() const
{
    if (!lookupDataSet_ || !lookupDataSet_->Active() || keyFields_.isEmpty())
        return {};
    std::vector<Variant> keys;
    // Each name in an "A;B" list is read from this field's own data set, and the values go to
    // Lookup in the same order as LookupKeyFields. The result is then converted to this field's
    // type.
    for (const QString& name : SplitFieldNames(keyFields_))
        keys.push_back(dataSet_->FieldByName(name)->Value());
    return FromVariant(lookupDataSet_->Lookup(lookupKeyFields_, keys, lookupResultField_), dataType_);
}

void TField::SetValue(const Variant& value)
{
    // Only a calculated field may be set, and only while its data set is computing calculated
    // fields.
    if (fieldKind_ != fkCalculated || !dataSet_ || !dataSet_->InCalcFields())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(fieldName_));
    try {
        // A null value has no text, so the message shows an empty value for it.
        calcValue_ = FromVariant(value, dataType_);
    } catch (const EVariantError&) {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'")
                                 .arg(value.IsEmptyOrNull() ? QString() : value.AsString(), fieldName_));
    }
}

void TField::ConvertError(const QString& typeName) const
{
    // The message shows the value's text through AsString, so the current row is read again.
    throw EDatabaseError(
        QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(AsString(), typeName, fieldName_));
}

namespace {

// A whole number in decimal, as QString::number writes it, with its digits
// written straight into the string: a listing makes one for every record.
QString IntegerText(int64_t n)
{
    // Subtracting in unsigned arithmetic gives the magnitude even for the smallest int64, where
    // negating the signed value would overflow.
    const uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const int digits = DigitCount(u);
    // The string holds the digits plus a sign slot, and the digits are written backwards from the
    // end. For -42 the size is 3, the digits fill positions 1 and 2, and '-' goes to position 0.
    QString text(digits + (n < 0 ? 1 : 0), Qt::Uninitialized);
    QChar* first = WriteDigitsBefore(text.data() + text.size(), u, digits);
    if (n < 0)
        first[-1] = QLatin1Char('-');
    return text;
}

// A value of the field as text; DisplayText passes the value it read
// rather than reading the record again.
QString ValueText(const TField& field, const TFieldValue& v)
{
    const TFieldType type = field.DataType();
    if (v.null)
        return {};
    switch (field.StorageKind()) {
    case TStorageKind::Integer:
        if (type == ftBoolean)
            return v.i ? QStringLiteral("True") : QStringLiteral("False");
        return IntegerText(v.i);
    case TStorageKind::Float:
        // Date, time and date-time types share float storage but get date text instead of a plain
        // number.
        if (IsDateTimeType(type))
            return FieldDateTimeText(v.f, type);
        return FloatToTextGeneral(v.f);
    case TStorageKind::String: return v.s;
    case TStorageKind::Bytes: return QString::fromUtf8(v.b);
    }
    return {};
}

}  // namespace

QString TField::AsString() const { return ValueText(*this, CurrentValue()); }

int64_t TField::AsLargeInt() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return 0;
    switch (storageKind_) {
    case TStorageKind::Integer: return v.i;
    case TStorageKind::Float:
        // The negated comparison also catches NaN and infinities. 9.2e18 stays just under the
        // int64 maximum (about 9.22e18), so the cast cannot overflow.
        if (!(std::fabs(v.f) < 9.2e18))
            ConvertError(QStringLiteral("integer"));
        return static_cast<int64_t>(std::nearbyint(v.f));
    default: {
        bool ok = false;
        // Text storage is trimmed and parsed: " 42 " gives 42, while "4.2" fails.
        const qlonglong n = (v.null ? QString() : AsString()).trimmed().toLongLong(&ok);
        if (!ok)
            ConvertError(QStringLiteral("integer"));
        return n;
    }
    }
}

int32_t TField::AsInteger() const
{
    const int64_t v = AsLargeInt();
    // A value such as 3000000000 from a Largeint field throws instead of wrapping.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        ConvertError(QStringLiteral("integer"));
    return static_cast<int32_t>(v);
}

double TField::AsFloat() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return 0;
    switch (storageKind_) {
    case TStorageKind::Integer: return static_cast<double>(v.i);
    case TStorageKind::Float: return v.f;
    default: {
        bool ok = false;
        const double d = AsString().trimmed().toDouble(&ok);
        if (!ok)
            ConvertError(QStringLiteral("floating point"));
        return d;
    }
    }
}

bool TField::AsBoolean() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return false;
    switch (storageKind_) {
    case TStorageKind::Integer: return v.i != 0;
    case TStorageKind::Float: return v.f != 0;
    default: {
        const QString s = AsString().trimmed();
        // Only true or false (in any letter case) and 1 or 0 are accepted; any other text throws.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
            return false;
        ConvertError(QStringLiteral("Boolean"));
    }
    }
}

TDateTime TField::AsDateTime() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return 0;
    switch (storageKind_) {
    case TStorageKind::Float: return v.f;
    case TStorageKind::String: {
        // Text is tried as an ISO date-time first, then as an ISO date alone.
        const QDateTime dt = QDateTime::fromString(v.s.trimmed(), Qt::ISODate);
        if (dt.isValid())
            return FromQDateTime(dt);
        const QDate d = QDate::fromString(v.s.trimmed(), Qt::ISODate);
        if (d.isValid())
            return FromQDate(d);
        ConvertError(QStringLiteral("date and time"));
    }
    // Integer and bytes storage never convert to date-time.
    default: ConvertError(QStringLiteral("date and time"));
    }
}

QByteArray TField::AsBytes() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return {};
    if (storageKind_ == TStorageKind::Bytes)
        return v.b;
    return AsString().toUtf8();
}

Variant TField::Value() const
{
    const TFieldValue v = CurrentValue();
    if (v.null)
        return Variant::Null();
    switch (dataType_) {
    case ftBoolean: return Variant(v.i != 0);
    case ftSmallint: return Variant(static_cast<int16_t>(v.i));
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        // These types give a 32-bit variant when the value fits and a 64-bit one otherwise.
        if (v.i >= std::numeric_limits<int32_t>::min() && v.i <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(v.i));
        return Variant(static_cast<int64_t>(v.i));
    case ftLargeint: return Variant(static_cast<int64_t>(v.i));
    case ftCurrency: return Variant(Currency::FromDouble(v.f));
    case ftDate:
    case ftTime:
    case ftDateTime: return Variant::FromDate(v.f);
    default: break;
    }
    // Types not handled above fall back to their storage kind.
    switch (storageKind_) {
    case TStorageKind::Integer: return Variant(static_cast<int64_t>(v.i));
    case TStorageKind::Float: return Variant(v.f);
    case TStorageKind::String: return Variant(v.s);
    case TStorageKind::Bytes: return Variant(QString::fromUtf8(v.b));
    }
    return Variant::Null();
}

QString TField::DisplayText() const
{
    const TFieldValue v = CurrentValue();
    // Null values show empty text except for blob types, whose labels also describe a null value.
    if (v.null && !IsBlobType(dataType_))
        return {};
    return GetDisplayText(v);
}

QString TField::GetDisplayText(const TFieldValue& value) const { return ValueText(*this, value); }

QString TNumericField::GetDisplayText(const TFieldValue& v) const
{
    if (DisplayFormat().isEmpty())
        return ValueText(*this, v);
    // Integer storage is widened to double so one float mask serves every numeric type.
    const double value = StorageKind() == TStorageKind::Integer ? static_cast<double>(v.i) : v.f;
    return FieldFormatFloat(DisplayFormat(), value);
}

// Values are kept to 2..15, inside the 1..15 range FieldGeneralText clamps to again.
void TFloatField::SetPrecision(int precision) { precision_ = std::clamp(precision, 2, 15); }

QString TFloatField::GetDisplayText(const TFieldValue& v) const
{
    // Order of choice: an explicit mask, then the currency layout, then general text with
    // precision_ digits.
    if (!DisplayFormat().isEmpty())
        return FieldFormatFloat(DisplayFormat(), v.f);
    if (currency_)
        return FieldCurrencyText(v.f);
    return FieldGeneralText(v.f, precision_);
}

QString TBCDField::GetDisplayText(const TFieldValue& v) const
{
    if (!DisplayFormat().isEmpty())
        return FieldFormatFloat(DisplayFormat(), v.f);
    if (currency_)
        return FieldCurrencyText(v.f);
    // General text for BCD fields uses 15 significant digits.
    return FieldGeneralText(v.f, 15);
}

QString TBooleanField::GetDisplayText(const TFieldValue& v) const
{
    if (displayValues_.isEmpty())
        return ValueText(*this, v);
    // "Yes;No" gives "Yes" and "No"; a text without ';' leaves the false text empty.
    const QString trueText = displayValues_.section(QLatin1Char(';'), 0, 0);
    const QString falseText = displayValues_.section(QLatin1Char(';'), 1, 1);
    return v.i ? trueText : falseText;
}

QString TDateTimeField::GetDisplayText(const TFieldValue& v) const
{
    if (DisplayFormat().isEmpty())
        return FieldDateTimeText(v.f, DataType());
    return FieldFormatDateTime(DisplayFormat(), v.f);
}

QString TBytesField::GetDisplayText(const TFieldValue& v) const
{
    // Bytes fields show a fixed label, never their contents.
    return v.null ? QString() : QStringLiteral("(Bytes)");
}

QString TBlobField::GetDisplayText(const TFieldValue& v) const
{
    // Reports print a blob's contents through the field itself; the display
    // text only says what kind of data is there, in capitals when there is some.
    QString kind;
    switch (DataType()) {
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: kind = QStringLiteral("Memo"); break;
    case ftGraphic: kind = QStringLiteral("Graphic"); break;
    default: kind = QStringLiteral("Blob"); break;
    }
    // A null value or one with both buffers empty counts as empty: a memo holding text shows
    // "(MEMO)", an empty one "(Memo)".
    const bool empty = v.null || (v.b.isEmpty() && v.s.isEmpty());
    return QLatin1Char('(') + (empty ? kind : kind.toUpper()) + QLatin1Char(')');
}

}  // namespace lum
