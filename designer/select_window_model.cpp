/*
 * Builds the window chooser's list without any widgets. Fill records the main window and lists its
 * design forms in order, followed by the data modules found by walking the application's component
 * list backwards, and selects the active form's entry. Drop removes entries whose target is going
 * or already gone, and keeps the selection index on the same entry. Choose acts on the selected
 * entry, handing a module to ShowInManager with the recorded main window or showing a form
 * directly.
 */
#include "designer/select_window_model.h"

#include "designer/data_manager_link.h"
#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "document/data_module.h"
#include "framework/core/application.h"

#include <QFileInfo>

namespace lum {

void TSelectWindowModel::Fill(TCustomLumForm* main)
{
    main_ = main;
    entries_.clear();
    selected_ = -1;
    if (!main)
        return;
    for (TCustomLumDesignForm* form : main->DesignForms()) {
        // Count() before the push_back is the index this entry is about to take; for example, the
        // third form gets index 2.
        if (form == main->ActiveDesignForm())
            selected_ = Count();
        entries_.push_back({false, form, FormText(*form)});
    }
    const std::vector<TComponent*>& owned = Application()->ComponentList();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (auto* module = ObjectCast<TLumDataModule>(*it))
            entries_.push_back({true, module, ModuleText(*module)});
}

void TSelectWindowModel::SetSelected(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

bool TSelectWindowModel::Drop(const TComponent* going)
{
    bool dropped = false;
    for (int i = Count() - 1; i >= 0; --i) {
        const TComponent* target = entries_[static_cast<size_t>(i)].target.Get();
        // A live target that is not the one going is kept; with a null going, only entries whose
        // target is already gone are erased.
        if (target && target != going)
            continue;
        entries_.erase(entries_.begin() + i);
        dropped = true;
        // The walk runs from the end, so erasing never shifts indexes still to visit; with
        // selection 3 and index 1 erased, the selection becomes 2.
        if (selected_ == i)
            selected_ = -1;
        else if (selected_ > i)
            --selected_;
    }
    return dropped;
}

QString TSelectWindowModel::FormText(const TCustomLumDesignForm& form) { return form.DocumentName(); }

QString TSelectWindowModel::ModuleText(const TLumDataModule& module)
{
    const QString file =
        module.FileName().isEmpty() ? QStringLiteral("[ ???? ]") : QFileInfo(module.FileName()).fileName();
    return module.Name() + QStringLiteral("  :  ") + file;
}

bool TSelectWindowModel::Choose()
{
    if (selected_ < 0 || selected_ >= Count())
        return false;
    const TEntry& entry = entries_[static_cast<size_t>(selected_)];
    TComponent* target = entry.target.Get();
    if (!target)
        return false;
    if (entry.module) {
        if (!main_)
            return false;
        ShowInManager(*main_, target);
    } else {
        static_cast<TCustomLumDesignForm*>(target)->ShowForm();
    }
    return true;
}

}  // namespace lum
