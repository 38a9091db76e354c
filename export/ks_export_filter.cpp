/*
 * Implements the shared base of the enhanced export filters. Start resets the failure flag and the
 * page counter, prepares the global export settings by clearing its written-file list and strings
 * and copying in the printer's scale, then calls the inherited Start. NewPage counts the page and
 * calls PageBegin unless a creation failure occurred. The helpers name page files, turn a
 * printable into a 24-bit bitmap, and write bitmaps as BMP or JPEG files through an atomic file
 * set, adding each written name to the settings' list. The graphic-encoding hooks call the global
 * settings' events only when they are set.
 */
#include "export/ks_export_filter.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/core/atomic_file_set.h"
#include "framework/core/properties.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/system/ui_services.h"

#include <QDir>
#include <QFileInfo>

namespace lum {

const char* const kKsQRCreateFailedMessage =
    "File could not be created.\r\nMake sure it is not in use or specify another name";

LUM_REGISTER(TKsQRExportFilter)

TKsQRExportFilter::TKsQRExportFilter(const QString& fileName)
    : TQRExportFilter(fileName), baseName_(QFileInfo(fileName).completeBaseName())
{}

TKsQRExportFilter::~TKsQRExportFilter() = default;

QString TKsQRExportFilter::GetDescription() const { return QStringLiteral("Enhanced Export Filters"); }

QString TKsQRExportFilter::GetVendorName() const { return QString::fromLatin1(kKsQRVendorName); }

void TKsQRExportFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    // Clearing failed_ here lets a filter that failed in an earlier run write again, and resetting
    // pageNo_ makes the first NewPage produce page 1.
    failed_ = false;
    pageNo_ = 0;
    TKsQRExportSettings& settings = *KsQRExportSettings();
    // Both lists live on the global settings object, so without this they would keep the entries
    // of earlier runs.
    settings.PageFiles().clear();
    settings.Strings().clear();
    // Without a report or a printer the scale is set to zeros rather than left at an earlier run's
    // values.
    if (TQRPrinter* printer = Report() ? Report()->QRPrinter() : nullptr)
        settings.SetScale(printer->XFactor(), printer->YFactor(), printer->LeftWaste(), printer->TopWaste());
    else
        settings.SetScale(0, 0, 0, 0);
    Inherited::Start(paperWidth, paperHeight, font);
}

void TKsQRExportFilter::NewPage()
{
    // After CreateFailed, no page is counted and neither PageBegin nor the inherited NewPage runs.
    if (failed_)
        return;
    ++pageNo_;
    // PageBegin runs after the increment, so PageNo() already gives the new page inside it; the
    // inherited NewPage comes last.
    PageBegin();
    Inherited::NewPage();
}

QString TKsQRExportFilter::MakePageFileName(int pageNo)
{
    const QString folder = QFileInfo(FileName()).path();
    // %.4d pads to at least four digits: base name "rep", page 7 and extension "htm" give
    // "rep0007.htm", while page 12345 gives "rep12345.htm".
    const QString name =
        QString::asprintf("%s%.4d.%s", qUtf8Printable(baseName_), pageNo, qUtf8Printable(GetExtension()));
    QString fileName = QDir(folder).filePath(name);
    // The event may change fileName in place; whatever it leaves is both kept in pageFileName_ and
    // returned.
    if (const TMakeRepFileNameEvent& event = KsQRExportSettings()->OnMakeRepFileName)
        event(this, fileName, pageNo);
    pageFileName_ = fileName;
    return fileName;
}

QByteArray TKsQRExportFilter::JpegBytes(const QImage& image, int quality)
{
    // Quality is clamped, so 0 becomes 1 and 150 becomes 100; the image is converted to 24-bit RGB
    // before encoding.
    return EncodeJpeg(image.convertToFormat(QImage::Format_RGB888), std::clamp(quality, 1, 100), false);
}

QString TKsQRExportFilter::WriteImageFile(TAtomicFileSet& files, const QImage& image, const QString& fileName,
                                          TKsImageFormat format, int quality)
{
    QString target;
    QByteArray bytes;
    // Any format other than ifBMP takes the JPEG branch below.
    if (format == ifBMP) {
        target = fileName + QStringLiteral(".bmp");
        TBitmap bitmap;
        bitmap.SetImage(image);
        bitmap.SetPixelFormat(pf24bit);
        bytes = bitmap.SaveToBytes();
    } else {
        target = fileName + QStringLiteral(".jpg");
        // The GIF choice has always been JPEG data at the encoder's default quality.
        bytes = JpegBytes(image, format == ifJPG ? quality : 75);
    }
    files.Write(target, bytes);
    // The name is added to the list as soon as the bytes are handed to the file set.
    AddWrittenFile(target);
    return target;
}

QImage TKsQRExportFilter::PrintablePicture(const TQRPrintable& printable, TPixelFormat pixelFormat)
{
    // A zero or negative size becomes 1, so the bitmap is never empty.
    const int width = std::max(1, printable.Width());
    const int height = std::max(1, printable.Height());
    QImage image(width, height, QImage::Format_RGB32);
    const TQRExportPicture picture = printable.PictureToExport();
    if (picture.picture && !picture.picture->Empty()) {
        // The picture's own box: the whole printable, or its natural size
        // centred (halves cut toward zero) or at the top left, clipped.
        image.fill(printable.Transparent() ? Qt::white : ToQColor(printable.Color()));
        TRect box = Rect(0, 0, width, height);
        if (!picture.stretch) {
            const int w = picture.picture->Width();
            const int h = picture.picture->Height();
            // Example: a printable 100 wide with a picture 31 wide gives left = 69 / 2 = 34; a
            // picture 131 wide gives -31 / 2 = -15, and the clip below trims the overhang.
            const int left = picture.center ? (width - w) / 2 : 0;
            const int top = picture.center ? (height - h) / 2 : 0;
            box = Rect(left, top, left + w, top + h);
        }
        TPainterCanvas canvas(&image, ScreenPixelsPerInch(), ScreenPixelsPerInch());
        // The clip keeps a picture larger than the printable inside the bitmap.
        canvas.IntersectClipRect(Rect(0, 0, width, height));
        picture.picture->Graphic()->Draw(canvas, box);
        canvas.End();
    } else {
        // A printable without a non-empty export picture paints itself onto the bitmap.
        printable.PaintOntoBitmap(image);
    }
    // 24-bit, 32-bit and device formats skip the reduction; any other format goes through TBitmap
    // to reduce the colours, and every result ends as RGB888.
    if (pixelFormat != pf24bit && pixelFormat != pf32bit && pixelFormat != pfDevice) {
        TBitmap bitmap;
        bitmap.SetImage(image);
        bitmap.SetPixelFormat(pixelFormat);
        image = bitmap.Image();
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

void TKsQRExportFilter::CreateFailed(const QString& reason)
{
    // The failed flag is set before the message box is shown.
    failed_ = true;
    QString text = QString::fromLatin1(kKsQRCreateFailedMessage);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    Ui().MessageBox(text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

void TKsQRExportFilter::EncodeGraphic(TObject* object, bool& uniqueImage, int& reuseImageIndex)
{
    if (const TEncodeGraphicEvent& event = KsQRExportSettings()->OnEncodeGraphic)
        event(this, object, uniqueImage, reuseImageIndex);
}

void TKsQRExportFilter::GraphicEncoded(TObject* object, int imageIndex)
{
    if (const TEncodeGraphicDoneEvent& event = KsQRExportSettings()->OnEncodeGraphicDone)
        event(this, object, imageIndex);
}

void TKsQRExportFilter::AddWrittenFile(const QString& fileName) { KsQRExportSettings()->PageFiles() << fileName; }

}  // namespace lum
