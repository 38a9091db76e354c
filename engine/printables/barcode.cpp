/*
 * Registers TQRBarcode's stored properties with their defaults, and implements its setters, field
 * lookup and drawing. Each setter stores its value and invalidates the control. The data setters
 * also look the linked field up again, and so do Loaded and Prepare, because no field is resolved
 * while loading. Print runs only on the report's final pass: it turns the native size into device
 * pixels and draws PrintText with no outline. Paint draws the fixed Text on the design surface and
 * outlines the area when nothing codes. Both go through DrawBarcode, which takes all its geometry
 * from QRBarcodeLayout and puts back the canvas's pen, brush, font and text alignment.
 */
#include "engine/printables/barcode.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/barcode_layout.h"
#include "framework/graphics/canvas.h"

#include <memory>

namespace lum {

// clang-format off
LUM_REGISTER(TQRBarcode,
    Prop("BarCodeType", &Self::BarCodeType, &Self::SetBarCodeType).Default(Code39),
    Prop("BarColor",    &Self::BarColor, &Self::SetBarColor).Type(TColorTypeInfo()).Default(clBlack),
    Prop("ClearZone",   &Self::ClearZone, &Self::SetClearZone).Default(true),
    Prop("Color",       &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clWhite),
    Prop("DataField",   &Self::DataField, &Self::SetDataField),
    Prop("DataSet",     &Self::DataSet, &Self::SetDataSet),
    Prop("Text",        &Self::Text, &Self::SetText).Default(QStringLiteral("12")))
// clang-format on

TQRBarcode::TQRBarcode(TComponent* owner) : TQRPrintable(owner)
{
    // Matches the registered Color default; the 120 by 20 size keeps the current position.
    SetColor(clWhite);
    SetBounds(Left(), Top(), 120, 20);
}

void TQRBarcode::SetText(const QString& value)
{
    text_ = value;
    Invalidate();
}

void TQRBarcode::SetBarCodeType(TBarCodeType value)
{
    type_ = value;
    Invalidate();
}

void TQRBarcode::SetClearZone(bool value)
{
    clearZone_ = value;
    Invalidate();
}

void TQRBarcode::SetBarColor(TColor value)
{
    barColor_ = value;
    Invalidate();
}

void TQRBarcode::SetDataSet(TDataSet* dataSet)
{
    link_.SetDataSet(dataSet);
    LookUpField();
    Invalidate();
}

void TQRBarcode::SetDataField(const QString& name)
{
    link_.SetDataField(name);
    LookUpField();
    Invalidate();
}

void TQRBarcode::LookUpField()
{
    // While loading, the link is only cleared, and Loaded calls this again afterwards; an empty
    // DataField also leaves no field to print.
    if (IsLoading() || link_.DataField().isEmpty())
        link_.Forget();
    else
        link_.Resolve();
}

void TQRBarcode::Loaded()
{
    TQRPrintable::Loaded();
    // The base class finishes loading first, so IsLoading no longer holds and the field named
    // during loading can now be resolved.
    LookUpField();
}

void TQRBarcode::Prepare()
{
    TQRPrintable::Prepare();
    // Looked up again before each run, so a dataset or field changed since loading is picked up.
    LookUpField();
}

QString TQRBarcode::PrintText()
{
    TField* field = link_.Field();
    if (!field)
        return text_;
    QString text = field->DisplayText();
    // EAN13 and ITF14 pad to at least 12 digits and EAN8 to 7; other types get no padding and
    // longer texts are kept. For example, EAN8 with display text "123" becomes "0000123".
    const qsizetype length = type_ == EAN13 || type_ == ITF14 ? 12 : type_ == EAN8 ? 7 : 0;
    if (text.size() < length)
        text = QString(length - text.size(), QLatin1Char('0')) + text;
    return text;
}

bool TQRBarcode::DrawBarcode(TCanvas& canvas, const TRect& r, const QString& text, bool outline) const
{
    const TBarcodeLayout layout =
        QRBarcodeLayout(type_, text, r, canvas.PixelsPerInchX(), canvas.PixelsPerInchY(), clearZone_);
    // Without outline, an uncodable text draws nothing and leaves the canvas untouched.
    if (!layout.coded && !outline)
        return false;
    // What the drawing changes of the canvas goes back afterwards.
    const auto pen = std::make_unique<TPen>();
    const auto brush = std::make_unique<TBrush>();
    const auto font = std::make_unique<TFont>();
    pen->Assign(canvas.Pen());
    brush->Assign(canvas.Brush());
    font->Assign(canvas.Font());
    const uint32_t align = canvas.TextAlign();
    // Uncodable text with outline gives a one-pixel solid rectangle in BarColor with a clear
    // brush, so the inside stays unpainted.
    if (!layout.coded) {
        canvas.Pen()->SetColor(barColor_);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(r);
    } else {
        canvas.Brush()->SetStyle(bsSolid);
        // The background is filled before the bars, so the bars paint over it.
        if (layout.background) {
            canvas.Brush()->SetColor(Color());
            canvas.FillRect(*layout.background);
        }
        canvas.Brush()->SetColor(barColor_);
        for (const TRect& bar : layout.bars)
            canvas.FillRect(bar);
        if (!layout.digits.empty()) {
            canvas.Font()->SetName(QStringLiteral("Arial"));
            canvas.Font()->SetStyle(TFontStyles{fsBold});
            canvas.Font()->SetColor(barColor_);
            canvas.Font()->SetEscapement(0);
            canvas.Font()->SetHeight(layout.digitHeight);
            canvas.Brush()->SetStyle(bsClear);
            // Centre and top alignment match TBarcodeDigit, whose x is the digit's centre and y
            // the top of its cell.
            canvas.SetTextAlign(textalign::kCenter | textalign::kTop);
            for (const TBarcodeDigit& d : layout.digits)
                canvas.TextOut(d.x, d.y, d.text);
        }
    }
    canvas.SetTextAlign(align);
    canvas.SetPen(pen.get());
    canvas.SetBrush(brush.get());
    canvas.SetFont(font.get());
    return layout.coded;
}

void TQRBarcode::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    // Earlier passes, a disabled control or a printer without a canvas draw nothing.
    if (!report || !report->FinalPass() || !IsEnabled() || !printer || !printer->Canvas())
        return;
    // The native left and top are added to the band offset, and each edge is turned into device
    // pixels by the printer's XPos and YPos.
    const TQRPrintableSize& size = *Size();
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    const TRect r =
        Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + size.Native(TQRPrintableSize::kWidth)),
             printer->YPos(top + size.Native(TQRPrintableSize::kHeight)));
    // No frame: the barcode is the whole print.
    DrawBarcode(*printer->Canvas(), r, PrintText(), false);
}

void TQRBarcode::Paint(TCanvas& canvas)
{
    // Skipped while IsPrinting holds; otherwise the fixed Text is drawn in control pixels, never
    // the field's text.
    if (IsPrinting())
        return;
    DrawBarcode(canvas, ClientRect(), text_, true);
}

}  // namespace lum
