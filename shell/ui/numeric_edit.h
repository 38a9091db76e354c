// The length edits of the setup dialog and the wizard's layout page: only
// digits, backspace and the decimal separator are typed; Enter or leaving
// reformats a non-empty text "##0.00", and a text that is no number is
// told and kept.
#pragma once

#include <QObject>

class QLineEdit;

namespace lum {

class TNumericEditFilter : public QObject {
public:
    // Filters edit from now on; the filter belongs to edit.
    static void Install(QLineEdit* edit);
    // Reformats edit's text; false (told) when it is no number.
    static bool Reformat(QLineEdit* edit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace lum
