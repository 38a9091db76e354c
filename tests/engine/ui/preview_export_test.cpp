// The preview's export choices come from the program's filter library: the
// dialog text lists its filters, and a choice makes a filter of that entry
// for the chosen file and hands it to the report's export.
#include "engine/errors.h"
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

// A filter that could not write its file (it has said why).
class TPreviewFailingFilter : public TPreviewTestFilter {
    LUM_OBJECT(TPreviewFailingFilter, TPreviewTestFilter)
public:
    using TPreviewTestFilter::TPreviewTestFilter;
    QString GetFilterName() const override { return QStringLiteral("Preview failing"); }
    bool Failed() const override { return true; }
};

LUM_REGISTER(TPreviewTestFilter)
LUM_REGISTER(TPreviewFailingFilter)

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

// The save command hears of a filter that failed, so the user is told that
// nothing was saved.
TEST(PreviewExport, AFailedFilterFailsTheSaveCommand)
{
    QRExportFilterLibrary().Add<TPreviewFailingFilter>();
    const int entry = QRExportFilterLibrary().Count() - 1;
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    int handed = 0;
    printer.OnExportToFilter = TEvent<void(TQRExportFilter*)>::FromFunction([&](TQRExportFilter*) { ++handed; });
    try {
        QRPreviewExporter().Export(entry, "/tmp/out.PVT", printer);
        ADD_FAILURE() << "no error";
    } catch (const EQRError& e) {
        EXPECT_EQ(e.Message(), "The export to /tmp/out.PVT failed; nothing was written");
    }
    EXPECT_EQ(handed, 1);
    QRExportFilterLibrary().Remove<TPreviewFailingFilter>();
}

}  // namespace
}  // namespace lum
