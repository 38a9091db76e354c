/*
 * Carries out the main window's file commands: open, new, save, save as form file, close and
 * reopen. Each command finds the active design form or data module through the main form and works
 * on it. Reports go into design forms made by the replaceable factory, while data modules are
 * shown through the data manager link. Forms and modules that a step may destroy are held through
 * TWeak and checked after each call that can close them. Recent lists are read and written through
 * the main form, and the Reopen menu is rebuilt from them.
 */
#include "shell/document_commands.h"

#include "designer/data_manager_link.h"
#include "designer/design_form.h"
#include "designer/design_settings.h"
#include "designer/lum_form.h"
#include "designer/recent_files.h"
#include "document/data_module.h"
#include "document/file_kinds.h"
#include "document/program_settings.h"
#include "document/report_file.h"
#include "document/save_question.h"
#include "document/translation.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/controls/menus.h"
#include "framework/core/application.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"
#include "shell/command_scheme.h"
#include "shell/form_file_dialog.h"

#include <QFileInfo>

#include <vector>

namespace lum {

TDesignFormFactory& DesignFormFactory()
{
    // The default factory makes a plain design form owned by the given owner. It can be replaced
    // through the returned reference.
    static TDesignFormFactory factory = [](TComponent* owner) { return new TCustomLumDesignForm(owner); };
    return factory;
}

TSavedPagesPreview& SavedPagesPreview()
{
    // Empty until something assigns it; ShowSavedPages refuses to preview while it is.
    static TSavedPagesPreview preview;
    return preview;
}

TNewReportSetup& NewReportSetup()
{
    static TNewReportSetup setup;
    return setup;
}

namespace {

// The New data module command's caption.
constexpr int kTextNewDataModule = 33047;

// A form that is let go without a trace: no file name left for its
// destruction to put on the recent list.
void DropForm(TCustomLumDesignForm* form)
{
    form->SetFileName(QString());
    form->Free();
}

void LeaveManager(TComponent* root)
{
    TDataManagerLink& manager = DataManagerLink();
    // A root is taken out of the manager only when both hooks are set and the manager shows that
    // very root; any other root leaves the manager as it is.
    if (manager.shownRoot && manager.switchTo && manager.shownRoot() == root)
        manager.switchTo(nullptr);
}

// The name an imported layout is saved under: the same name as a binary
// report when that is free, else as a text report, else none (the first
// Save asks).
QString ImportedReportName(const QString& fileName)
{
    // For a.frm this tries a.LMR and then a.LMT, returning the first name that does not exist yet.
    // When both exist, the empty result leaves the form without a name.
    for (const char* ext : {".LMR", ".LMT"}) {
        const QString name = ChangeFileExt(fileName, QLatin1String(ext));
        if (!QFileInfo::exists(name))
            return name;
    }
    return {};
}

// Reads a report or imported layout into a new design form; nullptr when
// that failed (the form is gone again, the recent lists untouched).
TCustomLumDesignForm* OpenReport(TCustomLumForm& main, const QString& fileName, TLumFileKind kind)
{
    TCustomLumDesignForm* form = NewDesignForm(main);
    if (!form)
        return nullptr;
    // The list is copied before the load, because an import that turns out to hold no report must
    // put the list back as it was.
    const QStringList recent = main.RecentFiles(rkReports);
    if (!form->LoadFromFile(fileName)) {
        DropForm(form);
        return nullptr;
    }
    // Native reports are finished at this point. Everything past here is an imported layout, which
    // gets a new file name, position and data sources.
    if (kind == fkReportText || kind == fkReportBinary) {
        form->SetActiveControl(nullptr);
        return form;
    }
    TQReport* report = form->Report();
    if (!report || !form->ReportRead()) {
        Ui().ShowMessage(QStringLiteral("%1 holds no report").arg(fileName));
        DropForm(form);
        // The read took the file off the recent list as if it were open.
        if (main.RecentFiles(rkReports) != recent)
            main.SetRecentFiles(rkReports, recent);
        return nullptr;
    }
    // The new name differs from the layout's own extension, so a plain Save writes a report beside
    // the layout instead of over it.
    form->SetFileName(ImportedReportName(fileName));
    form->FitWidthToReport();
    report->SetLeft(0);
    report->SetTop(0);
    // Only form files get the form's initial bounds and a left of 0; other imports keep the bounds
    // they loaded with.
    if (kind == fkFormFile) {
        form->SetInitialBounds();
        form->SetLeft(0);
    }
    form->AddMissingDataSources();
    form->UpdateCaption();
    return form;
}

TLumDataModule* OpenDataModule(TCustomLumForm& main, const QString& fileName)
{
    // Without the manager the module could only be kept out of sight.
    if (!DataManagerInstalled()) {
        TellNotAvailable(QStringLiteral("%1 (a data module)").arg(fileName));
        return nullptr;
    }
    // The module is owned by the application so it outlives the command, and it is freed again if
    // its file fails to load.
    auto* module = new TLumDataModule(Application());
    if (!LoadDataModuleFile(module, fileName)) {
        module->Free();
        return nullptr;
    }
    // The file is recorded as recent only after a successful load.
    main.AddRecentFile(1, true, fileName);
    ShowInManager(main, module);
    return module;
}

void ShowSavedPages(const QString& fileName)
{
    TQRPrinter printer;
    try {
        // A load that throws shows the exception and ends the command.
        printer.Load(fileName);
    } catch (...) {
        ShowCurrentException();
        return;
    }
    // An empty file is reported before the preview hook is checked, and the title comes from the
    // file name without its extension.
    if (printer.PageCount() == 0) {
        Ui().ShowMessage(QStringLiteral("%1 holds no pages").arg(fileName));
        return;
    }
    if (!SavedPagesPreview()) {
        Ui().ShowMessage(QStringLiteral("Saved pages cannot be shown: no preview is installed"));
        return;
    }
    printer.SetTitle(QFileInfo(fileName).completeBaseName());
    SavedPagesPreview()(printer);
}

TCustomLumDesignForm* ActiveRootForm(TCustomLumForm& main)
{
    // Null when the current root is a data module or anything else that is not a design form.
    return dynamic_cast<TCustomLumDesignForm*>(main.CurrentRoot());
}

// Runs a save and shows what went wrong; false when nothing was saved.
bool Guarded(const std::function<bool()>& save)
{
    try {
        // Any exception, not only Exception, is shown and counts as nothing saved.
        return save();
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

// A module saved under a name for the first time keeps no name the write
// failed on.
bool SaveModule(TLumDataModule* module)
{
    // The name is taken before the save, which may set a new one. On failure it is put back, for
    // example the empty name of a module that had none, unless the save destroyed the module.
    const QString previous = module->FileName();
    TWeak<TLumDataModule> alive = module;
    const bool saved = Guarded([&] { return SaveDataModule(module); });
    if (!saved && alive)
        module->SetFileName(previous);
    return saved;
}

template <class T>
std::vector<TWeak<T>> LastToFirst()
{
    // The results are weak references collected newest first, so a component freed by an earlier
    // close shows up as empty instead of dangling.
    std::vector<TWeak<T>> found;
    const auto& list = Application()->ComponentList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* c = dynamic_cast<T*>(*it))
            found.emplace_back(c);
    return found;
}

QList<TReopenItem> ReopenItems(TCustomLumForm& main)
{
    return BuildReopenMenu(main.RecentLists(), [&](const QString& path) {
        // The predicate is true only for a path open in a design form; a path open as a data
        // module gives false.
        return dynamic_cast<TCustomLumDesignForm*>(main.FindDesignForm(path)) != nullptr;
    });
}

}  // namespace

// The manager counts as installed whenever its switchTo hook is set.
bool DataManagerInstalled() { return static_cast<bool>(DataManagerLink().switchTo); }

// ---- opening

TComponent* LumOpenFile(TCustomLumForm& main, const QString& fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    // An open file is brought forward instead of being read twice. A design form is shown, raised
    // and made active, and any other root is shown in the manager.
    if (TComponent* open = main.FindDesignForm(fileName)) {
        if (auto* form = dynamic_cast<TCustomLumDesignForm*>(open)) {
            form->ShowForm();
            form->BringToFront();
            main.SetActiveDesignForm(form);
        } else {
            ShowInManager(main, open);
        }
        return open;
    }
    const TLumFileKind kind = FileKindOfName(fileName);
    // Unknown names and fkLfd files return null without any message.
    if (kind == fkNone || kind == fkLfd)
        return nullptr;
    // The message tells a path that exists but is no regular file, such as a folder, apart from
    // one that does not exist.
    if (const QFileInfo info(fileName); !info.isFile()) {
        Ui().ShowMessage(info.exists() ? QStringLiteral("%1 is not a regular file").arg(fileName)
                                       : QStringLiteral("%1: no such file").arg(fileName));
        return nullptr;
    }
    switch (kind) {
    case fkReportText:
    case fkReportBinary:
    case fkQrEditor:
    case fkFormFile: return OpenReport(main, fileName, kind);
    case fkDataModule: return OpenDataModule(main, fileName);
    // Saved pages are only previewed, so no component is returned.
    case fkPreview: ShowSavedPages(fileName); return nullptr;
    default: return nullptr;
    }
}

TComponent* LumOpenClick(TCustomLumForm& main)
{
    TDesignSettings& settings = DesignSettings();
    TFileDialogOptions options;
    options.initialDir = settings.LastOpenDir();
    options.filter = OpenDialogFilter();
    options.mustExist = true;
    const TFileDialogResult chosen = Ui().OpenFileDialog(options);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return nullptr;
    TComponent* opened = LumOpenFile(main, chosen.fileName);
    // The folder is remembered even when opening failed. It is taken from the absolute path, so a
    // relative choice is stored resolved.
    settings.SetLastOpenDir(ExtractFileDir(QFileInfo(chosen.fileName).absoluteFilePath()));
    return opened;
}

TCustomLumDesignForm* NewDesignForm(TCustomLumForm& main)
{
    // No form is made when no factory is set or when the factory returns none.
    TCustomLumDesignForm* form = DesignFormFactory() ? DesignFormFactory()(Application()) : nullptr;
    if (!form)
        return nullptr;
    if (TQReport* report = form->Report())
        report->Font()->SetCharset(static_cast<TFontCharset>(DefCharSetValue(ProgramSettings())));
    // The form is activated only if the factory did not already make it active, which avoids a
    // second activation.
    if (main.ActiveDesignForm() != form)
        main.SetActiveDesignForm(form);
    return form;
}

TCustomLumDesignForm* LumNewClick(TCustomLumForm& main)
{
    TCustomLumDesignForm* form = NewDesignForm(main);
    if (!form)
        return nullptr;
    // AfterLoad runs before the form is shown. The setup hook runs last, on a shown form whose
    // caption is already set.
    form->AfterLoad();
    form->ShowForm();
    form->UpdateCaption();
    if (NewReportSetup() && form->Report())
        NewReportSetup()(form->Report());
    return form;
}

TLumDataModule* LumNewDmClick(TCustomLumForm& main)
{
    if (!DataManagerInstalled()) {
        TellNotAvailable(LngText(kTextNewDataModule));
        return nullptr;
    }
    auto* module = new TLumDataModule(Application());
    ShowInManager(main, module);
    return module;
}

// ---- saving and closing

TLumDataModule* CurrentDataModule(TCustomLumForm& main)
{
    if (auto* module = dynamic_cast<TLumDataModule*>(main.CurrentRoot()))
        return module;
    TDataManagerLink& manager = DataManagerLink();
    // When the current root is not a module, the module the manager shows is used, but only if
    // some root is current and it is not a design form; a design form gives null.
    if (manager.shownRoot && main.CurrentRoot() && !dynamic_cast<TCustomLumDesignForm*>(main.CurrentRoot()))
        return dynamic_cast<TLumDataModule*>(manager.shownRoot());
    return nullptr;
}

bool LumSaveClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = ActiveRootForm(main))
        return Guarded([&] { return form->Save(); });
    if (TLumDataModule* module = CurrentDataModule(main))
        return SaveModule(module);
    return false;
}

bool LumSaveAsClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = ActiveRootForm(main))
        return Guarded([&] { return form->SaveAs(); });
    if (TLumDataModule* module = CurrentDataModule(main))
        return Guarded([&] { return TrySaveDataModule(module); });
    return false;
}

bool SaveAsFormFile(TCustomLumForm& main)
{
    TCustomLumDesignForm* form = ActiveRootForm(main);
    if (!form) {
        if (TLumDataModule* module = CurrentDataModule(main))
            return SaveModule(module);
        return false;
    }
    // Each check ends the command with a message before anything is written. The data-module link
    // is checked first, then the form writer.
    if (TCustomLumDesignForm::HasDataModuleLink(form)) {
        Ui().ShowMessage(QLatin1String(kTextFormFileNoModules));
        return false;
    }
    // Checked before anything is saved or renamed: without the writer the
    // command changes nothing.
    if (!FormExportHook) {
        Ui().ShowMessage(QLatin1String(kTextNoFormExport));
        return false;
    }
    TWeak<TCustomLumDesignForm> alive = form;
    // The report is saved first under its own name. If that fails, or the form is gone afterwards,
    // the command ends.
    if (!Guarded([&] { return form->Save(); }) || !alive)
        return false;

    const QString reportFile = form->FileName();
    const QString oldName = form->Name();
    QString formFile = reportFile;
    // PrepareFormExport may change the form's name and formFile. reportFile and oldName are kept
    // so both can be put back afterwards.
    PrepareFormExport(form, formFile);
    TOwned<TfrmDFM> dialog(new TfrmDFM(nullptr));
    // The dialog's form type starts at the form's tag masked with kTagLoaderForm.
    dialog->FormType()->SetItemIndex(form->Tag() & kTagLoaderForm);
    dialog->edFileName()->SetText(formFile);
    dialog->edFormTypeName()->SetText(QLatin1Char('T') + form->Name());
    const auto restoreName = [&] {
        try {
            form->SetName(oldName);
        } catch (const Exception&) {
            // Taken meanwhile: the form keeps the export's name.
        }
    };
    // Cancelling the dialog, or the form vanishing during it, ends without writing. The name is
    // put back only on a form that still exists.
    if (Ui().RunDialog(*dialog) != mrOk || !alive) {
        if (alive)
            restoreName();
        return false;
    }
    QString chosen = dialog->edFileName()->Text().trimmed();
    // The writer is picked by the extension: a name typed without it would
    // be written as a report.
    if (!SameFileExt(QFileInfo(chosen).suffix(), QLatin1String(kFormFileExt)))
        chosen += QLatin1Char('.') + QLatin1String(kFormFileExt);
    const int oldTag = form->Tag();
    // Index 1 sets the loader bit and any other index clears it; oldTag is kept to undo this on
    // failure.
    if (dialog->FormType()->ItemIndex() == 1)
        form->SetTag(oldTag | kTagLoaderForm);
    else
        form->SetTag(oldTag & ~kTagLoaderForm);
    const bool saved = Guarded([&] { return form->SaveToFile(chosen); });
    if (!alive)
        return saved;
    // The report's file name comes back whether or not the write worked, so later Saves still go
    // to the report. A failed write also undoes the tag and the name.
    form->SetFileName(reportFile);
    if (!saved) {
        form->SetTag(oldTag);
        restoreName();
    }
    form->UpdateCaption();
    return saved;
}

void LumSaveAllClick(TCustomLumForm&) { Ui().Beep(); }

void LumCloseClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = ActiveRootForm(main))
        form->CloseDesign();
}

bool LumCloseAllClick(TCustomLumForm& main) { return FormCloseQuery(main); }

bool FormCloseQuery(TCustomLumForm& main)
{
    // Design forms are asked last-created first. A refusal stops the whole close and leaves the
    // remaining forms and modules open. A form freed during its own CloseQuery is skipped.
    for (const TWeak<TCustomLumDesignForm>& form : LastToFirst<TCustomLumDesignForm>()) {
        if (!form)
            continue;
        if (!form->CloseQuery())
            return false;
        if (!form)
            continue;
        LeaveManager(form.Get());
        form->Free();
    }
    for (const TWeak<TLumDataModule>& module : LastToFirst<TLumDataModule>()) {
        if (!module)
            continue;
        // A module with a change mark is shown in the manager before the save question about it is
        // asked.
        if (HasChangedMark(module.Get()))
            ShowInManager(main, module.Get());
        if (TfrmYNC::AskSaveDataModule(module.Get()) == IDCANCEL)
            return false;
        if (!module)
            continue;
        LeaveManager(module.Get());
        // The file name is captured before Free, because the module is gone afterwards when it is
        // recorded as recent.
        const QString fileName = module->FileName();
        module->Free();
        main.AddRecentFile(1, false, fileName);
    }
    return true;
}

// ---- reopening

void RebuildReopenMenu(TCustomLumForm& main, TMenuItem* reopen)
{
    if (!reopen)
        return;
    const QList<TReopenItem> items = ReopenItems(main);
    TCustomLumForm* mainForm = &main;
    for (int i = 0; i < items.size(); ++i) {
        // Existing items are reused by position. New items are added only past the end, and each
        // new one is wired to miReOpenClick with the main form.
        TMenuItem* item = i < reopen->Count() ? reopen->Items(i) : nullptr;
        if (!item) {
            item = new TMenuItem(reopen->Owner());
            reopen->Add(item);
            item->OnClick =
                TNotifyEvent::FromFunction([mainForm](TObject* sender) { miReOpenClick(*mainForm, sender); });
        }
        item->SetCaption(items[i].caption);
        item->SetHint(items[i].hint);
        item->SetVisible(true);
    }
    // Items past the entries are hidden, not freed: the rebuild may run from
    // inside one of their clicks.
    for (int i = items.size(); i < reopen->Count(); ++i) {
        reopen->Items(i)->SetVisible(false);
        reopen->Items(i)->SetHint(QString());
    }
}

TComponent* miReOpenClick(TCustomLumForm& main, TObject* sender)
{
    if (auto* item = dynamic_cast<TMenuItem*>(sender)) {
        // The item's hint holds the path, so an item with an empty hint opens nothing. A sender
        // that is not a menu item opens the newest report instead.
        const QString path = item->Hint();
        return path.isEmpty() ? nullptr : LumOpenFile(main, path);
    }
    const QStringList reports = main.RecentFiles(rkReports);
    return reports.isEmpty() ? nullptr : LumOpenFile(main, reports.first());
}

TComponent* ReOpenFile(TCustomLumForm& main, int index)
{
    QStringList paths;
    // Indexes count only real entries, with separators skipped. An index out of range falls back
    // to the newest report.
    for (const TReopenItem& item : ReopenItems(main))
        if (!item.separator)
            paths << item.hint;
    if (index >= 0 && index < paths.size())
        return LumOpenFile(main, paths[index]);
    return miReOpenClick(main, nullptr);
}

TCustomLumDesignForm* LumReOpenLastReportClick(TCustomLumForm& main)
{
    const QStringList reports = main.RecentFiles(rkReports);
    if (reports.isEmpty())
        return nullptr;
    const QString fileName = reports.first();
    // A report already open in a design form is just brought forward through LumOpenFile.
    if (dynamic_cast<TCustomLumDesignForm*>(main.FindDesignForm(fileName)))
        return dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(main, fileName));
    TCustomLumDesignForm* form = NewDesignForm(main);
    if (!form)
        return nullptr;
    // On a failed load the file is still recorded on the report list, and the form is dropped
    // without leaving a trace.
    if (!form->LoadFromFile(fileName)) {
        main.AddRecentFile(rkReports, true, fileName);
        DropForm(form);
        return nullptr;
    }
    form->SetActiveControl(nullptr);
    return form;
}

}  // namespace lum
