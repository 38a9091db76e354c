/*
 * Implements the base printable: its frame, its size in report units, how it follows its parent
 * report or band, and its design-time painting. Bounds set in pixels are copied into Size through
 * StoreBounds. While loading, or while a report prepares in the designer, they are remembered
 * instead and applied in Loaded. A band's size change reaches the printable through BandNotify and
 * re-runs the alignment to the band. Prepare takes the report's printer, Print uses it to draw the
 * frame on the final pass, and Unprepare drops it.
 */
#include "engine/printables/printable.h"

#include "engine/model/bands.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable_editor.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/graphics_objects.h"

#include <QImage>

namespace lum {

LUM_REGISTER(TQRPrintable, Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
             Prop("Frame", &Self::Frame, &Self::SetFrame), Prop("Size", &Self::Size, &Self::SetSize))

TQRPrintable::TQRPrintable(TComponent* owner) : TCustomControl(owner), frame_(std::make_unique<TQRFrame>(this))
{
    SetParentColor(false);
    SetColor(clWhite);
    // This SetBounds runs before size_ exists, so it only sets the pixel bounds; the missing-size_
    // branch in SetBounds exists for this call.
    TCustomControl::SetBounds(Left(), Top(), 10, 10);
    size_ = std::make_unique<TQRPrintableSize>(this);
}

TQRPrintable::~TQRPrintable() = default;

TCustomQReport* TQRPrintable::ParentReport() const { return report_.Get(); }

bool TQRPrintable::IsEnabled() const { return Enabled() || !Visible(); }

const TMetaClass* TQRPrintable::GetEditorClass() const { return TQRPrintableEditor::StaticClass(); }

void TQRPrintable::UpdateAlignToBand()
{
    // The aligning_ flag stops recursion, because SetLeft comes back through SetBounds, which
    // calls this method again.
    if (!alignToBand_ || aligning_)
        return;
    aligning_ = true;
    auto* band = dynamic_cast<TQRCustomBand*>(Parent());
    switch (alignment_) {
    // Left justification needs no band, while the other two need the parent to be a band and
    // otherwise leave the position alone.
    case taLeftJustify: SetLeft(0); break;
    case taRightJustify:
        if (band)
            SetLeft(band->Width() - Width());
        break;
    case taCenter:
        // Worked: a band width of 100 and a control width of 31 give a left of 34.
        if (band)
            SetLeft((band->Width() - Width()) / 2);  // toward zero
        break;
    }
    aligning_ = false;
}

void TQRPrintable::Prepare()
{
    isPrinting_ = true;
    TCustomQReport* report = report_.Get();
    // The printer is held only between Prepare and Unprepare.
    printer_ = report ? report->QRPrinter() : nullptr;
}

void TQRPrintable::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = report_.Get();
    // The frame is drawn only on the final pass, and only when there is a frame to draw and a
    // printer with a canvas.
    if (!report || !report->FinalPass() || !frame_->AnyFrame() || !printer_ || !printer_->Canvas())
        return;
    const double left = ofsX + size_->Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size_->Native(TQRPrintableSize::kTop);
    // The box in report units is placed at the band's offset, mapped into printer coordinates with
    // XPos and YPos, and drawn with the printer's scale factors.
    const TRect r =
        Rect(printer_->XPos(left), printer_->YPos(top), printer_->XPos(left + size_->Native(TQRPrintableSize::kWidth)),
             printer_->YPos(top + size_->Native(TQRPrintableSize::kHeight)));
    frame_->PaintIt(*printer_->Canvas(), r, printer_->XFactor(), printer_->YFactor());
}

void TQRPrintable::BandNotify(TObject* sender, int operation)
{
    if (operation == kQRBandSizeChanged)
        UpdateAlignToBand();
}

void TQRPrintable::SetAlignment(TAlignment value)
{
    alignment_ = value;
    if (alignToBand_)
        UpdateAlignToBand();
    Invalidate();
}

void TQRPrintable::Unprepare()
{
    isPrinting_ = false;
    printer_ = nullptr;
}

void TQRPrintable::SetAlignToBand(bool v)
{
    alignToBand_ = v;
    UpdateAlignToBand();
}

void TQRPrintable::SetTransparent(bool v)
{
    // Removing csOpaque makes the control transparent and adding it back makes it opaque, since
    // Transparent reads this style.
    SetControlStyle(v ? ControlStyle() - TControlStyle{csOpaque} : ControlStyle() + TControlStyle{csOpaque});
    Invalidate();
}

void TQRPrintable::StoreBounds()
{
    // The units of Size are saved before the four conversions from pixels and restored after them.
    size_->SaveUnits();
    size_->SetNative(TQRPrintableSize::kHeight, size_->ToNative(TQRUnit::Pixels, false, Height()));
    size_->SetNative(TQRPrintableSize::kWidth, size_->ToNative(TQRUnit::Pixels, true, Width()));
    size_->SetNative(TQRPrintableSize::kTop, size_->ToNative(TQRUnit::Pixels, false, Top()));
    size_->SetNative(TQRPrintableSize::kLeft, size_->ToNative(TQRUnit::Pixels, true, Left()));
    size_->RestoreUnits();
}

void TQRPrintable::SetBounds(int left, int top, int width, int height)
{
    TCustomQReport* report = report_.Get();
    if (!size_) {
        TCustomControl::SetBounds(left, top, width, height);
    } else if (size_->ParentUpdating()) {
        TCustomControl::SetBounds(left, top, width, height);
        if (report)
            report->SetModified(true);
    } else if (IsLoading() || (report && report->Preparing() && report->IsDesigning())) {
        // Remembered until Loaded; zeros do not overwrite.
        if (left != 0)
            loadLeft_ = left;
        if (top != 0)
            loadTop_ = top;
        if (width != 0)
            loadWidth_ = width;
        if (height != 0)
            loadHeight_ = height;
    } else {
        TCustomControl::SetBounds(left, top, width, height);
        StoreBounds();
    }
    // Every branch ends by re-aligning, except when the call comes from the alignment's own
    // SetLeft.
    if (alignToBand_ && !aligning_)
        UpdateAlignToBand();
}

void TQRPrintable::Loaded()
{
    // The stored bounds go in first: the base's Loaded may take the parent's
    // font, and a text control re-formats against whatever bounds it has then.
    size_->Loaded();
    // Worked: Left() of 0 with loadLeft_ of 12 gives 12, while a non-zero Left() wins over the
    // remembered value.
    const int left = Left() == 0 ? loadLeft_ : Left();
    const int top = Top() == 0 ? loadTop_ : Top();
    const int width = Width() == 0 ? loadWidth_ : Width();
    const int height = Height() == 0 ? loadHeight_ : Height();
    // The bounds and Size are rewritten only if something changed; the remembered values are
    // zeroed afterwards either way.
    if (left != Left() || top != Top() || width != Width() || height != Height()) {
        TCustomControl::SetBounds(left, top, width, height);
        StoreBounds();
    }
    loadLeft_ = loadTop_ = loadWidth_ = loadHeight_ = 0;
    TCustomControl::Loaded();
}

void TQRPrintable::SetParent(TWinControl* parent)
{
    TCustomControl::SetParent(parent);
    if (auto* report = dynamic_cast<TCustomQReport*>(parent)) {
        // A report parent passes its units and zoom on directly.
        size_->SetUnits(report->Units());
        size_->SetZoom(report->Zoom());
        report_ = report;
    } else if (auto* band = dynamic_cast<TQRCustomBand*>(parent)) {
        // A band without a Size falls back to native units.
        size_->SetUnits(band->Size() ? band->Size()->Units() : TQRUnit::Native);
        size_->SetZoom(band->Zoom());
        report_ = band->ParentReport();
        // Top and Left again, at the band's scale.
        if (!IsLoading()) {
            const double top = size_->Top();
            const double left = size_->Left();
            size_->SetTop(top);
            size_->SetLeft(left);
        }
    } else {
        // Any other parent leaves the printable with no report.
        report_ = nullptr;
    }
    // Size is told the report in every case, including when there is none.
    size_->SetParentReport(report_.Get());
}

void TQRPrintable::PaintCornerMarks(TCanvas& canvas) const
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetColor(clBlack);
    // r and b are the last pixel indices: for a 10-by-10 box r is 9, so the top-right mark runs
    // from (5,0) to (9,0) to (9,4).
    const int r = Width() - 1;
    const int b = Height() - 1;
    // Corner marks: two 4-pixel lines at each corner.
    canvas.MoveTo(0, 4), canvas.LineTo(0, 0), canvas.LineTo(4, 0);
    canvas.MoveTo(0, b - 4), canvas.LineTo(0, b), canvas.LineTo(4, b);
    canvas.MoveTo(r - 4, 0), canvas.LineTo(r, 0), canvas.LineTo(r, 4);
    canvas.MoveTo(r - 4, b), canvas.LineTo(r, b), canvas.LineTo(r, b - 4);
}

// A transparent printable is filled white, not in its colour.
void TQRPrintable::PaintOntoBitmap(QImage& image) const { image.fill(Transparent() ? Qt::white : ToQColor(Color())); }

void TQRPrintable::Paint(TCanvas& canvas)
{
    // The design look is skipped while a run is prepared.
    if (isPrinting_)
        return;
    if (!Transparent()) {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(ClientRect());
    }
    PaintCornerMarks(canvas);
    // f turns tenths of a millimetre into screen pixels, taking Resolution as pixels per inch (254
    // tenths): zoom 100 at resolution 96 gives about 0.378.
    const double f = size_->Zoom() / 100.0 * size_->Resolution() / 254.0;
    frame_->PaintIt(canvas, ClientRect(), f, f);
}

}  // namespace lum
