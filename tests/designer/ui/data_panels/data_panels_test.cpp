// The table and query panels on the test database (SQLite and PostgreSQL):
// filling from a data set and writing back every property, nothing half
// written when a value is refused, the lists loaded on entering, creating a
// data set with its data source and deleting both, the manager's callbacks,
// and the query's SQL with its parameters.
#include "codeedit/code_editor.h"
#include "codeedit/lum_code_edit.h"
#include "designer/designer.h"
#include "designer/edit_manager.h"
#include "designer/ui/data_panels/data_set_model.h"
#include "designer/ui/data_panels/master_detail_dialog.h"
#include "designer/ui/data_panels/query_panel.h"
#include "designer/ui/data_panels/register_data_panels.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "designer/ui/data_panels/table_panel.h"
#include "document/report_run.h"
#include "document/ui/collection_editor.h"
#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/data/session.h"
#include "framework/system/scripted_services.h"
#include "tests/designer/ui/data_panels/data_panels_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// The shared form with a log of the manager's callbacks.
class DataPanels : public DataPanelsTest {
protected:
    // Panel builds and initialises a panel, counts every modified call and logs every manager
    // request as name:request:flag. The flag is logged as 0 or 1 before the answer is set.
    // kIsPrimary is answered with whether the data set is primary, and kIsDataModule with
    // moduleManaged.
    template <class TPanelClass>
    std::unique_ptr<TPanelClass> Panel()
    {
        auto panel = std::make_unique<TPanelClass>();
        panel->DsgnPanel().Init();
        panel->DsgnPanel().modified = [this] { ++modified; };
        panel->DsgnPanel().reportDataSet = [this](TDataSet* ds, int request, bool& flag) {
            requests << QStringLiteral("%1:%2:%3").arg(ds ? ds->Name() : QString()).arg(request).arg(flag);
            if (request == TLumDsgnPanel::kIsPrimary)
                flag = ds == primary;
            else if (request == TLumDsgnPanel::kIsDataModule)
                flag = moduleManaged;
        };
        return panel;
    }

    int modified = 0;
    QStringList requests;
    TDataSet* primary = nullptr;
    bool moduleManaged = false;
};

// Orders gets an index, a master source and master fields, so every control has a value to show.
TEST_P(DataPanels, TablePanel_FillsFromTheTable)
{
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterSource(dsCustomers);
    orders->SetMasterFields(QStringLiteral("id"));
    // Making orders the primary data set makes the toggle visible and checked.
    primary = orders;
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);
    EXPECT_EQ(panel->edName()->text(), QStringLiteral("Orders"));
    EXPECT_EQ(panel->cbDataBase()->currentText(), database_);
    EXPECT_EQ(panel->cbTableName()->currentText(), QStringLiteral("orders"));
    EXPECT_EQ(panel->cbIndex()->currentText(), QStringLiteral("orders_by_customer"));
    EXPECT_EQ(panel->cbMaster()->currentText(), QStringLiteral("DsCustomers"));
    EXPECT_TRUE(panel->btnMasterDetail()->isEnabled());
    EXPECT_FALSE(panel->SpeedButton1()->isHidden());
    EXPECT_TRUE(panel->SpeedButton1()->isChecked());
    EXPECT_EQ(modified, 0) << "filling marks nothing modified";

    // A module is managed: no primary data set toggle.
    moduleManaged = true;
    // Switching to customers, which has no master source here, hides the toggle when modules are
    // managed. It also disables the master-detail button and leaves the master text empty.
    panel->DsgnPanel().SetComponent(customers);
    EXPECT_TRUE(panel->SpeedButton1()->isHidden());
    EXPECT_FALSE(panel->btnMasterDetail()->isEnabled());
    EXPECT_TRUE(panel->cbMaster()->currentText().isEmpty());
}

// Each row edits one control and writes the panel back.
struct TableEdit {
    const char* what;
    std::function<void(TTablePanel&)> edit;
    std::function<QString(TTable*, TDataSource*)> read;
    const char* expected;
};

TEST_P(DataPanels, TablePanel_WritesEveryPropertyBack)
{
    // The database case appends "x" and checks only the last character, because the full name
    // depends on the backend.
    const TableEdit cases[] = {
        {"the name", [](TTablePanel& p) { p.edName()->setText(QStringLiteral("Sales")); },
         [](TTable* t, TDataSource*) { return t->Name(); }, "Sales"},
        {"the table name", [](TTablePanel& p) { p.cbTableName()->setEditText(QStringLiteral("items")); },
         [](TTable* t, TDataSource*) { return t->TableName(); }, "items"},
        {"an index", [](TTablePanel& p) { p.cbIndex()->setEditText(QStringLiteral("orders_by_customer")); },
         [](TTable* t, TDataSource*) { return t->IndexName(); }, "orders_by_customer"},
        {"the bracketed primary item clears the index name",
         [](TTablePanel& p) { p.cbIndex()->setEditText(TTablePanel::PrimaryItem()); },
         [](TTable* t, TDataSource*) { return t->IndexName(); }, ""},
        {"a master by the designer's name",
         [](TTablePanel& p) { p.cbMaster()->setEditText(QStringLiteral("DsCustomers")); },
         [](TTable* t, TDataSource* s) { return QString::number(t->MasterSource() == s); }, "1"},
        {"the none item clears the master", [](TTablePanel& p) { p.cbMaster()->setEditText(TTablePanel::NoneItem()); },
         [](TTable* t, TDataSource*) { return QString::number(t->MasterSource() == nullptr); }, "1"},
        {"a master text that names nothing clears it",
         [](TTablePanel& p) { p.cbMaster()->setEditText(QStringLiteral("Nobody")); },
         [](TTable* t, TDataSource*) { return QString::number(t->MasterSource() == nullptr); }, "1"},
        {"the database", [this](TTablePanel& p) { p.cbDataBase()->setEditText(database_ + QStringLiteral("x")); },
         [](TTable* t, TDataSource*) { return t->DatabaseName().right(1); }, "x"},
    };
    for (const TableEdit& c : cases) {
        // Orders is reset and opened before every case, so each edit starts from the same state.
        // The check that the table was closed while writing then means something.
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(database_);
        orders->SetTableName(QStringLiteral("orders"));
        orders->SetIndexName(QStringLiteral("orders_by_customer"));
        orders->SetMasterSource(dsCustomers);
        orders->Open();
        auto panel = Panel<TTablePanel>();
        panel->DsgnPanel().SetComponent(orders);
        c.edit(*panel);
        // Clearing the component writes the panel back to orders.
        panel->DsgnPanel().SetComponent(nullptr);
        EXPECT_FALSE(orders->Active()) << c.what << ": the table is closed to be written";
        EXPECT_EQ(c.read(orders, dsCustomers), QLatin1String(c.expected)) << c.what;
    }
}

TEST_P(DataPanels, TablePanel_ARefusedValueLeavesEveryPropertyAsItWas)
{
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);

    // An invalid name: the text is selected, a beep, nothing written.
    panel->edName()->setText(QStringLiteral("1 bad"));
    panel->cbTableName()->setEditText(QStringLiteral("items"));
    panel->DsgnPanel().OnPanelToComponent();
    EXPECT_EQ(ui->BeepCount(), 1);
    EXPECT_EQ(panel->edName()->selectedText(), QStringLiteral("1 bad"));
    EXPECT_EQ(orders->Name(), QStringLiteral("Orders"));
    EXPECT_EQ(orders->TableName(), QStringLiteral("orders"));

    // A master that would close a circle: raised, and nothing written.
    customers->SetMasterSource(dsOrders);
    panel->edName()->setText(QStringLiteral("Sales"));
    panel->cbMaster()->setEditText(QStringLiteral("DsCustomers"));
    // The throw comes before anything is written: the new name, the index and the missing master
    // all stay as they were.
    EXPECT_ANY_THROW(panel->DsgnPanel().OnPanelToComponent());
    EXPECT_EQ(orders->Name(), QStringLiteral("Orders"));
    EXPECT_EQ(orders->TableName(), QStringLiteral("orders"));
    EXPECT_EQ(orders->IndexName(), QStringLiteral("orders_by_customer"));
    EXPECT_EQ(orders->MasterSource(), nullptr);
}

TEST_P(DataPanels, TablePanel_LoadsDatabasesTablesAndIndexesOnEntering)
{
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);
    // The table list contains the test tables and keeps the current text. The index list starts
    // with "[ Primary ]".
    panel->LoadTableNames();
    const QStringList tables = Items(panel->cbTableName());
    for (const char* name : {"customers", "orders", "empty_table"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;
    EXPECT_EQ(panel->cbTableName()->currentText(), QStringLiteral("orders")) << "loading keeps the text";
    panel->LoadIndexNames();
    const QStringList indexes = Items(panel->cbIndex());
    ASSERT_FALSE(indexes.isEmpty());
    EXPECT_EQ(indexes.front(), QStringLiteral("[ Primary ]"));
    EXPECT_TRUE(indexes.contains(QStringLiteral("orders_by_customer")));

    // A table that is not there, then a database that is neither configured
    // nor a file: empty lists, no error shown.
    panel->cbTableName()->setEditText(QStringLiteral("no_such_table"));
    panel->LoadIndexNames();
    EXPECT_TRUE(Items(panel->cbIndex()).isEmpty());
    // Changing the database clears the table name and counts as a modification. A path that does
    // not exist gives an empty table list with no message.
    panel->cbDataBase()->setEditText(QStringLiteral("/no/such/place.db"));
    EXPECT_TRUE(panel->cbTableName()->currentText().isEmpty()) << "a new database clears the table name";
    panel->LoadTableNames();
    EXPECT_TRUE(Items(panel->cbTableName()).isEmpty());
    EXPECT_TRUE(ui->Messages().isEmpty());
    EXPECT_GE(modified, 1);
}

TEST_P(DataPanels, TablePanel_ListsTheOtherDataSourcesAsMasters)
{
    TQuery* query = Query(QStringLiteral("SELECT 1"));
    query->SetName(QStringLiteral("Totals"));
    SourceOf(query)->SetName(QStringLiteral("DsTotals"));
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);
    // onEnter fills the master list with "[ None ]" and then the form's other data sources.
    // DsOrders, the table's own source, is left out.
    panel->cbMaster()->onEnter();
    EXPECT_EQ(Items(panel->cbMaster()),
              QStringList({QStringLiteral("[ None ]"), QStringLiteral("DsCustomers"), QStringLiteral("DsTotals")}));
    // Entering again (as when the list's popup closes) keeps the item chosen.
    panel->cbMaster()->setCurrentIndex(2);
    // Entering again refills the list but keeps the current index and text.
    panel->cbMaster()->onEnter();
    EXPECT_EQ(panel->cbMaster()->currentIndex(), 2);
    EXPECT_EQ(panel->cbMaster()->currentText(), QStringLiteral("DsTotals"));
}

TEST_P(DataPanels, TablePanel_MarksModifiedOnRealChangesOnly)
{
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);
    // setText does not emit textEdited, so the edit is signalled by hand. A name that differs from
    // the current one only in case does not count as modified.
    panel->edName()->setText(QStringLiteral("orders"));
    emit panel->edName()->textEdited(QStringLiteral("orders"));
    EXPECT_EQ(modified, 0) << "the same name in another case";
    emit panel->edName()->textEdited(QStringLiteral("Orders2"));
    EXPECT_EQ(modified, 1);
    // Typing on in the database box is settled on leaving.
    panel->cbDataBase()->onEnter();
    panel->cbDataBase()->setEditText(database_ + QStringLiteral("z"));
    EXPECT_EQ(modified, 1);
    panel->cbDataBase()->onLeave();
    EXPECT_EQ(modified, 2);
}

TEST_P(DataPanels, TablePanel_TheToggleAsksTheManager)
{
    auto panel = Panel<TTablePanel>();
    panel->DsgnPanel().SetComponent(orders);
    // The log is cleared so only the toggle's two requests remain. Their flags are 1 and then 0,
    // as passed.
    requests.clear();
    panel->PrimaryToggled(true);
    panel->PrimaryToggled(false);
    EXPECT_EQ(requests, QStringList({QStringLiteral("Orders:0:1"), QStringLiteral("Orders:0:0")}));
}

TEST_P(DataPanels, Create_NamesTheDataSetAndItsSourceWithTheSameFreeNumber)
{
    auto panel = Panel<TTablePanel>();
    // Ds1 is taken, so 1 is not free for both names. The data set and its source both get 2.
    auto* taken = new TComponent(form.Get());
    taken->SetName(QStringLiteral("Ds1"));
    TDataSet* made = panel->DsgnPanel().CreateObj(form.Get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), QStringLiteral("Table2"));
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("Ds2")));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DataSet(), made);
    // The new table copies the database of the form's first database data set, which is customers.
    EXPECT_EQ(static_cast<TTable*>(made)->DatabaseName(), database_) << "copied from the first database data set";

    auto query = Panel<TQueryPanel>();
    // 2 is now used, so the query and its source get 3.
    TDataSet* sql = query->DsgnPanel().CreateObj(form.Get());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->Name(), QStringLiteral("SQL3"));
    EXPECT_NE(form->FindComponent(QStringLiteral("Ds3")), nullptr);
}

TEST_P(DataPanels, Delete_OnlyATableThatADataSourceOfItsOwnerShows)
{
    auto panel = Panel<TTablePanel>();
    TTable* alone = Table(QStringLiteral("items"));
    alone->SetName(QStringLiteral("Alone"));
    // Alone has no data source on its owner, so DeleteObj refuses it and leaves it in place.
    EXPECT_FALSE(panel->DsgnPanel().DeleteObj(alone));
    EXPECT_EQ(form->FindComponent(QStringLiteral("Alone")), alone);

    panel->DsgnPanel().SetComponent(orders);
    // Deleting orders removes DsOrders as well and clears the panel's component.
    EXPECT_TRUE(panel->DsgnPanel().DeleteObj(orders));
    EXPECT_EQ(form->FindComponent(QStringLiteral("Orders")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("DsOrders")), nullptr);
    EXPECT_EQ(panel->DsgnPanel().Component(), nullptr) << "the panel lets go of the deleted table";
}

TEST_P(DataPanels, QueryPanel_RoundTripsNameDatabaseMasterAndSql)
{
    TQuery* query = Query(QStringLiteral("SELECT * FROM orders WHERE customer_id = :id"));
    query->SetName(QStringLiteral("OrdersOf"));
    query->SetDataSource(dsCustomers);
    auto panel = Panel<TQueryPanel>();
    // The editor must exist straight after Panel(), before any component is set.
    ASSERT_NE(panel->SqlEditor(), nullptr) << "the editor is made at the first language initialisation";
    panel->DsgnPanel().SetComponent(query);
    EXPECT_EQ(panel->edName()->text(), QStringLiteral("OrdersOf"));
    EXPECT_EQ(panel->cbMaster()->currentText(), QStringLiteral("DsCustomers"));
    EXPECT_EQ(panel->SqlEditor()->GetText().trimmed(), QStringLiteral("SELECT * FROM orders WHERE customer_id = :id"));
    EXPECT_TRUE(panel->btnParameters()->isEnabled());

    panel->edName()->setText(QStringLiteral("Sales"));
    panel->cbMaster()->setEditText(TLumDBDataSetPanel::NoneItem());
    // The two-line SQL is written back as two list lines. Opening the query then returns the one
    // customer in Oslo.
    panel->SqlEditor()->SetText(QStringLiteral("SELECT name FROM customers\nWHERE city = 'Oslo'"));
    panel->DsgnPanel().SetComponent(nullptr);
    EXPECT_EQ(query->Name(), QStringLiteral("Sales"));
    EXPECT_EQ(query->DataSource(), nullptr);
    EXPECT_EQ(query->SQL()->ToStringList(),
              QStringList({QStringLiteral("SELECT name FROM customers"), QStringLiteral("WHERE city = 'Oslo'")}));
    query->Open();
    EXPECT_EQ(Column(query, QStringLiteral("name")), QStringList({QStringLiteral("Zeta Traders")}));
}

TEST_P(DataPanels, QueryPanel_TheParametersButtonFollowsTheTypedSqlWithoutTouchingTheQuery)
{
    // The query's own SQL has no parameter, so the button state below can only come from the typed
    // text.
    TQuery* query = Query(QStringLiteral("SELECT * FROM customers"));
    query->SetName(QStringLiteral("Q"));
    auto panel = Panel<TQueryPanel>();
    panel->DsgnPanel().SetComponent(query);
    struct Case {
        const char* what;
        const char* sql;
        bool parameters;
    };
    const Case cases[] = {
        {"a parameter", "SELECT * FROM customers WHERE city = :Country", true},
        {"a cast is no parameter", "SELECT id::text FROM customers", false},
        {"a colon inside a string is no parameter", "SELECT ':x' FROM customers", false},
        {"unbalanced quotes end the scan without a parameter", "SELECT 'open FROM customers WHERE a = :b", false},
        {"a comment hides a parameter", "SELECT 1 -- :hidden", false},
    };
    // Each case types SQL into the editor only. The query's SQL and parameters must stay
    // untouched, while modified rises at least once per case.
    for (const Case& c : cases) {
        panel->SqlEditor()->SetText(QString::fromUtf8(c.sql));
        EXPECT_EQ(panel->btnParameters()->isEnabled(), c.parameters) << c.what;
        EXPECT_EQ(query->SQL()->Text().trimmed(), QStringLiteral("SELECT * FROM customers")) << c.what;
        EXPECT_EQ(query->ParamCount(), 0) << c.what;
    }
    EXPECT_GE(modified, int(std::size(cases)));
}

TEST_P(DataPanels, QueryPanel_ParametersAreTypedIntoTheEditorColonsAndAll)
{
    TQuery* query = Query(QString());
    query->SetName(QStringLiteral("Q"));
    // The program's highlighting editor, painted by the host (no widget of its own).
    InstallLumCodeEdit();
    // TBack puts the standard memo class back when the test ends, even after a failed ASSERT, so
    // later panels get their usual editor.
    struct TBack {
        ~TBack() { detail::SetCodeEditorClass(TLumStandardMemo::StaticClass()); }
    } back;
    auto panel = Panel<TQueryPanel>();
    ASSERT_EQ(panel->SqlEditorControl()->ClassType(), TLumCodeEdit::StaticClass());
    panel->resize(500, 400);
    panel->show();
    panel->DsgnPanel().SetComponent(query);
    // The editor has no widget of its own, so key events go to the TFormHost that paints it.
    auto* host = panel->findChild<TFormHost*>();
    ASSERT_NE(host, nullptr);
    panel->SqlEditorControl()->SetFocus();
    // Symbols typed with Shift have no key of their own; they are
    // characters all the same.
    for (QChar c : QStringLiteral("WHERE a = :Country (x)")) {
        // Colon and parentheses get their own key codes with Shift. Letters use their upper-case
        // code, since Qt::Key_A through Qt::Key_Z equal 'A' through 'Z'. The text argument carries
        // the real character.
        const bool shifted = QStringLiteral(":()").contains(c);
        const int key = c == QLatin1Char(':') ? Qt::Key_Colon
            : c == QLatin1Char('(')           ? Qt::Key_ParenLeft
            : c == QLatin1Char(')')           ? Qt::Key_ParenRight
            : c == QLatin1Char(' ')           ? Qt::Key_Space
            : c == QLatin1Char('=')           ? Qt::Key_Equal
                                              : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        QApplication::sendEvent(host, &press);
        QKeyEvent release(QEvent::KeyRelease, key, shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        QApplication::sendEvent(host, &release);
    }
    // The colon arrives as typed, so the parameter scan enables the button.
    EXPECT_EQ(panel->SqlEditor()->GetText().trimmed(), QStringLiteral("WHERE a = :Country (x)"));
    EXPECT_TRUE(panel->btnParameters()->isEnabled());
}

TEST_P(DataPanels, QueryPanel_AnInvalidNameIsRaisedAndNothingWritten)
{
    TQuery* query = Query(QStringLiteral("SELECT 1"));
    query->SetName(QStringLiteral("Q"));
    auto panel = Panel<TQueryPanel>();
    panel->DsgnPanel().SetComponent(query);
    // "Customers" is already the name of the fixture's table on the form.
    panel->edName()->setText(QStringLiteral("Customers"));
    panel->SqlEditor()->SetText(QStringLiteral("SELECT 2"));
    // The query panel throws instead of beeping, and neither the name nor the new SQL is written.
    EXPECT_ANY_THROW(panel->DsgnPanel().OnPanelToComponent());
    EXPECT_EQ(ui->BeepCount(), 0) << "the query panel raises instead of beeping";
    EXPECT_EQ(query->Name(), QStringLiteral("Q"));
    EXPECT_EQ(query->SQL()->Text().trimmed(), QStringLiteral("SELECT 1"));
}

TEST_P(DataPanels, QueryPanel_ParametersOpensTheCollectionEditorOnTheQueryParams)
{
    TQuery* query = Query(QStringLiteral("SELECT * FROM customers WHERE city = :Country"));
    query->SetName(QStringLiteral("ByCountry"));
    auto panel = Panel<TQueryPanel>();
    panel->DsgnPanel().SetComponent(query);
    // The editor's parameters (City, Name) differ from the query's (Country).
    panel->SqlEditor()->SetText(QStringLiteral("SELECT * FROM customers WHERE city = :City AND name = :Name"));
    QString title;
    QStringList listed;
    ui->QueueQtDialog([&](QDialog& d) {
        auto& editor = dynamic_cast<TfrmLumCollectionEditor&>(d);
        title = editor.windowTitle();
        listed = Items(editor.CollectionItems());
        return int(QDialog::Rejected);
    });
    // Clicking first writes the panel back, so the collection editor lists the typed SQL's two
    // parameters.
    panel->ParametersClicked();
    EXPECT_EQ(title, QStringLiteral("Editing : ByCountry.Params"));
    // The panel was written first: the editor lists the typed SQL's parameters.
    EXPECT_EQ(listed, QStringList({QStringLiteral("City"), QStringLiteral("Name")}));
    EXPECT_EQ(query->ParamCount(), 2);
}

// Each TEST_P in DataPanels runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, DataPanels, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         BackendName);

// A PostgreSQL server that does not answer (nothing listens on the port):
// empty lists and a message, at once.
TEST(UnreachableServer, GivesEmptyListsAndMessagesNeverAHang)
{
    auto services = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices* ui = services.get();
    TUiScope scope(std::move(services));
    Session()->AddAlias({QStringLiteral("NoServer"), QStringLiteral("QPSQL"), QStringLiteral("nothing"),
                         QStringLiteral("127.0.0.1"), 1, QStringLiteral("nobody")});
    TOwned<TComponent> form(new TComponent(nullptr));
    auto* master = new TTable(form.Get());
    master->SetDatabaseName(QStringLiteral("NoServer"));
    master->SetTableName(QStringLiteral("customers"));
    auto* detail = new TTable(form.Get());
    detail->SetName(QStringLiteral("Detail"));
    detail->SetDatabaseName(QStringLiteral("NoServer"));
    detail->SetTableName(QStringLiteral("orders"));

    TTablePanel panel;
    panel.DsgnPanel().Init();
    // Loading lists through the unreachable alias fails quietly: empty lists and no messages.
    panel.DsgnPanel().SetComponent(detail);
    panel.LoadTableNames();
    EXPECT_TRUE(Items(panel.cbTableName()).isEmpty());
    panel.LoadIndexNames();
    EXPECT_TRUE(Items(panel.cbIndex()).isEmpty());
    EXPECT_TRUE(ui->Messages().isEmpty());

    // The master does not open, the table has no index list: both said, the
    // dialog still stands with its first index item.
    ui->QueueMessageResult(IDOK);
    ui->QueueMessageResult(IDOK);
    TfrmMasterDetail dialog(master, detail);
    EXPECT_EQ(ui->Messages().size(), 2);
    EXPECT_EQ(dialog.Indexes()->count(), 1);

    // One IDOK answers the viewer's open error. The queued dialog checks that the grid has no rows
    // and cancels, giving mrCancel and a third message.
    ui->QueueMessageResult(IDOK);
    ui->QueueQtDialog([](QDialog& d) {
        auto& viewer = dynamic_cast<TfrmShowData&>(d);
        EXPECT_EQ(viewer.ModelOf(0)->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ShowDataSet(form.Get(), detail, true, true), mrCancel);
    EXPECT_EQ(ui->Messages().size(), 3);
    // The component is cleared before panel and tables go out of scope.
    panel.DsgnPanel().SetComponent(nullptr);
}

TEST(DataPanelRegistry, TablesThenQueriesEachWithItsPanel)
{
    // Editors are reset before registering, so the count of 2 covers only what RegisterDataPanels
    // adds: the table entry and then the query entry.
    ResetLumEditors();
    RegisterDataPanels();
    const TLumEditManager& manager = TLumEditManager::Instance();
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.Items(0).componentClass, TTable::StaticClass());
    EXPECT_EQ(manager.Items(1).componentClass, TQuery::StaticClass());
    EXPECT_EQ(manager.Items(0).panelClassName, QStringLiteral("TTablePanel"));
    EXPECT_EQ(manager.Items(1).panelClassName, QStringLiteral("TQueryPanel"));
    QWidget page;
    // CreateLumEditors makes one panel per entry, in the same order, parented to page and hidden.
    const std::vector<QObject*> panels = CreateLumEditors(&page);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_NE(dynamic_cast<TTablePanel*>(panels[0]), nullptr);
    EXPECT_NE(dynamic_cast<TQueryPanel*>(panels[1]), nullptr);
    EXPECT_TRUE(static_cast<QWidget*>(panels[0])->isHidden());
    EXPECT_EQ(panels[0]->parent(), &page);
    // The registrations and the view hook are cleared so later tests start without them.
    ResetLumEditors();
    ReportDataSetView() = nullptr;
}

TEST(DsgnPanel, WritesBackToTheOldDataSetBeforeFillingFromTheNewOne)
{
    TOwned<TComponent> owner(new TComponent(nullptr));
    auto* a = new TTable(owner.Get());
    a->SetName(QStringLiteral("A"));
    auto* b = new TTable(owner.Get());
    b->SetName(QStringLiteral("B"));
    TLumDsgnPanel panel;
    QStringList log;
    panel.OnPanelToComponent = [&] { log << "write " + panel.Component()->Name(); };
    panel.OnComponentToPanel = [&] { log << "fill " + panel.Component()->Name(); };
    panel.OnDestroy = [&] { log << QStringLiteral("destroy"); };
    // Setting the same component twice adds no write or fill. Switching writes back to A before
    // filling from B. Clearing writes B. A second Release adds no second destroy.
    panel.SetComponent(a);
    panel.SetComponent(a);
    panel.SetComponent(b);
    panel.SetComponent(nullptr);
    panel.Release();
    panel.Release();
    EXPECT_EQ(log, QStringList({"fill A", "write A", "fill B", "write B", "destroy"}));
    // With no delete handler, DeleteObj returns false.
    EXPECT_FALSE(panel.DeleteObj(a)) << "no handler deletes nothing";

    int told = 0;
    panel.modified = [&] { ++told; };
    {
        // Inside a TDsgnUpdate, Modified calls are held back. They are reported once, when the
        // update ends.
        TDsgnUpdate update(panel);
        panel.Modified();
        panel.Modified();
        EXPECT_EQ(told, 0);
    }
    EXPECT_EQ(told, 1) << "changes inside one update are told once";
}

}  // namespace
}  // namespace lum::test
