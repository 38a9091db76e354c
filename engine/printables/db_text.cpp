/*
 * TQRDBText prints one data-set field per record, either as a single caption or, for blob fields,
 * as memo lines. The setters only store design values, and the data field name doubles as the
 * design caption. Prepare looks the field up by name and caches it, its index and whether it is a
 * blob. Print may swap in a fresh field at that index, then turns the value into text through
 * FieldText or into lines. Unprepare drops the cache and restores the caption. DefineProperties
 * and Loaded together turn an old data-source name from a file into a data set once loading ends.
 */
#include "engine/printables/db_text.h"

#include "framework/core/colors.h"
#include "framework/core/filer.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/format/date_time_format.h"
#include "framework/format/number_format.h"

namespace lum {

LUM_REGISTER(TQRDBText, LUM_QR_TEXT_PROPS, Prop("DataSet", &Self::DataSet, &Self::SetDataSet),
             Prop("DataField", &Self::DataField, &Self::SetDataField), Prop("Mask", &Self::Mask, &Self::SetMask))

TQRDBText::TQRDBText(TComponent* owner) : TQRCustomLabel(owner) {}

void TQRDBText::SetDataSet(TDataSet* dataSet)
{
    dataSet_ = dataSet;
    Invalidate();
}

void TQRDBText::SetDataField(const QString& v)
{
    dataField_ = v;
    SetCaption(v);
}

void TQRDBText::SetMask(const QString& v)
{
    mask_ = v;
    Invalidate();
}

bool TQRDBText::UseRightToLeftAlignment() const
{
    // With no field found, every alignment but centre may mirror. With a field, only unknown,
    // string and boolean types qualify, plus types that come after ftDateTime in the enumeration
    // other than ftAutoInc.
    if (!TQRCustomLabel::UseRightToLeftAlignment())
        return false;
    const TField* field = field_.Get();
    if (!field)
        return Alignment() != taCenter;
    const TFieldType type = field->DataType();
    return type == ftUnknown || type == ftString || type == ftBoolean || (type > ftDateTime && type != ftAutoInc);
}

void TQRDBText::Prepare()
{
    TQRCustomLabel::Prepare();
    TDataSet* ds = DataSet();
    // A missing data set or an unknown field name leaves fieldOK_ false and the index at -1, so
    // Print later shows empty text.
    TField* field = ds ? ds->FindField(dataField_) : nullptr;
    field_ = field;
    fieldOK_ = field != nullptr;
    fieldIndex_ = field ? field->Index() : -1;
    isMemo_ = field && IsBlobType(field->DataType());
    // Blob fields print through Lines in Print, so the single-line caption is emptied here.
    if (isMemo_)
        SetPrintCaption(QString());
}

QString TQRDBText::FieldText(TField* field) const
{
    if (!field)
        return {};
    try {
        const TFieldType type = field->DataType();
        // With no mask, or for string types, the field formats itself and the mask is ignored.
        if (mask_.isEmpty() || IsStringType(type))
            return field->DisplayText();
        // A missing value stays empty rather than printing as a masked zero.
        // The record's cell is read once for both.
        const TFieldValue value = field->CurrentValue();
        if (value.null)
            return {};
        switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            // The storage kind says which member of the value read above holds the number. For
            // example, an integer cell holding 42 reaches FormatFloat as 42.0. Any other kind is
            // read again through AsFloat.
            switch (field->StorageKind()) {
            case TStorageKind::Integer: return FormatFloat(mask_, static_cast<double>(value.i));
            case TStorageKind::Float: return FormatFloat(mask_, value.f);
            default: return FormatFloat(mask_, field->AsFloat());
            }
        case ftDate:
        case ftTime:
        case ftDateTime: return FormatDateTime(mask_, field->AsDateTime());
        default: return field->DisplayText();
        }
    } catch (const Exception&) {
        // Any Exception from reading or formatting gives an empty caption instead of stopping the
        // print.
        return {};
    }
}

void TQRDBText::Print(double ofsX, double ofsY)
{
    if (!IsEnabled())
        return;
    // Going on on a fresh page or column, the record is the same: the text
    // laid out for it goes on.
    if (!Finished()) {
        TQRCustomLabel::Print(ofsX, ofsY);
        return;
    }
    // Fields made by the data set itself may have been made again since.
    if (TDataSet* ds = DataSet();
        ds && fieldOK_ && ds->DefaultFields() && fieldIndex_ >= 0 && fieldIndex_ < ds->FieldCount())
        if (TField* current = ds->Fields(fieldIndex_); current != field_.Get())
            field_ = current;
    // When Prepare found nothing, the field is null here, so FieldText returns empty text and the
    // memo gets no lines.
    TField* field = fieldOK_ ? field_.Get() : nullptr;
    if (isMemo_) {
        QString text;
        try {
            if (field)
                text = field->AsString();
        } catch (const Exception&) {
            text.clear();
        }
        Lines()->SetText(text);
    } else {
        SetPrintCaption(FieldText(field));
    }
    TQRCustomLabel::Print(ofsX, ofsY);
}

void TQRDBText::Unprepare()
{
    field_.Reset();
    fieldOK_ = false;
    fieldIndex_ = -1;
    isMemo_ = false;
    TQRCustomLabel::Unprepare();
    // DataField itself stays as stored; only the caption shows it again.
    SetCaption(dataField_.isEmpty() ? Name() : dataField_);
}

void TQRDBText::DefineProperties(TFiler& filer)
{
    TQRCustomLabel::DefineProperties(filer);
    // Older files name a data source; it is read, never written.
    filer.DefineProperty(
        QStringLiteral("DataSource"),
        [this](TReader& reader) {
            // An identifier or any string kind gives the name. Any other value is skipped so that
            // the reader stays at the next property.
            switch (reader.NextValue()) {
            case TValueType::vaIdent: dataSourceName_ = reader.ReadIdent(); break;
            case TValueType::vaString:
            case TValueType::vaLString:
            case TValueType::vaWString:
            case TValueType::vaUTF8String: dataSourceName_ = reader.ReadString(); break;
            default: reader.SkipValue(); break;
            }
        },
        nullptr, false);
}

void TQRDBText::Loaded()
{
    TQRCustomLabel::Loaded();
    // An explicitly set data set wins. Otherwise the stored name must name a TDataSource among the
    // owner's components, and its data set is taken.
    if (!DataSet() && !dataSourceName_.isEmpty() && Owner())
        if (auto* source = dynamic_cast<TDataSource*>(Owner()->FindComponent(dataSourceName_)))
            SetDataSet(source->DataSet());
    // The name is cleared either way, so a later Loaded call does not apply it again.
    dataSourceName_.clear();
}

}  // namespace lum
