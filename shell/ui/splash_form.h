// TfrmStartUp: the splash window of the program's start. It stands on top
// before the main window exists and is painted at once, so it shows while
// the long-lived windows are made; its OK button appears when they all
// stand. OK closes it, and it frees itself when closed.
#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

namespace lum {

class TfrmStartUp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStartUp(QWidget* parent = nullptr);

    // Shows it on top and paints it before returning.
    void ShowNow();
    // The start is over: the user may close it.
    void ShowOkButton();

    QFrame* Panel() const { return panel_; }
    QPushButton* OkButton() const { return btnOK_; }

private:
    QFrame* panel_;
    QPushButton* btnOK_;
};

}  // namespace lum
