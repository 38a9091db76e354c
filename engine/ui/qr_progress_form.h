// TQRProgressForm: the small window that follows a printer's progress while
// a report prints or exports, and cancels it on request.
#pragma once

#include "engine/pages/printer.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lum {

class TQRProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TQRProgressForm(QWidget* parent = nullptr);
    ~TQRProgressForm() override;

    // The printer followed; the form becomes its client, so its progress
    // notices arrive here.
    TQRPrinter* QRPrinter() const { return printer_.Get(); }
    void SetQRPrinter(TQRPrinter* printer);

    QLabel* Info() const { return info_; }
    QProgressBar* ProgressBar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    bool event(QEvent* event) override;

private:
    void CancelClick();

    TWeak<TQRPrinter> printer_;
    QLabel* info_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    // The step of 5 shown last; none yet, so the first message shows even 0%.
    int shownStep_ = -1;
};

}  // namespace lum
