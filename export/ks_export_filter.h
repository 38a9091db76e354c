// TKsQRExportFilter: the base of the enhanced filters. It counts pages,
// names page files, turns a printable's picture into a bitmap and writes
// bitmaps as image files or JPEG bytes. A filter that cannot create its file
// says so once, marks itself failed and writes nothing more.
#pragma once

#include "engine/pages/export_filter.h"
#include "export/ks_export_settings.h"

#include <QImage>

namespace lum {

class TAtomicFileSet;
class TQRPrintable;

// The message of a filter whose file cannot be created.
extern const char* const kKsQRCreateFailedMessage;

class TKsQRExportFilter : public TQRExportFilter {
    LUM_OBJECT(TKsQRExportFilter, TQRExportFilter)
public:
    explicit TKsQRExportFilter(const QString& fileName);
    ~TKsQRExportFilter() override;

    QString GetDescription() const override;
    // The enhanced filters are offered under their descriptions.
    QString GetFilterName() const override { return GetDescription(); }
    QString GetVendorName() const override;
    bool QueryFlag(int) const override { return false; }
    // Clears the failed state and the page counter, starts the settings'
    // list of written files and copies the printer's scale into them.
    void Start(int paperWidth, int paperHeight, TFont* font) override;
    // Unless failed: counts the page and calls PageBegin.
    void NewPage() override;
    bool Failed() const override { return failed_; }

    int PageNo() const { return pageNo_; }
    // The export file name without its folder and extension.
    const QString& BaseName() const { return baseName_; }
    const QString& PageFileName() const { return pageFileName_; }

    // "%s%.4d.%s": the base name, the page number and the extension, in the
    // export file's folder, as OnMakeRepFileName leaves it.
    QString MakePageFileName(int pageNo);

    // The bitmap as JPEG bytes.
    static QByteArray JpegBytes(const QImage& image, int quality);
    // Writes image beside fileName (without extension): ifGIF and ifJPG as
    // JPEG to ".jpg" (ifJPG with quality, ifGIF with the encoder's default),
    // ifBMP to ".bmp"; a file of that name is replaced when files commits.
    // Returns the name written and adds it to the settings' list.
    // EFCreateError / EWriteError.
    QString WriteImageFile(TAtomicFileSet& files, const QImage& image, const QString& fileName, TKsImageFormat format,
                           int quality);
    // The printable's picture in a bitmap of its size: an image printable's
    // picture stretched over it or placed on its colour, any other printable
    // painted onto it; reduced to pixelFormat.
    static QImage PrintablePicture(const TQRPrintable& printable, TPixelFormat pixelFormat);

protected:
    // Called for each new page, after it was counted.
    virtual void PageBegin() {}
    // Shows the message of a file that cannot be created, with the reason
    // (the system's, naming the file), and marks the filter failed; nothing
    // leaves the filter.
    void CreateFailed(const QString& reason);
    void SetFailed(bool v) { failed_ = v; }
    // OnEncodeGraphic: whether the printable's picture must be new, or the
    // index of an earlier image to reuse (-1 for none).
    void EncodeGraphic(TObject* object, bool& uniqueImage, int& reuseImageIndex);
    // OnEncodeGraphicDone.
    void GraphicEncoded(TObject* object, int imageIndex);
    // Records a file the run wrote, for the caller's list.
    static void AddWrittenFile(const QString& fileName);

private:
    QString baseName_;
    QString pageFileName_;
    bool failed_ = false;
    int pageNo_ = 0;
};

}  // namespace lum
