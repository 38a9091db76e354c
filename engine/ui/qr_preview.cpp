/*
 * Draws one stored page of a report printer and scrolls it at a chosen zoom. TQRPreview owns a
 * TQRPreviewImage and passes it the printer, the page number and the zoom. Layout sizes the
 * picture from the zoom, and paintEvent scales the page to that size. The zoom state decides what
 * a resize does: fit and width modes work out the zoom again, while any other zoom is kept. The
 * printer's page-available and progress notices arrive as custom events at event(), which hands
 * them to the view's handlers; paging keys are passed up to the enclosing window.
 */
#include "engine/ui/qr_preview.h"

#include "engine/ui/qr_ui_errors.h"
#include "framework/format/rounding.h"
#include "framework/graphics/painter_canvas.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace lum {

namespace {

// The page a preview without a printer lays out.
constexpr double kNoPrinterWidth = 215.9;
constexpr double kNoPrinterLength = 279.4;

int RoundZoom(double value)
{
    // A window too small or too large for any page still gets a usable zoom.
    if (!std::isfinite(value))
        return kQRMaxZoom;
    return RoundClamped(value, kQRMinZoom, kQRMaxZoom);
}

}  // namespace

// Escape is in the list, so the view does not swallow the key the preview window closes on.
bool IsQRPagingKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End
        || key == Qt::Key_Escape;
}

// ---------------------------------------------------------------- the page picture

TQRPreviewImage::TQRPreviewImage(QWidget* parent) : QWidget(parent)
{
    resize(100, 50);
}

TQRPreviewImage::~TQRPreviewImage() = default;

void TQRPreviewImage::SetQRPrinter(TQRPrinter* printer)
{
    // The stored picture belongs to the old printer, so it is dropped; the next SetPageNumber
    // fetches from the new one.
    printer_ = printer;
    page_.reset();
}

void TQRPreviewImage::SetPageNumber(int n)
{
    // The number is kept even when the page cannot be fetched, so TQRPreview::PageAvailable can
    // fetch it again once the printer has it.
    pageNumber_ = n;
    page_.reset();
    // Without a printer the picture stays empty and ImageOK answers false.
    if (TQRPrinter* printer = printer_.Get())
        page_ = printer->GetPage(n);
    update();
}

void TQRPreviewImage::ClearPage()
{
    page_.reset();
    update();
}

void TQRPreviewImage::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // The order matters: the white background, then the page over it, then the frame and shadow on
    // top, so the page's drawing cannot cover them.
    TScreenCanvas canvas(this);
    canvas.Brush()->SetColor(clWhite);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(Rect(1, 1, w - 3, h - 3));
    if (page_) {
        try {
            // The page is scaled to the whole widget, so the size Layout gives the widget is what
            // makes the zoom.
            page_->Draw(canvas, Rect(0, 0, w, h));
        } catch (const std::exception&) {
            // A page that cannot be played shows blank; the store reports
            // a corrupt file when it is read, not on every repaint.
        }
    }
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(1, 1, w - 3, h - 3);
    // The shadow along the right and bottom edges.
    canvas.Brush()->SetColor(clBlack);
    canvas.Brush()->SetStyle(bsSolid);
    // Two-pixel strips along the last pixels of the widget, which Layout's extra 4 pixels leave
    // room for.
    canvas.FillRect(Rect(w - 3, 3, w - 1, h - 1));
    canvas.FillRect(Rect(3, h - 3, w - 1, h - 1));
    canvas.End();
}

// ---------------------------------------------------------------- the view

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), image_(new TQRPreviewImage)
{
    resize(250, 250);
    // The picture keeps the size Layout gives it instead of being stretched to the view; the
    // alignment centres it while it is smaller.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setWidget(image_);
    Layout();
}

TQRPreview::~TQRPreview()
{
    // Without this the printer would still name the destroyed view as its client.
    Detach();
}

void TQRPreview::Detach()
{
    // The weak reference is cleared first, then the printer is told. The client is reset only
    // while it is still this view, so a client that took over since keeps the role.
    if (TQRPrinter* old = printer_.Get()) {
        printer_.Reset();
        if (old->Client() == this)
            old->SetClient(nullptr);
        old->SetShowingPreview(false);
    }
}

void TQRPreview::SetQRPrinter(TQRPrinter* printer)
{
    Detach();
    printer_ = printer;
    image_->SetQRPrinter(printer);
    if (printer) {
        printer->SetClient(this);
        printer->SetShowingPreview(true);
    }
    // ReloadPage is used rather than SetPageNumber, because page 1 may be the number already held,
    // which SetPageNumber would ignore.
    ReloadPage(1);
}

// Unlike SetPageNumber there is no range or printer check here: a missing page leaves the image
// empty, and the layout is redone.
void TQRPreview::ReloadPage(int n)
{
    pageNumber_ = n;
    image_->SetPageNumber(n);
    Layout();
}

void TQRPreview::SetPageNumber(int n)
{
    TQRPrinter* printer = printer_.Get();
    // For example, with 10 pages, 0 and 11 are ignored, and so is the current page.
    if (!printer || n < 1 || n > printer->PageCount() || n == pageNumber_)
        return;
    pageNumber_ = n;
    image_->SetPageNumber(n);
    // A new page starts at its top-left corner.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

int TQRPreview::ClientWidth() const
{
    return maximumViewportSize().width();
}

int TQRPreview::ClientHeight() const
{
    return maximumViewportSize().height();
}

double TQRPreview::PageWidthPixels() const
{
    if (TQRPrinter* printer = printer_.Get())
        return printer->XSize(printer->VisibleWidth());
    return kNoPrinterWidth;
}

double TQRPreview::PageHeightPixels() const
{
    if (TQRPrinter* printer = printer_.Get())
        return printer->YSize(printer->VisibleLength());
    return kNoPrinterLength;
}

// Sets the value without touching zoomState_ or the layout; every caller sets both afterwards.
void TQRPreview::SetZoomValue(int zoom)
{
    zoom_ = zoom;
    image_->SetZoom(zoom);
}

void TQRPreview::SetZoom(int zoom)
{
    if (zoom < kQRMinZoom || zoom > kQRMaxZoom)
        return;
    SetZoomValue(zoom);
    zoomState_ = qrZoomOther;
    Layout();
}

void TQRPreview::ZoomToFit()
{
    // Both factors fit the page with 5 % to spare. For a 950 x 600 view and an 800 x 1000 page,
    // byHeight is 57 and byWidth about 112.8 (113), so the smaller one, 57, wins and the whole
    // page shows.
    const double byHeight = ClientHeight() / PageHeightPixels() * 95;
    const double byWidth = ClientWidth() / PageWidthPixels() * 95;
    SetZoomValue(std::min(RoundZoom(byHeight), RoundZoom(byWidth)));
    zoomState_ = qrZoomToFit;
    Layout();
}

void TQRPreview::ZoomToWidth()
{
    // The page fills 90 % of the width; a preview without a printer keeps
    // the fit factor.
    const double factor = printer_ ? 90 : 95;
    SetZoomValue(RoundZoom(ClientWidth() / PageWidthPixels() * factor));
    zoomState_ = qrZoomToWidth;
    Layout();
}

void TQRPreview::Layout()
{
    int w;
    int h;
    if (TQRPrinter* printer = printer_.Get()) {
        // The visible size in printer units is scaled by the zoom before XSize and YSize turn it
        // into pixels. The 4 pixels added make room for the frame and shadow that paintEvent draws
        // at the edges.
        w = printer->XSize(printer->VisibleWidth() / 100.0 * zoom_) + 4;
        h = printer->YSize(printer->VisibleLength() / 100.0 * zoom_) + 4;
    } else {
        // For example, at zoom 57: 215.9 / 100 * 57 = 123.06, rounded to 123, plus 4 gives a width
        // of 127.
        w = RoundClamped(kNoPrinterWidth / 100 * zoom_) + 4;
        h = RoundClamped(kNoPrinterLength / 100 * zoom_) + 4;
    }
    // The scroll area centres the picture while it is smaller than the view.
    image_->resize(w, h);
    // Each new layout starts at the top-left corner again.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    image_->update();
}

void TQRPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Fit and width modes follow the window's size; any other zoom stays, and only the layout is
    // redone.
    if (zoomState_ == qrZoomToFit)
        ZoomToFit();
    else if (zoomState_ == qrZoomToWidth)
        ZoomToWidth();
    else
        Layout();
}

void TQRPreview::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget, where the preview window handles paging
    // and Escape.
    if (IsQRPagingKey(event->key())) {
        event->ignore();  // the window pages
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void TQRPreview::PageAvailable(int pageCount)
{
    // The first time the page being shown exists, it is zoomed to the width and fetched; pages may
    // still be generated while the preview is open. Later notices leave the picture as it is.
    if (!image_->ImageOK() && pageCount >= pageNumber_ && printer_) {
        ZoomToWidth();
        image_->SetPageNumber(pageNumber_);
    }
    if (OnPageAvailable)
        OnPageAvailable(this, pageCount);
}

bool TQRPreview::event(QEvent* event)
{
    const int type = static_cast<int>(event->type());
    // The printer's custom events carry one int: the page count or the progress percent.
    if (type == kQRPageAvailableMessage || type == kQRProgressMessage) {
        const int value = static_cast<TQRMessageEvent*>(event)->Value();
        GuardQRUi([&] {
            if (type == kQRPageAvailableMessage)
                PageAvailable(value);
            else if (OnProgressUpdate)
                OnProgressUpdate(this, value);
        });
        // Both kinds count as handled and never reach QScrollArea.
        return true;
    }
    return QScrollArea::event(event);
}

}  // namespace lum
