// TQRPreview: a scrolling view of one stored page of a report printer
// (TQRPreviewImage), with zoom, fit and width modes. It is the printer's
// client: the printer's progress and page-available notices arrive here
// while the pages are still being generated.
#pragma once

#include "engine/pages/printer.h"
#include "framework/core/events.h"
#include "framework/core/type_info.h"
#include "framework/graphics/metafile.h"

#include <QScrollArea>
#include <QWidget>

#include <memory>

namespace lum {

LUM_ENUM(TQRZoomState, qrZoomToFit, qrZoomToWidth, qrZoomOther)

// The zoom range a preview accepts, in percent.
constexpr int kQRMinZoom = 2;
constexpr int kQRMaxZoom = 2000;

// The picture of one stored page, drawn at the size its preview gives it.
class TQRPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TQRPreviewImage(QWidget* parent = nullptr);
    ~TQRPreviewImage() override;

    TQRPrinter* QRPrinter() const { return printer_.Get(); }
    void SetQRPrinter(TQRPrinter* printer);
    int PageNumber() const { return pageNumber_; }
    // Takes stored page n of the printer; without that page the picture goes.
    void SetPageNumber(int n);
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom) { zoom_ = zoom; }
    const TMetafile* PageImage() const { return page_.get(); }
    bool ImageOK() const { return page_ != nullptr; }
    // Drops the picture (the printer's pages were replaced).
    void ClearPage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TWeak<TQRPrinter> printer_;
    int pageNumber_ = 1;
    int zoom_ = 100;
    std::unique_ptr<TMetafile> page_;
};

class TQRPreview;
using TQRPageAvailableEvent = TEvent<void(TQRPreview* sender, int pageCount)>;
using TQRProgressUpdateEvent = TEvent<void(TQRPreview* sender, int progress)>;

class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TQRPreview(QWidget* parent = nullptr);
    ~TQRPreview() override;

    TQRPreviewImage* PreviewImage() const { return image_; }

    // Lets go of the previous printer (it stops showing a preview) and
    // becomes the new one's client; page 1 is shown.
    TQRPrinter* QRPrinter() const { return printer_.Get(); }
    void SetQRPrinter(TQRPrinter* printer);

    int PageNumber() const { return pageNumber_; }
    // Ignored outside 1..page count, without a printer, or for the page shown.
    void SetPageNumber(int n);
    // Shows page n again, also when it is the page shown (after a load).
    void ReloadPage(int n);

    int Zoom() const { return zoom_; }
    // 2 to 2000; other values are ignored. The zoom state becomes qrZoomOther.
    void SetZoom(int zoom);
    TQRZoomState ZoomState() const { return zoomState_; }
    void ZoomToFit();
    void ZoomToWidth();

    // The space the page is laid out in: the view without its scroll bars.
    int ClientWidth() const;
    int ClientHeight() const;
    // The page's size in screen pixels at 100 %; a printer-less preview
    // pretends a page of 215.9 x 279.4.
    double PageWidthPixels() const;
    double PageHeightPixels() const;

    TQRPageAvailableEvent OnPageAvailable;
    TQRProgressUpdateEvent OnProgressUpdate;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Detach();
    void SetZoomValue(int zoom);
    void Layout();
    void PageAvailable(int pageCount);

    TQRPreviewImage* image_;
    TWeak<TQRPrinter> printer_;
    int pageNumber_ = 1;
    int zoom_ = 100;
    TQRZoomState zoomState_ = qrZoomOther;
};

// Whether a key is one of the preview window's paging keys (the view leaves
// them to its window instead of scrolling).
bool IsQRPagingKey(int key);

}  // namespace lum
