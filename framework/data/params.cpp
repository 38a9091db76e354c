/*
 * Holds the values a query binds to its named parameters and keeps the parameter list in step with
 * the SQL text. Every typed setter ends in Set, which stores type and value and marks the
 * parameter bound; SetValue first converts to the current type. Binary values live in blob_ while
 * value_ stays empty, and a parameter is null only when both are. ParseSQL reorders, adds and
 * removes items to match the names in the text.
 */
#include "framework/data/params.h"

#include "framework/data/data_error.h"
#include "framework/data/field.h"
#include "framework/data/sql_params.h"

namespace lum {

namespace {

Variant ParamValueOf(const TParam* p) { return p->Value(); }
// Streaming an empty Value clears the parameter without touching Bound, which is streamed as its
// own property; calling SetValue instead would mark it bound.
void SetParamValueOf(TParam* p, const Variant& v)
{
    if (v.IsEmpty()) {
        p->Clear();
        return;
    }
    p->SetValue(v);
}

}  // namespace

LUM_REGISTER(TParam,
    // name        getter / setter                                default
    Prop("DataType",  &Self::DataType, &Self::SetDataType).Default(ftUnknown),
    Prop("Name",      &Self::Name, &Self::SetName),
    Prop("ParamType", &Self::ParamType, &Self::SetParamType).Default(ptUnknown),
    PropFn<Variant, TParam>("Value", &ParamValueOf, &SetParamValueOf),
    Prop("Bound",     &Self::Bound, &Self::SetBound).Default(false))
LUM_REGISTER(TParams)

void TParam::SetDataType(TFieldType type)
{
    if (type == dataType_)
        return;
    dataType_ = type;
    if (IsNull())
        return;
    // The value follows the new type when it can, else it is dropped.
    try {
        // SetValue marks the parameter bound, so the earlier flag is restored, because changing
        // the type alone must not bind a parameter. If the conversion throws, the value is dropped
        // but the new type stays.
        const Variant old = value_;
        const bool wasBound = bound_;
        SetValue(old);
        bound_ = wasBound;
    } catch (const Exception&) {
        value_ = Variant();
        blob_.clear();
    }
}

void TParam::Clear()
{
    value_ = Variant::Null();
    blob_ = QByteArray();
}

void TParam::Set(TFieldType type, const Variant& v)
{
    dataType_ = type;
    value_ = v;
    blob_ = QByteArray();
    bound_ = true;
}

void TParam::SetAsBlob(const QByteArray& v)
{
    dataType_ = ftBlob;
    value_ = Variant();
    // A null byte array becomes an empty one because IsNull tests blob_.isNull(); an empty blob
    // still counts as a value.
    blob_ = v.isNull() ? QByteArray("") : v;
    bound_ = true;
}

void TParam::SetValue(const Variant& v)
{
    // An empty or null value still counts as a given value: the parameter becomes null and bound.
    if (v.IsEmptyOrNull()) {
        Clear();
        bound_ = true;
        return;
    }
    TFieldType type = dataType_;
    // With no type yet, the value's kind decides: a 64-bit integer gives ftLargeint, a date gives
    // ftDateTime, and anything unlisted gives ftString.
    if (type == ftUnknown) {
        switch (v.Type()) {
        case VarType::Boolean: type = ftBoolean; break;
        case VarType::Smallint: type = ftSmallint; break;
        case VarType::Integer: type = ftInteger; break;
        case VarType::Int64: type = ftLargeint; break;
        case VarType::Double: type = ftFloat; break;
        case VarType::Currency: type = ftCurrency; break;
        case VarType::Date: type = ftDateTime; break;
        default: type = ftString; break;
        }
    }
    try {
        // Each case converts before Set runs, so a failed conversion leaves the parameter as it
        // was.
        switch (type) {
        case ftBoolean: Set(type, Variant(v.AsBoolean())); break;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc: Set(type, Variant(v.AsInteger())); break;
        case ftLargeint: Set(type, Variant(v.AsInt64())); break;
        case ftFloat: Set(type, Variant(v.AsDouble())); break;
        case ftCurrency:
        case ftBCD: Set(type, Variant(v.AsCurrency())); break;
        case ftDate:
        case ftTime:
        case ftDateTime: Set(type, Variant::FromDate(v.AsDateTime())); break;
        case ftBlob:
        case ftGraphic:
        case ftBytes:
        // SetAsBlob forces ftBlob, so the requested byte type is put back after it.
        case ftVarBytes: SetAsBlob(v.AsString().toUtf8()); dataType_ = type; break;
        default: Set(type, Variant(v.AsString())); break;
        }
    } catch (const EVariantError&) {
        throw EDatabaseError(QStringLiteral("Invalid value '%1' for parameter '%2'").arg(v.AsString(), name_));
    }
}

void TParam::AssignField(const TField* field)
{
    if (!field)
        return;
    // An auto-increment master field is bound as a plain integer, and Bound is left unchanged.
    dataType_ = field->DataType() == ftAutoInc ? ftInteger : field->DataType();
    if (field->IsNull()) {
        Clear();
    } else if (StorageKindOf(field->DataType()) == TStorageKind::Bytes) {
        blob_ = field->AsBytes();
        value_ = Variant();
    } else {
        value_ = field->Value();
        blob_ = QByteArray();
    }
}

void TParam::Assign(const TPersistent* source)
{
    // Fields are copied directly rather than through setters, so no conversion runs.
    if (auto* p = dynamic_cast<const TParam*>(source)) {
        name_ = p->name_;
        dataType_ = p->dataType_;
        paramType_ = p->paramType_;
        bound_ = p->bound_;
        value_ = p->value_;
        blob_ = p->blob_;
        return;
    }
    TCollectionItem::Assign(source);
}

TParams::TParams(TPersistent* owner) : TCollection(TParam::StaticClass(), owner) {}

TParam* TParams::CreateParam(TFieldType type, const QString& name, TParamType paramType)
{
    auto* p = static_cast<TParam*>(Add());
    p->SetName(name);
    p->SetDataType(type);
    p->SetParamType(paramType);
    return p;
}

TParam* TParams::FindParam(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TParam* TParams::ParamByName(const QString& name) const
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return p;
}

void TParams::ParseSQL(const QString& sql)
{
    const QStringList names = SqlParamNames(sql);
    BeginUpdate();
    // Each name i is moved to, or inserted at, position i. Only items from i on are searched,
    // since those before are already placed, and with several matches the last one is moved. Items
    // left past the last name are deleted.
    for (int i = 0; i < names.size(); ++i) {
        TParam* existing = nullptr;
        for (int j = i; j < Count(); ++j)
            if (Items(j)->Name().compare(names[i], Qt::CaseInsensitive) == 0)
                existing = Items(j);
        if (existing) {
            existing->SetName(names[i]);
            existing->SetIndex(i);
        } else {
            Insert(i);
            TParam* p = Items(i);
            p->SetName(names[i]);
            p->SetParamType(ptInput);
        }
    }
    while (Count() > names.size())
        Delete(Count() - 1);
    EndUpdate();
}

}  // namespace lum
