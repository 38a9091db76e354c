/*
 * Implements the database manager's logic: naming helpers, moving components between owners, and
 * TDbManagerCore, which tracks one managed design form or data module. For a module, Attach makes
 * a hidden holder form, moves the module's components into it and points the designer there;
 * Release moves them back, and a TModuleWatch notification releases early when the module is
 * freed. InstallHook lets each write hand the components back to the module and take them again
 * afterwards, keeping one flag per nested write. The free functions find the band or report under
 * a drop and make data texts with optional bold captions.
 */
#include "designer/db_manager_core.h"

#include "document/lum_helpers.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/db_text.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/control.h"
#include "framework/controls/form.h"
#include "framework/data/data_set.h"
#include "framework/data/field.h"
#include "framework/graphics/graphics_objects.h"

#include <exception>

namespace lum {

// ---- naming

QString LetterDigitComponentName(const TComponent* owner, const QString& base, const QString& className)
{
    QString name;
    if (base.isEmpty()) {
        // An empty base uses the class name without a leading T: "TQRLabel" gives "QRLabel".
        name = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    } else {
        name.reserve(base.size());
        // Example: base "2nd name" gives "and_name", since the digit cannot lead and the blank
        // becomes "_".
        for (qsizetype i = 0; i < base.size(); ++i) {
            const QChar c = base.at(i);
            if (i == 0)
                name += c.isLetter() ? c : QLatin1Char('a');
            else
                name += c.isLetterOrNumber() ? c : QLatin1Char('_');
        }
    }
    // Without an owner nothing can clash, so the name is returned unchecked.
    if (!owner || !owner->FindComponent(name))
        return name;
    // Suffixes start at 0: with "QRLabel" taken, "QRLabel0" is tried next; the loop ends only on a
    // free name.
    for (int suffix = 0;; ++suffix) {
        const QString candidate = name + QString::number(suffix);
        if (!owner->FindComponent(candidate))
            return candidate;
    }
}

QString LookupFieldName(const TComponent* owner)
{
    // With LookUp1 and LookUp2 held, the result is LookUp3.
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("LookUp") + QString::number(number);
        if (!owner || !owner->FindComponent(candidate))
            return candidate;
    }
}

// ---- moving components between module and holder

void MoveComponents(TComponent* from, TComponent* to)
{
    if (!from || !to)
        return;
    std::exception_ptr first;
    // The first pass moves fields and the second pass moves everything else; each pass walks a
    // copy of the list, because from's list changes as components leave.
    auto moveAll = [&](bool fields) {
        const std::vector<TComponent*> list = from->ComponentList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            TComponent* c = *it;
            // Components that belong to the other pass are skipped, and so is any component from
            // no longer owns by the time it is reached.
            if ((dynamic_cast<TField*>(c) != nullptr) != fields || c->Owner() != from)
                continue;
            try {
                to->InsertComponent(c);
            } catch (...) {
                // It stays with from; the others still move.
                if (!first)
                    first = std::current_exception();
            }
        }
    };
    moveAll(true);
    moveAll(false);
    // Only the first failure is rethrown, after both passes; any later ones are dropped.
    if (first)
        std::rethrow_exception(first);
}

// ---- the module's free notification

class TDbManagerCore::TModuleWatch : public TComponent {
public:
    explicit TModuleWatch(TDbManagerCore* core) : TComponent(nullptr), core_(core) {}
    // The watch is registered in Attach for the free notification of the managed module; removing
    // that module makes the core release it.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Removals of any other component are ignored.
        if (operation == opRemove && component == core_->managed_.Get())
            core_->ModuleFreed();
    }

private:
    TDbManagerCore* core_;
};

// ---- the core

TDbManagerCore::TDbManagerCore(THolderFactory makeHolder)
    : makeHolder_(std::move(makeHolder)), watch_(std::make_unique<TModuleWatch>(this))
{}

TDbManagerCore::~TDbManagerCore()
{
    // The hook's lambda captures this, so it is cleared before the core goes.
    if (hookInstalled_)
        DataModuleOwnershipHook = nullptr;
    try {
        Release();
    } catch (...) {
        // Every component is owned by the module or the holder either way.
    }
    // The watch is reset last, because Release above still removes the free notification through
    // it.
    watch_.reset();
}

TLumDataModule* TDbManagerCore::ActiveDataModule() const { return dynamic_cast<TLumDataModule*>(managed_.Get()); }

TComponent* TDbManagerCore::ActiveForm() const
{
    // For a module, the components live in the holder, so the holder is what gets designed.
    if (ActiveDataModule())
        return holder_.Get();
    return managed_.Get();
}

void TDbManagerCore::SetManaged(TComponent* component)
{
    // Setting the same component again leaves the holder and ownership as they are.
    if (component == managed_.Get())
        return;
    // If Release throws, the new component is not attached and OnManagedChanged is not called.
    Release();
    if (component) {
        auto* module = dynamic_cast<TLumDataModule*>(component);
        // A module without a name is given a unique one before it is attached.
        if (module && module->Name().isEmpty())
            SetUniqueName(module);
        managed_ = component;
        if (module)
            Attach(module);
    }
    if (OnManagedChanged)
        OnManagedChanged();
}

void TDbManagerCore::Attach(TLumDataModule* module)
{
    // Without a factory, a plain TForm with no owner is made; from here holder_ holds it.
    TCustomForm* holder = makeHolder_ ? makeHolder_() : new TForm(nullptr);
    holder_.Reset(holder);
    module->FreeNotification(watch_.get());
    // inModule_ is set to true first, so that SwapOwnership(false) below sees a change and moves
    // the components into the holder.
    inModule_ = true;
    holder->SetDesigner(&designer_);
    designer_.SetRoot(holder);
    SwapOwnership(false);
}

void TDbManagerCore::Release()
{
    // Components go back only when a module is shown, a holder exists and the components currently
    // sit in the holder.
    if (auto* module = ActiveDataModule(); module && holder_ && !inModule_) {
        try {
            MoveComponents(holder_.Get(), module);
        } catch (...) {
            // A component that will not go back keeps the module shown: the
            // holder takes the others again so nothing is left without owner.
            try {
                MoveComponents(module, holder_.Get());
            } catch (...) {
                // What stays in the module is still owned.
            }
            // The rethrow comes before managed_, the designer root and the holder are cleared, so
            // all three stay as they were.
            throw;
        }
        inModule_ = true;
    }
    if (auto* module = ActiveDataModule())
        module->RemoveFreeNotification(watch_.get());
    managed_ = nullptr;
    designer_.SetRoot(nullptr);
    if (holder_)
        holder_->SetDesigner(nullptr);
    holder_.Reset();
}

void TDbManagerCore::ModuleFreed()
{
    // The module goes with its components: hand them back first.
    try {
        // If Release throws, the fallback clears the same state by hand so the core shows nothing.
        Release();
    } catch (...) {
        // What would not go back goes with the holder; the module goes anyway.
        managed_ = nullptr;
        designer_.SetRoot(nullptr);
        holder_.Reset();
    }
    if (OnManagedChanged)
        OnManagedChanged();
}

void TDbManagerCore::SwapOwnership(bool toModule)
{
    TLumDataModule* module = ActiveDataModule();
    // With no module, no holder, or the components already on the requested side, nothing moves,
    // so a repeated call does nothing.
    if (!module || !holder_ || inModule_ == toModule)
        return;
    inModule_ = toModule;
    if (toModule)
        MoveComponents(holder_.Get(), module);
    else
        MoveComponents(module, holder_.Get());
}

void TDbManagerCore::InstallHook()
{
    // A write gives back only what it took: while the window is inactive the
    // module keeps its components after the write too.
    DataModuleOwnershipHook = [this](bool toModule) {
        if (toModule) {
            // Each write records whether this call moved the components. With the window inactive,
            // they already sit in the module, so false is pushed and the matching end of the write
            // leaves them there.
            const bool takes = ActiveDataModule() && holder_ && !inModule_;
            writes_.push_back(takes);
            SwapOwnership(true);
            return;
        }
        // An end of a write with no matching start is ignored.
        if (writes_.empty())
            return;
        // Nested writes pop in reverse order, so only the outermost write that actually moved the
        // components takes them back.
        const bool took = writes_.back();
        writes_.pop_back();
        if (took)
            SwapOwnership(false);
    };
    hookInstalled_ = true;
}

QString TDbManagerCore::Caption() const
{
    if (TLumDataModule* module = ActiveDataModule())
        return QStringLiteral("Datamodule : ") + module->Name();
    // Any other managed component that is a control shows its caption; otherwise the caption is
    // empty.
    if (auto* form = dynamic_cast<TControl*>(managed_.Get()))
        return QStringLiteral("Report : ") + form->Caption();
    return {};
}

bool TDbManagerCore::IsModified() const { return HasChangedMark(managed_.Get()); }

void TDbManagerCore::MarkModified()
{
    TComponent* managed = managed_.Get();
    if (!managed)
        return;
    SetChangedMark(managed, true);
    // A module reports to OnModuleModified; a form tells its own form designer, if it has one.
    if (auto* module = dynamic_cast<TLumDataModule*>(managed)) {
        if (OnModuleModified)
            OnModuleModified(module);
    } else if (auto* form = dynamic_cast<TCustomForm*>(managed)) {
        if (IQRDesigner2* designer = form->FormDesigner())
            designer->Modified();
    }
}

bool TDbManagerCore::AcceptsDropOn(const TComponent* reportForm) const
{
    if (!reportForm)
        return false;
    if (reportForm == managed_.Get())
        return true;
    TLumDataModule* module = ActiveDataModule();
    if (!module)
        return false;
    // Another report form accepts the drop only when one of its direct components links to the
    // shown module.
    for (TComponent* c : reportForm->ComponentList())
        if (auto* link = dynamic_cast<TLumDataModuleLink*>(c); link && link->DataModule() == module)
            return true;
    return false;
}

// ---- dropping fields

TDropTarget FindDropTarget(TControl* control, int x, int y)
{
    // Each step up adds the control's Left and Top, so x and y become coordinates in the container
    // found: a point (5,7) in a label at (10,20) on a band gives (15,27) on the band.
    while (control) {
        if (dynamic_cast<TQRCustomBand*>(control) || dynamic_cast<TCustomQReport*>(control))
            return {control, x, y};
        x += control->Left();
        y += control->Top();
        control = control->Parent();
    }
    // Reaching the top without finding a band or report gives a target whose container is nullptr.
    return {};
}

namespace {

template <class T>
T* NewPrintable(TComponent* form, TQRCustomBand* band, const QString& baseName, int x, int y)
{
    auto* control = new T(form);
    // If naming, parenting or placing throws, the new control is freed before the error goes on.
    try {
        control->SetName(LetterDigitComponentName(form, baseName, control->ClassName()));
        control->SetDesigning(true);
        control->SetParent(band);
        // The control keeps its default size; only its position comes from the drop.
        control->SetBounds(x, y, control->Width(), control->Height());
    } catch (...) {
        control->Free();
        throw;
    }
    return control;
}

TQRLabel* NewCaption(TComponent* form, TQRCustomBand* band, const QString& fieldName, const QString& text, int x, int y)
{
    auto* label = NewPrintable<TQRLabel>(form, band, QStringLiteral("lb") + fieldName, x, y);
    TFontStyles style = label->Font()->Style();
    style.Include(fsBold);
    label->Font()->SetStyle(style);
    label->SetCaption(text);
    return label;
}

TQRCustomBand* BandAbove(TQRCustomBand* band)
{
    TCustomQReport* report = band->ParentReport();
    if (!report)
        return nullptr;
    // The band above is the one whose bottom edge equals this band's top exactly; a one-pixel gap
    // finds none.
    for (TQRCustomBand* other : report->BandList())
        if (other != band && other->Top() + other->Height() == band->Top())
            return other;
    return nullptr;
}

}  // namespace

std::vector<TControl*> DropFields(TComponent* form, TQRCustomBand* band, int x, int y, TDataSet* dataSet,
                                  const QStringList& fieldNames, TDragCaption caption)
{
    std::vector<TControl*> made;
    if (!form || !band)
        return made;
    for (const QString& fieldName : fieldNames) {
        TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr;
        // The caption text is the field's DisplayLabel when the data set has that field, otherwise
        // the raw field name.
        const QString label = field ? field->DisplayLabel() : fieldName;
        auto* text = NewPrintable<TQRDBText>(form, band, QStringLiteral("db") + fieldName, x, y);
        made.push_back(text);
        text->SetDataSet(dataSet);
        text->SetDataField(fieldName);
        switch (caption) {
        case TDragCaption::none: break;
        case TDragCaption::topBand:
            // With no band directly above, the topBand kind adds no caption.
            if (TQRCustomBand* above = BandAbove(band)) {
                TQRLabel* l = NewCaption(form, above, fieldName, label, x, 0);
                // The label sits 2 pixels above the upper band's bottom edge: a 20-high label in a
                // 40-high band gets top 18.
                l->SetTop(above->Height() - l->Height() - 2);
                made.push_back(l);
            }
            break;
        case TDragCaption::leftSide: {
            TQRLabel* l = NewCaption(form, band, fieldName, label + QStringLiteral(" : "), x, y);
            // The data text moves to the right of the label, with a 2-pixel gap.
            text->SetLeft(l->Left() + l->Width() + 2);
            made.push_back(l);
            break;
        }
        case TDragCaption::top: {
            TQRLabel* l = NewCaption(form, band, fieldName, label, x, y);
            // The text goes 5 pixels below the label, and the band grows to fit the text's bottom
            // plus 2: a label at y 10 and 17 high puts the text at 32, and a 17-high text needs a
            // band 51 high.
            text->SetTop(l->Top() + l->Height() + 5);
            const int needed = text->Top() + text->Height() + 2;
            if (band->Height() < needed)
                band->SetHeight(needed);
            made.push_back(l);
            break;
        }
        }
    }
    return made;
}

}  // namespace lum
