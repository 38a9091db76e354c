/*
 * Registers the persistent properties of the export settings classes, implements their copying and
 * their stored-value tests, and manages one global settings object. KsQRExportSettings creates
 * that object on first use and FreeKsQRExportSettings destroys it. The TKsQRFilters component
 * forwards its event properties to the global object, so every component reads and writes one
 * shared set of events. Setting VisibleFilters keeps the export filter library in step, removing
 * the classes of kinds dropped and adding those of kinds newly shown, through the factories
 * registered per kind by SetKsQRFilterClass. Assign copies field by field down each class chain
 * and hands any other source to TPersistent::Assign.
 */
#include "export/ks_export_settings.h"

#include "framework/core/properties.h"

#include <array>

namespace lum {

const char* const kKsQRVendorName = "Kestrin";
const char* const kKsQRLibraryName = "Kestrin Enhanced Export Filters 1.1";
const char* const kKsQREngineProductName = "QReport Lumeno";

namespace {

// Default link captions in the order of links_: first, last, next, previous.
const QString kLinkDefaults[4] = {QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Next"),
                                  QStringLiteral("Previous")};

std::array<TKsQRFilterClass, 8>& FilterClasses()
{
    // Holds one slot per kind; a slot never set has no factory, so SetVisibleFilters skips that
    // kind.
    static std::array<TKsQRFilterClass, 8> classes;
    return classes;
}

std::unique_ptr<TKsQRExportSettings>& Global()
{
    // Empty until KsQRExportSettings first runs.
    static std::unique_ptr<TKsQRExportSettings> settings;
    return settings;
}

// A property of a TKsQRFilters that lives on the global object.
template <class T>
TPropInfo Forwarded(const char* name, T(TKsQRExportSettings::*field))
{
    // The TKsQRFilters pointer is ignored, so reading or writing the property on any component
    // touches the field of the global settings.
    return PropFn<T, TKsQRFilters>(
        name, [field](const TKsQRFilters*) { return KsQRExportSettings()->*field; },
        [field](TKsQRFilters*, const T& v) { KsQRExportSettings()->*field = v; });
}

// An event of the settings object, read and written as a field.
template <class T>
TPropInfo EventProp(const char* name, T(TKsQRExportSettings::*field))
{
    // Unlike Forwarded, the getter and setter act on the settings object they are given.
    return PropFn<T, TKsQRExportSettings>(
        name, [field](const TKsQRExportSettings* s) { return s->*field; },
        [field](TKsQRExportSettings* s, const T& v) { s->*field = v; });
}

}  // namespace

// Creator has no Default; it is stored only when CreatorStored finds it differs from the engine
// product name.
LUM_REGISTER(TKsQRDocumentFilterSettings, Prop("Author", &Self::Author, &Self::SetAuthor).Default(QString()),
             Prop("Creator", &Self::Creator, &Self::SetCreator).Stored(&Self::CreatorStored),
             Prop("ExportImages", &Self::ExportImages, &Self::SetExportImages).Default(true),
             Prop("JPEGQuality", &Self::JPEGQuality, &Self::SetJPEGQuality).Default(uint8_t{100}),
             Prop("Keywords", &Self::Keywords, &Self::SetKeywords).Default(QString()),
             Prop("ImagePixelFormat", &Self::ImagePixelFormat, &Self::SetImagePixelFormat).Default(pf24bit))

LUM_REGISTER(TKsQRPictureFormatSettings,
             Prop("ExportImageFormat", &Self::ExportImageFormat, &Self::SetExportImageFormat).Default(ifJPG))

LUM_REGISTER(
    TKsQRHTMLSettings,
    Prop("FirstLinkText", &Self::FirstLinkText, &Self::SetFirstLinkText).Stored(&Self::FirstLinkTextStored),
    Prop("LastLinkText", &Self::LastLinkText, &Self::SetLastLinkText).Stored(&Self::LastLinkTextStored),
    Prop("NextLinkText", &Self::NextLinkText, &Self::SetNextLinkText).Stored(&Self::NextLinkTextStored),
    Prop("PrevLinkText", &Self::PrevLinkText, &Self::SetPrevLinkText).Stored(&Self::PrevLinkTextStored),
    Prop("ImageDir", &Self::ImageDir, &Self::SetImageDir).Default(QString()),
    Prop("GraphicNavUseWebdings", &Self::GraphicNavUseWebdings, &Self::SetGraphicNavUseWebdings).Default(false),
    Prop("SingleFile", &Self::SingleFile, &Self::SetSingleFile).Default(false),
    Prop("ShowNavigator", &Self::ShowNavigator, &Self::SetShowNavigator).Default(true),
    Prop("UseTextLinks", &Self::UseTextLinks, &Self::SetUseTextLinks).Default(false))

LUM_REGISTER(TKsQRPDFSettings)
LUM_REGISTER(TKsQRRTFSettings)
LUM_REGISTER(TKsQRImageSettings, Prop("Monochrome", &Self::Monochrome, &Self::SetMonochrome).Default(false),
             Prop("PixelFormat", &Self::PixelFormat, &Self::SetPixelFormat).Default(pf24bit))

LUM_REGISTER(TKsQRGIFSettings)
LUM_REGISTER(TKsQRBMPSettings)

LUM_REGISTER(TKsQRJPEGSettings,
             Prop("ProgressiveEncoding", &Self::ProgressiveEncoding, &Self::SetProgressiveEncoding).Default(true),
             Prop("Quality", &Self::Quality, &Self::SetQuality).Default(uint8_t{100}))

LUM_REGISTER(TKsQRMetafileSettings,
             Prop("FillUnusedArea", &Self::FillUnusedArea, &Self::SetFillUnusedArea).Default(true))

LUM_REGISTER(TKsQRExportSettings,
             Prop("VisibleFilters", &Self::VisibleFilters, &Self::SetVisibleFilters).Default(kAllKsQRFilterKinds),
             Prop("HTML", &Self::HTML, &Self::SetHTML), Prop("PDF", &Self::PDF, &Self::SetPDF),
             Prop("RTF", &Self::RTF, &Self::SetRTF), Prop("GIF", &Self::GIF, &Self::SetGIF),
             Prop("JPEG", &Self::JPEG, &Self::SetJPEG), Prop("BMP", &Self::BMP, &Self::SetBMP),
             Prop("EMF", &Self::EMF, &Self::SetEMF), Prop("WMF", &Self::WMF, &Self::SetWMF),
             EventProp("OnBeginJob", &Self::OnBeginJob), EventProp("OnBeginPage", &Self::OnBeginPage),
             EventProp("OnEndJob", &Self::OnEndJob), EventProp("OnEndPage", &Self::OnEndPage),
             EventProp("OnCreateBitmap", &Self::OnCreateBitmap), EventProp("OnEncodeGraphic", &Self::OnEncodeGraphic),
             EventProp("OnEncodeGraphicDone", &Self::OnEncodeGraphicDone),
             EventProp("OnMakeImgFileName", &Self::OnMakeImgFileName),
             EventProp("OnMakeRepFileName", &Self::OnMakeRepFileName))

LUM_REGISTER(TKsQRFilters, Prop("About", &Self::About), Prop("HTML", &Self::HTML, &Self::SetHTML),
             Prop("PDF", &Self::PDF, &Self::SetPDF), Prop("RTF", &Self::RTF, &Self::SetRTF),
             Prop("GIF", &Self::GIF, &Self::SetGIF), Prop("JPEG", &Self::JPEG, &Self::SetJPEG),
             Prop("BMP", &Self::BMP, &Self::SetBMP), Prop("EMF", &Self::EMF, &Self::SetEMF),
             Prop("WMF", &Self::WMF, &Self::SetWMF),
             Prop("VisibleFilters", &Self::VisibleFilters, &Self::SetVisibleFilters).Default(kAllKsQRFilterKinds),
             Forwarded("OnBeginJob", &TKsQRExportSettings::OnBeginJob),
             Forwarded("OnBeginPage", &TKsQRExportSettings::OnBeginPage),
             Forwarded("OnEndJob", &TKsQRExportSettings::OnEndJob),
             Forwarded("OnEndPage", &TKsQRExportSettings::OnEndPage),
             Forwarded("OnCreateBitmap", &TKsQRExportSettings::OnCreateBitmap),
             Forwarded("OnEncodeGraphic", &TKsQRExportSettings::OnEncodeGraphic),
             Forwarded("OnEncodeGraphicDone", &TKsQRExportSettings::OnEncodeGraphicDone),
             Forwarded("OnMakeImgFileName", &TKsQRExportSettings::OnMakeImgFileName),
             Forwarded("OnMakeRepFileName", &TKsQRExportSettings::OnMakeRepFileName))

// ---- sub-settings

bool TKsQRDocumentFilterSettings::CreatorStored() const { return creator_ != QLatin1String(kKsQREngineProductName); }

// Copies all six fields from any document-filter settings object, a subclass included; any other
// source goes to TPersistent::Assign.
void TKsQRDocumentFilterSettings::Assign(const TPersistent* source)
{
    if (auto* s = dynamic_cast<const TKsQRDocumentFilterSettings*>(source)) {
        author_ = s->author_;
        creator_ = s->creator_;
        exportImages_ = s->exportImages_;
        jpegQuality_ = s->jpegQuality_;
        keywords_ = s->keywords_;
        imagePixelFormat_ = s->imagePixelFormat_;
        return;
    }
    TPersistent::Assign(source);
}

// Each link text is stored only when it differs from the default at the same index of
// kLinkDefaults.
bool TKsQRHTMLSettings::FirstLinkTextStored() const { return links_[0] != kLinkDefaults[0]; }
bool TKsQRHTMLSettings::LastLinkTextStored() const { return links_[1] != kLinkDefaults[1]; }
bool TKsQRHTMLSettings::NextLinkTextStored() const { return links_[2] != kLinkDefaults[2]; }
bool TKsQRHTMLSettings::PrevLinkTextStored() const { return links_[3] != kLinkDefaults[3]; }

void TKsQRPictureFormatSettings::Assign(const TPersistent* source)
{
    // The base fields are copied first, with the TPersistent fallback when the source is no
    // document-filter settings; the picture format is added only for a picture-format source.
    TKsQRDocumentFilterSettings::Assign(source);
    if (auto* s = dynamic_cast<const TKsQRPictureFormatSettings*>(source))
        exportImageFormat_ = s->exportImageFormat_;
}

void TKsQRHTMLSettings::Assign(const TPersistent* source)
{
    // The copy runs from base to derived: the document fields, then the picture format, then the
    // four link texts and the HTML options.
    TKsQRPictureFormatSettings::Assign(source);
    if (auto* s = dynamic_cast<const TKsQRHTMLSettings*>(source)) {
        for (int i = 0; i < 4; ++i)
            links_[i] = s->links_[i];
        imageDir_ = s->imageDir_;
        graphicNavUseWebdings_ = s->graphicNavUseWebdings_;
        singleFile_ = s->singleFile_;
        showNavigator_ = s->showNavigator_;
        useTextLinks_ = s->useTextLinks_;
    }
}

void TKsQRImageSettings::Assign(const TPersistent* source)
{
    // Copies the monochrome flag and pixel format from any image settings, JPEG settings included;
    // other sources go to TPersistent::Assign.
    if (auto* s = dynamic_cast<const TKsQRImageSettings*>(source)) {
        monochrome_ = s->monochrome_;
        pixelFormat_ = s->pixelFormat_;
        return;
    }
    TPersistent::Assign(source);
}

void TKsQRJPEGSettings::Assign(const TPersistent* source)
{
    // JPEG settings add progressive encoding and quality on top of the image fields.
    TKsQRImageSettings::Assign(source);
    if (auto* s = dynamic_cast<const TKsQRJPEGSettings*>(source)) {
        progressiveEncoding_ = s->progressiveEncoding_;
        quality_ = s->quality_;
    }
}

void TKsQRMetafileSettings::Assign(const TPersistent* source)
{
    // EMF and WMF both use this class; only FillUnusedArea is copied.
    if (auto* s = dynamic_cast<const TKsQRMetafileSettings*>(source)) {
        fillUnusedArea_ = s->fillUnusedArea_;
        return;
    }
    TPersistent::Assign(source);
}

// ---- the settings object

TKsQRExportSettings::TKsQRExportSettings()
    : html_(std::make_unique<TKsQRHTMLSettings>()), pdf_(std::make_unique<TKsQRPDFSettings>()),
      rtf_(std::make_unique<TKsQRRTFSettings>()), gif_(std::make_unique<TKsQRGIFSettings>()),
      jpeg_(std::make_unique<TKsQRJPEGSettings>()), bmp_(std::make_unique<TKsQRBMPSettings>()),
      emf_(std::make_unique<TKsQRMetafileSettings>()), wmf_(std::make_unique<TKsQRMetafileSettings>())
{
    // Adds to the library every kind with a factory that the initial value of visibleFilters_ does
    // not already contain.
    SetVisibleFilters(kAllKsQRFilterKinds);
}

TKsQRExportSettings::~TKsQRExportSettings() = default;

void TKsQRExportSettings::SetVisibleFilters(TKsQRFilterKinds value)
{
    // The removal pass runs before the adding pass. Example: old {HTML, PDF} and new {PDF, RTF}
    // remove HTML, add RTF and leave PDF alone, so setting the same value twice changes nothing in
    // the library.
    const TKsQRFilterKinds old = visibleFilters_;
    visibleFilters_ = value;
    TQRExportFilterLibrary& library = QRExportFilterLibrary();
    for (int k = fkHTML; k <= fkWMF; ++k) {
        const auto kind = static_cast<TKsQRFilterKind>(k);
        const TKsQRFilterClass c = KsQRFilterClass(kind);
        // A kind without a registered factory is skipped in both passes, so a class registered
        // later is added only when its kind next becomes visible.
        if (c.factory && old.Contains(kind) && !value.Contains(kind))
            library.Remove(c.filterClass, c.factory);
    }
    for (int k = fkHTML; k <= fkWMF; ++k) {
        const auto kind = static_cast<TKsQRFilterKind>(k);
        const TKsQRFilterClass c = KsQRFilterClass(kind);
        if (c.factory && value.Contains(kind) && !old.Contains(kind))
            library.Add(c.filterClass, c.factory);
    }
}

void TKsQRExportSettings::SetScale(double xFactor, double yFactor, int leftWaste, int topWaste)
{
    // The values are stored as given; the filter base's Start passes the printer's factors and
    // waste, or zeros.
    xFactor_ = xFactor;
    yFactor_ = yFactor;
    leftWaste_ = leftWaste;
    topWaste_ = topWaste;
}

void TKsQRExportSettings::Assign(const TPersistent* source)
{
    if (auto* s = dynamic_cast<const TKsQRExportSettings*>(source)) {
        // Each sub-settings object is copied through its own Assign and stays owned here;
        // visibility goes through SetVisibleFilters so the library follows.
        html_->Assign(s->html_.get());
        pdf_->Assign(s->pdf_.get());
        rtf_->Assign(s->rtf_.get());
        gif_->Assign(s->gif_.get());
        jpeg_->Assign(s->jpeg_.get());
        bmp_->Assign(s->bmp_.get());
        emf_->Assign(s->emf_.get());
        wmf_->Assign(s->wmf_.get());
        // When the source's visible set equals the current one, the library is not touched.
        SetVisibleFilters(s->visibleFilters_);
        return;
    }
    TPersistent::Assign(source);
}

TKsQRExportSettings* KsQRExportSettings()
{
    // Later calls return this same object until FreeKsQRExportSettings resets it.
    if (!Global())
        Global() = std::make_unique<TKsQRExportSettings>();
    return Global().get();
}

void FreeKsQRExportSettings()
{
    if (!Global())
        return;
    // Clearing the visible set first removes from the library the classes of all visible kinds
    // that have a factory, before the object is destroyed.
    Global()->SetVisibleFilters({});
    Global().reset();
}

void SetKsQRFilterClass(TKsQRFilterKind kind, TKsQRFilterClass filterClass)
{
    // Kinds out of range are ignored; a later call for the same kind replaces the earlier class.
    if (kind >= fkHTML && kind <= fkWMF)
        FilterClasses()[static_cast<size_t>(kind)] = filterClass;
}

TKsQRFilterClass KsQRFilterClass(TKsQRFilterKind kind)
{
    // A kind out of range gives an empty class with no factory.
    if (kind < fkHTML || kind > fkWMF)
        return {};
    return FilterClasses()[static_cast<size_t>(kind)];
}

// ---- the component

TKsQRFilters::TKsQRFilters(TComponent* owner) : TComponent(owner) {}

// The component's About property reports the library name constant.
QString TKsQRFilters::About() const { return QString::fromLatin1(kKsQRLibraryName); }

}  // namespace lum
