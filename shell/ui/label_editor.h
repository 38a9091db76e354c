// TfrmEtikConf: one label sheet edited in millimetres or inches, with a
// drawing of the sheet to show on demand.
#pragma once

#include "shell/label_sheets.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace lum {

class TfrmEtikConf : public QDialog {
    Q_OBJECT
public:
    TfrmEtikConf(const TLumEtikInfo& sheet, bool millimetres, QWidget* parent = nullptr);

    // Shows the editor modally; on OK sheet takes the values and true comes back.
    static bool EditEtik(TLumEtikInfo& sheet, bool millimetres, QWidget* parent = nullptr);

    // The values as they stand in the widgets (lengths stored back by the
    // unit's rule).
    TLumEtikInfo Sheet() const;
    // OK: refused with a message for a name the label file cannot hold.
    void OkClick();

    QLineEdit* edName() const { return edName_; }
    QComboBox* cbPaper() const { return cbPaper_; }
    QDoubleSpinBox* Length(int index) const { return lengths_[index]; }
    QSpinBox* edColumns() const { return edColumns_; }
    QSpinBox* edRows() const { return edRows_; }
    QCheckBox* Example() const { return example_; }
    QWidget* ExamplePanel() const { return examplePanel_; }

    // The lengths in the order of Length(index).
    enum { kTop, kLeft, kWidth, kHPitch, kVPitch, kLengthCount };

private:
    TLumEtikInfo sheet_;
    bool millimetres_;
    QLineEdit* edName_;
    QComboBox* cbPaper_;
    QDoubleSpinBox* lengths_[kLengthCount];
    QSpinBox* edColumns_;
    QSpinBox* edRows_;
    QCheckBox* example_;
    QWidget* examplePanel_;
};

}  // namespace lum
