#include "shell/ui/desktop_start_up.h"

#include "codeedit/lum_code_edit.h"
#include "codeedit/register_highlighters.h"
#include "codeedit/ui/code_edit_windows.h"
#include "designer/expression_builder.h"
#include "designer/inspector_hooks.h"
#include "designer/memo_dialog.h"
#include "designer/register_designer.h"
#include "designer/ui/data_panels/register_data_panels.h"
#include "designer/ui/design_journal.h"
#include "designer/ui/lum_design.h"
#include "designer/ui/rtf_editor.h"
#include "document/param_prompt.h"
#include "document/report_run.h"
#include "engine/ui/qr_expression_builder.h"
#include "engine/ui/qr_label_editor_form.h"
#include "engine/ui/qr_progress_install.h"
#include "engine/ui/qr_standard_preview.h"
#include "export/ui/ks_properties_dialog.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/application.h"
#include "framework/streams/stream.h"
#include "framework/system/ui/qt_services.h"
#include "shell/command_scheme.h"
#include "shell/document_commands.h"
#include "shell/ui/label_manager.h"
#include "shell/ui/label_start.h"
#include "shell/ui/report_setup_dialog.h"
#include "startup/start_up.h"

#include <QGuiApplication>

namespace lum {

void StartUpDesktop()
{
    static bool started = false;
    if (started)
        return;
    started = true;

    StartUpCore();
    QGuiApplication::setApplicationDisplayName(Application()->Title());
    InstallQtSystemServices();
    InstallFormHosts();
    InstallQRStandardPreview();
    InstallQRProgressForm();
    // The builder buttons of the dialogs, the inspector and the text editors
    // reach the expression builder; the text controls' settings dialogs.
    ExpressionBuilder() = &GetExpression;
    InstallQRLabelEditorForms();
    // The export settings window, made when Tools > Kestrin Filters first shows it.
    InstallKestrinProperties();
    ReportParamsPrompt() = &AskReportParams;
    // A label report asks for its first label and copies first.
    ReportLabelRun() = &RunLabelReportWithStart;
    // Pop-up menus (the speed bars', the design form's) show as the
    // desktop's menus, check marks included.
    UsePopupMenusThroughUiServices();
    // The document commands open reports in the full design window and show
    // saved pages in a preview that stays until it is closed.
    DesignFormFactory() = [](TComponent* owner) { return new TfrmLumDesign(owner); };
    SavedPagesPreview() = [](TQRPrinter& printer) { TQRStandardPreviewInterface().ShowModal(printer); };
    // The palette pages, the hints that follow the language and the report's
    // component editor.
    RegisterDesigner();
    InstallLabelSheetManager();
    // What the inspector's memo, script, rich-text and report-setup buttons open.
    MemoDialogHook() = [](TComponent* owner, QString& text, bool scriptMode) {
        return TfrmLumMemo::Edit(owner, text, scriptMode, !scriptMode);
    };
    RichTextDialogHook() = [](TComponent*, TMemoryStream& stream, QPointer<QObject>& editorForm) {
        return TfrmRTFEdit::EditStream(stream, editorForm);
    };
    ReportSetupHook() = [](TQReport* report) { return TfrmReportSetUp::ExecuteForReport(report); };
    InstallCodeEditWindows();
    // Forms that edit SQL and scripts get the highlighting editor, which
    // offers the VBScript and SQL highlighters.
    InstallLumCodeEdit();
    RegisterHighlighters();
    // The database manager's table and query panels, and the data viewer a
    // report's data set may ask for before a run.
    RegisterDataPanels();
    // Where the design windows' parts are, for the xvfb tests.
    StartDesignJournal(qEnvironmentVariable("QRLUMENO_DESIGN_JOURNAL"));
}

}  // namespace lum
