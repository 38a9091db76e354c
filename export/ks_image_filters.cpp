/*
 * Writes each report page as its own picture file. TKsQRPagePictureFilter opens one TAtomicFileSet
 * at Start and fixes the page file's name at PageBegin. At EndPage it takes the page that the
 * report's original printer stored, switches the report to pixel units while it draws, and passes
 * the bytes from the subclass's PageBytes to the set. Finish commits the set only when no step
 * failed, so the page files take their names together or not at all. The raster kinds draw onto a
 * white bitmap, apply the pixel format and monochrome settings, let OnCreateBitmap supply the
 * bytes, and otherwise encode as GIF, JPEG or BMP.
 */
#include "export/ks_image_filters.h"

#include "engine/errors.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/exceptions.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/streams/stream.h"
#include "framework/system/ui_services.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace lum {

LUM_REGISTER(TKsQRPagePictureFilter)
LUM_REGISTER(TKsQRImageFilter)
LUM_REGISTER(TKsQRGIFFilter)
LUM_REGISTER(TKsQRJPEGFilter)
LUM_REGISTER(TKsQRBMPFilter)

namespace {

// The report's units are pixels while a page is drawn, and what they were
// afterwards, whatever happens.
class TPixelUnitsScope {
public:
    // With a null report the scope does nothing, and the destructor never reads previous_, so its
    // MM default only matters as an initial value.
    explicit TPixelUnitsScope(TCustomQReport* report) : report_(report)
    {
        if (report_) {
            previous_ = report_->Units();
            report_->SetUnits(TQRUnit::Pixels);
        }
    }
    // Restores the saved units even when the write that follows throws, so a failed page still
    // leaves the report's units as they were before.
    ~TPixelUnitsScope()
    {
        if (report_)
            report_->SetUnits(previous_);
    }
    // Copying is deleted so that only one object ever restores the saved units.
    TPixelUnitsScope(const TPixelUnitsScope&) = delete;
    TPixelUnitsScope& operator=(const TPixelUnitsScope&) = delete;

private:
    TCustomQReport* report_;
    TQRUnit previous_ = TQRUnit::MM;
};

}  // namespace

// ---- page files

TKsQRPagePictureFilter::TKsQRPagePictureFilter(const QString& fileName) : TKsQRExportFilter(fileName)
{
    // For "/out/rep.jpg" this gives "/out/rep". completeBaseName drops only the last suffix, so
    // "rep.v2.jpg" keeps "rep.v2".
    const QFileInfo info(fileName);
    fileBaseName_ = QDir(info.path()).filePath(info.completeBaseName());
}

TKsQRPagePictureFilter::~TKsQRPagePictureFilter() = default;

void TKsQRPagePictureFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    // The inherited start clears the list of written files.
    Inherited::Start(paperWidth, paperHeight, font);
    // Clearing the name stops a page file left over from an earlier run from being written again.
    pageFile_.clear();
    try {
        // If the set cannot be created, the filter is marked failed. From then on EndPage returns
        // early and Finish has nothing to commit.
        files_ = std::make_unique<TAtomicFileSet>(FileName());
    } catch (const Exception& e) {
        files_.reset();
        SetFailed(true);
        Ui().MessageBox(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    }
}

void TKsQRPagePictureFilter::PageBegin()
{
    // The name is taken from the page number when the page begins, and it is recorded in the
    // written-file list at once.
    pageFile_ = MakePageFileName(PageNo());
    AddWrittenFile(pageFile_);
}

void TKsQRPagePictureFilter::EndPage()
{
    // The end of the page before the first has nothing to draw.
    if (Failed() || PageNo() == 0 || pageFile_.isEmpty())
        return;
    try {
        WritePage();
    } catch (const Exception& e) {
        SetFailed(true);
        // Dropping the set throws away every page this run has written so far, so no partial set
        // ever takes its names.
        files_.reset();
        Ui().MessageBox(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    }
    // Clearing the name means a second EndPage for the same page finds pageFile_ empty and writes
    // nothing.
    pageFile_.clear();
}

void TKsQRPagePictureFilter::WritePage()
{
    TQRPrinter* source = OriginalQRPrinter();
    // A missing printer and a page that was never stored both end in the throw below. EndPage
    // catches it, so the whole run fails instead of skipping one page.
    std::unique_ptr<TMetafile> page = source ? source->GetPage(PageNo()) : nullptr;
    if (!page)
        throw EQRError(QStringLiteral("Page %1 has no stored picture to export; nothing was written").arg(PageNo()));
    // The scope is created only after the page check, so a missing page throws before the units
    // are changed.
    TPixelUnitsScope units(Report());
    // A page of zero width or height is drawn as a picture one pixel wide or high.
    const int width = std::max(1, page->Width());
    const int height = std::max(1, page->Height());
    files_->Write(pageFile_, PageBytes(*page, width, height));
}

void TKsQRPagePictureFilter::Finish()
{
    // The set is committed only when it exists and no earlier step failed.
    if (files_ && !Failed()) {
        try {
            files_->Commit();
        } catch (const Exception& e) {
            SetFailed(true);
            Ui().MessageBox(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
        }
    }
    // After a commit this just releases the set. Without a commit, resetting it drops the
    // temporary files.
    files_.reset();  // what a failed run wrote goes with it
    Inherited::Finish();
}

// ---- raster pictures

TKsQRImageFilter::TKsQRImageFilter(const QString& fileName) : TKsQRPagePictureFilter(fileName) {}

QImage TKsQRImageFilter::DrawPage(const TMetafile& page, int width, int height)
{
    // RGB32 has no alpha channel, so the white fill is the background wherever the page draws
    // nothing. The canvas uses the page's reference resolution so that its recorded sizes map onto
    // the bitmap.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    TPainterCanvas canvas(&image, page.ReferencePixelsPerInch(), page.ReferencePixelsPerInch());
    page.Draw(canvas, Rect(0, 0, width, height));
    // Painting is ended before the image is returned, so every drawn item is in the image.
    canvas.End();
    return image;
}

QByteArray TKsQRImageFilter::PageBytes(const TMetafile& page, int width, int height)
{
    const TKsQRImageSettings& settings = ImageSettings();
    TBitmap bitmap;
    bitmap.SetImage(DrawPage(page, width, height));
    // pfDevice has no fixed depth here, so it is written as 24-bit.
    bitmap.SetPixelFormat(settings.PixelFormat() == pfDevice ? pf24bit : settings.PixelFormat());
    if (settings.Monochrome())
        bitmap.SetMonochrome(true);
    bool cont = true;
    TMemoryStream stream;
    // The handler gets the bitmap, an empty stream and the page number. It can fill the stream and
    // clear cont to supply the bytes itself.
    if (const TCreateBitmapEvent& event = KsQRExportSettings()->OnCreateBitmap)
        event(this, &bitmap, &stream, PageNo(), cont);
    // A handler that cleared Continue wrote the file itself.
    return cont ? Encode(bitmap) : stream.Bytes();
}

TKsQRGIFFilter::TKsQRGIFFilter(const QString& fileName) : TKsQRImageFilter(fileName) {}

const TKsQRImageSettings& TKsQRGIFFilter::ImageSettings() const { return *KsQRExportSettings()->GIF(); }

QByteArray TKsQRGIFFilter::Encode(const TBitmap& bitmap) const
{
    return EncodeGif(bitmap.Image(), bitmap.Monochrome());
}

TKsQRJPEGFilter::TKsQRJPEGFilter(const QString& fileName) : TKsQRImageFilter(fileName) {}

const TKsQRImageSettings& TKsQRJPEGFilter::ImageSettings() const { return *KsQRExportSettings()->JPEG(); }

QByteArray TKsQRJPEGFilter::Encode(const TBitmap& bitmap) const
{
    const TKsQRJPEGSettings& settings = *KsQRExportSettings()->JPEG();
    // The image is converted to 24-bit RGB before encoding. The quality is clamped into 1..100, so
    // 0 gives 1 and 150 gives 100.
    return EncodeJpeg(bitmap.Image().convertToFormat(QImage::Format_RGB888),
                      std::clamp<int>(settings.Quality(), 1, 100), settings.ProgressiveEncoding(), bitmap.Monochrome());
}

TKsQRBMPFilter::TKsQRBMPFilter(const QString& fileName) : TKsQRImageFilter(fileName) {}

const TKsQRImageSettings& TKsQRBMPFilter::ImageSettings() const { return *KsQRExportSettings()->BMP(); }

// BMP bytes come straight from the bitmap, with the pixel format that PageBytes applied.
QByteArray TKsQRBMPFilter::Encode(const TBitmap& bitmap) const { return bitmap.SaveToBytes(); }

}  // namespace lum
