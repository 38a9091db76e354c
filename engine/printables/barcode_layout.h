// Where a barcode's bars, background and digits go in a rectangle of device
// pixels at a device's resolution: the same for the design surface (the
// control's own pixels, the screen) and the page (the printed rectangle,
// the printer). Nothing here draws.
#pragma once

#include "engine/printables/barcode_symbols.h"
#include "framework/graphics/geometry.h"

#include <QString>

#include <optional>
#include <vector>

namespace lum {

struct TBarcodeDigit {
    int x = 0;  // the centre of the digit
    int y = 0;  // the top of its cell
    QString text;
};

struct TBarcodeLayout {
    bool coded = false;               // false: nothing could be coded
    std::optional<TRect> background;  // filled with the control's Color first
    std::vector<TRect> bars;          // in BarColor
    std::vector<TBarcodeDigit> digits;
    int digitHeight = 0;  // the digits' font height (the whole cell)
    // The measures chosen: bar widths, the module or pitch, and the leading
    // margin in pixels.
    int wide = 0;
    int narrow = 0;
    int module = 0;
    int pitch = 0;
    int leading = 0;
};

TBarcodeLayout QRBarcodeLayout(TBarCodeType type, const QString& text, const TRect& r, int dpiX, int dpiY,
                               bool clearZone);

}  // namespace lum
