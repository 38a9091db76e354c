#include "framework/graphics/ui/printer_canvas.h"

#include <QPrinter>

namespace lum {

LUM_REGISTER(TPrinterCanvas)

namespace {

int Resolution(QPrinter* printer)
{
    if (!printer)
        throw EInvalidOperation(QStringLiteral("No printer"));
    return printer->resolution();
}

}  // namespace

TPrinterCanvas::TPrinterCanvas(QPrinter* printer)
    : TPainterCanvas(Resolution(printer), Resolution(printer)), printer_(printer)
{
    // Positions count from the printable area's corner, as on a printer device context.
    printer_->setFullPage(false);
    Begin(printer_);
}

bool TPrinterCanvas::NewPage()
{
    if (!Painter())
        return false;
    const bool ok = printer_->newPage();
    // A new sheet starts with the canvas's clip, not the painter's leftovers.
    SetClipRect(ClipRegion());
    return ok;
}

}  // namespace lum
