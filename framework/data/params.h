// TParam and TParams: the named values a query binds, typed by DataType and
// streamed as a collection (Name, DataType, ParamType, Value).
#pragma once

#include "framework/core/collection.h"
#include "framework/data/field_types.h"

#include <QByteArray>

namespace lum {

class TField;

LUM_ENUM(TParamType, ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult)

class TParam : public TCollectionItem {
    LUM_OBJECT(TParam, TCollectionItem)
public:
    explicit TParam(TCollection* collection) : TCollectionItem(collection) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type);
    TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType type) { paramType_ = type; }
    // Set once a value was given; an unbound parameter of a detail query
    // takes the master field of the same name.
    bool Bound() const { return bound_; }
    void SetBound(bool bound) { bound_ = bound; }

    bool IsNull() const { return value_.IsEmptyOrNull() && blob_.isNull(); }
    void Clear();  // null, keeps the type

    // Each typed assignment sets the type too, and makes the parameter bound.
    void SetAsString(const QString& v) { Set(ftString, Variant(v)); }
    void SetAsMemo(const QString& v) { Set(ftMemo, Variant(v)); }
    void SetAsSmallInt(int16_t v) { Set(ftSmallint, Variant(static_cast<int32_t>(v))); }
    void SetAsInteger(int32_t v) { Set(ftInteger, Variant(v)); }
    void SetAsWord(uint16_t v) { Set(ftWord, Variant(static_cast<int32_t>(v))); }
    void SetAsLargeInt(int64_t v) { Set(ftLargeint, Variant(v)); }
    void SetAsFloat(double v) { Set(ftFloat, Variant(v)); }
    void SetAsCurrency(double v) { Set(ftCurrency, Variant(Currency::FromDouble(v))); }
    void SetAsBCD(double v) { Set(ftBCD, Variant(Currency::FromDouble(v))); }
    void SetAsBoolean(bool v) { Set(ftBoolean, Variant(v)); }
    void SetAsDate(TDateTime v) { Set(ftDate, Variant::FromDate(v)); }
    void SetAsTime(TDateTime v) { Set(ftTime, Variant::FromDate(v)); }
    void SetAsDateTime(TDateTime v) { Set(ftDateTime, Variant::FromDate(v)); }
    void SetAsBlob(const QByteArray& v);
    // Keeps a known type and converts the value to it; an unknown type is
    // taken from the value's kind.
    void SetValue(const Variant& v);
    // The master's value and type, for detail queries.
    void AssignField(const TField* field);

    Variant Value() const { return value_; }
    QString AsString() const { return value_.AsString(); }
    int32_t AsInteger() const { return value_.AsInteger(); }
    double AsFloat() const { return value_.AsDouble(); }
    bool AsBoolean() const { return value_.AsBoolean(); }
    TDateTime AsDateTime() const { return value_.AsDateTime(); }
    QByteArray AsBlob() const { return blob_; }

    QString DisplayName() const override { return name_; }
    void Assign(const TPersistent* source) override;

private:
    void Set(TFieldType type, const Variant& v);

    QString name_;
    TFieldType dataType_ = ftUnknown;
    TParamType paramType_ = ptUnknown;
    bool bound_ = false;
    Variant value_;
    QByteArray blob_;
};

class TParams : public TCollection {
    LUM_OBJECT(TParams, TCollection)
public:
    explicit TParams(TPersistent* owner = nullptr);

    TParam* Items(int index) const { return ItemAs<TParam>(index); }
    TParam* CreateParam(TFieldType type, const QString& name, TParamType paramType);
    TParam* FindParam(const QString& name) const;    // without regard to case; nullptr when absent
    TParam* ParamByName(const QString& name) const;  // EDatabaseError "Parameter '%s' not found"
    // Makes the list match the parameters of an SQL text: names in order,
    // existing parameters keep their type and value.
    void ParseSQL(const QString& sql);
};

}  // namespace lum
