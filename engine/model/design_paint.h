// The design-time look of a report and its bands: rulers by unit, the
// margin rectangle, column marks, the frame, band outlines and captions.
#pragma once

#include "engine/model/units.h"
#include "framework/core/colors.h"
#include "framework/graphics/geometry.h"
#include "framework/graphics/graphics_objects.h"

namespace lum {

class TCanvas;
class TControl;
class TCustomQReport;
class TFont;
class TWinControl;
class TQRBasePanel;
class TQRCustomBand;

// Pens and colours of the design look; fewer colours on a screen of 256 or less.
struct TQRDesignLook {
    TColor rulerText;
    TPenStyle minorStyle;
    TColor minorColor;
    TPenStyle majorStyle;
    TColor majorColor;
    TPenStyle marginStyle;
    TColor marginColor;
    TPenStyle outlineStyle;
    TColor outlineColor;
};
TQRDesignLook QRDesignLook(bool manyColours);
// The background of a panel: its colour, grey when disabled.
constexpr TColor kQRDisabledColor = 0xC0C0C0;

// Rulers over the panel for the unit, measured with units (the page's
// conversions); numbers only on the report.
void QRPaintRulers(TQRBasePanel& panel, const TQRUnitBase& units, TCanvas& canvas, TQRUnit unit, bool numbers);
void QRPaintMargins(TCustomQReport& report, TCanvas& canvas);
void QRPaintColumnMarks(TCustomQReport& report, TCanvas& canvas);
void QRPaintReportFrame(TCustomQReport& report, TCanvas& canvas);
void QRPaintReportDesign(TCustomQReport& report, TCanvas& canvas);
void QRPaintBandDesign(TQRCustomBand& band, TCanvas& canvas);

// Where a band's name may be written in textRect (the band's client
// coordinates) without overprinting its controls: cut at the first control
// to the right of its start, empty when a control lies over its start.
// `except` (the name label itself) does not count.
TRect QRFreeNameRect(const TWinControl& band, const TRect& textRect, const TControl* except = nullptr);
// font's height at the panel's zoom, so names grow and shrink with the report.
void QRZoomFont(TFont& font, int zoom);

}  // namespace lum
