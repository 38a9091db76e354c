/*
 * Hands a data module to the installed database manager and shows it, or makes it the main
 * window's current root when there is no manager.
 */
#include "designer/data_manager_link.h"

#include "designer/lum_form.h"

namespace lum {

void ShowInManager(TCustomLumForm& main, TComponent* root)
{
    TDataManagerLink& manager = DataManagerLink();
    if (manager.switchTo) {
        manager.switchTo(root);
        if (manager.show)
            manager.show();
    } else {
        main.SetCurrentRoot(root);
    }
}

}  // namespace lum
