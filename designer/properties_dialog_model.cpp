/*
 * Holds the state behind the properties dialog for one control: the size fields as text, each with
 * a changed flag, the control's name, its expression (kept in the control's hint) and its lock
 * bits (kept in its tag). Open resets the flags and fills the texts. Expression and lock edits go
 * onto the control at once, while size texts wait for ApplyToSelection. That call copies each
 * edited part onto every selected control, or onto the dialog's own control when nothing is
 * selected. It does this inside the form's lock count, then marks the form modified and refreshes
 * its handles.
 */
#include "designer/properties_dialog_model.h"

#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "designer/sel_list.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/model/units.h"
#include "engine/printables/printable.h"
#include "framework/core/exceptions.h"

#include <cmath>

namespace lum {

namespace {

// Only these tag bits are copied between controls; the rest of each tag is kept.
constexpr int kLockBits = kLockDelete | kLockResize | kLockMove;

// Shows three decimals, so 12.5 shows as "12.500".
QString Shown(double value) { return QString::number(value, 'f', 3); }

}  // namespace

bool TPropertiesModel::Open(TControl* control)
{
    control_ = control;
    changed_ = {};
    expressionChanged_ = false;
    locksChanged_ = false;
    ShowSizes();
    return control != nullptr;
}

void TPropertiesModel::ShowSizes()
{
    // A band shows only its height; any other kind of control leaves every field empty.
    texts_ = {};
    TControl* control = Control();
    if (auto* band = ObjectCast<TQRCustomBand>(control)) {
        texts_[kHeight] = Shown(band->Size()->Height());
    } else if (auto* printable = ObjectCast<TQRPrintable>(control)) {
        const TQRPrintableSize* size = printable->Size();
        texts_[kTop] = Shown(size->Top());
        texts_[kLeft] = Shown(size->Left());
        texts_[kWidth] = Shown(size->Width());
        texts_[kHeight] = Shown(size->Height());
    }
}

bool TPropertiesModel::IsBand() const { return ObjectCast<TQRCustomBand>(Control()) != nullptr; }

bool TPropertiesModel::IsPrintable() const { return ObjectCast<TQRPrintable>(Control()) != nullptr; }

QString TPropertiesModel::Name() const { return Control() ? Control()->Name() : QString(); }

bool TPropertiesModel::Rename(const QString& name, QString* why)
{
    TControl* control = Control();
    if (!control)
        return false;
    if (name.isEmpty()) {
        if (why)
            *why = QStringLiteral("A component needs a name");
        return false;
    }
    if (name.size() > kMaxNameLength) {
        if (why)
            *why = QStringLiteral("A name has at most %1 characters").arg(kMaxNameLength);
        return false;
    }
    // An unchanged name returns true without calling SetName.
    if (name == control->Name())
        return true;
    try {
        // When SetName refuses a name by throwing, its message goes back through why.
        control->SetName(name);
    } catch (const Exception& error) {
        if (why)
            *why = error.Message();
        return false;
    }
    return true;
}

QString TPropertiesModel::Expression() const { return Control() ? Control()->Hint() : QString(); }

void TPropertiesModel::SetExpression(const QString& text)
{
    if (TControl* control = Control()) {
        control->SetHint(text);
        expressionChanged_ = true;
    }
}

bool TPropertiesModel::Locked(int bit) const { return Control() && (Control()->Tag() & bit); }

void TPropertiesModel::SetLocked(int bit, bool on)
{
    if (TControl* control = Control()) {
        control->SetTag(on ? control->Tag() | bit : control->Tag() & ~bit);
        locksChanged_ = true;
    }
}

bool TPropertiesModel::FieldEnabled(TField field) const
{
    // A band edits only its height, a printable edits all four fields, and any other control edits
    // none.
    if (IsBand())
        return field == kHeight;
    return IsPrintable();
}

void TPropertiesModel::EditField(TField field, const QString& text)
{
    if (!FieldEnabled(field))
        return;
    texts_[field] = text;
    changed_[field] = true;
}

bool TPropertiesModel::ParseField(TField field, const QString& text, double& value)
{
    // A comma is accepted as the decimal sign, so " 3,5 " parses as 3.5. NaN and infinity are
    // refused, and width and height may not be negative.
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if ((field == kWidth || field == kHeight) && parsed < 0)
        return false;
    value = parsed;
    return true;
}

bool TPropertiesModel::BuilderAvailable() const { return IsBand() && static_cast<bool>(ExpressionBuilder()); }

bool TPropertiesModel::RunBuilder(TCustomLumDesignForm* form)
{
    const TExpressionBuilder builder = ExpressionBuilder();
    TControl* control = Control();
    if (!builder || !IsBand() || !form)
        return false;
    // Data sets are opened only when they were closed, and only then closed again, also when the
    // builder throws.
    const bool opened = !form->DataSetsOpen();
    if (opened)
        form->OpenDataSets();
    QString expression = Expression();
    const TQReport* report = form->Report();
    bool accepted = false;
    try {
        accepted = builder(QLatin1String(kBuilderHeading), expression, control, report ? report->Functions() : nullptr,
                           nullptr);
    } catch (...) {
        if (opened)
            form->CloseDataSets();
        throw;
    }
    if (opened)
        form->CloseDataSets();
    // Control() is checked again after the builder returns; without one, the expression is not
    // set.
    if (!accepted || !Control())
        return false;
    SetExpression(expression);
    return true;
}

bool TPropertiesModel::ApplySize(TControl* target) const
{
    double value = 0;
    const auto parsed = [this, &value](TField field) {
        // A field counts only when it was edited and its text parses; otherwise it is left
        // unwritten.
        return changed_[field] && ParseField(field, texts_[field], value);
    };
    bool wrote = false;
    if (auto* band = ObjectCast<TQRCustomBand>(target)) {
        if (parsed(kHeight)) {
            band->Size()->SetHeight(value);
            wrote = true;
        }
        return wrote;
    }
    auto* printable = ObjectCast<TQRPrintable>(target);
    if (!printable)
        return false;
    TQRPrintableSize* size = printable->Size();
    // A move-locked target keeps its top and left, but its width and height are still written.
    if (!(target->Tag() & kLockMove)) {
        if (parsed(kTop)) {
            size->SetTop(value);
            wrote = true;
        }
        if (parsed(kLeft)) {
            size->SetLeft(value);
            wrote = true;
        }
    }
    if (parsed(kWidth)) {
        size->SetWidth(value);
        wrote = true;
    }
    if (parsed(kHeight)) {
        size->SetHeight(value);
        wrote = true;
    }
    return wrote;
}

void TPropertiesModel::ApplyToSelection(TCustomLumDesignForm& form) const
{
    TControl* own = Control();
    // Targets are held as TWeak and checked before use.
    std::vector<TWeak<TControl>> targets;
    const TLumSelList& list = form.SelList();
    for (int i = 0; i < list.Count(); ++i)
        if (TControl* control = list.Items(i)->Control())
            targets.emplace_back(control);
    // With nothing selected, the dialog's own control is the target.
    if (targets.empty() && own)
        targets.emplace_back(own);
    // The lock bits come from the dialog's control, whose tag SetLocked has already changed.
    const int locks = own ? own->Tag() & kLockBits : 0;
    // Every IncLockCount is matched by DecLockCount on both exit paths. Modified and
    // RefreshHandles run only when every target was applied without an exception.
    form.IncLockCount();
    try {
        for (const TWeak<TControl>& weak : targets) {
            TControl* target = weak.Get();
            if (!target)
                continue;
            // What the user left alone here stays as each control had it.
            if (locksChanged_ && own)
                target->SetTag((target->Tag() & ~kLockBits) | locks);
            if (expressionChanged_ && own)
                target->SetHint(own->Hint());
            ApplySize(target);
        }
    } catch (...) {
        form.DecLockCount();
        throw;
    }
    form.DecLockCount();
    form.Modified();
    form.RefreshHandles();
}

}  // namespace lum
