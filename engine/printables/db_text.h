// TQRDBText: prints the value of a data-set field, through a mask when one
// is set; memo and blob fields print as lines.
#pragma once

#include "engine/printables/custom_label.h"
#include "framework/data/data_set.h"
#include "framework/data/field.h"

namespace lum {


class TQRDBText : public TQRCustomLabel {
    LUM_OBJECT(TQRDBText, TQRCustomLabel)
public:
    explicit TQRDBText(TComponent* owner);

    TDataSet* DataSet() const { return dataSet_.Get(); }
    void SetDataSet(TDataSet* dataSet);
    const QString& DataField() const { return dataField_; }
    // Also sets the caption.
    void SetDataField(const QString& v);
    const QString& Mask() const { return mask_; }
    void SetMask(const QString& v);

    // While prepared: the field found, its index, whether it prints as lines.
    TField* Field() const { return field_.Get(); }
    int FieldIndex() const { return fieldIndex_; }
    bool FieldOK() const { return fieldOK_; }
    bool IsMemo() const { return isMemo_; }

    // The text the field gives under the mask; empty for no field or a
    // value the mask does not suit.
    QString FieldText(TField* field) const;

    bool GetCaptionBased() const override { return !isMemo_; }
    bool UseRightToLeftAlignment() const override;
    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;
    void Loaded() override;
    void DefineProperties(TFiler& filer) override;

private:
    TWeak<TDataSet> dataSet_;
    QString dataField_;
    QString mask_;
    TWeak<TField> field_;
    int fieldIndex_ = -1;
    bool fieldOK_ = false;
    bool isMemo_ = false;
    QString dataSourceName_;  // an obsolete reference read from an old file
};

}  // namespace lum
