// The enhanced export filters' settings: one program-wide object that every
// filter reads, the component that shows it at design time, and the table
// of filter classes that VisibleFilters puts into the engine's filter library.
#pragma once

#include "engine/pages/export_filter.h"
#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/graphics/bitmap.h"

#include <QStringList>

#include <memory>

namespace lum {

class TKsQRExportFilter;
class TStream;

LUM_ENUM(TKsQRFilterKind, fkHTML, fkPDF, fkRTF, fkGIF, fkJPEG, fkBMP, fkEMF, fkWMF)
LUM_ENUM(TKsImageFormat, ifGIF, ifJPG, ifBMP)
using TKsQRFilterKinds = TSet<TKsQRFilterKind>;
constexpr TKsQRFilterKinds kAllKsQRFilterKinds{fkHTML, fkPDF, fkRTF, fkGIF, fkJPEG, fkBMP, fkEMF, fkWMF};

// The names the library gives itself and the report engine.
extern const char* const kKsQRVendorName;
extern const char* const kKsQRLibraryName;
extern const char* const kKsQREngineProductName;

// After a page image is drawn, before it is encoded; clearing cont means the
// handler wrote the file itself.
using TCreateBitmapEvent =
    TEvent<void(TKsQRExportFilter* sender, TBitmap* bmp, TStream* fileStream, int pageNo, bool& cont)>;
// Before a printable's picture is encoded: force a new image, or name an
// earlier one to reuse (its index; -1 for none).
using TEncodeGraphicEvent =
    TEvent<void(TKsQRExportFilter* sender, TObject* aObject, bool& uniqueImage, int& reuseImageIndex)>;
using TEncodeGraphicDoneEvent = TEvent<void(TKsQRExportFilter* sender, TObject* aObject, int objectImageIndex)>;
using TMakeRepFileNameEvent = TEvent<void(TKsQRExportFilter* sender, QString& fileName, int pageNo)>;
using TMakeImgFileNameEvent = TEvent<void(TKsQRExportFilter* sender, QString& fileName, QString& altText, int pageNo)>;

// What the HTML, PDF and RTF filters share.
class TKsQRDocumentFilterSettings : public TPersistent {
    LUM_OBJECT(TKsQRDocumentFilterSettings, TPersistent)
public:
    const QString& Author() const { return author_; }
    void SetAuthor(const QString& v) { author_ = v; }
    // The report engine's product name unless set; stored only when changed.
    const QString& Creator() const { return creator_; }
    void SetCreator(const QString& v) { creator_ = v; }
    bool CreatorStored() const;
    bool ExportImages() const { return exportImages_; }
    void SetExportImages(bool v) { exportImages_ = v; }
    uint8_t JPEGQuality() const { return jpegQuality_; }
    void SetJPEGQuality(uint8_t v) { jpegQuality_ = v; }
    const QString& Keywords() const { return keywords_; }
    void SetKeywords(const QString& v) { keywords_ = v; }
    TPixelFormat ImagePixelFormat() const { return imagePixelFormat_; }
    void SetImagePixelFormat(TPixelFormat v) { imagePixelFormat_ = v; }

    void Assign(const TPersistent* source) override;

private:
    QString author_;
    QString creator_ = QString::fromLatin1(kKsQREngineProductName);
    bool exportImages_ = true;
    uint8_t jpegQuality_ = 100;
    QString keywords_;
    TPixelFormat imagePixelFormat_ = pf24bit;
};

// HTML, PDF and RTF each add the format their pictures are written in.
class TKsQRPictureFormatSettings : public TKsQRDocumentFilterSettings {
    LUM_OBJECT(TKsQRPictureFormatSettings, TKsQRDocumentFilterSettings)
public:
    TKsImageFormat ExportImageFormat() const { return exportImageFormat_; }
    void SetExportImageFormat(TKsImageFormat v) { exportImageFormat_ = v; }
    void Assign(const TPersistent* source) override;

private:
    TKsImageFormat exportImageFormat_ = ifJPG;
};

class TKsQRHTMLSettings : public TKsQRPictureFormatSettings {
    LUM_OBJECT(TKsQRHTMLSettings, TKsQRPictureFormatSettings)
public:
    // The navigator's link texts; each stored only when it differs from its default.
    const QString& FirstLinkText() const { return links_[0]; }
    void SetFirstLinkText(const QString& v) { links_[0] = v; }
    const QString& LastLinkText() const { return links_[1]; }
    void SetLastLinkText(const QString& v) { links_[1] = v; }
    const QString& NextLinkText() const { return links_[2]; }
    void SetNextLinkText(const QString& v) { links_[2] = v; }
    const QString& PrevLinkText() const { return links_[3]; }
    void SetPrevLinkText(const QString& v) { links_[3] = v; }
    bool FirstLinkTextStored() const;
    bool LastLinkTextStored() const;
    bool NextLinkTextStored() const;
    bool PrevLinkTextStored() const;
    const QString& ImageDir() const { return imageDir_; }
    void SetImageDir(const QString& v) { imageDir_ = v; }
    bool GraphicNavUseWebdings() const { return graphicNavUseWebdings_; }
    void SetGraphicNavUseWebdings(bool v) { graphicNavUseWebdings_ = v; }
    bool SingleFile() const { return singleFile_; }
    void SetSingleFile(bool v) { singleFile_ = v; }
    bool ShowNavigator() const { return showNavigator_; }
    void SetShowNavigator(bool v) { showNavigator_ = v; }
    bool UseTextLinks() const { return useTextLinks_; }
    void SetUseTextLinks(bool v) { useTextLinks_ = v; }

    void Assign(const TPersistent* source) override;

private:
    QString links_[4] = {QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Next"),
                         QStringLiteral("Previous")};
    QString imageDir_;
    bool graphicNavUseWebdings_ = false;
    bool singleFile_ = false;
    bool showNavigator_ = true;
    bool useTextLinks_ = false;
};

class TKsQRPDFSettings : public TKsQRPictureFormatSettings {
    LUM_OBJECT(TKsQRPDFSettings, TKsQRPictureFormatSettings)
};

class TKsQRRTFSettings : public TKsQRPictureFormatSettings {
    LUM_OBJECT(TKsQRRTFSettings, TKsQRPictureFormatSettings)
};

// The page-image filters' common part: GIF and BMP use it as it is.
class TKsQRImageSettings : public TPersistent {
    LUM_OBJECT(TKsQRImageSettings, TPersistent)
public:
    bool Monochrome() const { return monochrome_; }
    void SetMonochrome(bool v) { monochrome_ = v; }
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat v) { pixelFormat_ = v; }
    void Assign(const TPersistent* source) override;

private:
    bool monochrome_ = false;
    TPixelFormat pixelFormat_ = pf24bit;
};

class TKsQRGIFSettings : public TKsQRImageSettings {
    LUM_OBJECT(TKsQRGIFSettings, TKsQRImageSettings)
};

class TKsQRBMPSettings : public TKsQRImageSettings {
    LUM_OBJECT(TKsQRBMPSettings, TKsQRImageSettings)
};

class TKsQRJPEGSettings : public TKsQRImageSettings {
    LUM_OBJECT(TKsQRJPEGSettings, TKsQRImageSettings)
public:
    bool ProgressiveEncoding() const { return progressiveEncoding_; }
    void SetProgressiveEncoding(bool v) { progressiveEncoding_ = v; }
    uint8_t Quality() const { return quality_; }
    void SetQuality(uint8_t v) { quality_ = v; }
    void Assign(const TPersistent* source) override;

private:
    bool progressiveEncoding_ = true;
    uint8_t quality_ = 100;
};

class TKsQRMetafileSettings : public TPersistent {
    LUM_OBJECT(TKsQRMetafileSettings, TPersistent)
public:
    bool FillUnusedArea() const { return fillUnusedArea_; }
    void SetFillUnusedArea(bool v) { fillUnusedArea_ = v; }
    void Assign(const TPersistent* source) override;

private:
    bool fillUnusedArea_ = true;
};

// The one settings object of the eight filters. Constructing it makes all
// eight visible (they join the engine's filter library); FreeKsQRExportSettings
// hides them all before freeing it.
class TKsQRExportSettings : public TPersistent {
    LUM_OBJECT(TKsQRExportSettings, TPersistent)
public:
    TKsQRExportSettings();
    ~TKsQRExportSettings() override;

    TKsQRFilterKinds VisibleFilters() const { return visibleFilters_; }
    // Kinds leaving the set are removed from the filter library first, then
    // kinds entering it are added, each in kind order.
    void SetVisibleFilters(TKsQRFilterKinds value);

    TKsQRHTMLSettings* HTML() const { return html_.get(); }
    void SetHTML(TKsQRHTMLSettings* v) { html_->Assign(v); }
    TKsQRPDFSettings* PDF() const { return pdf_.get(); }
    void SetPDF(TKsQRPDFSettings* v) { pdf_->Assign(v); }
    TKsQRRTFSettings* RTF() const { return rtf_.get(); }
    void SetRTF(TKsQRRTFSettings* v) { rtf_->Assign(v); }
    TKsQRGIFSettings* GIF() const { return gif_.get(); }
    void SetGIF(TKsQRGIFSettings* v) { gif_->Assign(v); }
    TKsQRJPEGSettings* JPEG() const { return jpeg_.get(); }
    void SetJPEG(TKsQRJPEGSettings* v) { jpeg_->Assign(v); }
    TKsQRBMPSettings* BMP() const { return bmp_.get(); }
    void SetBMP(TKsQRBMPSettings* v) { bmp_->Assign(v); }
    TKsQRMetafileSettings* EMF() const { return emf_.get(); }
    void SetEMF(TKsQRMetafileSettings* v) { emf_->Assign(v); }
    TKsQRMetafileSettings* WMF() const { return wmf_.get(); }
    void SetWMF(TKsQRMetafileSettings* v) { wmf_->Assign(v); }

    TNotifyEvent OnBeginJob;
    TNotifyEvent OnBeginPage;
    TNotifyEvent OnEndJob;
    TNotifyEvent OnEndPage;
    TCreateBitmapEvent OnCreateBitmap;
    TEncodeGraphicEvent OnEncodeGraphic;
    TEncodeGraphicDoneEvent OnEncodeGraphicDone;
    TMakeImgFileNameEvent OnMakeImgFileName;
    TMakeRepFileNameEvent OnMakeRepFileName;

    // Not published: the files the current run wrote, in order (each export
    // starts the list anew), a second list for the filters' own use, and the
    // printer's scale factors and offsets copied when the run started.
    QStringList& PageFiles() { return pageFiles_; }
    const QStringList& PageFiles() const { return pageFiles_; }
    int PageFileCount() const { return static_cast<int>(pageFiles_.size()); }
    QStringList& Strings() { return strings_; }
    double XFactor() const { return xFactor_; }
    double YFactor() const { return yFactor_; }
    int LeftWaste() const { return leftWaste_; }
    int TopWaste() const { return topWaste_; }
    void SetScale(double xFactor, double yFactor, int leftWaste, int topWaste);

    void Assign(const TPersistent* source) override;

private:
    TKsQRFilterKinds visibleFilters_;
    std::unique_ptr<TKsQRHTMLSettings> html_;
    std::unique_ptr<TKsQRPDFSettings> pdf_;
    std::unique_ptr<TKsQRRTFSettings> rtf_;
    std::unique_ptr<TKsQRGIFSettings> gif_;
    std::unique_ptr<TKsQRJPEGSettings> jpeg_;
    std::unique_ptr<TKsQRBMPSettings> bmp_;
    std::unique_ptr<TKsQRMetafileSettings> emf_;
    std::unique_ptr<TKsQRMetafileSettings> wmf_;
    QStringList pageFiles_;
    QStringList strings_;
    double xFactor_ = 0;
    double yFactor_ = 0;
    int leftWaste_ = 0;
    int topWaste_ = 0;
};

// The program's settings object, made on first use: start-up asks for it
// right after the engine's text filters are registered.
TKsQRExportSettings* KsQRExportSettings();
// Hides every enhanced filter and frees the settings; the next
// KsQRExportSettings() makes a fresh one. Called once at shut-down.
void FreeKsQRExportSettings();

// The filter class of each kind, as the filters' units register them. A
// kind without a class is skipped by VisibleFilters.
struct TKsQRFilterClass {
    const TMetaClass* filterClass = nullptr;
    TQRExportFilterFactory factory = nullptr;
};
void SetKsQRFilterClass(TKsQRFilterKind kind, TKsQRFilterClass filterClass);
TKsQRFilterClass KsQRFilterClass(TKsQRFilterKind kind);

// The design-time face of the global settings: every property reads and
// writes the one global object, so a report that carries one sets the
// program's export settings when it loads.
class TKsQRFilters : public TComponent {
    LUM_OBJECT(TKsQRFilters, TComponent)
public:
    explicit TKsQRFilters(TComponent* owner);

    QString About() const;
    TKsQRHTMLSettings* HTML() const { return KsQRExportSettings()->HTML(); }
    void SetHTML(TKsQRHTMLSettings* v) { KsQRExportSettings()->SetHTML(v); }
    TKsQRPDFSettings* PDF() const { return KsQRExportSettings()->PDF(); }
    void SetPDF(TKsQRPDFSettings* v) { KsQRExportSettings()->SetPDF(v); }
    TKsQRRTFSettings* RTF() const { return KsQRExportSettings()->RTF(); }
    void SetRTF(TKsQRRTFSettings* v) { KsQRExportSettings()->SetRTF(v); }
    TKsQRGIFSettings* GIF() const { return KsQRExportSettings()->GIF(); }
    void SetGIF(TKsQRGIFSettings* v) { KsQRExportSettings()->SetGIF(v); }
    TKsQRJPEGSettings* JPEG() const { return KsQRExportSettings()->JPEG(); }
    void SetJPEG(TKsQRJPEGSettings* v) { KsQRExportSettings()->SetJPEG(v); }
    TKsQRBMPSettings* BMP() const { return KsQRExportSettings()->BMP(); }
    void SetBMP(TKsQRBMPSettings* v) { KsQRExportSettings()->SetBMP(v); }
    TKsQRMetafileSettings* EMF() const { return KsQRExportSettings()->EMF(); }
    void SetEMF(TKsQRMetafileSettings* v) { KsQRExportSettings()->SetEMF(v); }
    TKsQRMetafileSettings* WMF() const { return KsQRExportSettings()->WMF(); }
    void SetWMF(TKsQRMetafileSettings* v) { KsQRExportSettings()->SetWMF(v); }
    TKsQRFilterKinds VisibleFilters() const { return KsQRExportSettings()->VisibleFilters(); }
    void SetVisibleFilters(TKsQRFilterKinds v) { KsQRExportSettings()->SetVisibleFilters(v); }
};

}  // namespace lum
