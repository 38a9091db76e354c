// The database manager's dialogs on the test database (SQLite and
// PostgreSQL): the master-detail link dialog on customers -> orders, the
// lookup field dialog's confirmation rules, the data-module link dialog, and
// the data viewer with its master grids and rows read as the view scrolls.
#include "designer/ui/data_panels/data_set_model.h"
#include "designer/ui/data_panels/dm_link_dialog.h"
#include "designer/ui/data_panels/lookup_dialog.h"
#include "designer/ui/data_panels/master_detail_dialog.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "document/data_module.h"
#include "document/dataset_adapters.h"
#include "document/report_run.h"
#include "framework/controls/form.h"
#include "framework/core/application.h"
#include "framework/system/scripted_services.h"
#include "tests/designer/ui/data_panels/data_panels_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// Pick selects the one list item whose text matches. Qt::MatchFixedString compares whole strings
// and ignores case. Because ASSERT_EQ sits in a void helper, a failed lookup only returns from
// Pick, and the calling test goes on to its next line.
void Pick(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

using DataDialogs = DataPanelsTest;

// With the first index item ("Primary") chosen, the detail list holds only the primary key field
// id. The master list shows all six customers columns in table order.
TEST_P(DataDialogs, MasterDetail_ListsThePrimaryTextThenTheOtherIndexesWithTheirFields)
{
    TfrmMasterDetail dialog(customers, orders);
    EXPECT_EQ(Items(dialog.Indexes()), QStringList({QStringLiteral("Primary"), QStringLiteral("orders_by_customer")}));
    EXPECT_EQ(dialog.Indexes()->currentIndex(), 0);
    EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("id")}));
    EXPECT_EQ(Items(dialog.Master()),
              QStringList({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("city"),
                           QStringLiteral("since"), QStringLiteral("credit"), QStringLiteral("active")}));
    // Choosing orders_by_customer swaps the detail list to that index's fields, in index order,
    // and adds no pair.
    dialog.Indexes()->setCurrentIndex(1);
    EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("customer_id"), QStringLiteral("order_date")}));
    EXPECT_TRUE(Items(dialog.JoinedFields()).isEmpty());
}

TEST_P(DataDialogs, MasterDetail_ALinkWrittenOnOkNarrowsTheOrdersToTheCustomer)
{
    orders->SetIndexFieldNames(QStringLiteral("order_date"));
    {
        // The dialog lives in its own block, so it is destroyed before the table is read and
        // opened.
        TfrmMasterDetail dialog(customers, orders);
        dialog.Indexes()->setCurrentIndex(1);
        // Add stays disabled until one field is selected in each list.
        EXPECT_FALSE(dialog.AddButton()->isEnabled());
        Pick(dialog.Detail(), QStringLiteral("customer_id"));
        Pick(dialog.Master(), QStringLiteral("id"));
        EXPECT_TRUE(dialog.AddButton()->isEnabled());
        // AddPair writes the pair as "detail -> master" and takes both fields out of their lists.
        // That leaves order_date as the only detail field.
        dialog.AddPair();
        EXPECT_EQ(Items(dialog.JoinedFields()), QStringList({QStringLiteral("customer_id -> id")}));
        EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("order_date")}));
        EXPECT_FALSE(Items(dialog.Master()).contains(QStringLiteral("id")));
        dialog.Apply();
    }
    EXPECT_EQ(orders->MasterFields(), QStringLiteral("id"));
    EXPECT_EQ(orders->IndexName(), QStringLiteral("orders_by_customer"));
    EXPECT_TRUE(orders->IndexFieldNames().isEmpty());

    // The link only filters rows once orders has a master data source and both sets are open.
    // Orders then shows only the current customer's rows: 12 before 10, in the index's order
    // rather than by id.
    orders->SetMasterSource(dsCustomers);
    customers->Open();
    orders->Open();
    EXPECT_EQ(Column(orders, QStringLiteral("id")), QStringList({QStringLiteral("12"), QStringLiteral("10")}));
}

TEST_P(DataDialogs, MasterDetail_TwoMasterFieldsShowAsTwoPairsAgainOnReopening)
{
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterFields(QStringLiteral("id;since"));
    // On opening, the dialog reads IndexName and MasterFields and pairs the index fields in order
    // with the master fields. Here customer_id pairs with id and order_date with since.
    TfrmMasterDetail dialog(customers, orders);
    EXPECT_EQ(dialog.Indexes()->currentText(), QStringLiteral("orders_by_customer"));
    EXPECT_EQ(Items(dialog.JoinedFields()),
              QStringList({QStringLiteral("customer_id -> id"), QStringLiteral("order_date -> since")}));
    EXPECT_TRUE(Items(dialog.Detail()).isEmpty());
    // The four master fields not used by a pair stay listed, in table order.
    EXPECT_EQ(Items(dialog.Master()),
              QStringList({QStringLiteral("name"), QStringLiteral("city"), QStringLiteral("credit"),
                           QStringLiteral("active")}));

    // Delete gives the detail field back at the top and the master field at the end.
    dialog.JoinedFields()->setCurrentRow(0);
    // Deleting row 0 returns customer_id to the top of the detail list and id to the end of the
    // master list.
    dialog.DeletePair();
    EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("customer_id")}));
    EXPECT_EQ(Items(dialog.Master()).last(), QStringLiteral("id"));
    // ClearPairs puts the remaining pair's order_date on top, above the customer_id already
    // returned. The detail list becomes order_date, customer_id.
    dialog.ClearPairs();
    EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("order_date"), QStringLiteral("customer_id")}));
    EXPECT_TRUE(Items(dialog.JoinedFields()).isEmpty());
}

TEST_P(DataDialogs, MasterDetail_ChangingTheIndexClearsThePairsAndPrimaryClearsTheIndexName)
{
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterFields(QStringLiteral("id"));
    TfrmMasterDetail dialog(customers, orders);
    ASSERT_EQ(Items(dialog.JoinedFields()).size(), 1);
    // Going back to the first item drops the existing pair, because pairs belong to one index, and
    // shows the primary key's field again.
    dialog.Indexes()->setCurrentIndex(0);
    EXPECT_TRUE(Items(dialog.JoinedFields()).isEmpty());
    EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("id")}));
    // With no pairs and "Primary" chosen, Apply writes empty index and master field values.
    dialog.Apply();
    EXPECT_TRUE(orders->IndexName().isEmpty());
    EXPECT_TRUE(orders->MasterFields().isEmpty());
}

TEST_P(DataDialogs, MasterDetail_ClosesTheMasterItOpenedAndKeepsOneThatWasOpen)
{
    // The queued Rejected answers the dialog, so Execute returns false. A master that was closed
    // before the call is closed again afterwards.
    ui->QueueQtDialog([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(TfrmMasterDetail::Execute(customers, orders));
    EXPECT_FALSE(customers->Active());

    customers->Open();
    ui->QueueQtDialog([](QDialog&) { return int(QDialog::Rejected); });
    // A master that was already open before Execute stays open.
    TfrmMasterDetail::Execute(customers, orders);
    EXPECT_TRUE(customers->Active());
}

TEST_P(DataDialogs, MasterDetail_BadSetUpsSayWhyAndLeaveAUsableDialog)
{
    // Without a master or table: a message and no dialog.
    ui->QueueMessageResult(IDOK);
    // A null master shows one message and opens no dialog. The queued IDOK answers that message.
    EXPECT_FALSE(TfrmMasterDetail::Execute(nullptr, orders));
    ASSERT_EQ(ui->Messages().size(), 1);
    EXPECT_EQ(ui->Messages()[0].text, QStringLiteral("Master not assigned"));
    EXPECT_EQ(ui->QtDialogCount(), 0);

    // A table without indexes: only the primary key's field.
    TTable* empty = Table(QStringLiteral("empty_table"));
    {
        // A table without secondary indexes offers only the first item, with the primary key
        // field.
        TfrmMasterDetail dialog(customers, empty);
        EXPECT_EQ(Items(dialog.Indexes()), QStringList({QStringLiteral("Primary")}));
        EXPECT_EQ(Items(dialog.Detail()), QStringList({QStringLiteral("id")}));
    }

    // A table that does not exist: the error is shown, the master still lists.
    TTable* missing = Table(QStringLiteral("no_such_table"));
    // A second IDOK answers the error about the missing table. The message count of 2 includes the
    // earlier "Master not assigned".
    ui->QueueMessageResult(IDOK);
    TfrmMasterDetail dialog(customers, missing);
    EXPECT_EQ(ui->Messages().size(), 2);
    EXPECT_EQ(Items(dialog.Indexes()), QStringList({QStringLiteral("Primary")}));
    EXPECT_TRUE(Items(dialog.Detail()).isEmpty());
}

// ---- the data viewer

TEST_P(DataDialogs, ShowData_StacksTheMasterAboveItsDetailAndTheDetailFollowsTheMastersRow)
{
    // Orders gets customers as its master, so the viewer has a two-level chain to show.
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterFields(QStringLiteral("id"));
    orders->SetMasterSource(dsCustomers);
    QStringList masterRows, detailRows, detailAfterMove;
    int grids = 0, masterHeight = 0, detailHeight = 0;
    ui->QueueQtDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmShowData&>(d);
        // The dialog is shown so the splitter lays out its real sizes before they are read.
        dialog.show();
        grids = int(dialog.Grids().size());
        // Rejecting early keeps the lambda from asking for a second model that does not exist. The
        // grid count is still checked after the call.
        if (grids != 2)
            return int(QDialog::Rejected);
        TDataSetGridModel* master = dialog.ModelOf(0);
        TDataSetGridModel* detail = dialog.ModelOf(1);
        EXPECT_EQ(master->DataSet(), customers);
        // Models fetch lazily, so every chunk is pulled before rows are counted.
        for (TDataSetGridModel* m : {master, detail})
            while (m->canFetchMore({}))
                m->fetchMore({});
        for (int r = 0; r < master->rowCount(); ++r)
            masterRows << master->index(r, 1).data().toString();
        for (int r = 0; r < detail->rowCount(); ++r)
            detailRows << detail->index(r, 0).data().toString();
        // Selecting the third master row moves the customers cursor. The detail model then holds
        // that customer's orders and is fetched again.
        dialog.Grids()[0]->selectRow(2);
        while (detail->canFetchMore({}))
            detail->fetchMore({});
        for (int r = 0; r < detail->rowCount(); ++r)
            detailAfterMove << detail->index(r, 0).data().toString();
        const QList<int> sizes = dialog.Splitter()->sizes();
        masterHeight = sizes.value(0);
        detailHeight = sizes.value(1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowDataSet(form.Get(), orders, true, true), mrOk);
    EXPECT_EQ(grids, 2);
    EXPECT_EQ(masterRows,
              QStringList(
                  {QStringLiteral("Zeta Traders"), QStringLiteral("Alpha Goods"), QString::fromUtf8("Müller & Søn")}));
    EXPECT_EQ(detailRows, QStringList({QStringLiteral("12"), QStringLiteral("10")}));
    EXPECT_EQ(detailAfterMove, QStringList({QStringLiteral("11")}));
    // (480 - 4 x 2 - 29) div 2 for the master, the rest for the data set.
    EXPECT_EQ(masterHeight, (480 - 4 * 2 - 29) / 2);
    EXPECT_EQ(detailHeight, 480 - 29 - masterHeight - 4);
    // Closed afterwards, as asked.
    EXPECT_FALSE(orders->Active());
    EXPECT_FALSE(customers->Active());
}

TEST_P(DataDialogs, ShowData_ReadsRowsAsTheViewScrollsAndKeepsOnlyAFewChunks)
{
    // The many table holds 6000 rows. The model starts empty and gains kChunkRows rows per
    // fetchMore.
    TTable* many = Table(QStringLiteral("many"));
    many->Open();
    TDataSetGridModel model(many);
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), TDataSetGridModel::kChunkRows);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 6000);
    // After all 6000 rows are fetched, the cache keeps at most kMaxChunks chunks of kChunkRows
    // rows.
    EXPECT_LE(model.CachedRows(), TDataSetGridModel::kChunkRows * TDataSetGridModel::kMaxChunks);
    // Rows far apart read right, and the cursor stays on the current row.
    EXPECT_EQ(model.index(5999, 2).data().toString(), QStringLiteral("row 6000"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("row 1"));
    EXPECT_EQ(model.index(3000, 0).data().toString(), QStringLiteral("3001"));
    // Reads go through the cache, so the data set stays on record 1. SetCurrentRow uses zero-based
    // rows, so row 4500 puts RecNo on 4501.
    EXPECT_EQ(many->RecNo(), 1);
    model.SetCurrentRow(4500);
    EXPECT_EQ(many->RecNo(), 4501);
    EXPECT_EQ(model.index(10, 0).data().toString(), QStringLiteral("11"));
    EXPECT_EQ(many->RecNo(), 4501);
    // Only the current row's vertical header shows the marker; other rows show nothing.
    EXPECT_EQ(model.headerData(4500, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("\u25B6"));
    EXPECT_TRUE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
    // Closing the data set empties the grid.
    many->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_P(DataDialogs, ShowData_TheRunRoadAsksThroughTheViewAndCancelEndsTheRun)
{
    // InstallShowDataSetView puts the viewer behind ReportDataSetView. The queued answer checks
    // the window title and cancels, so the call returns false.
    InstallShowDataSetView();
    customers->Open();
    ui->QueueQtDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("DataSet Visible"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ReportDataSetView()(customers));
    // The run road's data sets stay open for the run.
    EXPECT_TRUE(customers->Active());
    // The view hook is cleared so later tests do not reach this viewer.
    ReportDataSetView() = nullptr;
}

// Each TEST_P in DataDialogs runs once on SQLite and once on PostgreSQL, named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, DataDialogs, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         BackendName);

// A chain of masters that leads back (an adapter that answers so) ends
// where it would repeat; a long one stops at five.
class TRingAdapter : public TCustomLumDSInfo {
public:
    // TRingAdapter reports, for each data set in ring_, the next one as its master, and the last
    // one wraps to the first. With two sets, sets[0] gives sets[1], and sets[1] gives (1 + 1) % 2
    // = 0, which is sets[0].
    explicit TRingAdapter(std::vector<TDataSet*> ring)
        : TCustomLumDSInfo(TDataSet::StaticClass()), ring_(std::move(ring))
    {}
    bool GetMaster(TDataSet* dataSet, TDataSet*& master) override
    {
        const auto at = std::find(ring_.begin(), ring_.end(), dataSet);
        // A data set outside the ring has no master, which ends a chain there.
        if (at == ring_.end())
            return false;
        master = ring_[size_t((at - ring_.begin() + 1) % ring_.size())];
        return true;
    }
    // Parameter rows play no part in master chains, so this override adds none.
    void AddParamRows(TDataSet*, TComponent*, TLumParamInfoList&) override {}

private:
    std::vector<TDataSet*> ring_;
};

TEST(ShowDataChain, StopsWhereTheMastersLeadBackAndAtFive)
{
    TOwned<TComponent> form(new TComponent(nullptr));
    std::vector<TDataSet*> sets;
    // Seven tables are owned by form. Each case uses the first ringSize of them.
    for (int i = 0; i < 7; ++i)
        sets.push_back(new TTable(form.Get()));
    struct Case {
        const char* what;
        int ringSize;
        size_t expected;
    };
    const Case cases[] = {
        {"a data set that is its own master shows once", 1, 1},
        {"two data sets that drive each other show once each", 2, 2},
        {"a ring of seven shows five", 7, 5},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty adapter chain, so only that case's ring adapter answers.
        TDataSetAdapterChain chain;
        TScopedOverride<TDataSetAdapterChain> swap(DataSetAdapters(), std::move(chain));
        AddDataSetAdapter(
            std::make_unique<TRingAdapter>(std::vector<TDataSet*>(sets.begin(), sets.begin() + c.ringSize)));
        // A ring of 1 returns sets[0] as its own master and stops at 1. A ring of 2 stops at 2. A
        // ring of 7 is cut off at 5.
        EXPECT_EQ(TfrmShowData::MasterChain(sets[0]).size(), c.expected) << c.what;
    }
}

// ---- the lookup field dialog

TEST(LookUpDialog, ConfirmsOnlyANewNameAndASizeWhereTheTypeHasOne)
{
    TOwned<TComponent> form(new TComponent(nullptr));
    // The table has string fields Id and Name, so Name is the clash to test, in any case.
    auto* ds = new TTable(form.Get());
    for (const char* name : {"Id", "Name"}) {
        auto* f = new TStringField(form.Get());
        f->SetFieldName(QLatin1String(name));
        f->SetDataSet(ds);
    }
    struct Case {
        const char* what;
        const char* name;
        const char* type;
        int size;
        bool ok;
        bool typeEnabled;
        bool sizeEnabled;
    };
    // OK needs a non-empty name that matches no existing field, ignoring case, and a size above 0
    // where the type takes one. While the name is invalid, type and size are disabled as well.
    const Case cases[] = {
        {"an empty name cannot be confirmed", "", "Integer", 0, false, false, false},
        {"a name of an existing field cannot be confirmed", "Name", "Integer", 0, false, false, false},
        {"the existing name matches without regard to case", "NAME", "Integer", 0, false, false, false},
        {"a new integer field needs no size", "Total", "Integer", 0, true, true, false},
        {"a string needs a size above 0", "Label", "String", 0, false, true, true},
        {"a string with a size can be confirmed", "Label", "String", 30, true, true, true},
        {"a memo takes a size", "Notes", "Memo", 1, true, true, true},
        {"a graphic without size cannot be confirmed", "Pic", "Graphic", 0, false, true, true},
        {"a date has no size", "When", "Date", 0, true, true, false},
    };
    for (const Case& c : cases) {
        TfrmLookUp dialog(ds);
        // Type and size are set before the name, so each row's enabled states are read with all
        // three controls holding that row's values.
        dialog.TypeCombo()->setCurrentText(QLatin1String(c.type));
        dialog.SizeEdit()->setValue(c.size);
        dialog.NameEdit()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok) << c.what;
        EXPECT_EQ(dialog.SizeEdit()->isEnabled(), c.sizeEnabled) << c.what;
        EXPECT_EQ(dialog.TypeCombo()->isEnabled(), c.typeEnabled) << c.what;
    }
}

TEST(LookUpDialog, ListsTheFifteenTypesInOrderAndGivesTheChosenOne)
{
    // No data set is needed to list the types.
    TfrmLookUp dialog(nullptr);
    QStringList texts;
    for (int i = 0; i < dialog.TypeCombo()->count(); ++i)
        texts << dialog.TypeCombo()->itemText(i);
    EXPECT_EQ(texts,
              QStringList({"String", "Small Integer", "Integer", "Word", "Auto Increment", "Float", "Currency", "BCD",
                           "Boolean", "DateTime", "Date", "Time", "Blob", "Memo", "Graphic"}));
    // FieldType maps the combo text back to the field type enum. FieldSize is 0 for a type without
    // a size, whatever the size box holds.
    const std::pair<const char*, TFieldType> picks[] = {
        {"Small Integer", ftSmallint}, {"Auto Increment", ftAutoInc}, {"DateTime", ftDateTime}, {"Graphic", ftGraphic}};
    for (const auto& [text, type] : picks) {
        dialog.TypeCombo()->setCurrentText(QLatin1String(text));
        EXPECT_EQ(dialog.FieldType(), type) << text;
    }
    dialog.TypeCombo()->setCurrentText(QStringLiteral("Integer"));
    dialog.SizeEdit()->setValue(12);
    EXPECT_EQ(dialog.FieldSize(), 0);
}

// ---- the data-module link dialog

TEST(DmLinkDialog, LinksAndUnlinksModulesAndRefillsBothLists)
{
    // Both modules are owned by Application, so the dialog can list them. Sales is already linked
    // by the report's one link component.
    TOwned<TLumDataModule> sales(new TLumDataModule(Application()));
    sales->SetName(QStringLiteral("Sales"));
    TOwned<TLumDataModule> staff(new TLumDataModule(Application()));
    staff->SetName(QStringLiteral("Staff"));
    TOwned<TComponent> report(new TComponent(nullptr));
    auto* link = new TLumDataModuleLink(report.Get());
    link->SetName(QStringLiteral("LumDataModuleLink1"));
    link->SetDataModule(sales.Get());

    // FormList shows the modules the report links to, and AppList shows the rest. Link and Unlink
    // stay disabled until something is selected.
    TfrmDmLink dialog(report.Get());
    EXPECT_EQ(Items(dialog.FormList()), QStringList({QStringLiteral("Sales")}));
    EXPECT_EQ(Items(dialog.AppList()), QStringList({QStringLiteral("Staff")}));
    EXPECT_FALSE(dialog.LinkButton()->isEnabled());
    EXPECT_FALSE(dialog.UnlinkButton()->isEnabled());

    dialog.AppList()->item(0)->setSelected(true);
    EXPECT_TRUE(dialog.LinkButton()->isEnabled());
    // LinkSelected adds a second TLumDataModuleLink to the report for Staff. It gets a non-empty
    // name that differs from the existing link's, and the report gets a changed mark.
    dialog.LinkSelected();
    EXPECT_EQ(Items(dialog.FormList()), QStringList({QStringLiteral("Sales"), QStringLiteral("Staff")}));
    EXPECT_TRUE(Items(dialog.AppList()).isEmpty());
    ASSERT_EQ(report->ComponentCount(), 2);
    auto* made = dynamic_cast<TLumDataModuleLink*>(report->Components(1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->DataModule(), staff.Get());
    EXPECT_FALSE(made->Name().isEmpty());
    EXPECT_NE(made->Name(), link->Name());
    EXPECT_TRUE(HasChangedMark(report.Get()));

    // Item 0 of FormList is Sales, the first link. Unlinking it removes that component and moves
    // Sales back to AppList.
    dialog.FormList()->item(0)->setSelected(true);
    dialog.UnlinkSelected();
    EXPECT_EQ(Items(dialog.FormList()), QStringList({QStringLiteral("Staff")}));
    EXPECT_EQ(Items(dialog.AppList()), QStringList({QStringLiteral("Sales")}));
    EXPECT_EQ(report->ComponentCount(), 1);
}

TEST(DmLinkDialog, TheReportsListTakesHalfTheWidthBesideTheButtons)
{
    TOwned<TComponent> report(new TComponent(nullptr));
    TfrmDmLink dialog(report.Get());
    // The odd width 421 splits unevenly, so the two lists may differ by one pixel.
    for (int width : {300, 421, 800}) {
        dialog.resize(width, 250);
        dialog.show();
        const int formWidth = dialog.FormList()->width();
        const int appWidth = dialog.AppList()->width();
        EXPECT_LE(std::abs(formWidth - appWidth), 1) << width;
        // The button's origin is mapped into dialog coordinates because it may sit inside a nested
        // widget. The lists' geometry is already relative to the dialog.
        EXPECT_LT(dialog.FormList()->geometry().right(), dialog.LinkButton()->mapTo(&dialog, QPoint(0, 0)).x())
            << width;
        EXPECT_GT(dialog.AppList()->x(), dialog.LinkButton()->mapTo(&dialog, QPoint(0, 0)).x()) << width;
    }
}

}  // namespace
}  // namespace lum::test
