#include "shell/ui/main_window_documents.h"

#include "designer/lum_form.h"
#include "designer/ui/lum_design.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/ui/open_report.h"

#include <vector>

namespace lum {

TCustomLumDesignForm* DocOpenFile(TCustomLumForm& main, const QString& fileName)
{
    // A saved report shows its stored pages.
    if (IsSavedReportFile(fileName)) {
        OpenReportFile(fileName, true);
        return nullptr;
    }
    if (TComponent* open = main.FindDesignForm(fileName)) {
        auto* form = dynamic_cast<TCustomLumDesignForm*>(open);
        if (form)
            form->ShowForm();
        return form;
    }
    auto* form = new TfrmLumDesign(Application());
    TWeak<TCustomLumDesignForm> alive = form;
    if (!form->LoadFromFile(fileName)) {
        if (alive)
            form->Free();
        return nullptr;
    }
    return alive.Get();
}

void DocOpenClick(TCustomLumForm&)
{
    auto* form = new TfrmLumDesign(Application());
    TWeak<TCustomLumDesignForm> alive = form;
    if (!form->Open() && alive)
        form->Free();
}

void DocNewClick(TCustomLumForm&)
{
    auto* form = new TfrmLumDesign(Application());
    form->UpdateCaption();
    form->ShowForm();
}

void DocNewDmClick(TCustomLumForm&)
{
    Ui().MessageBox(QStringLiteral("New data module: not available in this version"), Application()->Title(),
                    MB_OK);
}

void DocSaveClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = main.ActiveDesignForm())
        form->Save();
}

void DocSaveAsClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = main.ActiveDesignForm())
        form->SaveAs();
}

void DocSaveAsFormFile(TCustomLumForm&)
{
    Ui().MessageBox(QStringLiteral("Save as form file: not available in this version"), Application()->Title(),
                    MB_OK);
}

void DocCloseClick(TCustomLumForm& main)
{
    if (TCustomLumDesignForm* form = main.ActiveDesignForm())
        form->CloseDesign();
}

void DocCloseAllClick(TCustomLumForm& main)
{
    const std::vector<TCustomLumDesignForm*> forms = main.DesignForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TWeak<TCustomLumDesignForm> form = *it;
        if (!form || !form->CloseQuery())
            return;
        if (form)
            form->Free();
    }
}

bool DocFormCloseQuery(TCustomLumForm& main)
{
    // Last to first; one that stays ends the question and the program goes on.
    const std::vector<TCustomLumDesignForm*> forms = main.DesignForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TWeak<TCustomLumDesignForm> form = *it;
        if (!form)
            continue;
        if (!form->CloseQuery())
            return false;
        if (form)
            form->Free();
    }
    return true;
}

}  // namespace lum
