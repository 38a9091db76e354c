// TfrmPen: the pen dialog over TPenDialogModel, opened under the property
// editor's button: style and mode lists, the width with its up-down, a
// colour button and a sample.
#pragma once

#include "designer/pen_dialog_model.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lum {

class TDialogButtons;
class TStyleSample;

class TfrmPen : public QDialog {
    Q_OBJECT
public:
    // The width edit's upper end (a pen has none of its own).
    static constexpr int kMaxWidth = 100;

    explicit TfrmPen(QWidget* parent = nullptr);
    ~TfrmPen() override;

    // Edits pen in place, the dialog standing under button (screen
    // coordinates); true when the pen changed. Without a pen nothing shows
    // and nothing changes.
    static bool Execute(TPen* pen, const QRect& button, QWidget* parent = nullptr);

    // Shows the pen (false without one).
    bool Open(TPen* pen);
    TPenDialogModel& Model() { return model_; }
    TStyleSample* Sample() const { return sample_; }

private:
    void Translate();
    void ShowSample();

    TPenDialogModel model_;
    QLabel* lbStyle_;
    QComboBox* style_;
    QLabel* lbMode_;
    QComboBox* mode_;
    QLabel* lbWidth_;
    QSpinBox* udWidth_;
    QPushButton* penColor_;
    TStyleSample* sample_;
    std::unique_ptr<TDialogButtons> buttons_;
    int languageNotify_ = 0;
    bool showing_ = false;
};

}  // namespace lum
