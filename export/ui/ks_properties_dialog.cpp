/*
 * Builds the enhanced export filters' settings window: a tab per filter (three document pages,
 * three image pages, two metafile pages) and a group of check boxes that choose which filters are
 * offered. The constructor makes its own filter settings component, writes the stored image
 * directory, author and keywords into it, then fills each page from the component's current
 * values. Each control is connected to a setter on the component, so every edit is written at
 * once, and small lambdas enable or disable the controls that depend on another.
 * InstallKestrinProperties hands the window's maker to the export settings holder.
 */
#include "export/ui/ks_properties_dialog.h"

#include "export/ui/export_settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lum {

const char* const kKsStoredAuthor = "Kestrin";
const char* const kKsStoredKeywords = "Kestrin, Enhanced Export Filters, QReport Lumeno";

namespace {

// The pixel formats in the order the boxes list them.
const TPixelFormat kPixelFormats[] = {pf15bit, pf16bit, pf1bit, pf24bit, pf32bit, pf4bit, pf8bit, pfCustom, pfDevice};
// Must stay index-aligned with kPixelFormats, because a box index is turned back into a format by
// position.
const char* const kPixelFormatNames[] = {"pf15bit", "pf16bit", "pf1bit",   "pf24bit", "pf32bit",
                                         "pf4bit",  "pf8bit",  "pfCustom", "pfDevice"};

QCheckBox* CheckBox(QWidget* parent, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    // The caption doubles as the object name, which is how Control finds a box by its caption.
    box->setObjectName(caption);
    box->setChecked(checked);
    return box;
}

// The quality of a JPEG picture: the encoder takes 1..100.
QSpinBox* QualityBox(QWidget* parent, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("JPEGQuality"));
    spin->setRange(1, 100);
    // Values outside the encoder's range are clamped before showing: 0 shows as 1, 150 as 100.
    spin->setValue(std::clamp(value, 1, 100));
    return spin;
}

QComboBox* PixelFormatBox(QWidget* parent, TPixelFormat current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("PixelFormat"));
    for (const char* name : kPixelFormatNames)
        box->addItem(QLatin1String(name));
    // The box selects the matching position; if the current format is not listed it keeps index 0,
    // which the first addItem selects.
    for (int i = 0; i < static_cast<int>(std::size(kPixelFormats)); ++i)
        if (kPixelFormats[i] == current)
            box->setCurrentIndex(i);
    return box;
}

QComboBox* ImageFormatBox(QWidget* parent, TKsImageFormat current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ExportImageFormat"));
    box->addItems({QStringLiteral("ifGIF"), QStringLiteral("ifJPG"), QStringLiteral("ifBMP")});
    // The three names must follow TKsImageFormat's order, since the enum value is used directly as
    // the index and read back the same way.
    box->setCurrentIndex(static_cast<int>(current));
    return box;
}

QLineEdit* TextEdit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TfrmKestrinProperties::TfrmKestrinProperties(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), filters_(new TKsQRFilters(nullptr))
{
    setObjectName(QStringLiteral("frmKestrinProperties"));
    setWindowTitle(QString::fromLatin1(kKsQRLibraryName) + QStringLiteral(" - Properties (listed partially)"));
    // The settings component's stored values take effect as it is made.
    TKsQRFilters* settings = filters_.Get();
    // These writes reach the component before any page is built, so the pages show the stored
    // values.
    settings->HTML()->SetImageDir(QLatin1String(kKsStoredImageDir));
    for (TKsQRDocumentFilterSettings* document :
         std::initializer_list<TKsQRDocumentFilterSettings*>{settings->HTML(), settings->PDF(), settings->RTF()}) {
        document->SetAuthor(QLatin1String(kKsStoredAuthor));
        document->SetKeywords(QLatin1String(kKsStoredKeywords));
    }

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    // The flag adds the HTML-only and JPEG-only controls and is what makes the downcasts inside
    // the builders valid, so it may be true only for the HTML and JPEG settings.
    pages_->addTab(DocumentPage(QStringLiteral("HTML"), settings->HTML(), true), QStringLiteral("HTML"));
    pages_->addTab(DocumentPage(QStringLiteral("PDF"), settings->PDF(), false), QStringLiteral("PDF"));
    pages_->addTab(DocumentPage(QStringLiteral("RTF"), settings->RTF(), false), QStringLiteral("RTF"));
    pages_->addTab(ImagePage(QStringLiteral("GIF"), settings->GIF(), false), QStringLiteral("GIF"));
    pages_->addTab(ImagePage(QStringLiteral("JPEG"), settings->JPEG(), true), QStringLiteral("JPEG"));
    pages_->addTab(ImagePage(QStringLiteral("BMP"), settings->BMP(), false), QStringLiteral("BMP"));
    pages_->addTab(MetafilePage(QStringLiteral("EMF"), settings->EMF()), QStringLiteral("EMF"));
    pages_->addTab(MetafilePage(QStringLiteral("WMF"), settings->WMF()), QStringLiteral("WMF"));

    auto* visible = new QGroupBox(QStringLiteral("VisibleFilters:"), this);
    visible->setObjectName(QStringLiteral("VisibleFilters"));
    auto* grid = new QGridLayout(visible);
    // The position in this list is cast to TKsQRFilterKind, so its order must follow that enum's.
    const QStringList kinds{"fkHTML", "fkPDF", "fkRTF", "fkGIF", "fkJPEG", "fkBMP", "fkEMF", "fkWMF"};
    for (int tag = 0; tag < kinds.size(); ++tag) {
        const auto kind = static_cast<TKsQRFilterKind>(tag);
        QCheckBox* box = CheckBox(visible, kinds[tag], settings->VisibleFilters().Contains(kind));
        box->setProperty("tag", tag);
        // Each toggle reads the whole set, adds or removes one kind and writes the set back.
        connect(box, &QCheckBox::toggled, this, [settings, kind](bool on) {
            TKsQRFilterKinds filters = settings->VisibleFilters();
            on ? filters.Include(kind) : filters.Exclude(kind);
            settings->SetVisibleFilters(filters);
        });
        // Four boxes per row: tag 5 (fkBMP) lands at row 1, column 1.
        grid->addWidget(box, tag / 4, tag % 4);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(visible);
    // The width is at least 480 and the height follows the hint: a 420 x 360 hint gives a fixed
    // 480 x 360.
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
}

TfrmKestrinProperties::~TfrmKestrinProperties() = default;

QWidget* TfrmKestrinProperties::DocumentPage(const QString& name, TKsQRPictureFormatSettings* settings, bool html)
{
    // Made without a parent; addTab reparents the page to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* form = new QFormLayout(page);
    QCheckBox* exportImages = CheckBox(page, QStringLiteral("ExportImages"), settings->ExportImages());
    QComboBox* format = ImageFormatBox(page, settings->ExportImageFormat());
    QSpinBox* quality = QualityBox(page, settings->JPEGQuality());
    QLineEdit* keywords = TextEdit(page, QStringLiteral("Keywords"), settings->Keywords());
    form->addRow(exportImages);
    form->addRow(QStringLiteral("ExportImageFormat"), format);
    // Stays null on the PDF and RTF pages, which imagesOn checks before touching it.
    QLineEdit* imageDir = nullptr;
    if (html) {
        // Valid only because html is true just for the HTML settings.
        auto* htmlSettings = static_cast<TKsQRHTMLSettings*>(settings);
        imageDir = TextEdit(page, QStringLiteral("ImageDir"), htmlSettings->ImageDir());
        form->addRow(QStringLiteral("ImageDir"), imageDir);
        connect(imageDir, &QLineEdit::textChanged, this,
                [htmlSettings](const QString& text) { htmlSettings->SetImageDir(text); });
    }
    form->addRow(QStringLiteral("JPEGQuality"), quality);
    if (html) {
        auto* htmlSettings = static_cast<TKsQRHTMLSettings*>(settings);
        auto* navigator = new QGroupBox(QStringLiteral("Navigator options:"), page);
        auto* boxes = new QVBoxLayout(navigator);
        QCheckBox* show = CheckBox(navigator, QStringLiteral("ShowNavigator"), htmlSettings->ShowNavigator());
        QCheckBox* webdings =
            CheckBox(navigator, QStringLiteral("GraphicNavUseWebdings"), htmlSettings->GraphicNavUseWebdings());
        QCheckBox* single = CheckBox(navigator, QStringLiteral("SingleFile"), htmlSettings->SingleFile());
        boxes->addWidget(show);
        boxes->addWidget(webdings);
        boxes->addWidget(single);
        form->addRow(navigator);
        // One file has no navigator: its boxes rest, their values kept.
        const auto navigatorOn = [show, webdings](bool singleFile) {
            show->setEnabled(!singleFile);
            webdings->setEnabled(!singleFile);
        };
        // Run once before the signals are connected, so a stored single file opens with the
        // navigator boxes already disabled.
        navigatorOn(single->isChecked());
        connect(show, &QCheckBox::toggled, this, [htmlSettings](bool on) { htmlSettings->SetShowNavigator(on); });
        connect(webdings, &QCheckBox::toggled, this,
                [htmlSettings](bool on) { htmlSettings->SetGraphicNavUseWebdings(on); });
        connect(single, &QCheckBox::toggled, this, [htmlSettings, navigatorOn](bool on) {
            htmlSettings->SetSingleFile(on);
            navigatorOn(on);
        });
    }
    form->addRow(QStringLiteral("Keywords"), keywords);

    // Turning ExportImages off disables the format and, on the HTML page, the image directory; the
    // quality box stays enabled.
    const auto imagesOn = [format, imageDir](bool on) {
        format->setEnabled(on);
        if (imageDir)
            imageDir->setEnabled(on);
    };
    imagesOn(exportImages->isChecked());
    connect(exportImages, &QCheckBox::toggled, this, [settings, imagesOn](bool on) {
        settings->SetExportImages(on);
        imagesOn(on);
    });
    connect(format, &QComboBox::currentIndexChanged, this, [settings](int index) {
        // An index of -1 comes when the box has no current item; nothing is written then.
        if (index >= 0)
            settings->SetExportImageFormat(static_cast<TKsImageFormat>(index));
    });
    connect(quality, &QSpinBox::valueChanged, this,
            [settings](int value) { settings->SetJPEGQuality(static_cast<uint8_t>(value)); });
    connect(keywords, &QLineEdit::textChanged, this, [settings](const QString& text) { settings->SetKeywords(text); });
    return page;
}

QWidget* TfrmKestrinProperties::ImagePage(const QString& name, TKsQRImageSettings* settings, bool jpeg)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* form = new QFormLayout(page);
    QCheckBox* monochrome = CheckBox(page, QStringLiteral("Monochrome"), settings->Monochrome());
    QComboBox* pixels = PixelFormatBox(page, settings->PixelFormat());
    form->addRow(monochrome);
    form->addRow(QStringLiteral("PixelFormat"), pixels);
    connect(monochrome, &QCheckBox::toggled, this, [settings](bool on) { settings->SetMonochrome(on); });
    connect(pixels, &QComboBox::currentIndexChanged, this, [settings](int index) {
        // Guards the table lookup against -1 and any index past the nine formats.
        if (index >= 0 && index < static_cast<int>(std::size(kPixelFormats)))
            settings->SetPixelFormat(kPixelFormats[index]);
    });
    if (jpeg) {
        auto* jpegSettings = static_cast<TKsQRJPEGSettings*>(settings);
        QCheckBox* progressive =
            CheckBox(page, QStringLiteral("ProgressiveEncoding"), jpegSettings->ProgressiveEncoding());
        // The JPEG page's own quality setting, separate from the document pages' JPEGQuality.
        QSpinBox* quality = QualityBox(page, jpegSettings->Quality());
        form->addRow(progressive);
        form->addRow(QStringLiteral("JPEGQuality"), quality);
        connect(progressive, &QCheckBox::toggled, this,
                [jpegSettings](bool on) { jpegSettings->SetProgressiveEncoding(on); });
        connect(quality, &QSpinBox::valueChanged, this,
                [jpegSettings](int value) { jpegSettings->SetQuality(static_cast<uint8_t>(value)); });
    }
    return page;
}

QWidget* TfrmKestrinProperties::MetafilePage(const QString& name, TKsQRMetafileSettings* settings)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* form = new QFormLayout(page);
    QCheckBox* fill = CheckBox(page, QStringLiteral("FillUnusedArea"), settings->FillUnusedArea());
    form->addRow(fill);
    connect(fill, &QCheckBox::toggled, this, [settings](bool on) { settings->SetFillUnusedArea(on); });
    return page;
}

QWidget* TfrmKestrinProperties::Control(const QString& page, const QString& name) const
{
    // An empty page means the visible-filter group; otherwise the page is found by the object name
    // given to its builder, and the control by object name beneath it, e.g. Control("HTML",
    // "ImageDir") gives the HTML page's directory edit and Control("", "fkPDF") the PDF filter
    // box.
    QWidget* parent =
        page.isEmpty() ? findChild<QWidget*>(QStringLiteral("VisibleFilters")) : pages_->findChild<QWidget*>(page);
    return parent ? parent->findChild<QWidget*>(name) : nullptr;
}

void InstallKestrinProperties()
{
    // The maker builds a parentless window, which the holder then owns.
    SetExportSettingsMaker([] { return std::make_unique<TfrmKestrinProperties>(); });
}

}  // namespace lum
