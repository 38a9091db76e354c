/*
 * Registers and draws TQRShape: a rectangle, an ellipse, or one or two lines, each in the
 * control's own pen and brush. Any change to the pen, brush or shape repaints the control. Print
 * converts the box from report units to device pixels and draws only on the final pass onto a real
 * canvas. Paint draws the same figure in control pixels for the design surface.
 */
#include "engine/printables/shapes.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/graphics/canvas.h"

namespace lum {

// clang-format off
LUM_REGISTER(TQRShape,
    Prop("Brush", &Self::Brush, &Self::SetBrush),
    Prop("Pen",   &Self::Pen, &Self::SetPen),
    Prop("Shape", &Self::Shape, &Self::SetShape).Default(qrsRectangle))
// clang-format on

TQRShape::TQRShape(TComponent* owner)
    : TQRPrintable(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    // Changing either style repaints; the destructor clears these handlers.
    pen_->OnChange = TNotifyEvent(this, &TQRShape::StyleChanged);
    brush_->OnChange = TNotifyEvent(this, &TQRShape::StyleChanged);
    // Default box 65 x 65.
    SetBounds(Left(), Top(), 65, 65);
}

TQRShape::~TQRShape()
{
    pen_->OnChange.Clear();
    brush_->OnChange.Clear();
}

void TQRShape::StyleChanged(TObject*) { Invalidate(); }

void TQRShape::SetShape(TQRShapeType value)
{
    shape_ = value;
    Invalidate();
}

void TQRShape::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (!report || !report->FinalPass() || !IsEnabled() || !printer || !printer->Canvas())
        return;
    TCanvas& canvas = *printer->Canvas();
    // The canvas takes this control's pen and brush before each drawing.
    canvas.SetPen(pen_.get());
    canvas.SetBrush(brush_.get());
    const TQRPrintableSize& size = *Size();
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    const double width = size.Native(TQRPrintableSize::kWidth);
    const double height = size.Native(TQRPrintableSize::kHeight);
    const int x1 = printer->XPos(left);
    const int y1 = printer->YPos(top);
    const int x2 = printer->XPos(left + width);
    const int y2 = printer->YPos(top + height);
    auto line = [&canvas](int ax, int ay, int bx, int by) {
        canvas.MoveTo(ax, ay);
        canvas.LineTo(bx, by);
    };
    switch (shape_) {
    case qrsRectangle: canvas.Rectangle(x1, y1, x2, y2); break;
    case qrsCircle: canvas.Ellipse(x1, y1, x2, y2); break;
    case qrsVertLine: {
        // The middle is taken in report units and then converted, not halfway between the rounded
        // edges.
        const int x = printer->XPos(left + width / 2);
        line(x, y1, x, y2);
        break;
    }
    case qrsHorLine: {
        const int y = printer->YPos(top + height / 2);
        line(x1, y, x2, y);
        break;
    }
    case qrsTopAndBottom:
        line(x1, y1, x2, y1);
        line(x1, y2, x2, y2);
        break;
    case qrsRightAndLeft:
        line(x1, y1, x1, y2);
        line(x2, y1, x2, y2);
        break;
    }
}

void TQRShape::Paint(TCanvas& canvas)
{
    if (IsPrinting())
        return;
    canvas.SetPen(pen_.get());
    canvas.SetBrush(brush_.get());
    const int w = Width();
    const int h = Height();
    auto line = [&canvas](int ax, int ay, int bx, int by) {
        canvas.MoveTo(ax, ay);
        canvas.LineTo(bx, by);
    };
    switch (shape_) {
    case qrsRectangle: canvas.Rectangle(0, 0, w, h); break;
    case qrsCircle: canvas.Ellipse(0, 0, w, h); break;
    case qrsVertLine: line(w / 2, 0, w / 2, h); break;
    case qrsHorLine: line(0, h / 2, w, h / 2); break;
    case qrsTopAndBottom:
        line(0, 0, w, 0);
        // At h - 1 so the second line lands on the control's last row: h 65 draws rows 0 and 64.
        line(0, h - 1, w, h - 1);
        break;
    case qrsRightAndLeft:
        line(0, 0, 0, h);
        // At w - 1, the last column, for the same reason.
        line(w - 1, 0, w - 1, h);
        break;
    }
}

}  // namespace lum
