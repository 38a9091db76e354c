// TfrmBrush: the brush dialog over TBrushDialogModel, opened under the
// property editor's button: a style list, a colour button and a sample.
#pragma once

#include "designer/brush_dialog_model.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace lum {

class TStyleSample;

class TfrmBrush : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBrush(QWidget* parent = nullptr);
    ~TfrmBrush() override;

    // Edits brush in place, the dialog standing under button (screen
    // coordinates); true when the brush changed. Without a brush nothing
    // shows and nothing changes.
    static bool Execute(TBrush* brush, const QRect& button, QWidget* parent = nullptr);

    // Shows the brush (false without one).
    bool Open(TBrush* brush);
    TBrushDialogModel& Model() { return model_; }
    TStyleSample* Sample() const { return sample_; }

private:
    void Translate();
    void ShowSample();

    TBrushDialogModel model_;
    QLabel* lbStyle_;
    QComboBox* style_;
    QPushButton* brushColor_;
    TStyleSample* sample_;
    QPushButton* btnOK_;
    int languageNotify_ = 0;
};

}  // namespace lum
