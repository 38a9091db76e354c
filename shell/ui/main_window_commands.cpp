// The main window's command handlers: what each command item does when
// chosen. Commands whose windows the program does not have yet keep their
// item and Tag and say so (TCommandScheme::SetDefaultHandlers).
#include "shell/ui/main_window.h"

#include "designer/design_form.h"
#include "designer/sel_list.h"
#include "designer/ui/align_palette.h"
#include "designer/ui/properties_dialog.h"
#include "designer/ui/select_window.h"
#include "designer/ui/speed_bar_editor.h"
#include "designer/ui/vcl_config.h"
#include "document/program_settings.h"
#include "export/ui/export_settings_window.h"
#include "framework/controls/control.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"
#include "shell/document_commands.h"
#include "shell/ui/about_box.h"
#include "shell/ui/associate_dialog.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/label_manager.h"
#include "shell/ui/report_manager.h"
#include "shell/ui/report_setup_dialog.h"
#include "shell/ui/report_wizard_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

namespace lum {

namespace {

// A handler never lets an error into the event loop: it is shown.
TNotifyEvent Guarded(std::function<void()> work)
{
    return TNotifyEvent::FromFunction([work = std::move(work)](TObject*) {
        try {
            work();
        } catch (...) {
            ShowCurrentException();
        }
    });
}

// The design form a control of a report sits on.
TCustomLumDesignForm* DesignFormOf(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner())
        if (auto* form = ObjectCast<TCustomLumDesignForm>(c))
            return form;
    return nullptr;
}

}  // namespace

void TfrmLumeno::SetHandlers()
{
    const auto on = [this](const char* name, std::function<void()> work) {
        Item(QLatin1String(name))->OnClick = Guarded(std::move(work));
    };
    // With the active design form only.
    const auto onForm = [this, &on](const char* name, std::function<void(TCustomLumDesignForm*)> work) {
        on(name, [this, work = std::move(work)] {
            if (TCustomLumDesignForm* form = ActiveDesignForm())
                work(form);
        });
    };

    on("miNew", [this] { LumNewClick(*this); });
    on("miNewDM", [this] { LumNewDmClick(*this); });
    on("miOpen", [this] { LumOpenClick(*this); });
    on("miWizard", [this] { TfrmReportWizard::Execute(this, window_); });
    on("miSave", [this] { LumSaveClick(*this); });
    on("miSaveAs", [this] { LumSaveAsClick(*this); });
    on("miSaveAll", [this] { LumSaveAllClick(*this); });
    // The Reopen command (its speed button) opens the last report.
    on("miReOpen", [this] { LumReOpenLastReportClick(*this); });
    on("miSaveAsDFM", [this] { SaveAsFormFile(*this); });
    on("miClose", [this] { LumCloseClick(*this); });
    on("miCloseAll", [this] { LumCloseAllClick(*this); });
    on("miPrint", [this] { runner_->LumPrintClick(); });
    on("miPreview", [this] { runner_->LumPreviewClick(); });
    on("miExit", [this] {
        if (window_)
            window_->close();
    });

    onForm("miCopy", [this](TCustomLumDesignForm* form) {
        form->CopyToClipboard();
        UpdateEditMenu();
    });
    onForm("miCut", [this](TCustomLumDesignForm* form) {
        // Without a copy to paste back, a cut would only lose the selection.
        if (!(form->GetEditState() & kEditStateCut))
            return;
        form->CopyToClipboard();
        form->DeleteSelection();
        UpdateEditMenu();
    });
    onForm("miPaste", [this](TCustomLumDesignForm* form) {
        form->PasteFromClipboard();
        UpdateEditMenu();
    });
    // Another program may fill the clipboard at any time: Paste follows it.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && window_)
        QObject::connect(clipboard, &QClipboard::dataChanged, window_, [window = window_.data()] {
            if (TfrmLumeno* form = window->Form())
                form->UpdateEditMenu();
        });
    onForm("miDelete", [this](TCustomLumDesignForm* form) {
        form->DeleteSelection();
        UpdateEditMenu();
    });
    onForm("miSentToBack", [](TCustomLumDesignForm* form) { form->AlignSelection(kAlignSendToBack); });
    onForm("miBringToFront", [](TCustomLumDesignForm* form) { form->AlignSelection(kAlignBringToFront); });
    on("miAlignmentPalette", [this] {
        if (TFrmAlign* palette = TFrmAlign::Instance())
            palette->ShowPalette();
        else
            TellNotAvailable(Item(QStringLiteral("miAlignmentPalette"))->Caption());
    });
    onForm("miZoomIn", [](TCustomLumDesignForm* form) { form->Zoom(true); });
    onForm("miZoomOut", [](TCustomLumDesignForm* form) { form->Zoom(false); });
    onForm("miTables", [this](TCustomLumDesignForm* form) {
        if (!DataManagerInstalled()) {
            TellNotAvailable(Item(QStringLiteral("miTables"))->Caption());
            return;
        }
        form->ClearParams();
        form->ShowDataManager(true);
    });

    // The printer setup of the print dialog: the printer (with no printer
    // installed, the PDF file printer), its copies and the paper's
    // orientation for what is printed next.
    on("miPrinterSetup", [] {
        TPrinters& printers = TPrinters::Instance();
        if (printers.Count() == 0)
            return;
        TPrintDialogData data;
        data.printerIndex = printers.PrinterIndex();
        data.copies = printers.Printer().Copies();
        data.orientation = printers.Printer().Orientation();
        if (!Ui().PrintDialog(data))
            return;
        // Another printer starts with its own settings; the chosen ones go on it.
        if (data.printerIndex >= 0 && data.printerIndex < printers.Count() &&
            data.printerIndex != printers.PrinterIndex())
            printers.SetPrinterIndex(data.printerIndex);
        TPrinterDevice& printer = printers.Printer();
        printer.SetCopies(data.copies);
        printer.SetOrientation(data.orientation);
    });
    // The active report's page, font, frame and options; OK changes it.
    onForm("miRptSetup", [this](TCustomLumDesignForm* form) {
        if (TfrmReportSetUp::ExecuteForReport(form->Report(), window_))
            form->Modified();
    });
    // The defaults for reports made from now on; no open report changes.
    on("miNewReport", [this] {
        if (TReportSetup* defaults = StartUpReportSetup())
            TfrmReportSetUp::ExecuteDefaults(*defaults, window_);
        else
            TellNotAvailable(Item(QStringLiteral("miNewReport"))->Caption());
    });
    on("miWList", [this] { TfrmSelectWindow::Execute(this, window_); });
    on("miPalette", [this] { TfrmVCLConfig::ShowConfig(window_); });
    on("miVCLProperties", [this] { TfrmVCLConfig::ShowConfig(window_); });
    on("miEtiketManager", [this] { TfrmLumEtikManager(TLabelLibrary::Open(), window_).Execute(); });
    on("miReportManager", [] {
        if (TfrmReportManager* manager = TfrmReportManager::Instance()) {
            manager->show();
            manager->raise();
        }
    });
    on("miAssociate", [this] { TfrmAssociate::Execute(window_); });
    on("miAbout", [this] { TAboutBox::Execute(window_); });
    on("KestrinFilters1", [] { ShowExportSettings(); });
    on("miConfiguration", [this] { TfrmConfig::Execute([this](bool onTop) { SetStayOnTop(onTop); }, window_); });
    const auto speedBarEditor = [this] { TfrmSpeedBarEditor::ShowEditor(this, window_); };
    on("miToolsSpeedbar", speedBarEditor);
    on("miSpdProperties", speedBarEditor);
    on("miSpdHints", [this] {
        ProgramSettings().speedHints = !ProgramSettings().speedHints;
        SetSpeedHints();
    });
    on("miVCLHints", [this] {
        ProgramSettings().vclShowHint = !ProgramSettings().vclShowHint;
        Item(QStringLiteral("miVCLHints"))->SetChecked(ProgramSettings().vclShowHint);
        if (vclPages_)
            vclPages_->setToolTipDuration(ProgramSettings().vclShowHint ? -1 : 1);
    });
    // The speed bars' pop-up shows the hint setting as it stands.
    scheme_->MenuSpeedBar()->OnPopup = TNotifyEvent::FromFunction(
        [this](TObject*) { Item(QStringLiteral("miSpdHints"))->SetChecked(ProgramSettings().speedHints); });
    // The settings of the control last right-clicked; OK applies them to the
    // form's selection.
    on("FirstElement", [this] {
        TControl* control = PopupControl();
        const TWeak<TCustomLumDesignForm> form = DesignFormOf(control);
        if (!control || !form)
            return;
        TfrmProperties dialog(window_);
        if (dialog.Execute(control) && form)
            dialog.Model().ApplyToSelection(*form.Get());
    });
    // Front and Back of the design pop-up are the Edit menu's commands.
    on("Front", [this] { Item(QStringLiteral("miBringToFront"))->Click(); });
    on("Back", [this] { Item(QStringLiteral("miSentToBack"))->Click(); });

    // Everything else: help is not installed, the rest not available.
    scheme_->SetDefaultHandlers();
}

}  // namespace lum
