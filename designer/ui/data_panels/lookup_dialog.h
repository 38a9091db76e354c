// The new lookup field dialog: a field name that the data set does not have
// yet, a field type and, for the types that have one, a size above 0.
#pragma once

#include "framework/data/field_types.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lum {

class TDataSet;

class TfrmLookUp : public QDialog {
    Q_OBJECT
public:
    // The type list's items and the field type each gives, in list order.
    struct TTypeItem {
        const char* text;
        TFieldType type;
    };
    static const TTypeItem kTypes[15];

    explicit TfrmLookUp(TDataSet* dataSet, QWidget* parent = nullptr);

    // Shows the dialog modally; true when confirmed.
    bool Execute();

    QString FieldName() const;
    TFieldType FieldType() const;
    int FieldSize() const;
    // Whether the type takes a size (string, blob, memo, graphic).
    static bool HasSize(TFieldType type);

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* TypeCombo() const { return type_; }
    QSpinBox* SizeEdit() const { return size_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void UpdateState();

    TDataSet* dataSet_;
    QStringList existing_;
    QLineEdit* name_;
    QComboBox* type_;
    QSpinBox* size_;
    QPushButton* ok_;
};

}  // namespace lum
