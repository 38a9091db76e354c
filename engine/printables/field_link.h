// The data set and field name a data printable reads, and the field found
// for them while the report runs (found at Prepare, forgotten at Unprepare;
// a freed data set clears the link by itself).
#pragma once

#include "framework/core/object.h"
#include "framework/data/data_set.h"
#include "framework/data/field.h"

#include <QString>

namespace lum {

class TQRFieldLink {
public:
    TDataSet* DataSet() const { return dataSet_.Get(); }
    void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }
    const QString& DataField() const { return dataField_; }
    void SetDataField(const QString& name) { dataField_ = name; }

    // Finds the field; nullptr when the data set or the field is missing.
    TField* Resolve()
    {
        TDataSet* ds = DataSet();
        TField* field = ds ? ds->FindField(dataField_) : nullptr;
        field_ = field;
        index_ = field ? field->Index() : -1;
        return field;
    }
    // The field found, again after a data set made its default fields anew.
    TField* Field()
    {
        if (index_ < 0)
            return nullptr;
        if (TDataSet* ds = DataSet(); ds && ds->DefaultFields() && index_ < ds->FieldCount())
            field_ = ds->Fields(index_);
        return field_.Get();
    }
    void Forget()
    {
        field_.Reset();
        index_ = -1;
    }

private:
    TWeak<TDataSet> dataSet_;
    QString dataField_;
    TWeak<TField> field_;
    int index_ = -1;
};

}  // namespace lum
