/*
 * Performs the program's one-time start-up. It first registers the classes, documents and text
 * export filters that reports depend on and creates the global expression environment. It then
 * sets the application title and installs the desktop services, form hosts, preview, progress form
 * and report-file runner. A function-local flag makes every later call return at once.
 */
#include "shell/start_up.h"

#include "document/document_init.h"
#include "engine/ev_environment.h"
#include "engine/qr_text_controls.h"
#include "engine/qr_utils.h"
#include "engine/ui/qr_progress_install.h"
#include "engine/ui/qr_standard_preview.h"
#include "export/register_text_filters.h"
#include "framework/controls/standard_controls.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/system/ui/qt_services.h"
#include "shell/report_run.h"

#include <QGuiApplication>

namespace lum {

void StartUpProgram()
{
    static bool started = false;
    if (started)
        return;
    // The flag is set before any registration runs, so a nested call made during start-up also
    // returns at once.
    started = true;

    RegisterFieldClasses();
    RegisterClasses({TDataSource::StaticClass()});
    RegisterQRClasses();
    RegisterQRTextClasses();
    RegisterStandardControls();
    InitializeDocuments();
    RegisterTextExportFilters();
    // APPSTARTTIME and APPSTARTDATE are taken when it is made.
    QRGlobalEnvironment();

    Application()->SetTitle(QStringLiteral("QReport Lumeno"));
    QGuiApplication::setApplicationDisplayName(Application()->Title());
    InstallQtSystemServices();
    InstallFormHosts();
    InstallQRStandardPreview();
    InstallQRProgressForm();
    InstallReportFileRunner();
}

}  // namespace lum
