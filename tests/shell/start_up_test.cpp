// The program's start-up: what report files are made of can be read, the
// functions and text filters are there, the desktop adds only what needs it
// (so the program and the render tool know the same classes, functions and
// filters, and only the program offers the code editor's highlighters), and
// a second call changes nothing.
#include "codeedit/highlighter.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"
#include "engine/expr/function_library.h"
#include "engine/generate/report_jobs.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "engine/ui/qr_standard_preview.h"
#include "framework/core/application.h"
#include "framework/core/object.h"
#include "framework/core/scoped_override.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"
#include "shell/ui/desktop_start_up.h"
#include "tools/render_job.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace lum {
namespace {

// What a run can name: classes, functions and filters.
struct TKnown {
    QStringList classes;
    QStringList functions;
    QStringList filters;
};

TKnown Known()
{
    TKnown known;
    known.classes = RegisteredClassNames();
    const TQRFunctionLibrary& library = QRFunctionLibrary();
    for (int i = 0; i < library.Count(); ++i)
        known.functions << library.EntryAt(i)->Name;
    const TQRExportFilterLibrary& filters = QRExportFilterLibrary();
    for (int i = 0; i < filters.Count(); ++i)
        known.filters << filters.Entry(i).filterName;
    return known;
}

TEST(StartUp, TheProgramKnowsWhatTheRenderToolKnowsAndAddsOnlyWindows)
{
    // The desktop's installs are put back once the test is over.
    TScopedOverride progress(QRProgressInterface(), QRProgressInterface());
    TScopedOverride preview(QRPreviewInterface(), QRPreviewInterface());
    TScopedOverride previewClass(QRPreviewInterfaceClass(), QRPreviewInterfaceClass());

    InitializeRenderTool();
    const TKnown tool = Known();
    StartUpDesktop();
    StartUpDesktop();
    // The desktop's dialogs would wait for a user here.
    SetUi(nullptr);
    TPrinters::Instance().SetBackend(nullptr);
    const TKnown program = Known();

    EXPECT_EQ(program.classes, tool.classes);
    EXPECT_EQ(program.functions, tool.functions);
    EXPECT_EQ(program.filters, tool.filters);

    for (const char* name : {"TQReport",    "TQRBand",        "TQRChildBand",       "TQRGroup",      "TQRSubDetail",
                             "TQRLoopBand", "TQRStringsBand", "TQRLabel",           "TQRMemo",       "TQRDBText",
                             "TQRExpr",     "TQRSysData",     "TQRExprMemo",        "TTable",        "TQuery",
                             "TDataSource", "TStringField",   "TIntegerField",      "TDateField",    "TCurrencyField",
                             "TLumMemo",    "TLumDataModule", "TLumDataModuleLink", "TLumReportForm"}) {
        EXPECT_TRUE(program.classes.contains(QLatin1String(name))) << name << " cannot be read from a report file";
    }
    for (const char* name : {"IF", "SUM", "FORMATNUMERIC", "LUMSUM", "LUMSET"})
        EXPECT_TRUE(program.functions.contains(QLatin1String(name))) << name;
    // The engine's text filters, then the eight enhanced filters in kind order.
    EXPECT_EQ(program.filters.mid(3),
              (QStringList{"HTML Document", "Adobe Acrobat Document", "Rich Text Format", "GIF Image File",
                           "JPEG Image File", "Bitmap File", "Enhanced Metafile", "Windows Metafile"}))
        << program.filters.join(QLatin1Char(',')).toStdString();
    // The desktop's SQL and script editors offer both highlighters, once.
    const THighlighterList& highlighters = GetPlaceableHighlighters();
    EXPECT_EQ(highlighters.Count(), 2);
    EXPECT_GE(highlighters.IndexOf(TlbVbsSyn::StaticClass()), 0);
    EXPECT_GE(highlighters.IndexOf(TwmSQLSyn::StaticClass()), 0);
    EXPECT_TRUE(QRProgressInterface());
    EXPECT_TRUE(QRPreviewInterface());
    EXPECT_TRUE(QRPreviewInterfaceClass());
    EXPECT_EQ(Application()->Title(), QStringLiteral("QReport Lumeno"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("QReport Lumeno"));
    FreeApplication();
}

}  // namespace
}  // namespace lum
