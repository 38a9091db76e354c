/*
 * Places panels made by the registry's factories on the edit manager's page and adds them to a lum
 * list.
 */
#include "designer/ui/edit_panels.h"

#include <QVBoxLayout>

namespace lum {

QObject* PlaceLumEditPanel(QWidget* panel)
{
    panel->hide();
    if (QWidget* page = panel->parentWidget()) {
        // A page without a layout gets a margin-free vertical one, so each panel fills it.
        if (!page->layout()) {
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        page->layout()->addWidget(panel);
    }
    return panel;
}

void CreateLumEditors(QWidget* page, TLumList& list)
{
    for (QObject* panel : CreateLumEditors(static_cast<QObject*>(page)))
        list.Add(panel);
}

}  // namespace lum
