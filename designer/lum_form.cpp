/*
 * Implements the main window's base. It tracks the open design forms and which one is active,
 * relays news to listeners, keeps the recent files and the speed-bar catalogue, and loads settings
 * on first activation. Adding a form makes it active and tells the listeners. Removing the active
 * form tells them there is none and shows the last form left. The main window's pointer lives in a
 * file-level variable that the constructor sets.
 */
#include "designer/lum_form.h"

#include "designer/design_form.h"
#include "designer/speed_button_item.h"
#include "document/data_module.h"
#include "document/translation.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/system/paths.h"

#include <QFileInfo>

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomLumForm)
LUM_REGISTER(TSpeedButtonItem)

namespace {

// Cleared by the destructor only while it still points at that form, so an older form's end cannot
// clear a newer main window.
TCustomLumForm* gMainForm = nullptr;

}  // namespace

bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Equal strings match without asking the file system; otherwise both names are made canonical
    // and compared.
    return a == b || CanonicalPath(a) == CanonicalPath(b);
}

TCustomLumForm* LumMainForm() { return gMainForm; }

QString GetSpeedButtonCaption(const TSpeedButtonItem* item)
{
    if (!item)
        return {};
    // Every ampersand goes, so a text of "&Open" gives "Open".
    return LngText(item->TextId()).remove(u'&');
}

TCustomLumForm::TCustomLumForm(TComponent* owner, std::unique_ptr<IQRDesigner2> designer)
    : TForm(owner), designer_(std::move(designer))
{
    // The form constructed last becomes the main window.
    gMainForm = this;
}

TCustomLumForm::~TCustomLumForm()
{
    // Whoever ends the main window runs Shutdown first; a form that was
    // never shut down has no settings of its own to lose here.
    for (TCustomLumDesignForm* form : designForms_)
        form->SetDesigner(nullptr);
    if (designer_)
        designer_->SetRoot(nullptr);
    if (gMainForm == this)
        gMainForm = nullptr;
}

void TCustomLumForm::BeforeDestruction()
{
    // The catalogue is cleared before the base class's part of destruction runs.
    ClearSpeedBarCatalogue();
    TForm::BeforeDestruction();
}

void TCustomLumForm::Shutdown()
{
    // The flag makes repeated calls do nothing, so the settings are saved at most once.
    if (shutDown_)
        return;
    shutDown_ = true;
    SaveConfig();
}

void TCustomLumForm::Activate()
{
    // Settings load once, on the first activation, before the base class handles it.
    if (firstActivation_) {
        firstActivation_ = false;
        LoadConfig();
    }
    TForm::Activate();
}

void TCustomLumForm::Notify(TObject* sender, int kind, const QString& text)
{
    // A listener may leave (or another join) while it is told: walk a copy,
    // skipping those that left.
    const std::vector<TCustomLumBasicForm*> listeners = listeners_;
    for (TCustomLumBasicForm* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->Notify(sender, kind, text);
}

bool TCustomLumForm::Modified() { return activeForm_ && activeForm_->IsModified(); }

void TCustomLumForm::UpdateCaption()
{
    const QString title = Application()->Title();
    QString caption = title;
    // The report's title wins over the form's caption: a report titled Sales gives "Sales - "
    // followed by the application title.
    if (activeForm_) {
        const TQReport* report = activeForm_->Report();
        if (report && !report->ReportTitle().isEmpty())
            caption = report->ReportTitle() + QStringLiteral(" - ") + title;
        else
            caption = activeForm_->Caption() + QStringLiteral(" - ") + title;
    }
    SetCaption(caption);
}

TComponent* TCustomLumForm::FindDesignForm(const QString& fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    // The first component whose file matches ends the search; a matching design form that is
    // closing gives nullptr without looking further.
    for (TComponent* c : Application()->ComponentList()) {
        if (auto* form = dynamic_cast<TCustomLumDesignForm*>(c)) {
            if (SamePath(form->FileName(), fileName))
                return form->Closing() ? nullptr : form;
        } else if (auto* module = dynamic_cast<TLumDataModule*>(c)) {
            if (SamePath(module->FileName(), fileName))
                return module;
        }
    }
    return nullptr;
}

void TCustomLumForm::AddDesignForm(TCustomLumDesignForm* form)
{
    if (!form)
        return;
    // A form already listed is not added twice, yet it still becomes the active one.
    if (std::find(designForms_.begin(), designForms_.end(), form) == designForms_.end())
        designForms_.push_back(form);
    SetActiveDesignForm(form);
    UpdateEditMenu();
}

void TCustomLumForm::RemoveDesignForm(TCustomLumDesignForm* form)
{
    std::erase(designForms_, form);
    ClearPropertyPanel();
    // Listeners hear that no form is active before the pointers are cleared; the form last in the
    // list, if any, is then shown.
    if (form && form == activeForm_) {
        Notify(nullptr, kNotifyActiveForm, QString());
        activeForm_ = nullptr;
        if (currentRoot_.Get() == form)
            currentRoot_ = nullptr;
        if (!designForms_.empty())
            designForms_.back()->ShowForm();
    }
    // The designer's root is cleared whenever it is the removed form, active or not.
    if (designer_ && designer_->Root() == form)
        designer_->SetRoot(nullptr);
    UpdateEditMenu();
    UpdateCaption();
}

void TCustomLumForm::AddListener(TCustomLumBasicForm* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TCustomLumForm::RemoveListener(TCustomLumBasicForm* listener) { std::erase(listeners_, listener); }

void TCustomLumForm::SetActiveDesignForm(TCustomLumDesignForm* form)
{
    activeForm_ = form;
    currentRoot_ = form;
    Notify(form, kNotifyActiveForm, QString());
    UpdateCaption();
}

void TCustomLumForm::SetCurrentRoot(TComponent* root)
{
    currentRoot_ = root ? root : static_cast<TComponent*>(activeForm_);
    UpdateEditMenu();
}

void TCustomLumForm::UpdatePropertyPanel()
{
    // The property editors are laid out by the inspector's panels; the base
    // knows none.
}

void TCustomLumForm::ClearPropertyPanel() {}

void TCustomLumForm::ApplyToSelection(TLumPropEditor* editor) {}

void TCustomLumForm::AddRecentFile(int kind, bool remove, const QString& name)
{
    recent_.AddRecentFile(kind, remove, name);
}

void TCustomLumForm::SelFirst()
{
    if (activeForm_)
        activeForm_->SelFirst();
}

TControl* TCustomLumForm::SelNext() { return activeForm_ ? activeForm_->SelNext() : nullptr; }

void TCustomLumForm::NotifyDataModule(TLumDataModule* module)
{
    if (!module)
        return;
    // A copy is walked so that changes to the form list made while forms are told do not disturb
    // the loop. The break marks each form once, however many links it holds to the module.
    const std::vector<TCustomLumDesignForm*> forms = designForms_;
    for (TCustomLumDesignForm* form : forms) {
        for (TComponent* c : form->ComponentList()) {
            auto* link = dynamic_cast<TLumDataModuleLink*>(c);
            if (link && link->DataModule() == module) {
                form->ForgetFields();
                form->Modified();
                break;
            }
        }
    }
}

void TCustomLumForm::AddSpeedBarCommand(const QString& category, TSpeedButtonItem* item)
{
    if (!item)
        return;
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                           [&](const TSpeedBarCategory& c) { return c.name == category; });
    // A category is matched by its exact name; a new one is appended, so categories keep the order
    // of first use.
    if (it == catalogue_.end())
        it = catalogue_.insert(catalogue_.end(), TSpeedBarCategory{category, {}});
    it->commands.emplace_back(GetSpeedButtonCaption(item), item);
}

void TCustomLumForm::ClearSpeedBarCatalogue()
{
    // Swapping first leaves the catalogue empty before any item is freed. Only items this form
    // owns are freed; the others are only dropped.
    std::vector<TSpeedBarCategory> old;
    old.swap(catalogue_);
    for (TSpeedBarCategory& category : old)
        for (auto& [caption, item] : category.commands)
            if (item && item->Owner() == this)
                item->Free();
}

}  // namespace lum
