// TField and its classes: one column of a data set's current row, read as
// text, number, Boolean, date-time, bytes or variant, with the display
// settings reports print through. Calculated fields take their values from
// the data set's OnCalcFields; lookup fields read another data set.
#pragma once

#include "framework/core/component.h"
#include "framework/data/field_types.h"

#include <QByteArray>

namespace lum {

class TDataSet;

// The value of a field in the current row, held by its storage kind.
struct TFieldValue {
    bool null = true;
    int64_t i = 0;
    double f = 0;
    QString s;
    QByteArray b;
};

class TField : public TComponent {
    LUM_OBJECT(TField, TComponent)
public:
    explicit TField(TComponent* owner);
    ~TField() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    TFieldType DataType() const { return dataType_; }
    // How a row holds the value; follows DataType.
    TStorageKind StorageKind() const { return storageKind_; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind);
    bool Lookup() const { return fieldKind_ == fkLookup; }
    void SetLookup(bool value);
    // The column label a report shows; the field name until one is set.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label);
    bool DisplayLabelStored() const { return !displayLabel_.isEmpty(); }
    int Size() const { return size_; }
    void SetSize(int size);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }

    // Lookup: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this data set's KeyFields ("A;B" lists).
    const QString& KeyFields() const { return keyFields_; }
    void SetKeyFields(const QString& v) { keyFields_ = v; }
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet);
    const QString& LookupKeyFields() const { return lookupKeyFields_; }
    void SetLookupKeyFields(const QString& v) { lookupKeyFields_ = v; }
    const QString& LookupResultField() const { return lookupResultField_; }
    void SetLookupResultField(const QString& v) { lookupResultField_ = v; }

    // The result column this field reads (1-based); 0 while unbound and for
    // calculated and lookup fields.
    int FieldNo() const { return fieldNo_; }
    // Position in the data set's Fields; -1 without a data set.
    int Index() const;
    bool Calculated() const { return fieldKind_ != fkData; }

    bool IsNull() const { return CurrentValue().null; }
    QString AsString() const;
    int32_t AsInteger() const;   // EDatabaseError outside 32 bits or for text that is not a number
    int64_t AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const { return Currency::FromDouble(AsFloat()); }
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    QByteArray AsBytes() const;  // blob bytes; text fields give their UTF-8
    Variant Value() const;       // Null when the value is null
    QString Text() const { return AsString(); }
    QString DisplayText() const;

    // Only a calculated field takes a value, and only inside OnCalcFields.
    void SetValue(const Variant& value);
    void Clear() { SetValue(Variant::Null()); }

    // The current row's value; calculated fields keep theirs here.
    TFieldValue CurrentValue() const;

    // Streaming: persistent fields are written as children of their data set.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    void Notification(TComponent* component, TOperation operation) override;

protected:
    TField(TComponent* owner, TFieldType type, int size = 0);
    // Class-specific text for display; the base gives AsString.
    virtual QString GetDisplayText(const TFieldValue& value) const;
    void SetDataType(TFieldType type)
    {
        dataType_ = type;
        storageKind_ = StorageKindOf(type);
    }

private:
    friend class TDataSet;
    friend class TFieldDef;
    void CheckInactive(const char* what) const;
    TFieldValue LookupValue() const;
    [[noreturn]] void ConvertError(const QString& typeName) const;

    TDataSet* dataSet_ = nullptr;
    QString fieldName_;
    TFieldType dataType_ = ftUnknown;
    TStorageKind storageKind_;
    TFieldKind fieldKind_ = fkData;
    QString displayLabel_;
    QString displayFormat_;
    int size_ = 0;
    bool visible_ = true;
    QString keyFields_;
    TDataSet* lookupDataSet_ = nullptr;
    QString lookupKeyFields_;
    QString lookupResultField_;
    int fieldNo_ = 0;
    TFieldValue calcValue_;
};

// ---- text

class TStringField : public TField {
    LUM_OBJECT(TStringField, TField)
public:
    explicit TStringField(TComponent* owner) : TField(owner, ftString, 20) {}
    // Fixed-length columns read as strings too.
    void SetFixedChar(bool fixed) { SetDataType(fixed ? ftFixedChar : ftString); }
};

class TWideStringField : public TStringField {
    LUM_OBJECT(TWideStringField, TStringField)
public:
    explicit TWideStringField(TComponent* owner) : TStringField(owner) { SetDataType(ftWideString); }
};

// ---- numbers

class TNumericField : public TField {
    LUM_OBJECT(TNumericField, TField)
public:
    explicit TNumericField(TComponent* owner) : TField(owner, ftUnknown) {}

protected:
    TNumericField(TComponent* owner, TFieldType type, int size = 0) : TField(owner, type, size) {}
    QString GetDisplayText(const TFieldValue& value) const override;
};

class TIntegerField : public TNumericField {
    LUM_OBJECT(TIntegerField, TNumericField)
public:
    explicit TIntegerField(TComponent* owner) : TNumericField(owner, ftInteger) {}

protected:
    TIntegerField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
};

class TSmallintField : public TIntegerField {
    LUM_OBJECT(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint) {}
};

class TWordField : public TIntegerField {
    LUM_OBJECT(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* owner) : TIntegerField(owner, ftWord) {}
};

class TAutoIncField : public TIntegerField {
    LUM_OBJECT(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* owner) : TIntegerField(owner, ftAutoInc) {}
};

class TLargeintField : public TNumericField {
    LUM_OBJECT(TLargeintField, TNumericField)
public:
    explicit TLargeintField(TComponent* owner) : TNumericField(owner, ftLargeint) {}
};

class TFloatField : public TNumericField {
    LUM_OBJECT(TFloatField, TNumericField)
public:
    explicit TFloatField(TComponent* owner) : TNumericField(owner, ftFloat) {}

    // Significant digits of the general format.
    int Precision() const { return precision_; }
    void SetPrecision(int precision);
    // Money: the currency format instead of the general one.
    bool IsCurrency() const { return currency_; }
    void SetCurrency(bool currency) { currency_ = currency; }

protected:
    TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
    QString GetDisplayText(const TFieldValue& value) const override;

private:
    int precision_ = 15;
    bool currency_ = false;
};

class TCurrencyField : public TFloatField {
    LUM_OBJECT(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }
};

class TBCDField : public TNumericField {
    LUM_OBJECT(TBCDField, TNumericField)
public:
    explicit TBCDField(TComponent* owner) : TNumericField(owner, ftBCD, 4) {}
    bool IsCurrency() const { return currency_; }
    void SetCurrency(bool currency) { currency_ = currency; }
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }

protected:
    QString GetDisplayText(const TFieldValue& value) const override;

private:
    bool currency_ = false;
    int precision_ = 0;
};

// ---- Boolean

class TBooleanField : public TField {
    LUM_OBJECT(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* owner) : TField(owner, ftBoolean) {}
    // "True text;False text".
    const QString& DisplayValues() const { return displayValues_; }
    void SetDisplayValues(const QString& values) { displayValues_ = values; }

protected:
    QString GetDisplayText(const TFieldValue& value) const override;

private:
    QString displayValues_;
};

// ---- dates and times

class TDateTimeField : public TField {
    LUM_OBJECT(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* owner) : TField(owner, ftDateTime) {}

protected:
    TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type) {}
    QString GetDisplayText(const TFieldValue& value) const override;
};

class TDateField : public TDateTimeField {
    LUM_OBJECT(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}
};

class TTimeField : public TDateTimeField {
    LUM_OBJECT(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}
};

// ---- bytes and blobs

class TBytesField : public TField {
    LUM_OBJECT(TBytesField, TField)
public:
    explicit TBytesField(TComponent* owner) : TField(owner, ftBytes, 16) {}

protected:
    TBytesField(TComponent* owner, TFieldType type, int size) : TField(owner, type, size) {}
    QString GetDisplayText(const TFieldValue& value) const override;
};

class TVarBytesField : public TBytesField {
    LUM_OBJECT(TVarBytesField, TBytesField)
public:
    explicit TVarBytesField(TComponent* owner) : TBytesField(owner, ftVarBytes, 16) {}
};

class TBlobField : public TField {
    LUM_OBJECT(TBlobField, TField)
public:
    explicit TBlobField(TComponent* owner) : TField(owner, ftBlob) {}
    // The blob type a column declared (graphic, formatted memo...).
    void SetBlobType(TFieldType type) { SetDataType(type); }

protected:
    TBlobField(TComponent* owner, TFieldType type) : TField(owner, type) {}
    QString GetDisplayText(const TFieldValue& value) const override;
};

class TMemoField : public TBlobField {
    LUM_OBJECT(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}
};

class TGraphicField : public TBlobField {
    LUM_OBJECT(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}
};

// Registers every field class for streaming; the data classes call it too.
void RegisterFieldClasses();

}  // namespace lum
