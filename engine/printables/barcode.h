// TQRBarcode: a barcode of a fixed text or of a data field's text. One
// drawing routine serves the design surface (the control's own pixels at
// the screen's resolution) and the page (the printed rectangle in device
// pixels at the printer's). Printing never changes Text or the bounds.
#pragma once

#include "engine/printables/barcode_symbols.h"
#include "engine/printables/field_link.h"
#include "engine/printables/printable.h"

namespace lum {

class TCanvas;

class TQRBarcode : public TQRPrintable {
    LUM_OBJECT(TQRBarcode, TQRPrintable)
public:
    explicit TQRBarcode(TComponent* owner);

    const QString& Text() const { return text_; }
    void SetText(const QString& value);
    TBarCodeType BarCodeType() const { return type_; }
    void SetBarCodeType(TBarCodeType value);
    // With it the bar widths leave room for the symbology's quiet zones.
    bool ClearZone() const { return clearZone_; }
    void SetClearZone(bool value);
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);
    TDataSet* DataSet() const { return link_.DataSet(); }
    void SetDataSet(TDataSet* dataSet);
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name);
    // The field named by DataField, looked up after loading and in Prepare.
    TField* Field() { return link_.Field(); }

    // The text a print codes: the field's display text when data-bound,
    // padded with leading "0" for the EAN and ITF-14 types.
    QString PrintText();
    // Draws the barcode of text into r at the canvas's resolution; answers
    // whether anything was coded (the canvas's pen, brush and font are put
    // back). With outline, a text that codes nothing shows the outline of r.
    bool DrawBarcode(TCanvas& canvas, const TRect& r, const QString& text, bool outline) const;

    void Loaded() override;
    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;

private:
    void LookUpField();

    QString text_ = QStringLiteral("12");
    TBarCodeType type_ = Code39;
    bool clearZone_ = true;
    TColor barColor_ = clBlack;
    TQRFieldLink link_;
};

}  // namespace lum
