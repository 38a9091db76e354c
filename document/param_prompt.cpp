#include "document/param_prompt.h"

#include "document/data_module.h"
#include "document/dataset_adapters.h"
#include "document/param_form.h"
#include "document/report_file.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <set>

namespace lum {

namespace {

// The rows of every data set of the component, and of the modules its
// links name (each module once, so modules that link each other end).
void CollectRows(TComponent* component, TfrmParamSet* dialog, std::set<TComponent*>& modules)
{
    for (TComponent* c : component->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c)) {
            AddParamRows(dataSet, dialog, dialog->Rows());
        } else if (auto* link = dynamic_cast<TLumDataModuleLink*>(c)) {
            if (TLumDataModule* module = link->DataModule(); module && modules.insert(module).second)
                CollectRows(module, dialog, modules);
        }
    }
}

}  // namespace

bool AskReportParams(TComponent* form)
{
    if (!form || !(form->Tag() & kTagAskParams))
        return true;
    try {
        TOwned<TfrmParamSet> dialog(new TfrmParamSet(nullptr));
        std::set<TComponent*> modules{form};
        CollectRows(form, dialog.Get(), modules);
        TWinControl* first = dialog->FirstControl();
        if (!first)
            return true;
        dialog->ArrangeRows();
        dialog->SetActiveControl(first);
        if (Ui().RunDialog(*dialog) != mrOk)
            return false;
        // OK checked every row; nothing is applied unless all convert.
        if (!dialog->CheckRows())
            return true;
        dialog->ApplyRows();
    } catch (...) {
        ShowCurrentException();
    }
    return true;
}

}  // namespace lum
