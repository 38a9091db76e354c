/*
 * Turns data-set fields into expression elements and reads field values as expression values.
 * QREvCreateDataFieldElement searches the list of data sets for the field and wraps it in an
 * element that keeps weak references to the data set and field, plus the field's index and name.
 * At each evaluation the element finds the field again and hands it to QREvFieldValue.
 * QREvFieldValue picks a value kind from the field's class and turns an Exception thrown while
 * reading into an error value.
 */
#include "engine/expr/data_field.h"

#include "framework/core/exceptions.h"

#include "framework/data/data_set.h"
#include "framework/data/field.h"

namespace lum {

namespace {

class TQREvElementDataField : public TQREvElement {
public:
    // The index and name are captured at creation so the element can still find the field by its
    // place, or name it in an error, when field_ no longer yields it.
    TQREvElementDataField(TDataSet* dataSet, TField* field)
        : dataSet_(dataSet), field_(field), fieldIndex_(field->Index()), fieldName_(field->FieldName())
    {
    }

    TQREvValue Value(TQRFiFo&) override
    {
        TDataSet* dataSet = dataSet_.Get();
        TField* field = field_.Get();
        // Fields a data set made itself are made again at each open: fetch
        // the current one by its place.
        if (dataSet && dataSet->DefaultFields() && fieldIndex_ >= 0 && fieldIndex_ < dataSet->FieldCount())
            field = dataSet->Fields(fieldIndex_);
        // The field is missing when neither the weak reference nor the index lookup gave one; the
        // message uses the name captured at creation.
        if (!field)
            return TQREvValue::Error(QStringLiteral("Field %1 is of unknown type").arg(fieldName_));
        return QREvFieldValue(field);
    }

private:
    TWeak<TDataSet> dataSet_;
    TWeak<TField> field_;
    int fieldIndex_;
    QString fieldName_;
};

}  // namespace

std::unique_ptr<TQREvElement> QREvCreateDataFieldElement(const TQRDataSetList& dataSets, const QString& dataSetName,
                                                         const QString& fieldName)
{
    for (TDataSet* dataSet : dataSets) {
        if (!dataSet)
            continue;
        // With a data-set name given, only sets whose names match without regard to case are
        // searched. With an empty name, the first set holding the field wins: if sets A and B both
        // have ID, A's field is used.
        if (!dataSetName.isEmpty() && dataSet->Name().compare(dataSetName, Qt::CaseInsensitive) != 0)
            continue;
        if (TField* field = dataSet->FindField(fieldName))
            return std::make_unique<TQREvElementDataField>(dataSet, field);
        // The named set was found but lacks the field, so the search stops with nullptr rather
        // than trying a later set of the same name.
        if (!dataSetName.isEmpty())
            return nullptr;
    }
    return nullptr;
}

TQREvValue QREvFieldValue(const TField* field)
{
    try {
        // A memo is text too; like any string it is held to 255 characters.
        if (field->Is<TStringField>() || field->Is<TMemoField>())
            return TQREvValue::String(field->AsString());
        if (field->Is<TIntegerField>())
            return TQREvValue::Int(field->AsInteger());
        if (field->Is<TLargeintField>()) {
            // A large integer that fits 32 bits stays an integer. For example, 3000000000 is above
            // INT32_MAX (2147483647), so it becomes the float 3e9.
            const int64_t v = field->AsLargeInt();
            if (v >= INT32_MIN && v <= INT32_MAX)
                return TQREvValue::Int(static_cast<int32_t>(v));
            return TQREvValue::Float(static_cast<double>(v));
        }
        if (field->Is<TFloatField>() || field->Is<TBCDField>())
            return TQREvValue::Float(field->AsFloat());
        if (field->Is<TBooleanField>())
            return TQREvValue::Boolean(field->AsBoolean());
        if (field->Is<TDateTimeField>())
            return TQREvValue::String(field->DisplayText());
    } catch (const Exception& e) {
        return TQREvValue::Error(e.Message());
    }
    // Reached for any field class that none of the tests above match.
    return TQREvValue::Error(QStringLiteral("Field %1 is of unknown type").arg(field->FieldName()));
}

}  // namespace lum
