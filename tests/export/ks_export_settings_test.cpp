// The enhanced filters' settings: which filters the library offers, the
// page-file names, and the settings component that report files carry.
#include "export/ks_export_filter.h"
#include "export/ks_export_settings.h"
#include "export/ks_pdf_filter.h"
#include "export/register_ks_filters.h"
#include "export/register_text_filters.h"
#include "framework/core/properties.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace lum {

// A stand-in for the enhanced HTML filter, which is offered under a name of
// its own next to the engine's table filter.
class TSettingsTestHtmlFilter : public TKsQRExportFilter {
    LUM_OBJECT(TSettingsTestHtmlFilter, TKsQRExportFilter)
public:
    using TKsQRExportFilter::TKsQRExportFilter;
    // The description is the name the library lists this filter under, which is how the tests tell
    // it apart from the engine's own "HTML document" entry.
    QString GetDescription() const override { return QStringLiteral("Web pages (test)"); }
    QString GetExtension() const override { return QStringLiteral("htm"); }
};

// An image-like filter: its page files are named after the export file.
class TSettingsTestJpegFilter : public TKsQRExportFilter {
    LUM_OBJECT(TSettingsTestJpegFilter, TKsQRExportFilter)
public:
    using TKsQRExportFilter::TKsQRExportFilter;
    // Only the extension is set here, and it is what MakePageFileName appends to the page files in
    // the page-file test.
    QString GetExtension() const override { return QStringLiteral("jpg"); }
};

LUM_REGISTER(TSettingsTestHtmlFilter)
LUM_REGISTER(TSettingsTestJpegFilter)

namespace {

// Collects each entry's filterName in index order, so comparing the result checks which filters
// are offered and their order.
QStringList LibraryNames()
{
    QStringList names;
    for (int i = 0; i < QRExportFilterLibrary().Count(); ++i)
        names << QRExportFilterLibrary().Entry(i).filterName;
    return names;
}

// A library with the text filters and then the enhanced ones, as start-up
// leaves it; the HTML kind stands in with the test filter.
class VisibleFilters : public ::testing::Test {
protected:
    // The order matters: the old settings are freed and the library emptied first, and the text
    // filters go in before the enhanced ones. The HTML kind's class is set before
    // RegisterKsQRExportFilters, so that the enhanced HTML entry is created from the test filter.
    void SetUp() override
    {
        FreeKsQRExportSettings();
        QRExportFilterLibrary().Clear();
        RegisterTextExportFilters();
        SetKsQRFilterClass(fkHTML,
                           {TSettingsTestHtmlFilter::StaticClass(), &QRExportFilterFactory<TSettingsTestHtmlFilter>});
        RegisterKsQRExportFilters();
    }
    // Gives the HTML kind an empty class entry, then rebuilds the library with the text filters
    // followed by the enhanced ones, so later tests meet the start-up order.
    void TearDown() override
    {
        FreeKsQRExportSettings();
        SetKsQRFilterClass(fkHTML, {});
        QRExportFilterLibrary().Clear();
        RegisterTextExportFilters();
        RegisterKsQRExportFilters();
    }
};

TEST_F(VisibleFilters, StartUpAddsTheEnhancedFiltersAfterTheTextFiltersInKindOrder)
{
    // The three text filters come first, then the enhanced kinds with HTML before PDF.
    EXPECT_EQ(
        LibraryNames(),
        (QStringList{"Comma Separated", "HTML document", "Text file", "Web pages (test)", "Adobe Acrobat Document"}));
    // The save-dialog string ends with the last entry, written as "description (*.ext)|*.ext".
    EXPECT_TRUE(QRExportFilterLibrary().GetSaveDialogFilter().endsWith("|Adobe Acrobat Document (*.pdf)|*.pdf"));
}

TEST_F(VisibleFilters, SettingTheSameSetChangesNothing)
{
    TKsQRExportSettings& s = *KsQRExportSettings();
    const QStringList before = LibraryNames();
    // Handing back the current set must neither duplicate entries nor reorder them.
    s.SetVisibleFilters(s.VisibleFilters());
    EXPECT_EQ(LibraryNames(), before);
}

TEST_F(VisibleFilters, LeavingKindsAreRemovedAndEnteringKindsAppended)
{
    TKsQRExportSettings& s = *KsQRExportSettings();
    // Dropping only PDF removes just its entry and leaves the others where they were.
    s.SetVisibleFilters(kAllKsQRFilterKinds - TKsQRFilterKinds{fkPDF});
    EXPECT_EQ(LibraryNames(), (QStringList{"Comma Separated", "HTML document", "Text file", "Web pages (test)"}));
    // Removing the HTML kind never takes the engine's HTML table filter.
    s.SetVisibleFilters({fkPDF});
    // The test HTML entry leaves while the engine's "HTML document" stays, and PDF keeps its place
    // at the end.
    EXPECT_EQ(LibraryNames(), (QStringList{"Comma Separated", "HTML document", "Text file", "Adobe Acrobat Document"}));
    s.SetVisibleFilters(kAllKsQRFilterKinds);
    // An entering kind is appended, not put back in kind order, so HTML now follows PDF. The final
    // order depends on the history of calls.
    EXPECT_EQ(
        LibraryNames(),
        (QStringList{"Comma Separated", "HTML document", "Text file", "Adobe Acrobat Document", "Web pages (test)"}));
    FreeKsQRExportSettings();
    // Freeing the settings takes every enhanced entry out, leaving only the text filters.
    EXPECT_EQ(LibraryNames(), (QStringList{"Comma Separated", "HTML document", "Text file"}));
}

TEST(KsPageFiles, PageSevenOfRepJpgIsRep0007JpgBesideIt)
{
    TSettingsTestJpegFilter filter(QStringLiteral("/data/out/rep.jpg"));
    // BaseName is the file name without its folder and extension.
    EXPECT_EQ(filter.BaseName(), "rep");
    // The page number is zero-padded to four digits and set between the base name and the
    // extension in the export file's folder. For example, 7 gives rep0007.jpg and 12345 keeps all
    // five digits.
    EXPECT_EQ(filter.MakePageFileName(7), "/data/out/rep0007.jpg");
    EXPECT_EQ(filter.MakePageFileName(12345), "/data/out/rep12345.jpg");
    TKsQRExportSettings& s = *KsQRExportSettings();
    // The handler gets the proposed name by reference and may replace it. This one ignores it and
    // builds a name from the page number.
    s.OnMakeRepFileName = TMakeRepFileNameEvent::FromFunction(
        [](TKsQRExportFilter*, QString& name, int page) { name = QStringLiteral("/elsewhere/p%1.jpg").arg(page); });
    EXPECT_EQ(filter.MakePageFileName(7), "/elsewhere/p7.jpg");
    // PageFileName here matches the name the handler produced for the last call.
    EXPECT_EQ(filter.PageFileName(), "/elsewhere/p7.jpg");
    // The settings object is global, so the handler is cleared for the tests that follow.
    s.OnMakeRepFileName.Clear();
}

TEST(KsSettings, DefaultsAreThoseOfTheFilters)
{
    // A local settings object is used rather than the global one, so values changed by other tests
    // cannot leak into the defaults.
    TKsQRExportSettings settings;
    struct Case {
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        {"PDF.ExportImages", "True"},       {"PDF.JPEGQuality", "100"},           {"PDF.ImagePixelFormat", "pf24bit"},
        {"PDF.ExportImageFormat", "ifJPG"}, {"PDF.Creator", "QReport Lumeno"},    {"HTML.PrevLinkText", "Previous"},
        {"HTML.ShowNavigator", "True"},     {"JPEG.ProgressiveEncoding", "True"}, {"JPEG.Quality", "100"},
        {"GIF.Monochrome", "False"},        {"EMF.FillUnusedArea", "True"},
    };
    for (const Case& c : cases) {
        // Each path reads as "SubObject.Property": the first part names an object property of the
        // settings and the second a property on that object.
        const QStringList parts = QString::fromLatin1(c.path).split('.');
        TObject* sub = GetObjectProp(&settings, parts[0]);
        const TPropInfo& prop = GetPropInfoOrThrow(sub, parts[1]);
        const QString value =
            prop.Kind() == TTypeKind::Enumeration ? GetEnumProp(sub, parts[1]) : GetPropValue(sub, parts[1]).AsString();
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.path;
    }
    // With brackets requested, the default visible set lists all eight kinds in declaration order.
    EXPECT_EQ(GetSetProp(&settings, QStringLiteral("VisibleFilters"), true),
              "[fkHTML,fkPDF,fkRTF,fkGIF,fkJPEG,fkBMP,fkEMF,fkWMF]");
}

// A report's settings component writes only what differs from the defaults
// (the creator and link texts included) and, read back, sets the program's
// settings; events are never written.
TEST(KsSettings, TheComponentCarriesTheGlobalSettingsThroughAReportFile)
{
    TKsQRExportSettings& global = *KsQRExportSettings();
    // Copies of the global PDF and HTML settings, which this test changes and puts back at the
    // end.
    TKsQRPDFSettings savedPdf;
    savedPdf.Assign(global.PDF());
    TKsQRHTMLSettings savedHtml;
    savedHtml.Assign(global.HTML());

    TKsQRFilters filters(nullptr);
    filters.SetName(QStringLiteral("KsQRFilters1"));
    // A handler on a global event, to show that events are not streamed.
    global.OnBeginJob = TNotifyEvent::FromFunction([](TObject*) {});
    QByteArray text = ComponentToText(&filters);
    // While the settings equal their defaults, no Creator line is written.
    EXPECT_FALSE(text.contains("Creator")) << text.toStdString();
    EXPECT_FALSE(text.contains("OnBeginJob"));
    global.PDF()->SetCreator(QStringLiteral("Finance department"));
    global.HTML()->SetNextLinkText(QStringLiteral("Weiter"));
    text = ComponentToText(&filters);
    // Changed values are written under dotted names of sub-object and property. The unchanged
    // PrevLinkText is left out.
    EXPECT_TRUE(text.contains("PDF.Creator = 'Finance department'")) << text.toStdString();
    EXPECT_TRUE(text.contains("HTML.NextLinkText = 'Weiter'"));
    EXPECT_FALSE(text.contains("PrevLinkText"));
    global.OnBeginJob.Clear();

    // PDF is reset before reading, so the checked values can only have come from the text.
    global.PDF()->Assign(&savedPdf);
    TKsQRFilters read(nullptr);
    ComponentFromText("object KsQRFilters1: TKsQRFilters\n"
                      "  PDF.Author = 'Ana Trujillo'\n"
                      "  PDF.ExportImages = False\n"
                      "  PDF.ExportImageFormat = ifBMP\n"
                      "end\n",
                      &read);
    // Reading into a separate component changed the global settings.
    EXPECT_EQ(global.PDF()->Author(), "Ana Trujillo");
    EXPECT_FALSE(global.PDF()->ExportImages());
    EXPECT_EQ(global.PDF()->ExportImageFormat(), ifBMP);
    EXPECT_EQ(read.About(), "Kestrin Enhanced Export Filters 1.1");

    // Setting a whole sub-object assigns its values to the global one.
    TKsQRPDFSettings other;
    other.SetKeywords(QStringLiteral("quarterly"));
    read.SetPDF(&other);
    EXPECT_EQ(global.PDF()->Keywords(), "quarterly");
    // The global keeps its own PDF object. SetPDF copies the values across and does not adopt the
    // object passed in.
    EXPECT_NE(global.PDF(), &other);

    global.PDF()->Assign(&savedPdf);
    global.HTML()->Assign(&savedHtml);
}

}  // namespace
}  // namespace lum
