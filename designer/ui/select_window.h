// TfrmSelectWindow: the window chooser over TSelectWindowModel: an
// owner-drawn list of the open reports and loaded data modules; OK or a
// double click shows the chosen one. A form or module that goes while the
// chooser is open leaves the list.
#pragma once

#include "designer/free_watch.h"
#include "designer/select_window_model.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace lum {

class TDialogButtons;

class TfrmSelectWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;

    explicit TfrmSelectWindow(TCustomLumForm* main, QWidget* parent = nullptr);
    ~TfrmSelectWindow() override;

    // Runs the chooser on main's windows modally; true when closed with OK.
    static bool Execute(TCustomLumForm* main, QWidget* parent = nullptr);

    TSelectWindowModel& Model() { return model_; }
    QListWidget* List() const { return list_; }
    // OK's work: shows the selected window and closes.
    void OkClick();

private:
    void Translate();
    void ShowEntries();

    TSelectWindowModel model_;
    TFreeWatch watch_;
    QListWidget* list_;
    std::unique_ptr<TDialogButtons> buttons_;
    int languageNotify_ = 0;
};

}  // namespace lum
