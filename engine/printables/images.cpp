/*
 * QRPlacePicture decides where a picture goes inside a device rectangle. QRDrawPicture draws it
 * there, restoring the canvas state afterwards. TQRImage owns a stored picture and reacts to its
 * changes by resizing (with AutoSize) and updating its opaque style. It prints the picture on the
 * final pass and paints it at design time. TQRDBImage finds its blob field through a TQRFieldLink
 * at Prepare and loads a fresh picture on every Print. It fills its colour before drawing and
 * shows the field's label at design time. Both draw through the shared placement and drawing
 * functions when printing.
 */
#include "engine/printables/images.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/data/field_types.h"
#include "framework/format/rounding.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"

#include <cmath>

namespace lum {

// clang-format off
LUM_REGISTER(TQRImage,
    Prop("AutoSize", &Self::AutoSize, &Self::SetAutoSize).Default(false),
    Prop("Center",   &Self::Center, &Self::SetCenter).Default(false),
    Prop("Picture",  &Self::Picture, &Self::SetPicture),
    Prop("Stretch",  &Self::Stretch, &Self::SetStretch).Default(false))
// clang-format on

// clang-format off
LUM_REGISTER(TQRDBImage,
    Prop("Center",    &Self::Center, &Self::SetCenter).Default(true),
    Prop("DataField", &Self::DataField, &Self::SetDataField),
    Prop("DataSet",   &Self::DataSet, &Self::SetDataSet),
    Prop("Stretch",   &Self::Stretch, &Self::SetStretch).Default(false))
// clang-format on

// ---------------------------------------------------------------- placing

TQRPicturePlacement QRPlacePicture(const TRect& rect, int pictureWidth, int pictureHeight, bool stretch, bool center,
                                   double xFactor, double yFactor, int screenPpi)
{
    TQRPicturePlacement p;
    if (stretch) {
        p.dest = rect;
        return p;
    }
    // A screen resolution of zero or less falls back to 96.
    const double ppi = screenPpi > 0 ? screenPpi : 96;
    // For example, a 96-pixel-wide picture at 96 ppi with an xFactor of 1 gives 96 / 96 * 254 * 1
    // = 254 device pixels.
    const int width = RoundClamped(pictureWidth / ppi * 254 * xFactor);
    const int height = RoundClamped(pictureHeight / ppi * 254 * yFactor);
    int left = rect.Left;
    int top = rect.Top;
    if (center) {
        // Integer division cuts toward zero. A 105-pixel picture in a 100-pixel rectangle gives
        // (100 - 105) / 2 = -2, so it moves two pixels left and its overflow is clipped.
        left += (rect.Width() - width) / 2;
        top += (rect.Height() - height) / 2;
    }
    p.dest = Rect(left, top, left + width, top + height);
    // Only the natural-size placement clips, since only it can exceed the rectangle.
    p.clipped = true;
    return p;
}

void QRDrawPicture(TCanvas& canvas, const TGraphic& graphic, const TQRPicturePlacement& placement, const TRect& rect,
                   bool dibForBitmaps)
{
    // Saving and restoring the device context keeps the clip region from affecting later drawing
    // on the canvas.
    const int saved = canvas.SaveDC();
    if (placement.clipped)
        canvas.IntersectClipRect(rect);
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    // Monochrome bitmaps use colour-on-colour stretching, and all other bitmaps use halftone.
    if (bitmap && dibForBitmaps)
        canvas.StretchDIBits(placement.dest, bitmap->Image(), bitmap->Monochrome() ? smColorOnColor : smHalftone);
    else
        canvas.StretchDraw(placement.dest, &graphic);
    canvas.RestoreDC(saved);
}

namespace {

// The printable's rectangle on the page, in device pixels.
TRect DeviceRect(const TQRPrintable& p, const TQRPrinter& printer, double ofsX, double ofsY)
{
    const TQRPrintableSize& size = *p.Size();
    // Offsets and sizes are added in native units first, then each edge is converted to device
    // pixels through the printer.
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    return Rect(printer.XPos(left), printer.YPos(top), printer.XPos(left + size.Native(TQRPrintableSize::kWidth)),
                printer.YPos(top + size.Native(TQRPrintableSize::kHeight)));
}

}  // namespace

// ---------------------------------------------------------------- TQRImage

TQRImage::TQRImage(TComponent* owner) : TQRPrintable(owner), picture_(std::make_unique<TPicture>())
{
    // Every change to the picture runs PictureChanged, which applies AutoSize and updates the
    // opaque style.
    picture_->OnChange = TNotifyEvent(this, &TQRImage::PictureChanged);
    SetBounds(Left(), Top(), 105, 105);
    UpdateOpaque();
}

// The handler is cleared so the picture, which outlives the destructor body, cannot call back into
// a half-destroyed control.
TQRImage::~TQRImage() { picture_->OnChange.Clear(); }

void TQRImage::PictureChanged(TObject*)
{
    // An empty or zero-sized picture leaves the bounds unchanged even with AutoSize on.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    UpdateOpaque();
    Invalidate();
}

void TQRImage::UpdateOpaque()
{
    const auto* bitmap = dynamic_cast<const TBitmap*>(picture_->Graphic());
    const bool opaque = bitmap && !bitmap->Empty() && bitmap->Width() >= Width() && bitmap->Height() >= Height();
    // The style changes only when the computed opacity differs from the current one.
    if (opaque != !Transparent())
        SetControlStyle(opaque ? ControlStyle() + TControlStyle{csOpaque} : ControlStyle() - TControlStyle{csOpaque});
}

void TQRImage::SetAutoSize(bool value)
{
    autoSize_ = value;
    if (value)
        PictureChanged(nullptr);
}

void TQRImage::SetCenter(bool value)
{
    center_ = value;
    Invalidate();
}

void TQRImage::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TQRImage::SetBounds(int left, int top, int width, int height)
{
    TQRPrintable::SetBounds(left, top, width, height);
    // UpdateOpaque reads the picture, so it is skipped while there is none.
    if (picture_)
        UpdateOpaque();
}

void TQRImage::PrintPicture(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    const TGraphic* graphic = picture_->Graphic();
    // Nothing is drawn outside the final pass, without a canvas, or for a missing or empty
    // graphic.
    if (!report || !printer || !report->FinalPass() || !printer->Canvas() || !graphic || graphic->Empty())
        return;
    const TRect rect = DeviceRect(*this, *printer, ofsX, ofsY);
    const TQRPicturePlacement placement = QRPlacePicture(rect, graphic->Width(), graphic->Height(), stretch_, center_,
                                                         printer->XFactor(), printer->YFactor(), ScreenPixelsPerInch());
    // Passing true makes bitmaps go through the device-independent path.
    QRDrawPicture(*printer->Canvas(), *graphic, placement, rect, true);
}

void TQRImage::Print(double ofsX, double ofsY)
{
    if (!ParentReport() || !QRPrinter() || !IsEnabled())
        return;
    PrintPicture(ofsX, ofsY);
    TQRPrintable::Print(ofsX, ofsY);
}

void TQRImage::Paint(TCanvas& canvas)
{
    // Screen painting is skipped while printing.
    if (IsPrinting())
        return;
    const TRect client = ClientRect();
    if (IsDesigning()) {
        canvas.Pen()->SetStyle(psDash);
        canvas.Pen()->SetColor(clBlack);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(client);
        canvas.Pen()->SetStyle(psSolid);
    }
    PaintPicture(canvas);
    // For example, zoom 100 and resolution 254 give a factor of 1.0.
    const double f = Size()->Zoom() / 100.0 * Size()->Resolution() / 254.0;
    Frame()->PaintIt(canvas, client, f, f);
}

void TQRImage::PaintPicture(TCanvas& canvas)
{
    const TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty())
        return;
    const TRect client = ClientRect();
    const int zoom = ParentReport() ? ParentReport()->Zoom() : 100;
    int w = graphic->Width();
    int h = graphic->Height();
    if (zoom != 100) {
        // MulDiv scales the picture by the report zoom. For example, 200 pixels at zoom 150 become
        // 300.
        w = MulDiv(w, zoom, 100);
        h = MulDiv(h, zoom, 100);
    }
    TRect dest = Rect(0, 0, w, h);
    // Stretching fills the client rectangle, centring offsets by half the difference, and
    // otherwise the picture sits at the top-left corner. The result is always clipped to the
    // client rectangle.
    if (stretch_)
        dest = client;
    else if (center_)
        dest = Bounds((client.Width() - w) / 2, (client.Height() - h) / 2, w, h);
    const int saved = canvas.SaveDC();
    canvas.IntersectClipRect(client);
    canvas.StretchDraw(dest, graphic);
    canvas.RestoreDC(saved);
}

// ---------------------------------------------------------------- TQRDBImage

TQRDBImage::TQRDBImage(TComponent* owner) : TQRPrintable(owner) { SetBounds(Left(), Top(), 105, 105); }

void TQRDBImage::SetDataSet(TDataSet* dataSet)
{
    link_.SetDataSet(dataSet);
    Invalidate();
}

void TQRDBImage::SetDataField(const QString& name)
{
    link_.SetDataField(name);
    Invalidate();
}

void TQRDBImage::SetCenter(bool value)
{
    center_ = value;
    Invalidate();
}

void TQRDBImage::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TQRDBImage::Prepare()
{
    TQRPrintable::Prepare();
    TField* field = link_.Resolve();
    // Only blob fields are ever read as pictures. Any other field type leaves every printed
    // picture empty.
    blob_ = field && IsBlobType(field->DataType());
}

void TQRDBImage::LoadCurrent()
{
    // A fresh picture for this record; what is no picture stays empty.
    current_ = std::make_unique<TPicture>();
    TField* field = blob_ ? link_.Field() : nullptr;
    if (!field)
        return;
    try {
        // A null field gives no bytes, so the picture stays empty.
        const QByteArray bytes = field->IsNull() ? QByteArray() : field->AsBytes();
        if (!bytes.isEmpty())
            current_->LoadFromBytes(bytes);
    } catch (const Exception&) {
        // A picture that fails to load is left without a graphic, so Print shows only the
        // background colour.
        current_->SetGraphic(static_cast<const TGraphic*>(nullptr));
    }
}

void TQRDBImage::Unprepare()
{
    link_.Forget();
    blob_ = false;
    current_.reset();
    TQRPrintable::Unprepare();
}

void TQRDBImage::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (!report || !printer || !IsEnabled())
        return;
    // Loading happens on every pass, not only the final one, so PictureToExport reflects the
    // record printed last.
    LoadCurrent();
    if (report->FinalPass() && printer->Canvas()) {
        TCanvas& canvas = *printer->Canvas();
        const TRect rect = DeviceRect(*this, *printer, ofsX, ofsY);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Color());
        // The colour first: an empty picture, or a field that holds none,
        // leaves the colour alone.
        canvas.FillRect(rect);
        if (const TGraphic* graphic = current_->Graphic(); graphic && !graphic->Empty()) {
            const TQRPicturePlacement placement =
                QRPlacePicture(rect, graphic->Width(), graphic->Height(), stretch_, center_, printer->XFactor(),
                               printer->YFactor(), ScreenPixelsPerInch());
            // Passing false draws every graphic, including bitmaps, through stretch drawing.
            QRDrawPicture(canvas, *graphic, placement, rect, false);
        }
    }
    TQRPrintable::Print(ofsX, ofsY);
}

void TQRDBImage::Paint(TCanvas& canvas)
{
    if (IsPrinting())
        return;
    const TRect client = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
    canvas.SetFont(Font());
    QString label = Name();
    // The field's display label is used only when the data set is active and the field exists;
    // otherwise the component's name is shown, in parentheses.
    if (TDataSet* ds = DataSet(); ds && ds->Active())
        if (TField* field = ds->FindField(DataField()))
            label = field->DisplayLabel();
    label = QLatin1Char('(') + label + QLatin1Char(')');
    canvas.Brush()->SetStyle(bsClear);
    const uint32_t saved = canvas.TextAlign();
    // Left-top alignment matches the centred origin computed below, and the previous alignment is
    // restored afterwards.
    canvas.SetTextAlign(textalign::kLeft | textalign::kTop);
    canvas.TextOut((client.Width() - canvas.TextWidth(label)) / 2, (client.Height() - canvas.TextHeight(label)) / 2,
                   label);
    canvas.SetTextAlign(saved);
    PaintCornerMarks(canvas);
    const double f = Size()->Zoom() / 100.0 * Size()->Resolution() / 254.0;
    Frame()->PaintIt(canvas, client, f, f);
}

}  // namespace lum
