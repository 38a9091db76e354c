// The printer device: a painter canvas on a QPrinter at the printer's
// resolution. Kept apart so that only this file needs the print support.
#pragma once

#include "framework/graphics/painter_canvas.h"

class QPrinter;

namespace lum {

class TPrinterCanvas : public TPainterCanvas {
    LUM_OBJECT(TPrinterCanvas, TPainterCanvas)
public:
    // Starts the print job on printer (not owned), which must outlive the canvas.
    explicit TPrinterCanvas(QPrinter* printer);
    // Ends the current sheet and starts the next; false when the printer refused.
    bool NewPage();

private:
    QPrinter* printer_;
};

}  // namespace lum
