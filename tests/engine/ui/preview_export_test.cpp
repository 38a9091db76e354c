// The preview's export choices come from the program's filter library: the
// dialog text lists its filters, and a choice makes a filter of that entry
// for the chosen file and hands it to the report's export.
#include "engine/pages/export_filter.h"
#include "engine/ui/preview_export.h"
#include "tests/engine/ui/preview_test_support.h"

#include <gtest/gtest.h>

namespace lum {

class TPreviewTestFilter : public TQRExportFilter {
    LUM_OBJECT(TPreviewTestFilter, TQRExportFilter)
public:
    using TQRExportFilter::TQRExportFilter;
    QString GetFilterName() const override { return QStringLiteral("Preview test"); }
    QString GetExtension() const override { return QStringLiteral("PVT"); }
};

LUM_REGISTER(TPreviewTestFilter)

namespace {

TEST(PreviewExport, TheFilterLibraryAnswersTheSaveCommand)
{
    QRExportFilterLibrary().Add<TPreviewTestFilter>();
    const int entry = QRExportFilterLibrary().Count() - 1;
    EXPECT_TRUE(QRPreviewExporter().SaveDialogFilter().endsWith("|Preview test (*.PVT)|*.PVT"));
    EXPECT_TRUE(QRPreviewExporter().SaveDialogFilter().startsWith(QRSavedReportDialogFilter()));

    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    const TQRExportFilter* handed = nullptr;
    QString handedClass;
    QString handedFile;
    printer.OnExportToFilter = TEvent<void(TQRExportFilter*)>::FromFunction([&](TQRExportFilter* f) {
        handed = f;
        handedClass = f->ClassName();
        handedFile = f->FileName();
    });
    QRPreviewExporter().Export(entry, "/tmp/out.PVT", printer);
    EXPECT_NE(handed, nullptr);
    EXPECT_EQ(handedClass, "TPreviewTestFilter");
    EXPECT_EQ(handedFile, "/tmp/out.PVT");

    QRExportFilterLibrary().Remove<TPreviewTestFilter>();
    EXPECT_FALSE(QRPreviewExporter().SaveDialogFilter().contains("Preview test"));
}

}  // namespace
}  // namespace lum
