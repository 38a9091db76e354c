/*
 * Filters key presses and focus changes of a line edit: printable keys that TReportSetup does not
 * accept are swallowed. On Enter or on losing focus, the text is rewritten through
 * TReportSetup::Reformat. Install ties the filter's lifetime to the edit. Reformat shows a failing
 * text's error in a message box and leaves the text as typed.
 */
#include "shell/ui/numeric_edit.h"

#include "framework/core/exceptions.h"
#include "framework/system/ui_services.h"
#include "shell/report_setup.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace lum {

void TNumericEditFilter::Install(QLineEdit* edit)
{
    // Parented to edit, so the filter is deleted together with the edit.
    auto* filter = new TNumericEditFilter(edit);
    edit->installEventFilter(filter);
    QObject::connect(edit, &QLineEdit::returnPressed, filter, [edit] { Reformat(edit); });
}

bool TNumericEditFilter::Reformat(QLineEdit* edit)
{
    try {
        const QString text = TReportSetup::Reformat(edit->text());
        // Only a changed text is set, so a text already in form is left untouched.
        if (text != edit->text())
            edit->setText(text);
        return true;
    } catch (const Exception& error) {
        Ui().MessageBox(error.Message(), edit->window()->windowTitle(), MB_OK | MB_ICONERROR);
        return false;
    }
}

bool TNumericEditFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Events of anything but a line edit pass through unfiltered.
    if (!edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // Characters other than the accepted ones are swallowed; keys that
        // type nothing (arrows, Delete, Tab, Enter) pass.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && text[0].isPrint() && !TReportSetup::NumericKeyAccepted(text[0]))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        Reformat(edit);
    }
    return false;
}

}  // namespace lum
