// data_panel_viewer [REPORT.LMT|"" [SAVE.LMT]]: a window that hosts the table
// and query panels the way the database manager will, for checking them by
// hand and under Xvfb. Without a report it makes one with Customers and
// Orders tables on the sample database. The list on the left picks the data
// set whose panel shows; the buttons add a table or query, delete, show the
// data, and save the report. On closing it prints each data set's
// properties to standard output. "Add lookup..." and "Modules..." open the
// lookup field and data-module link dialogs (the lookup's answer is printed).
#include "designer/designer.h"
#include "designer/edit_manager.h"
#include "designer/ui/data_panels/db_data_set_panel.h"
#include "designer/ui/data_panels/dm_link_dialog.h"
#include "designer/ui/data_panels/lookup_dialog.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "document/data_module.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/system/ui_services.h"
#include "shell/ui/desktop_start_up.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

using namespace lum;

namespace {

// Pairs the edit manager's i-th registration with the i-th panel and returns the first whose
// registered class equals the data set's exact class; a subclass matches no registration unless it
// has its own. A null data set, or a class with no registration, gives nullptr. The loop stops at
// whichever of the two lists is shorter.
TLumEditPanel* PanelFor(const std::vector<QObject*>& panels, const TDataSet* ds)
{
    const TLumEditManager& manager = TLumEditManager::Instance();
    for (int i = 0; i < manager.Count() && size_t(i) < panels.size(); ++i)
        if (ds && manager.Items(i).componentClass == ds->ClassType())
            return static_cast<TLumEditPanel*>(panels[size_t(i)]);
    return nullptr;
}

// Prints one line for each table or query the form owns, in component order; any other component
// is skipped. A missing master source or data source prints as an empty name, and simplified()
// folds the SQL onto one line, so each data set stays on a single line.
void PrintDataSets(TComponent* form)
{
    for (TComponent* c : form->ComponentList()) {
        if (auto* t = dynamic_cast<TTable*>(c))
            std::printf("%s: TTable Database=%s TableName=%s IndexName=%s MasterSource=%s MasterFields=%s\n",
                        qPrintable(t->Name()), qPrintable(t->DatabaseName()), qPrintable(t->TableName()),
                        qPrintable(t->IndexName()), t->MasterSource() ? qPrintable(t->MasterSource()->Name()) : "",
                        qPrintable(t->MasterFields()));
        else if (auto* q = dynamic_cast<TQuery*>(c))
            std::printf("%s: TQuery Database=%s DataSource=%s SQL=%s\n", qPrintable(q->Name()),
                        qPrintable(q->DatabaseName()), q->DataSource() ? qPrintable(q->DataSource()->Name()) : "",
                        qPrintable(q->SQL()->Text().simplified()));
    }
    // Flushed at once so that a script reading the piped output sees the lines before the
    // application is freed.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartUpDesktop();
    // The form is owned by the application object, so FreeApplication at the end frees it along
    // with any data modules.
    auto* form = new TLumReportForm(Application());
    form->SetName(QStringLiteral("frmPanels"));
    // An empty first argument counts as no report. That lets a save path be given while still
    // using the built-in sample.
    if (argc > 1 && argv[1][0]) {
        // A report that fails to load ends the program with status 1 before any window is made.
        if (!LoadReportFromFile(form, QString::fromLocal8Bit(argv[1])))
            return 1;
    } else {
        auto* customers = new TTable(form);
        customers->SetName(QStringLiteral("Customers"));
        customers->SetDatabaseName(QStringLiteral("LumenoDemo"));
        customers->SetTableName(QStringLiteral("customers"));
        // Each table gets its own data source, so the sample offers something that a master source
        // or a query's data source can point at.
        auto* ds = new TDataSource(form);
        ds->SetName(QStringLiteral("DsCustomers"));
        ds->SetDataSet(customers);
        auto* orders = new TTable(form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(QStringLiteral("LumenoDemo"));
        orders->SetTableName(QStringLiteral("orders"));
        auto* dsOrders = new TDataSource(form);
        dsOrders->SetName(QStringLiteral("DsOrders"));
        dsOrders->SetDataSet(orders);
        // Two loaded modules for the module-link dialog.
        for (const char* name : {"dmSales", "dmStaff"})
            (new TLumDataModule(Application()))->SetName(QLatin1String(name));
    }
    // An empty path makes the Save button only write the panel back and flush, without saving
    // anything.
    const QString saveAs = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    TCustomLumDesigner designer;
    designer.SetRoot(form);
    // The designer lives on the stack, so it is detached from the form again before
    // FreeApplication frees the form.
    form->SetDesigner(&designer);

    QWidget window;
    window.setObjectName(QStringLiteral("DataPanelViewer"));
    window.setWindowTitle(QStringLiteral("Data panels"));
    auto* list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("DataSets"));
    auto* page = new QWidget(&window);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // One panel is created per edit-manager registration, in registration order. All of them sit
    // in the same layout, and show() keeps at most one visible.
    const std::vector<QObject*> panels = CreateLumEditors(page);
    for (QObject* p : panels) {
        auto* panel = static_cast<TLumEditPanel*>(p);
        pageLayout->addWidget(panel);
        // Appends " *" to the title the first time any panel reports a change; later changes leave
        // it as it is.
        panel->DsgnPanel().modified = [&window] {
            if (!window.windowTitle().endsWith(QLatin1Char('*')))
                window.setWindowTitle(window.windowTitle() + QStringLiteral(" *"));
        };
        // Answers the panel's questions about the report's main data set. kIsDataModule is always
        // false here. kIsPrimary is true only when the report's DataSet is ds. Any other request
        // writes to the report: flag true makes ds the main data set. Flag false clears it only
        // when ds is the current one, so clearing Orders while Customers is primary keeps
        // Customers.
        panel->DsgnPanel().reportDataSet = [form](TDataSet* ds, int request, bool& flag) {
            TQReport* report = FindFormReport(form);
            if (request == TLumDsgnPanel::kIsDataModule)
                flag = false;
            else if (request == TLumDsgnPanel::kIsPrimary)
                flag = report && ds && report->DataSet() == ds;
            else if (report)
                report->SetDataSet(flag ? ds : (report->DataSet() == ds ? nullptr : report->DataSet()));
        };
    }
    // The panel currently bound and visible, or nullptr when the selected data set has no panel.
    TLumEditPanel* shown = nullptr;
    // Only components that are TDBDataSet are listed, by name. The list text is the only link back
    // to the component, which current() resolves by name.
    const auto refill = [&] {
        list->clear();
        for (TComponent* c : form->ComponentList())
            if (dynamic_cast<TDBDataSet*>(c))
                list->addItem(c->Name());
    };
    // Returns nullptr when nothing is selected or the named component is not a data set.
    const auto current = [&]() -> TDataSet* {
        return list->currentItem() ? dynamic_cast<TDataSet*>(form->FindComponent(list->currentItem()->text()))
                                   : nullptr;
    };
    // An edit that cannot be written back keeps its data set selected.
    const auto show = [&](TDataSet* ds) {
        // Unbinding the old panel is where its edits are written back, so it can throw. On success
        // the panel is hidden.
        try {
            if (shown) {
                shown->DsgnPanel().SetComponent(nullptr);
                shown->hide();
            }
        } catch (...) {
            ShowCurrentException();
            if (TDataSet* kept = shown->DsgnPanel().Component()) {
                // The signal is blocked so that restoring the selection does not call show()
                // again.
                const QSignalBlocker block(list);
                list->setCurrentItem(list->findItems(kept->Name(), Qt::MatchExactly).value(0));
            }
            // Returning here leaves the old panel shown and bound.
            return;
        }
        // The panel is chosen by class. With no matching panel, shown becomes nullptr and the page
        // stays empty.
        shown = PanelFor(panels, ds);
        if (shown) {
            shown->show();
            shown->DsgnPanel().SetComponent(ds);
        }
    };
    // Every change of the selected row goes through show(), including the selections made by add
    // and restored by refill.
    QObject::connect(list, &QListWidget::currentRowChanged, &window, [&] { show(current()); });
    auto* buttons = new QVBoxLayout;
    // Each handler runs inside try/catch and shows its exception with ShowCurrentException, so no
    // exception leaves a Qt slot.
    const auto button = [&](const char* name, const char* text, std::function<void()> f) {
        auto* b = new QPushButton(QLatin1String(text), &window);
        b->setObjectName(QLatin1String(name));
        QObject::connect(b, &QPushButton::clicked, &window, [f] {
            try {
                f();
            } catch (...) {
                ShowCurrentException();
            }
        });
        buttons->addWidget(b);
    };
    // The registration index also indexes panels; the buttons pass 0 for tables and 1 for queries.
    // An index past the last panel does nothing. The shown panel is unbound first, which writes
    // its edits back; if that throws, the button wrapper reports it and nothing is created.
    const auto add = [&](size_t registration) {
        if (registration >= panels.size())
            return;
        if (shown)
            shown->DsgnPanel().SetComponent(nullptr);
        auto* panel = static_cast<TLumEditPanel*>(panels[registration]);
        // A null result creates nothing, and the list is left as it was.
        if (TDataSet* made = panel->DsgnPanel().CreateObj(form)) {
            refill();
            // Selecting the new name fires currentRowChanged, so show() binds the matching panel
            // to the new data set.
            list->setCurrentItem(list->findItems(made->Name(), Qt::MatchExactly).value(0));
        }
    };
    button("btnAddTable", "Add table", [&] { add(0); });
    button("btnAddQuery", "Add query", [&] { add(1); });
    button("btnDelete", "Delete", [&] {
        TDataSet* ds = current();
        // The shown panel performs the delete. Only on success is it hidden and shown cleared,
        // before refill changes the list, so the show() that follows has no panel to unbind from
        // the deleted data set.
        if (shown && ds && shown->DsgnPanel().DeleteObj(ds)) {
            shown->hide();
            shown = nullptr;
            refill();
        }
    });
    button("btnShowData", "Show data", [&] {
        // Writes pending panel edits into the component first, so the data dialog opens with the
        // values on screen.
        if (shown)
            shown->DsgnPanel().OnPanelToComponent();
        if (TDataSet* ds = current())
            ShowDataSet(form, ds, true, true);
    });
    button("btnLookup", "Add lookup...", [&] {
        TDataSet* ds = current();
        if (!ds)
            return;
        // The lookup's field name, type and size are printed only when the dialog is accepted.
        TfrmLookUp dialog(ds, &window);
        if (dialog.Execute())
            std::printf("lookup %s type=%d size=%d\n", qPrintable(dialog.FieldName()), int(dialog.FieldType()),
                        dialog.FieldSize());
        std::fflush(stdout);
    });
    button("btnModules", "Modules...", [&] { TfrmDmLink::Execute(form, &window); });
    button("btnSave", "Save", [&] {
        // Writes the panel back first, so the saved report holds its latest edits.
        if (shown)
            shown->DsgnPanel().OnPanelToComponent();
        if (!saveAs.isEmpty() && SaveReportToFile(form, saveAs))
            std::printf("saved %s\n", qPrintable(saveAs));
        std::fflush(stdout);
    });
    buttons->addStretch();
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);
    // Fills the list once before the window shows; the buttons call refill again after adds and
    // deletes.
    refill();
    window.resize(760, 420);
    window.show();
    // After the event loop ends, the shown panel is unbound (writing its edits back), every panel
    // is released, and only then are the data sets printed, so the output has the final values.
    const int result = app.exec();
    if (shown)
        shown->DsgnPanel().SetComponent(nullptr);
    for (QObject* p : panels)
        static_cast<TLumEditPanel*>(p)->DsgnPanel().Release();
    PrintDataSets(form);
    // The designer is detached before FreeApplication frees the form, because the designer object
    // outlives that call on the stack.
    form->SetDesigner(nullptr);
    FreeApplication();
    return result;
}
