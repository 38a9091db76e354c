// Opening and closing the data of a run, on SQLite and on PostgreSQL: a
// detail opens after its masters from the top, every data set of a form and
// of its linked modules is tried though one fails, and closing goes on past
// a data set that does not close.
#include "document/data_module.h"
#include "document/report_run.h"
#include "document/run_data_sets.h"
#include "framework/core/application.h"
#include "framework/data/data_error.h"
#include "framework/data/data_source.h"
#include "framework/system/scripted_services.h"
#include "startup/start_up.h"
#include "tests/document/support/run_test_support.h"
#include "tests/framework/data/data_backends.h"

namespace lum::test {
namespace {

// A table whose closing fails once it has let go of its rows.
class TStubbornTable : public TTable {
public:
    using TTable::TTable;

protected:
    // The base handler runs first, so the table really closes and drops its rows before this
    // throws. Only the change to inactive raises; opening goes through untouched. A caller
    // therefore sees a failed close on a table that is already closed, which is the case the
    // closing test counts.
    void DataEvent(TDataEvent event) override
    {
        TTable::DataEvent(event);
        if (event == TDataEvent::ActiveChanged && !Active())
            throw EDatabaseError(QStringLiteral("the connection went away"));
    }
};

// Each test runs once per backend. The base fixture supplies `Table`, `SourceOf`, `database_` and
// `form_`; this fixture adds only the scripted UI and a few builders.
class OpenDataSets : public BackendTest {
protected:
    // A skipped backend returns before anything starts. Otherwise `ui_` keeps a raw pointer to the
    // scripted services while `scope_` owns them, so tests can queue message answers and read
    // `Messages` and `BeepCount` through `ui_`.
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
    }
    // The form is dropped first, then the application is freed, and the UI scope is released last.
    // This runs even for a skipped backend, where `scope_` is still empty.
    void TearDown() override
    {
        form_.Reset();
        FreeApplication();
        scope_.reset();
    }
    // Returns the same pointer, so a new table can be named inside the expression that makes it.
    TTable* Named(TTable* table, const char* name)
    {
        table->SetName(QLatin1String(name));
        return table;
    }
    // customers -> orders -> items, each the detail of the one before.
    std::vector<TTable*> Chain()
    {
        TTable* customers = Named(Table(QStringLiteral("customers")), "Customers");
        TTable* orders = Named(Table(QStringLiteral("orders")), "Orders");
        orders->SetIndexName(QStringLiteral("orders_by_customer"));
        orders->SetMasterSource(SourceOf(customers));
        orders->SetMasterFields(QStringLiteral("id"));
        TTable* items = Named(Table(QStringLiteral("items")), "Items");
        items->SetMasterSource(SourceOf(orders));
        items->SetMasterFields(QStringLiteral("id"));
        return {customers, orders, items};
    }
    // The table is owned by `owner` and points at a table name the database lacks, so every
    // attempt to open it fails. It serves as a master that does not open and as the failing data
    // set of a form or module.
    TTable* Broken(TComponent* owner, const char* name)
    {
        auto* table = new TTable(owner);
        table->SetName(QLatin1String(name));
        table->SetDatabaseName(database_);
        table->SetTableName(QStringLiteral("no_such_table"));
        return table;
    }

    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
};

// Opening only the deepest detail must open each master first. A second open or close is a no-op
// that still reports success. A null data set is refused both ways.
TEST_P(OpenDataSets, AThreeLevelChainOpensFromTheTopAndClosesFromTheTop)
{
    const std::vector<TTable*> chain = Chain();
    QStringList log;
    TOpenLog a(form_.Get(), chain[0], log), b(form_.Get(), chain[1], log), c(form_.Get(), chain[2], log);
    // The `TOpenLog` objects are made before this, so clearing leaves only the events of the calls
    // below in the log.
    log.clear();
    ASSERT_TRUE(OpenDataSet(chain[2]));
    EXPECT_EQ(log, (QStringList{"open Customers", "open Orders", "open Items"}));
    // The first order of the first customer, and its items.
    EXPECT_EQ(chain[1]->FieldByName(QStringLiteral("id"))->AsInteger(), 12);
    // The expected id and product come from the backend's sample rows. They show that orders
    // followed the customer through `orders_by_customer`, and items followed the order.
    EXPECT_EQ(Column(chain[2], QStringLiteral("product")), (QStringList{"Pad"}));
    log.clear();
    EXPECT_TRUE(OpenDataSet(chain[2])) << "an open data set is open";
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(CloseDataSet(chain[2]));
    EXPECT_EQ(log, (QStringList{"close Customers", "close Orders", "close Items"}));
    EXPECT_TRUE(CloseDataSet(chain[2])) << "a closed data set is closed";
    EXPECT_FALSE(OpenDataSet(nullptr));
    EXPECT_FALSE(CloseDataSet(nullptr));
    EXPECT_TRUE(ui_->Messages().isEmpty());
}

// The master fails, so the detail is never tried. Exactly one error message names the master. The
// raising variant carries the same text in an `ERunError` instead of showing it.
TEST_P(OpenDataSets, AMasterThatDoesNotOpenKeepsItsDetailClosed)
{
    TTable* master = Broken(form_.Get(), "Master");
    TTable* detail = Named(Table(QStringLiteral("orders")), "Detail");
    detail->SetMasterSource(SourceOf(master));
    detail->SetMasterFields(QStringLiteral("id"));
    // The one message box is answered in advance; a second message would find no queued answer.
    ui_->QueueMessageResult(IDOK);
    EXPECT_FALSE(OpenDataSet(detail));
    EXPECT_FALSE(detail->Active());
    ASSERT_EQ(ui_->Messages().size(), 1) << "one message, for the master";
    EXPECT_TRUE(ui_->Messages()[0].text.startsWith(QLatin1String("Data set Master does not open: ")));
    EXPECT_EQ(ui_->Messages()[0].flags & kMbIconMask, MB_ICONERROR);
    try {
        OpenDataSetOrRaise(detail);
        ADD_FAILURE() << "the batch road raises";
    } catch (const ERunError& e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("Data set Master does not open: ")));
    }
}

// Every data set is tried; only the form's own count for the result.
TEST_P(OpenDataSets, EveryDataSetOfTheFormAndItsModulesIsTriedThoughOneFails)
{
    // The two cases differ only in who owns the broken table. Each case builds a fresh module pair
    // that links in a circle, then tears it down at the end.
    const struct Case {
        const char* sentence;
        bool brokenOnForm;
        bool result;
    } cases[] = {
        {"a failing data set of the form makes the result false", true, false},
        {"a failing data set of a linked module is shown but not counted", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        auto* module = new TLumDataModule(Application());
        auto* inModule = new TTable(module);
        inModule->SetName(QStringLiteral("InModule"));
        inModule->SetDatabaseName(database_);
        inModule->SetTableName(QStringLiteral("categories"));
        // A second module that links back to the first must not send the walk round.
        auto* other = new TLumDataModule(Application());
        auto* back = new TLumDataModuleLink(other);
        back->SetDataModule(module);
        auto* otherTable = new TTable(other);
        otherTable->SetName(QStringLiteral("OtherTable"));
        otherTable->SetDatabaseName(database_);
        otherTable->SetTableName(QStringLiteral("customers"));
        auto* toOther = new TLumDataModuleLink(module);
        toOther->SetDataModule(other);
        // The cast gives both arms of the conditional the common type `TComponent*`.
        TTable* broken = Broken(c.brokenOnForm ? static_cast<TComponent*>(form_.Get()) : module, "Broken");
        auto* link = new TLumDataModuleLink(form_.Get());
        link->SetDataModule(module);
        TTable* own = Table(QStringLiteral("orders"));
        // Messages left from the previous case are counted here, so only this case's single
        // failure message is compared.
        const qsizetype shown = ui_->Messages().size();
        ui_->QueueMessageResult(IDOK);
        EXPECT_EQ(OpenAllDataSets(form_.Get()), c.result);
        EXPECT_FALSE(broken->Active());
        EXPECT_TRUE(inModule->Active());
        EXPECT_TRUE(otherTable->Active());
        EXPECT_TRUE(own->Active());
        // Either way exactly one failure is shown; only where it lives decides the result.
        EXPECT_EQ(ui_->Messages().size() - shown, 1);
        // Closing takes the form's own and leaves the modules' open for the next run.
        EXPECT_TRUE(CloseAllDataSets(form_.Get()));
        EXPECT_FALSE(own->Active());
        EXPECT_TRUE(inModule->Active());
        // A fresh form replaces the old one and its tables. The modules are owned by
        // `Application()`, so they are freed explicitly before the next case makes new ones.
        form_.Reset(new TComponent(nullptr));
        module->Free();
        other->Free();
    }
    EXPECT_FALSE(OpenAllDataSets(nullptr));
    EXPECT_FALSE(CloseAllDataSets(nullptr));
}

// First and Third are stubborn and Second is plain. Two failed closes give two beeps, not
// messages. All three end inactive because the stubborn close throws only after it has closed.
TEST_P(OpenDataSets, ClosingBeepsOncePerDataSetThatDoesNotCloseAndGoesOn)
{
    std::vector<TTable*> tables;
    for (const char* name : {"First", "Second", "Third"}) {
        // The name is a `const char*`, so it is turned into a `std::string` to compare text rather
        // than addresses.
        auto* table = std::string(name) == "Second" ? new TTable(form_.Get()) : new TStubbornTable(form_.Get());
        table->SetName(QLatin1String(name));
        table->SetDatabaseName(database_);
        table->SetTableName(QStringLiteral("categories"));
        table->Open();
        tables.push_back(table);
    }
    EXPECT_FALSE(CloseAllDataSets(form_.Get()));
    EXPECT_EQ(ui_->BeepCount(), 2);
    for (TTable* table : tables)
        EXPECT_FALSE(table->Active()) << table->Name().toStdString();
    EXPECT_TRUE(ui_->Messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenDataSets, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         BackendName);

}  // namespace
}  // namespace lum::test
