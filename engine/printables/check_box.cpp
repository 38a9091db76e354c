/*
 * Registers and implements the check-box printables. TQRCustomCheckBox draws a box from the
 * frame's enabled sides, and when checked a cross or a tick, in the frame's pen. Print turns the
 * native size into device pixels and draws on the printer canvas only on the final pass. Paint
 * draws the design-time look in control pixels from the stored checked state. TQRDBCheckBox takes
 * its printed state from a Boolean field that it resolves in Prepare and forgets in Unprepare. It
 * also reads two properties from older files without ever writing them.
 */
#include "engine/printables/check_box.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/filer.h"
#include "framework/data/field_types.h"
#include "framework/graphics/canvas.h"

namespace lum {

// clang-format off
LUM_REGISTER(TQRCustomCheckBox,
    Prop("TickStyle", &Self::TickStyle, &Self::SetTickStyle).Default(tsCross))

LUM_REGISTER(TQRCheckBox,
    Prop("Checked", &Self::Checked, &Self::SetChecked).Default(false))

LUM_REGISTER(TQRDBCheckBox,
    Prop("DataField", &Self::DataField, &Self::SetDataField),
    Prop("DataSet",   &Self::DataSet, &Self::SetDataSet))
// clang-format on

TQRCustomCheckBox::TQRCustomCheckBox(TComponent* owner) : TQRPrintable(owner)
{
    // All four frame sides start on, so a new box is fully outlined.
    for (int side = 0; side < 4; ++side)
        Frame()->SetDraw(side, true);
}

void TQRCustomCheckBox::SetTickStyle(TcTickStyle value)
{
    // Any value other than the two styles is ignored, and the current style stays.
    if (value != tsCross && value != tsTick)
        return;
    tickStyle_ = value;
    Invalidate();
}

void TQRCustomCheckBox::SetChecked(bool value)
{
    checked_ = value;
    Invalidate();
}

void TQRCustomCheckBox::TakeFramePen(TCanvas& canvas, bool tick) const
{
    const TQRFrame& frame = *Frame();
    canvas.Pen()->SetColor(frame.Color());
    canvas.Pen()->SetStyle(frame.Style());
    // The tick is drawn one pixel thicker than the frame.
    canvas.Pen()->SetWidth(tick ? frame.Width() + 1 : frame.Width());
}

void TQRCustomCheckBox::DrawBox(TCanvas& canvas, const TRect& inner, const TRect& outer, bool checked) const
{
    const TQRFrame& frame = *Frame();
    const int x1 = inner.Left;
    const int y1 = inner.Top;
    const int x2 = inner.Right;
    const int y2 = inner.Bottom;
    TakeFramePen(canvas, false);
    // Side by side around the box, each only when that side is on.
    canvas.MoveTo(x1, y1);
    auto side = [&canvas](bool on, int x, int y) {
        if (on)
            canvas.LineTo(x, y);
        else
            canvas.MoveTo(x, y);
    };
    side(frame.DrawTop(), x2, y1);
    side(frame.DrawRight(), x2, y2);
    side(frame.DrawBottom(), x1, y2);
    side(frame.DrawLeft(), x1, y1);
    if (!checked)
        return;
    // The cross joins opposite corners of the inner rectangle.
    if (tickStyle_ == tsCross) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
        canvas.MoveTo(x1, y2);
        canvas.LineTo(x2, y1);
        return;
    }
    TakeFramePen(canvas, true);
    // The tick runs from 3 pixels inside the outer left edge at two thirds of the height, down to
    // a third of the way across near the outer bottom, then up to 3 pixels inside the outer
    // top-right corner. For example, inner 1 to 31 gives a first y of 21 and a middle x of 11.
    canvas.Polyline({TPoint{outer.Left + 3, y1 + (y2 - y1) / 3 * 2}, TPoint{x1 + (x2 - x1) / 3, outer.Bottom - 3},
                     TPoint{outer.Right - 3, outer.Top + 3}});
}

void TQRCustomCheckBox::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (!report || !printer || !IsEnabled())
        return;
    // Asked on every pass, before the final-pass test below.
    const bool checked = CheckedToPrint();
    if (!report->FinalPass() || !printer->Canvas())
        return;
    const TQRPrintableSize& size = *Size();
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    const TRect outer =
        Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + size.Native(TQRPrintableSize::kWidth)),
             printer->YPos(top + size.Native(TQRPrintableSize::kHeight)));
    // The box is drawn one pixel inside the printed rectangle; only the tick uses the outer edges.
    const TRect inner = Rect(outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1);
    DrawBox(*printer->Canvas(), inner, outer, checked);
}

void TQRCustomCheckBox::Paint(TCanvas& canvas)
{
    if (IsPrinting())
        return;
    const int w = Width();
    const int h = Height();
    // A transparent box leaves what lies beneath.
    if (!Transparent()) {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    const TQRFrame& frame = *Frame();
    TakeFramePen(canvas, false);
    canvas.MoveTo(0, 0);
    auto side = [&canvas](bool on, int x, int y) {
        if (on)
            canvas.LineTo(x, y);
        else
            canvas.MoveTo(x, y);
    };
    side(frame.DrawTop(), w - 1, 0);
    side(frame.DrawRight(), w - 1, h - 1);
    side(frame.DrawBottom(), 0, h - 1);
    side(frame.DrawLeft(), 0, 0);
    if (!checked_)
        return;
    if (tickStyle_ == tsCross) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(w, h - 1);
        canvas.MoveTo(0, h - 1);
        canvas.LineTo(w - 1, 0);
        return;
    }
    TakeFramePen(canvas, true);
    // The design tick in control pixels: a 30 by 30 box gives (2, 20), (10, 27) and (28, 2).
    canvas.Polyline({TPoint{2, h / 3 * 2}, TPoint{w / 3, h - 3}, TPoint{w - 2, 2}});
}

// ---------------------------------------------------------------- TQRCheckBox

TQRCheckBox::TQRCheckBox(TComponent* owner) : TQRCustomCheckBox(owner) {}

// ---------------------------------------------------------------- TQRDBCheckBox

TQRDBCheckBox::TQRDBCheckBox(TComponent* owner) : TQRCustomCheckBox(owner) {}

void TQRDBCheckBox::SetDataSet(TDataSet* dataSet)
{
    link_.SetDataSet(dataSet);
    Invalidate();
}

void TQRDBCheckBox::SetDataField(const QString& name)
{
    link_.SetDataField(name);
    Invalidate();
}

void TQRDBCheckBox::Prepare()
{
    TQRPrintable::Prepare();
    // Only a Boolean field is kept; any other prints an empty box.
    if (TField* field = link_.Resolve(); field && field->DataType() != ftBoolean)
        link_.Forget();
}

bool TQRDBCheckBox::CheckedToPrint()
{
    TField* field = link_.Field();
    if (!field)
        return false;
    try {
        // A null value prints unchecked, and so does a value that fails to convert to Boolean.
        return !field->IsNull() && field->AsBoolean();
    } catch (const Exception&) {
        return false;
    }
}

void TQRDBCheckBox::Unprepare()
{
    link_.Forget();
    TQRPrintable::Unprepare();
}

void TQRDBCheckBox::DefineProperties(TFiler& filer)
{
    TQRPrintable::DefineProperties(filer);
    // Older files name a data source and a visibility; both are read, never
    // written. The data source is ignored; visibility is the enabled state.
    filer.DefineProperty(
        QStringLiteral("DataSource"),
        [](TReader& reader) {
            // The value is consumed according to its kind, so the reader moves on to the next
            // property.
            switch (reader.NextValue()) {
            case TValueType::vaIdent: (void)reader.ReadIdent(); break;
            case TValueType::vaString:
            case TValueType::vaLString:
            case TValueType::vaWString:
            case TValueType::vaUTF8String: (void)reader.ReadString(); break;
            default: reader.SkipValue(); break;
            }
        },
        nullptr, false);
    filer.DefineProperty(
        QStringLiteral("Visible"),
        [this](TReader& reader) {
            switch (reader.NextValue()) {
            case TValueType::vaTrue:
            // Only a Boolean value sets the enabled state; any other value is skipped.
            case TValueType::vaFalse: SetEnabled(reader.ReadBoolean()); break;
            default: reader.SkipValue(); break;
            }
        },
        nullptr, false);
}

}  // namespace lum
