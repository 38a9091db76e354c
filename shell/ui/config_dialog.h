// TfrmConfig: the configuration dialog over TConfigModel. Its widgets carry
// the model's names; choosing a character set stores it at once, OK stores
// the rest, Cancel nothing more.
#pragma once

#include "shell/config_model.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace lum {

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    // setStayOnTop switches the main window when OK changes AutoHide.
    explicit TfrmConfig(std::function<void(bool)> setStayOnTop = {}, QWidget* parent = nullptr);

    // Shows the dialog modally through the dialog service; true when closed
    // with OK.
    static bool Execute(std::function<void(bool)> setStayOnTop, QWidget* parent = nullptr);

    TConfigModel& Model() { return model_; }

    // The buttons' work, also for tests.
    void OkClick();
    void HelpClick();

private:
    void CharSetChosen(int index);

    TConfigModel model_;
    QCheckBox* cbAutoHide_;
    QCheckBox* cbKeepInParent_;
    QCheckBox* cbShowBandNames_;
    QCheckBox* cbGridOn_;
    QCheckBox* cbSetUpPreview_;
    QCheckBox* cbSetupPrint_;
    QSpinBox* udGridX_;
    QSpinBox* udGridY_;
    QComboBox* cbCharSet_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnHelp_;
};

}  // namespace lum
