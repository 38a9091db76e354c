/*
 * Finds the form's script memo by name, making one when the name is free, and finds a form's first
 * report depth first.
 */
#include "document/report_form.h"

#include "engine/model/report.h"

namespace lum {

LUM_REGISTER(TLumReportForm)

TLumReportForm::TLumReportForm(TComponent* owner) : TForm(owner) {}

TLumMemo* TLumReportForm::ScriptMemo() const
{
    return dynamic_cast<TLumMemo*>(FindComponent(QLatin1String(kScriptMemoName)));
}

TLumMemo* TLumReportForm::EnsureScriptMemo()
{
    // When the name belongs to a component that is no memo, nullptr comes back and no memo is
    // made.
    if (TComponent* existing = FindComponent(QLatin1String(kScriptMemoName)))
        return dynamic_cast<TLumMemo*>(existing);
    auto* memo = new TLumMemo(this);
    memo->SetName(QLatin1String(kScriptMemoName));
    return memo;
}

TQReport* FindFormReport(TComponent* form)
{
    if (!form)
        return nullptr;
    for (TComponent* c : form->ComponentList()) {
        if (auto* report = dynamic_cast<TQReport*>(c))
            return report;
        if (TQReport* inner = FindFormReport(c))
            return inner;
    }
    return nullptr;
}

}  // namespace lum
