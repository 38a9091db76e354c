// TfrmProperties: the component settings dialog over TPropertiesModel, for
// one control: its name (renamed on Enter or on leaving the field), its
// expression with the builder button, its lock bits and its position and
// size. It closes by itself when the control goes while it is open.
#pragma once

#include "designer/free_watch.h"
#include "designer/properties_dialog_model.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lum {

class TDialogButtons;

class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProperties(QWidget* parent = nullptr);
    ~TfrmProperties() override;

    // Shows control (false without one).
    bool Open(TControl* control);
    // Opens on control modally; true when closed with OK while the control
    // still stands. The caller applies the sizes (TPropertiesModel).
    bool Execute(TControl* control);

    TPropertiesModel& Model() { return model_; }
    // The name field's work on Enter or on leaving it.
    void NameEntered();
    // The builder button's work.
    void BuilderClick();
    // Whether the name field shows a refused name.
    bool NameRefused() const { return nameRefused_; }

protected:
    // Enter in the name field renames there; it does not end the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Translate();
    void ShowName(bool refused);

    TPropertiesModel model_;
    TFreeWatch watch_;
    QLabel* lbName_;
    QLineEdit* edit1_;
    QLabel* lbHint_;
    QLineEdit* expression_;
    QToolButton* btnBuilder_;
    QCheckBox* cbCantDelete_;
    QCheckBox* cbCantEdit_;
    QCheckBox* cbCantMove_;
    QGroupBox* position_;
    std::array<QLabel*, TPropertiesModel::kFieldCount> labels_{};
    std::array<QLineEdit*, TPropertiesModel::kFieldCount> fields_{};
    std::unique_ptr<TDialogButtons> buttons_;
    int languageNotify_ = 0;
    bool nameRefused_ = false;
    QString triedName_;  // the name last tried
};

}  // namespace lum
