#include "engine/ui/qr_progress_install.h"

#include "engine/generate/report_jobs.h"
#include "engine/ui/qr_progress_form.h"

#include <QPointer>

namespace lum {

void InstallQRProgressForm()
{
    QRProgressInterface() = [](TQRPrinter& printer, const QString& title) -> std::function<void()> {
        auto* form = new TQRProgressForm();
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (!title.isEmpty())
            form->setWindowTitle(title);
        form->SetQRPrinter(&printer);
        form->show();
        // The user may have closed the window during the run; then there
        // is nothing left to close.
        QPointer<TQRProgressForm> shown(form);
        return [shown] {
            if (TQRProgressForm* f = shown.data()) {
                f->SetQRPrinter(nullptr);
                f->close();
            }
        };
    };
}

}  // namespace lum
