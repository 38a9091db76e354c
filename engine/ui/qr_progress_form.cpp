/*
 * Shows a printer's progress in a stay-on-top dialog and cancels the print from it. SetQRPrinter
 * makes the form the printer's client, so progress messages arrive as custom events at event().
 * There it reads Progress() and updates the bar and the label in steps of 5. The Cancel button
 * calls the printer's Cancel.
 */
#include "engine/ui/qr_progress_form.h"

#include "engine/ui/qr_ui_errors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

TQRProgressForm::TQRProgressForm(QWidget* parent)
    : QDialog(parent), info_(new QLabel(this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Printing progress"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(info_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, [this] { GuardQRUi([this] { CancelClick(); }); });
}

TQRProgressForm::~TQRProgressForm()
{
    // Only gives up the client role while it still holds it, so a client that took over since
    // keeps the role.
    if (TQRPrinter* printer = printer_.Get(); printer && printer->Client() == this)
        printer->SetClient(nullptr);
}

void TQRProgressForm::SetQRPrinter(TQRPrinter* printer)
{
    if (TQRPrinter* old = printer_.Get(); old && old->Client() == this)
        old->SetClient(nullptr);
    printer_ = printer;
    if (printer)
        printer->SetClient(this);
}

void TQRProgressForm::CancelClick()
{
    if (TQRPrinter* printer = printer_.Get())
        printer->Cancel();
}

bool TQRProgressForm::event(QEvent* event)
{
    if (static_cast<int>(event->type()) != kQRProgressMessage)
        return QDialog::event(event);
    TQRPrinter* printer = printer_.Get();
    // Whole steps of 5 are shown: the step the progress has reached, once
    // it is another than the one shown (the generator reports a few times a
    // second, at whatever percent it is then).
    if (printer) {
        // For example, progress 37 shows 35; a later 38 changes nothing; 40 shows 40. A value
        // below 0 counts as 0.
        const int progress = std::clamp(printer->Progress(), 0, 100);
        const int step = progress - progress % 5;
        if (step != shownStep_) {
            shownStep_ = step;
            bar_->setValue(step);
            info_->setText(QString::number(step) + QStringLiteral("% ") + QStringLiteral(" Completed"));
            // Lets the new value paint and lets pending input, such as a Cancel click, be handled
            // while the run goes on.
            QCoreApplication::processEvents();
        }
    }
    // Progress messages are consumed even without a printer.
    return true;
}

}  // namespace lum
