// The program's start-up: what report files are made of can be read, the
// text filters are offered, and the preview, progress window and report
// runner are in place; a second call changes nothing.
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "engine/generate/report_jobs.h"
#include "engine/ui/qr_standard_preview.h"
#include "framework/core/application.h"
#include "framework/core/object.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"
#include "shell/open_report.h"
#include "shell/start_up.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(StartUp, InstallsWhatARunNeedsOnce)
{
    const TQRProgressInterface savedProgress = QRProgressInterface();
    const TQRPreviewInterface savedPreview = QRPreviewInterface();
    const TQRPreviewInterfaceClass savedPreviewClass = QRPreviewInterfaceClass();
    const TReportFileRunner savedRunner = ReportFileRunner();
    const int filtersBefore = QRExportFilterLibrary().Count();

    StartUpProgram();
    StartUpProgram();
    // The desktop's dialogs would wait for a user here.
    SetUi(nullptr);
    TPrinters::Instance().SetBackend(nullptr);

    for (const char* name : {"TQReport", "TQRBand", "TQRChildBand", "TQRGroup", "TQRSubDetail", "TQRLabel", "TQRMemo",
                             "TQRDBText", "TQRExpr", "TQRSysData", "TQRExprMemo", "TTable", "TQuery", "TDataSource",
                             "TStringField", "TIntegerField", "TDateField", "TCurrencyField", "TLumMemo",
                             "TLumDataModule", "TLumDataModuleLink", "TLumReportForm"}) {
        EXPECT_NE(GetClass(QString::fromLatin1(name)), nullptr) << name << " cannot be read from a report file";
    }
    EXPECT_EQ(QRExportFilterLibrary().Count() - filtersBefore, 3) << "the text filters, added once";
    EXPECT_TRUE(ReportFileRunner());
    EXPECT_TRUE(QRProgressInterface());
    EXPECT_TRUE(QRPreviewInterface());
    EXPECT_TRUE(QRPreviewInterfaceClass());
    EXPECT_EQ(Application()->Title(), QStringLiteral("QReport Lumeno"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("QReport Lumeno"));

    QRProgressInterface() = savedProgress;
    QRPreviewInterface() = savedPreview;
    QRPreviewInterfaceClass() = savedPreviewClass;
    ReportFileRunner() = savedRunner;
    FreeApplication();
}

}  // namespace
}  // namespace lum
