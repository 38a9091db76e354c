// The page-picture filters: each report page becomes one file named by the
// page-file rule (rep.jpg gives rep0001.jpg, rep0002.jpg ...). They take no
// text: at each page end they draw the page that the printer the report had
// before the export has stored, so the report must have run into stored
// pages first (the preview's pages, or the render tool's first pass).
// TKsQRImageFilter holds what the raster kinds share; TKsQRGIFFilter,
// TKsQRJPEGFilter and TKsQRBMPFilter encode.
#pragma once

#include "export/ks_export_filter.h"
#include "framework/core/atomic_file_set.h"

#include <memory>

namespace lum {

class TBitmap;
class TMetafile;
class TKsQRImageSettings;

// The page files' side of a page-picture filter: the names, the stored
// page, the units switched for drawing, and the pages written as one set
// that takes their names only when the run finishes well.
class TKsQRPagePictureFilter : public TKsQRExportFilter {
    LUM_OBJECT(TKsQRPagePictureFilter, TKsQRExportFilter)
public:
    explicit TKsQRPagePictureFilter(const QString& fileName);
    ~TKsQRPagePictureFilter() override;

    void Start(int paperWidth, int paperHeight, TFont* font) override;
    void EndPage() override;
    void Finish() override;

    // The export file name without its extension, folder kept.
    const QString& FileBaseName() const { return fileBaseName_; }
    // The current page file's full name.
    const QString& PageFile() const { return pageFile_; }

protected:
    void PageBegin() override;
    // Draws the stored page into the file's bytes.
    virtual QByteArray PageBytes(const TMetafile& page, int width, int height) = 0;

private:
    void WritePage();

    QString fileBaseName_;
    QString pageFile_;
    std::unique_ptr<TAtomicFileSet> files_;
};

class TKsQRImageFilter : public TKsQRPagePictureFilter {
    LUM_OBJECT(TKsQRImageFilter, TKsQRPagePictureFilter)
public:
    explicit TKsQRImageFilter(const QString& fileName);

    // The page drawn at 0,0 on a white bitmap of its pixel size, reduced to
    // the pixel format and made monochrome on request.
    static QImage DrawPage(const TMetafile& page, int width, int height);

protected:
    QByteArray PageBytes(const TMetafile& page, int width, int height) override;
    virtual const TKsQRImageSettings& ImageSettings() const = 0;
    // The encoded file of a bitmap that OnCreateBitmap left to the filter.
    virtual QByteArray Encode(const TBitmap& bitmap) const = 0;
};

class TKsQRGIFFilter : public TKsQRImageFilter {
    LUM_OBJECT(TKsQRGIFFilter, TKsQRImageFilter)
public:
    explicit TKsQRGIFFilter(const QString& fileName);
    QString GetDescription() const override { return QStringLiteral("GIF Image File"); }
    QString GetExtension() const override { return QStringLiteral("gif"); }

protected:
    const TKsQRImageSettings& ImageSettings() const override;
    QByteArray Encode(const TBitmap& bitmap) const override;
};

class TKsQRJPEGFilter : public TKsQRImageFilter {
    LUM_OBJECT(TKsQRJPEGFilter, TKsQRImageFilter)
public:
    explicit TKsQRJPEGFilter(const QString& fileName);
    QString GetDescription() const override { return QStringLiteral("JPEG Image File"); }
    QString GetExtension() const override { return QStringLiteral("jpg"); }

protected:
    const TKsQRImageSettings& ImageSettings() const override;
    QByteArray Encode(const TBitmap& bitmap) const override;
};

class TKsQRBMPFilter : public TKsQRImageFilter {
    LUM_OBJECT(TKsQRBMPFilter, TKsQRImageFilter)
public:
    explicit TKsQRBMPFilter(const QString& fileName);
    QString GetDescription() const override { return QStringLiteral("Bitmap File"); }
    QString GetExtension() const override { return QStringLiteral("bmp"); }

protected:
    const TKsQRImageSettings& ImageSettings() const override;
    QByteArray Encode(const TBitmap& bitmap) const override;
};

}  // namespace lum
