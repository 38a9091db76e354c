// The item editor of query parameters in the collection editor: the data
// type, the value typed as text and the null mark. The data-type list can
// be relabelled in qrlumeno.INI (section "TFieldType", ShowEmpty in
// "opTFieldType").
#pragma once

#include "document/ui/collection_editor.h"
#include "framework/core/variant.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace lum {

class TParam;

class TLumColEditor_TParam : public TLumColEditor {
public:
    explicit TLumColEditor_TParam(QWidget* host = nullptr);

    void ShowItem(TCollectionItem* item) override;
    void ApplyChange(QObject* control, TCollectionItem* item) override;

    QComboBox* FieldTypes() const { return fieldTypes_; }
    QLineEdit* edit_Value() const { return editValue_; }
    QCheckBox* CheckBox_NULL() const { return checkBoxNull_; }
    // The value typing made, which a change applies.
    const Variant& WorkingValue() const { return value_; }

private:
    void ValueEdited();
    void NullClicked();

    QLabel* labelType_;
    QLabel* labelValue_;
    QComboBox* fieldTypes_;
    QLineEdit* editValue_;
    QCheckBox* checkBoxNull_;
    bool loading_ = false;
    TParam* param_ = nullptr;
    Variant value_;
};

}  // namespace lum
