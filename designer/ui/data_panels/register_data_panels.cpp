/*
 * Registers the table and query panels with the edit manager under their component classes, tables
 * first. It also installs the data viewer that a report run calls.
 */
#include "designer/ui/data_panels/register_data_panels.h"

#include "designer/edit_manager.h"
#include "designer/ui/data_panels/query_panel.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "designer/ui/data_panels/table_panel.h"
#include "framework/data/query.h"
#include "framework/data/table.h"

namespace lum {

namespace {

// Each panel is created hidden, with its design panel initialised, before the edit manager gets
// it. A parent that is not a widget yields a panel with no parent.
template <class TPanelClass>
QObject* MakePanel(QObject* parent)
{
    auto* panel = new TPanelClass(qobject_cast<QWidget*>(parent));
    panel->hide();
    panel->DsgnPanel().Init();
    return panel;
}

}  // namespace

void RegisterDataPanels()
{
    RegisterLumEditor(TTable::StaticClass(), QStringLiteral("TTablePanel"), &MakePanel<TTablePanel>);
    RegisterLumEditor(TQuery::StaticClass(), QStringLiteral("TQueryPanel"), &MakePanel<TQueryPanel>);
    InstallShowDataSetView();
}

}  // namespace lum
