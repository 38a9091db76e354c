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
    // Only whole steps of 5 are shown, so a long report does not repaint
    // for every record.
    if (printer && printer->Progress() % 5 == 0) {
        const int progress = printer->Progress();
        bar_->setValue(std::clamp(progress, 0, 100));
        info_->setText(QString::number(progress) + QStringLiteral("% ") + QStringLiteral(" Completed"));
        QCoreApplication::processEvents();
    }
    return true;
}

}  // namespace lum
