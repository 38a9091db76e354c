/*
 * Implements the report design window: it makes and finds the form's report, keeps the caption and
 * modified mark, puts printables into design state with the database manager's drag handlers, and
 * saves and loads report files. WriteReport takes the window's caption, handlers and design state
 * out of the way for a write and restores them afterwards. ReadReport sets the current components
 * aside with TSetAside, reads, and then either frees them or puts them back along with the old
 * name, bounds and caption. The field chooser's list is collected once from the form's data sets
 * and linked modules, shaped by a field-definition file when there is one, and forgotten when a
 * data set is removed.
 */
#include "designer/design_form.h"

#include "designer/data_manager_link.h"
#include "designer/design_settings.h"
#include "document/dataset_adapters.h"
#include "document/lum_reader.h"
#include "document/param_prompt.h"
#include "document/report_file.h"
#include "document/run_data_sets.h"
#include "document/save_question.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/printables/printable.h"
#include "engine/printables/qr_name.h"
#include "framework/core/application.h"
#include "framework/core/cp1252.h"
#include "framework/core/filer.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace lum {

// Whether the window shows is no part of a report: a file that said so would
// bring up the form of whoever reads it.
LUM_REGISTER(TCustomLumDesignForm, Prop("Visible", &Self::Visible, &Self::SetVisible).Stored(false))

TDataManagerLink& DataManagerLink()
{
    // One link for the whole program; every function in it stays unset until the manager fills it.
    static TDataManagerLink link;
    return link;
}

namespace {

// The save question's own line, below the report's name.
constexpr int kTextSaveChanges = 33028;

// Bands, printables and the report are the components HookDesignEvents puts into design state and
// wires to the drag handlers.
bool IsDesignable(const TComponent* c)
{
    return dynamic_cast<const TQRCustomBand*>(c) || dynamic_cast<const TQRPrintable*>(c) ||
        dynamic_cast<const TCustomQReport*>(c);
}

void SetTreeDesigning(TControl* control, bool designing)
{
    if (!control)
        return;
    // The recursion through windowed controls gives every nested control the same state.
    control->SetDesigning(designing, false);
    if (auto* win = dynamic_cast<TWinControl*>(control))
        for (TControl* child : win->ControlList())
            SetTreeDesigning(child, designing);
}

// At most max UTF-16 units, never half a surrogate pair.
QString CutText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int n = max;
    // Cutting inside a surrogate pair would leave a lone high surrogate, so one unit fewer is
    // kept: max 3 on a text whose third unit starts a pair gives 2 units.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// The lines of a field-definition file and, per field name (any case), the
// description its first line gives; or why the file is not read.
struct TFieldDefLines {
    QStringList lines;
    std::map<QString, QString> descriptions;
    QString error;
};

TFieldDefLines ReadFieldDefFile(const QString& fileName)
{
    TFieldDefLines result;
    QFile file(fileName);
    // A file that cannot be opened gives no lines and no error, the same as no file at all.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // Read one byte past the cap: a file growing meanwhile is caught too.
    const QByteArray bytes = file.read(kFieldDefFileMax + 1);
    if (bytes.size() > kFieldDefFileMax) {
        result.error = QStringLiteral("The field description file %1 is too large to be one").arg(fileName);
        return result;
    }
    // Decoding follows the byte-order mark; a NUL in the decoded text marks a file that is not
    // text.
    QString text = DecodeTextBytesByBom(bytes);
    if (text.contains(QChar(0))) {
        result.error = QStringLiteral("The field description file %1 is not a text file").arg(fileName);
        return result;
    }
    // Every line end: CR LF, LF and CR alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it starts no empty one.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    for (const QString& line : result.lines) {
        // Only the first "|" splits the line: "NAME|Customer|x" maps NAME to "Customer|x".
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // Keys are upper-cased so lookups ignore case, and emplace keeps the first line for a
        // name.
        result.descriptions.emplace(line.left(bar).toUpper(), line.mid(bar + 1));
    }
    return result;
}

// The field-definition file of a data set: the adapter's (by default the
// program's QRLumeno.FDX), else the file of that name among the program's
// data folders; empty when neither exists.
QString FieldDefFileOf(TDataSet* dataSet)
{
    // The default is the program folder plus the default file name; GetFieldDefFile may replace it
    // or clear it for this data set.
    QString fileName = ExecutableDir() + QLatin1Char('/') + QLatin1String(kFieldDefFileName);
    GetFieldDefFile(dataSet, fileName);
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        return fileName;
    // When that path is no file, only its file name is looked for among the data folders.
    const QString name = ExtractFileName(fileName);
    return name.isEmpty() ? QString() : FindDataFile(name);
}

}  // namespace

void TCustomLumDesignForm::SetDesigning(TControl* control) { SetTreeDesigning(control, true); }

void TCustomLumDesignForm::ClearDesigning(TControl* control) { SetTreeDesigning(control, false); }

TCustomLumDesignForm* DesignFormOf(const TComponent* component)
{
    // Walks the owner chain, so anything owned by the form, however deep, finds it; nullptr when
    // no owner is a design form.
    for (const TComponent* c = component; c; c = c->Owner())
        if (auto* form = dynamic_cast<TCustomLumDesignForm*>(const_cast<TComponent*>(c)))
            return form;
    return nullptr;
}

// ---- construction and destruction

TCustomLumDesignForm::TCustomLumDesignForm(TComponent* owner) : TLumReportForm(owner)
{
    // The caption names the report (UpdateCaption); it never follows the
    // form's name, which a save sets from the file name.
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetShowHint(true);
    // Each new design form starts with a report named QReport at the origin, and FitWidthToReport
    // then sizes the form to it.
    auto* report = new TQReport(this);
    report->SetName(QStringLiteral("QReport"));
    report->SetParent(this);
    report->SetBounds(0, 0, report->Width(), report->Height());
    report_ = report;
    FitWidthToReport();
    // The form takes the full screen height first; SetInitialBounds then sets the top and trims
    // the height.
    SetBounds(0, 4, Width(), Ui().ScreenSize().height());
    SetInitialBounds();
    if (TCustomLumForm* main = LumMainForm())
        main->AddDesignForm(this);
}

TCustomLumDesignForm::~TCustomLumDesignForm() = default;

void TCustomLumDesignForm::BeforeDestruction()
{
    TDataManagerLink& manager = DataManagerLink();
    // When the manager shows this form, it is switched to nothing before the form goes.
    if (manager.shownRoot && manager.switchTo && manager.shownRoot() == this)
        manager.switchTo(nullptr);
    TCustomLumForm* main = LumMainForm();
    if (main && main->Designer2() && main->Designer2()->Root() == this)
        main->Designer2()->SetRoot(nullptr);
    if (FormDesigner())
        SetDesigner(nullptr);
    closing_ = true;
    ClearParams();
    // The file name is copied before teardown, so it can still go into the recent list at the end.
    const QString name = fileName_;
    fieldList_.Clear();
    fieldsCollected_ = false;
    if (main) {
        main->RemoveDesignForm(this);
        main->DisableFormCommands();
        main->ClearPropertyPanel();
        if (IControlHost* host = main->Host())
            host->FocusWindow();
    }
    IncLockCount();
    selList_.Clear();
    DecLockCount();
    if (main)
        main->AddRecentFile(rkReports, false, name);
    TLumReportForm::BeforeDestruction();
}

// ---- news

void TCustomLumDesignForm::Notify(TObject* sender, int kind, const QString& text)
{
    if (TCustomLumForm* main = LumMainForm())
        main->Notify(sender, kind, text);
}

void TCustomLumDesignForm::Notification(TComponent* component, TOperation operation)
{
    TLumReportForm::Notification(component, operation);
    // The field list holds its data sets as objects: one that goes takes
    // the collected fields with it.
    if (operation == opRemove && dynamic_cast<TDataSet*>(component))
        ForgetFields();
}

void TCustomLumDesignForm::Activate()
{
    // FindReport runs first, so report_ and the band name labels are in place before events are
    // hooked and the main window is pointed here.
    FindReport();
    active_ = true;
    HookDesignEvents();
    TCustomLumForm* main = LumMainForm();
    if (main) {
        if (IQRDesigner2* designer = main->Designer2()) {
            designer->SetRoot(this);
            SetDesigner(designer);
        }
        main->EnableFormCommands();
        main->SetActiveDesignForm(this);
        main->UpdatePropertyPanel();
    }
    UpdateCaption();
    TDataManagerLink& manager = DataManagerLink();
    // When the manager shows another form it follows this one; when it shows nothing it is left
    // alone.
    if (manager.shownRoot && manager.switchTo) {
        TComponent* shown = manager.shownRoot();
        if (shown && shown != this)
            manager.switchTo(this);
    }
    TLumReportForm::Activate();
}

void TCustomLumDesignForm::Deactivate()
{
    active_ = false;
    TLumReportForm::Deactivate();
}

void TCustomLumDesignForm::MouseEnter()
{
    TLumReportForm::MouseEnter();
    TCustomLumForm* main = LumMainForm();
    // Top >= -1 means the main window is not pushed up yet; a 120-high window moves to top -116,
    // leaving 4 pixels on screen.
    if (DesignSettings().AutoHide() && main && main->Top() >= -1)
        main->SetTop(4 - main->Height());  // only its bottom strip stays on the screen
}

// ---- bounds, caption, modified

void TCustomLumDesignForm::SetInitialBounds()
{
    const QSize screen = Ui().ScreenSize();
    int top = Top();
    // With auto-hide the form starts at 4, under the main window's visible strip; otherwise it
    // starts right below the main window.
    if (DesignSettings().AutoHide())
        top = 4;
    else if (TCustomLumForm* main = LumMainForm())
        top = main->Height();
    // A main window taller than the screen leaves the form usable.
    const int height = std::max(screen.height() - top, 100);
    // A screen 800 high below a main window 900 high gives max(-100, 100), which is 100.
    SetBounds(Left(), top, Width(), height);
    // A report shorter than the client area shrinks the form to the report's height.
    if (TQReport* report = Report(); report && report->Height() < ClientHeight())
        SetClientHeight(report->Height());
}

void TCustomLumDesignForm::FitWidthToReport()
{
    TQReport* report = Report();
    if (!report)
        return;
    const int screenWidth = Ui().ScreenSize().width();
    // A margin of 20 pixels applies: a report 780 wide on a screen 800 wide gets the full screen
    // width.
    if (report->Width() + 20 < screenWidth)
        SetClientWidth(report->Width());
    else
        SetWidth(screenWidth);
}

void TCustomLumDesignForm::Modified()
{
    SetChangedMark(this, true);
    UpdateCaption();
}

bool TCustomLumDesignForm::IsModified() const { return HasChangedMark(this); }

void TCustomLumDesignForm::SetModifiedFlag(bool modified) { SetChangedMark(this, modified); }

QString TCustomLumDesignForm::DocumentName() const
{
    // The report title comes first, then the file name, then the translated untitled text.
    if (TQReport* report = Report(); report && !report->ReportTitle().isEmpty())
        return report->ReportTitle();
    if (!fileName_.isEmpty())
        return fileName_;
    return LngText(kTextUntitled);
}

void TCustomLumDesignForm::UpdateCaption()
{
    // The mark follows a blank only when there is one: the main window puts
    // " - " and the program's name after the caption.
    SetCaption(IsModified() ? DocumentName() + QStringLiteral(" *") : DocumentName());
    if (TCustomLumForm* main = LumMainForm())
        main->UpdateCaption();
}

QString TCustomLumDesignForm::WindowCaption() const
{
    // The same separator as the main window's caption.
    return Caption() + QStringLiteral(" - ") + Application()->Title();
}

// ---- loading hooks

void TCustomLumDesignForm::AfterLoad()
{
    HookDesignEvents();
    Notify(this, kNotifyReportLoaded, QString());
    EnsureScriptMemo();
}

void TCustomLumDesignForm::ShowHandles() { selList_.Show(); }

void TCustomLumDesignForm::HideHandles() { selList_.Hide(); }

void TCustomLumDesignForm::RefreshHandles() { selList_.Refresh(); }

void TCustomLumDesignForm::BeforeLoad()
{
    // Before a read or a write, the data sets close, the report returns to the origin, and every
    // control on the form leaves design state.
    CloseDataSets();
    if (TQReport* report = Report())
        report->SetBounds(0, 0, report->Width(), report->Height());
    for (TControl* control : ControlList())
        ClearDesigning(control);
}

void TCustomLumDesignForm::ShowDataManager(bool show)
{
    TDataManagerLink& manager = DataManagerLink();
    if (show && manager.show)
        manager.show();
    // The manager is switched when it shows something else or nothing; the form's data sets close
    // first.
    if (manager.shownRoot && manager.switchTo && manager.shownRoot() != this) {
        CloseDataSets();
        manager.switchTo(this);
    }
}

void TCustomLumDesignForm::CloseDesign() { Close(); }

void TCustomLumDesignForm::ClearComponents()
{
    // report_ is cleared before DestroyComponents frees the report it points to.
    report_ = nullptr;
    selList_.Clear();
    DestroyComponents();
}

void TCustomLumDesignForm::FindReport()
{
    TQReport* found = nullptr;
    // With several reports, the last one in the component list wins.
    for (TComponent* c : ComponentList())
        if (auto* report = dynamic_cast<TQReport*>(c))
            found = report;
    if (!found) {
        found = new TQReport(this);
        found->SetParent(this);
    }
    // The report is named QReport only when it has no name and no component already takes that
    // name.
    if (found->Name().isEmpty() && !FindComponent(QStringLiteral("QReport")))
        found->SetName(QStringLiteral("QReport"));
    report_ = found;

    const bool showNames = DesignSettings().ShowBandNames();
    const std::vector<TComponent*> components = ComponentList();
    for (TComponent* c : components) {
        auto* band = dynamic_cast<TQRCustomBand*>(c);
        if (!band)
            continue;
        std::vector<TQRName*> labels;
        for (TControl* child : band->ControlList())
            if (auto* label = dynamic_cast<TQRName*>(child))
                labels.push_back(label);
        // With band names on, each band that has no TQRName gets one; with them off, every TQRName
        // found is freed.
        if (showNames && labels.empty()) {
            auto* label = new TQRName(band);
            label->SetParent(band);
        } else if (!showNames) {
            for (TQRName* label : labels)
                label->Free();
        }
    }
}

// ---- saving

bool TCustomLumDesignForm::Save() { return fileName_.isEmpty() ? SaveAs() : SaveToFile(fileName_); }

bool TCustomLumDesignForm::SaveAs()
{
    TDesignSettings& settings = DesignSettings();
    TFileDialogOptions options;
    options.initialDir = settings.LastSaveDir();
    options.filter = QStringLiteral("Lumeno report as Text|*.LMT|Lumeno report as binary|*.LMR");
    options.defaultExt = settings.DefaultReportExt();
    // The filter index counts from 1: 1 picks the text format (LMT), 2 the binary one.
    options.filterIndex = SameFileExt(options.defaultExt, QStringLiteral("LMT")) ? 1 : 2;
    options.fileName = fileName_;
    options.overwritePrompt = true;
    const TFileDialogResult chosen = Ui().SaveFileDialog(options);
    // A cancelled dialog saves nothing and leaves the last folder as it was.
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return false;
    const bool saved = SaveToFile(chosen.fileName);
    // The folder is remembered even when the save failed.
    settings.SetLastSaveDir(ExtractFileDir(QFileInfo(chosen.fileName).absoluteFilePath()));
    return saved;
}

bool TCustomLumDesignForm::SaveToFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    return WriteReport(name, [&] { return SaveReportToFile(this, name); });
}

bool TCustomLumDesignForm::Detach()
{
    TCustomLumLoadSave* link = Link();
    // Only a link that has a file name can be written through.
    if (!link || link->FileName().isEmpty())
        return false;
    return WriteReport(link->FileName(), [&] { return SaveReport(this, link); });
}

bool TCustomLumDesignForm::MayOverwriteSkipped(const QString& name) const
{
    // Only a save over the very file whose load skipped parts asks; paths are compared in
    // canonical form, so another spelling of that file still asks.
    if (skippedFile_.isEmpty() || CanonicalPath(name) != skippedFile_)
        return true;
    const QString text = QStringLiteral("Parts of %1 could not be read when it was opened. Saving over it loses "
                                        "them for good.\nSave it anyway?")
                             .arg(QFileInfo(name).fileName());
    // MB_DEFBUTTON2 makes No the default answer.
    return Ui().MessageBox(text, QString(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool TCustomLumDesignForm::WriteReport(const QString& name, const std::function<bool()>& write)
{
    // A refusal returns before any state is touched.
    if (!MayOverwriteSkipped(name))
        return false;
    // 1. Nothing moves or repaints while the window's own parts are out of
    // the way; the report leaves design state.
    IncLockCount();
    HideHandles();
    BeforeLoad();
    // 2.
    if (TCustomLumForm* main = LumMainForm())
        main->AddRecentFile(rkReports, true, fileName_);
    // 3. The window's caption and handlers are no part of a report.
    const QString caption = Caption();
    SetCaption(QString());
    // The events are copied and then cleared, so the written form carries none; step 5 puts the
    // copies back.
    const TCloseEvent onClose = OnClose;
    const TCloseQueryEvent onCloseQuery = OnCloseQuery;
    const TKeyEvent onKeyDown = OnKeyDown;
    OnClose.Clear();
    OnCloseQuery.Clear();
    OnKeyDown.Clear();
    // Visibility is remembered here and restored below only when it has changed.
    const bool visible = Visible();
    // 4.
    bool saved = false;
    try {
        saved = write();
    } catch (const Exception&) {
        // Errors are shown rather than thrown: saved stays false and step 5 still runs.
        ShowCurrentException();
    } catch (const std::exception&) {
        ShowCurrentException();
    }
    // A successful write cleared the mark.
    if (saved) {
        // Only a successful write takes the new name and forgets the skipped-parts warning.
        fileName_ = name;
        skippedFile_.clear();
    }
    // 5. Everything comes back whether the write worked or not.
    SetupReportHost();
    if (Visible() != visible)
        SetVisible(visible);
    OnClose = onClose;
    OnCloseQuery = onCloseQuery;
    OnKeyDown = onKeyDown;
    SetCaption(caption);
    HookDesignEvents();
    ShowHandles();
    DecLockCount();
    UpdateCaption();
    return saved;
}

// ---- loading

namespace {

// The form's components while a report is read in their place: moved to a
// holder and off the form's control tree, then freed when the read worked
// or put back as they were when it failed.
class TSetAside {
public:
    // order_ records every component first, kept ones included, so that Restore can rebuild the
    // original order.
    TSetAside(TCustomLumDesignForm* form, const std::function<bool(const TComponent*)>& keep) : form_(form)
    {
        for (TComponent* c : form->ComponentList())
            order_.emplace_back(c);
        // The loop walks a copy of the list, because the form's list changes as components move to
        // holder_.
        for (TComponent* c : std::vector<TComponent*>(form->ComponentList())) {
            if (keep(c))
                continue;
            // Controls parented straight to the form are unparented before the move and
            // remembered, so Restore can parent them again.
            if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent() == form) {
                parented_.emplace_back(control);
                control->SetParent(nullptr);
            }
            holder_.InsertComponent(c);
        }
    }

    void Restore()
    {
        // Components go back first, then parents, then indices; the weak pointers skip any that
        // were freed meanwhile.
        for (TComponent* c : std::vector<TComponent*>(holder_.ComponentList()))
            form_->InsertComponent(c);
        for (const TWeak<TControl>& control : parented_)
            if (control)
                control->SetParent(form_);
        int index = 0;
        // Indices are renumbered from 0 over the surviving components still on the form, in the
        // order recorded.
        for (const TWeak<TComponent>& c : order_)
            if (c && c->Owner() == form_)
                c->SetComponentIndex(index++);
    }

    // A successful read frees the old components held aside.
    void Discard() { holder_.DestroyComponents(); }

    // Frees what a read that is refused after all put on the form.
    void DropRead(const std::function<bool(const TComponent*)>& keep)
    {
        // Each round frees the last component that is not kept, reading the list again because
        // Free changes it, and stops when only kept ones remain.
        for (;;) {
            const auto& list = form_->ComponentList();
            auto added = std::find_if(list.rbegin(), list.rend(), [&](TComponent* c) { return !keep(c); });
            if (added == list.rend())
                break;
            (*added)->Free();
        }
    }

private:
    TCustomLumDesignForm* form_;
    // A plain component without owner that holds the set-aside components until Restore or
    // Discard.
    TComponent holder_{nullptr};
    std::vector<TWeak<TComponent>> order_;
    std::vector<TWeak<TControl>> parented_;
};

}  // namespace

bool TCustomLumDesignForm::LoadFromFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    // The file routine answers a missing file with a bare false; the user
    // learns why nothing opened.
    if (const QFileInfo info(name); !info.isFile()) {
        Ui().ShowMessage(info.exists() ? QStringLiteral("%1 is not a regular file").arg(name)
                                       : QStringLiteral("%1: no such file").arg(name));
        return false;
    }
    return ReadReport(name, [&] { return LoadReportFromFile(this, name); });
}

bool TCustomLumDesignForm::Reload()
{
    TCustomLumLoadSave* link = Link();
    if (!link || link->FileName().isEmpty())
        return false;
    return ReadReport(link->FileName(), [&] { return LoadReport(this, link); });
}

// The base keeps nothing: every component is set aside and replaced by what is read.
bool TCustomLumDesignForm::KeptOnLoad(const TComponent*) const { return false; }

bool TCustomLumDesignForm::ReadReport(const QString& name, const std::function<bool()>& read)
{
    // The old report stays in memory until the new one is read: a broken
    // file never costs the user the open report.
    const QString oldFileName = fileName_;
    const QString oldName = Name();
    const int oldTag = Tag();
    TWeak<TLumDataModule> oldModule = dataModule_;
    const QString oldCaption = Caption();
    const TRect oldBounds = BoundsRect();
    const int oldHelp = HelpContext();
    // The designer is detached for the read and put back afterwards, whether the read worked or
    // not.
    TDesignHook* hook = Designer();
    SetDesigner(nullptr);
    IncLockCount();
    selList_.Clear();
    TWeak<TQReport> oldReport = report_;
    report_ = nullptr;
    fileName_ = name;
    // ReadDataModule fills missingDataModule_ during the read; it is cleared here so an earlier
    // failure cannot refuse this read.
    missingDataModule_.clear();

    bool loaded = false;
    std::exception_ptr other;
    TSkippedOnLoad skipped;
    {
        // The scope ends before SetDesigner and DecLockCount, so by then the old components are
        // either gone or back.
        TSetAside aside(this, [this](const TComponent* c) { return KeptOnLoad(c); });
        try {
            loaded = read();
            // A read that named a missing data module counts as failed: what it added is freed,
            // and the thrown error goes to the handlers below.
            if (loaded && !missingDataModule_.isEmpty()) {
                loaded = false;
                aside.DropRead([this](const TComponent* c) { return KeptOnLoad(c); });
                throw EDataModuleError(QStringLiteral("DataModule %1 not loaded").arg(missingDataModule_));
            }
        } catch (const Exception&) {
            ShowCurrentException();
        } catch (...) {
            // Any other exception is kept and rethrown only after the designer and the lock count
            // are restored.
            other = std::current_exception();
        }
        if (loaded) {
            aside.Discard();
        } else {
            // A failed read gets back the old components and the form state saved above.
            aside.Restore();
            try {
                SetName(oldName);
            } catch (const Exception&) {
                // The name is taken meanwhile; the form keeps the read one.
            }
            SetTag(oldTag);
            dataModule_ = oldModule;
            report_ = oldReport;
            fileName_ = oldFileName;
            SetBoundsRect(oldBounds);
            SetCaption(oldCaption);
            SetHelpContext(oldHelp);
        }
    }
    SetDesigner(hook);
    DecLockCount();
    if (other)
        std::rethrow_exception(other);
    if (!loaded)
        return false;

    const auto& components = ComponentList();
    // Records whether the file itself held a report, before FindReport adds one when it did not.
    reportRead_ =
        std::any_of(components.begin(), components.end(), [](TComponent* c) { return dynamic_cast<TQReport*>(c); });
    FindReport();
    AfterLoad();
    SetInitialBounds();
    // A file whose form is narrower than its report (one written without a
    // designer) would show the report cut off.
    if (TQReport* report = Report(); report && ClientWidth() < report->Width())
        FitWidthToReport();
    if (TCustomLumForm* main = LumMainForm())
        main->AddRecentFile(rkReports, true, name);
    fieldsCollected_ = false;
    fieldList_.Clear();
    UpdateCaption();
    ShowForm();
    // Said once, now; a save over the file would lose those parts for good.
    skippedFile_.clear();
    // When parts were skipped, the canonical path is kept, so a later save over that file asks
    // first.
    if (!skipped.IsEmpty()) {
        skippedFile_ = CanonicalPath(name);
        Ui().ShowMessage(skipped.Message(QFileInfo(name).fileName()));
    }
    return true;
}

bool TCustomLumDesignForm::Open()
{
    // Cancelling the save question cancels the open.
    if (IsModified() && !AskSaveChanges())
        return false;
    TDesignSettings& settings = DesignSettings();
    TFileDialogOptions options;
    options.initialDir = settings.LastSaveDir();
    options.filter = QStringLiteral("Lumeno report|*.LMR;*.LMT");
    options.defaultExt = settings.DefaultReportExt();
    options.mustExist = true;
    const TFileDialogResult chosen = Ui().OpenFileDialog(options);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return false;
    const bool loaded = LoadFromFile(chosen.fileName);
    settings.SetLastOpenDir(ExtractFileDir(QFileInfo(chosen.fileName).absoluteFilePath()));
    return loaded;
}

bool TCustomLumDesignForm::AskSaveChanges()
{
    // Several forms may ask in a row (closing the program): each names its report.
    switch (TfrmYNC::Ask(DocumentName() + u'\n' + LngText(kTextSaveChanges))) {
    // Yes gives the save's result, so a failed or cancelled save stops the caller; No goes on; any
    // other answer stops.
    case IDYES: return Save();
    case IDNO: return true;
    default: return false;
    }
}

// ---- the "DataModule" property

void TCustomLumDesignForm::DefineProperties(TFiler& filer)
{
    TLumReportForm::DefineProperties(filer);
    // The property is written only while a data module is set.
    filer.DefineProperty(
        QStringLiteral("DataModule"), [this](TReader& reader) { ReadDataModule(reader); },
        [this](TWriter& writer) { WriteDataModule(writer); }, DataModule() != nullptr);
}

void TCustomLumDesignForm::ReadDataModule(TReader& reader)
{
    const QString name = reader.ReadString();
    // An empty name clears the link and is no error.
    if (name.isEmpty()) {
        dataModule_ = nullptr;
        return;
    }
    auto* module = dynamic_cast<TLumDataModule*>(Application()->FindComponent(name));
    // The tolerant reader would only note an error here; the read is
    // refused once it is done (ReadReport).
    if (!module)
        missingDataModule_ = name;
    // A missing module leaves dataModule_ at nullptr, and missingDataModule_ then fails the whole
    // read.
    dataModule_ = module;
}

void TCustomLumDesignForm::WriteDataModule(TWriter& writer)
{
    writer.WriteString(DataModule() ? DataModule()->Name() : QString());
}

// ---- fields

void TCustomLumDesignForm::ForgetFields()
{
    fieldList_.Clear();
    fieldsCollected_ = false;
}

void TCustomLumDesignForm::CollectFields()
{
    fieldList_.Clear();
    fieldsCollected_ = true;
    OpenDataSets();
    // The data sets are opened and the ownership hook is called before the walk, which starts at
    // the form itself.
    CallOwnershipHook(true);
    std::vector<const TComponent*> walked;
    CollectFieldsOf(this, walked);
}

void TCustomLumDesignForm::CollectFieldsOf(TComponent* owner, std::vector<const TComponent*>& walked)
{
    // Modules may link each other; each is walked once.
    if (!owner || std::find(walked.begin(), walked.end(), owner) != walked.end())
        return;
    walked.push_back(owner);
    for (TComponent* c : std::vector<TComponent*>(owner->ComponentList())) {
        // A module link is followed into its module; the walked list stops cycles such as two
        // modules linking each other.
        if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            CollectFieldsOf(link->DataModule(), walked);
        else if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            CollectDataSetFields(dataSet);
    }
}

void TCustomLumDesignForm::CollectDataSetFields(TDataSet* dataSet)
{
    // A data set outside the form gets its owner as prefix: Orders in module Data gives
    // "Data.Orders", while the form's own gives "Orders".
    const QString path = dataSet->Owner() && dataSet->Owner() != this
        ? dataSet->Owner()->Name() + QLatin1Char('.') + dataSet->Name()
        : dataSet->Name();
    const QString defFile = FieldDefFileOf(dataSet);
    const TFieldDefLines defs = defFile.isEmpty() ? TFieldDefLines() : ReadFieldDefFile(defFile);
    if (!defs.error.isEmpty())
        Ui().ShowMessage(defs.error);
    // With no definition lines, every field the data set reports is listed as path.field, with the
    // data set as the object.
    if (defs.lines.isEmpty()) {
        TStringList names;
        try {
            dataSet->GetFieldNames(&names);
        } catch (const Exception&) {
            ShowCurrentException();
            return;
        }
        for (int i = 0; i < names.Count(); ++i)
            fieldList_.AddObject(path + QLatin1Char('.') + names[i], dataSet);
        return;
    }
    QString firstInvalid;
    int invalid = 0;
    for (const QString& line : defs.lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (line.startsWith(QLatin1Char('-'))) {
            // A line that starts with "-" becomes an entry with no data set: the text after the
            // first "|", or the whole line.
            fieldList_.AddObject(bar < 0 ? line : line.mid(bar + 1), nullptr);
            continue;
        }
        const QString field = bar < 0 ? QString() : line.left(bar);
        // A line without "|" names no field.
        if (field.isEmpty())
            continue;
        // descriptions keeps the first line per name, so a field listed twice gets the first
        // description both times.
        const auto found = defs.descriptions.find(field.toUpper());
        const QString description =
            CutText(found == defs.descriptions.end() ? QString() : found->second, kFieldDescriptionMax);
        // A field with no description is counted as invalid and left out; only the first such name
        // is kept for the message.
        if (description.isEmpty()) {
            if (invalid++ == 0)
                firstInvalid = CutText(field, 255);
            continue;
        }
        // Entries read description|path.field, for example "Customer no|Data.Orders.CUSTNO".
        fieldList_.AddObject(description + QLatin1Char('|') + path + QLatin1Char('.') + field, dataSet);
    }
    // Once for the file, however many lines are bad.
    if (invalid == 1)
        Ui().ShowMessage(QStringLiteral("Invalid Field [%1] in %2").arg(firstInvalid, defFile));
    else if (invalid > 1)
        Ui().ShowMessage(QStringLiteral("Invalid Field [%1] in %2 and %3 more invalid fields")
                             .arg(firstInvalid, defFile)
                             .arg(invalid - 1));
}

void TCustomLumDesignForm::GetFieldList(TStrings* list)
{
    if (!list)
        return;
    list->Clear();
    // Fields are collected on the first request and reused until ForgetFields or a load clears
    // them.
    if (!fieldsCollected_)
        CollectFields();
    for (int i = 0; i < fieldList_.Count(); ++i)
        list->AddObject(fieldList_[i], fieldList_.Objects(i));
}

// ---- selection iteration, edit menu

void TCustomLumDesignForm::SelFirst() { selIndex_ = 0; }

TControl* TCustomLumDesignForm::SelNext()
{
    // Null entries are skipped; selIndex_ keeps its place between calls until SelFirst restarts
    // it.
    while (selIndex_ < selList_.Count()) {
        TControl* control = selList_.Controls(selIndex_++);
        if (control)
            return control;
    }
    return nullptr;
}

void TCustomLumDesignForm::UpdateEditMenu()
{
    if (TCustomLumForm* main = LumMainForm())
        main->UpdateEditMenu();
}

// ---- data sets

void TCustomLumDesignForm::OpenDataSets()
{
    OpenAllDataSets(this);
    dataSetsOpen_ = true;
}

void TCustomLumDesignForm::CloseDataSets()
{
    CloseAllDataSets(this);
    dataSetsOpen_ = false;
}

void TCustomLumDesignForm::AddMissingDataSources()
{
    std::vector<TDataSet*> dataSets;
    std::vector<TDataSet*> pointedTo;
    // Components are sorted into data sets and the data sets that some data source already points
    // at.
    for (TComponent* c : ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            dataSets.push_back(dataSet);
        else if (auto* source = dynamic_cast<TDataSource*>(c))
            pointedTo.push_back(source->DataSet());
    }
    // Each data set that no source points at gets a new source owned by the form; a data set that
    // has one gets no second.
    for (TDataSet* dataSet : dataSets) {
        if (std::find(pointedTo.begin(), pointedTo.end(), dataSet) != pointedTo.end())
            continue;
        auto* source = new TDataSource(this);
        // A reference to it must have a name to stream by.
        source->SetName(UniqueComponentName(this, source));
        source->SetDataSet(dataSet);
    }
}

void TCustomLumDesignForm::HookDesignEvents()
{
    const TDataManagerLink& manager = DataManagerLink();
    // Without the manager's handler a drag over the report is refused.
    const TDragOverEvent refuse =
        TDragOverEvent::FromFunction([](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; });
    for (TComponent* c : ComponentList()) {
        if (!IsDesignable(c))
            continue;
        auto* control = static_cast<TControl*>(c);
        SetDesigning(control);
        // When the manager has no drag-over handler, refuse is installed; OnDragDrop is copied as
        // it is, empty or not.
        control->OnDragOver = manager.onDragOver ? manager.onDragOver : refuse;
        control->OnDragDrop = manager.onDragDrop;
    }
}

void TCustomLumDesignForm::SetLink(TCustomLumLoadSave* link)
{
    // Setting the same link again does nothing; a new link is told that its component is this
    // form.
    if (link == link_.Get())
        return;
    link_ = link;
    if (link)
        link->SetComponent(this);
}

void TCustomLumDesignForm::ClearParams() { params_.Clear(); }

bool TCustomLumDesignForm::AskComponentParams(TComponent* component)
{
    // With no component, or without the ask-params bit in its tag, no prompt is needed and the
    // answer counts as given.
    if (!component || !(component->Tag() & kTagAskParams))
        return true;
    return AskReportParams(component);
}

bool TCustomLumDesignForm::HasDataModuleLink(const TComponent* component)
{
    if (!component)
        return false;
    // Only the component's direct components are checked, not those of linked modules.
    for (const TComponent* c : component->ComponentList())
        if (dynamic_cast<const TLumDataModuleLink*>(c))
            return true;
    return false;
}

}  // namespace lum
