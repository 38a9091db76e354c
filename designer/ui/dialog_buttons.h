// The OK, Cancel and (optionally) Help buttons of the design dialogs: named
// btnOK, btnCancel and btnHelp, in a button box, with the language's texts.
// Cancel rejects the dialog; Help says that help is not installed.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

#include <functional>

class QPushButton;

namespace lum {

class TDialogButtons {
public:
    // onOk runs for OK (empty: the dialog is accepted).
    TDialogButtons(QDialog* dialog, bool help, std::function<void()> onOk = {});

    QDialogButtonBox* Box() const { return box_; }
    QPushButton* Ok() const { return ok_; }
    QPushButton* Cancel() const { return cancel_; }
    QPushButton* Help() const { return help_; }  // nullptr without one
    // The texts of the language in force.
    void Translate();

private:
    QDialogButtonBox* box_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_ = nullptr;
};

}  // namespace lum
