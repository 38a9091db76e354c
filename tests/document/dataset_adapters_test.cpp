// The data-set adapters: the chain answers by the class of a data set, the
// newest adapter first; tables and queries name their masters, queries give
// one prompt row per bound parameter under a heading; without an adapter
// there is no master, no file and no row.
#include "document/dataset_adapters.h"
#include "document/param_rows.h"
#include "document/report_run.h"
#include "document/run_data_sets.h"
#include "document_fixture.h"
#include "framework/data/data_error.h"
#include "framework/data/data_source.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/system/paths.h"

#include <map>

namespace lum::test {
namespace {

// A data set of a class no program adapter serves.
class TOtherDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;

protected:
    // Any attempt to open this data set fails: preparing throws a database error, there is no
    // reader and the count is zero.
    TSqlStatement PrepareStatement(bool) override { throw EDatabaseError(QStringLiteral("no rows here")); }
    std::unique_ptr<TRowReader> OpenReader(const TSqlStatement&) override { return nullptr; }
    int64_t CountRows(const TSqlStatement&) override { return 0; }
};

// Answers for every data set: each one's master is the data set it was
// told of (so a test can make masters that lead round).
class TFixedMasterInfo : public TLumParamDataSetInfo {
public:
    // Registered for the TDataSet class, so the chain offers it every data set. It answers
    // GetMaster only for data sets in the map, and leaves master untouched otherwise. It never
    // gives parameters and always asks for display before a run.
    explicit TFixedMasterInfo(std::map<TDataSet*, TDataSet*> masters)
        : TLumParamDataSetInfo(TDataSet::StaticClass()), masters_(std::move(masters))
    {}
    bool GetMaster(TDataSet* dataSet, TDataSet*& master) override
    {
        const auto it = masters_.find(dataSet);
        if (it == masters_.end())
            return false;
        master = it->second;
        return true;
    }
    TParams* GetParams(TDataSet*) override { return nullptr; }
    bool ShowBeforeRun(TDataSet*) override { return true; }

private:
    std::map<TDataSet*, TDataSet*> masters_;
};

class Adapters : public DocumentTest {
protected:
    // The data source is owned by owner; a null dataSet gives a source with no data set.
    TDataSource* SourceOf(TComponent* owner, TDataSet* dataSet)
    {
        auto* source = new TDataSource(owner);
        source->SetDataSet(dataSet);
        return source;
    }
};

TEST_F(Adapters, MastersOfTablesAndQueries)
{
    TLumReportForm* form = NewForm();
    auto* customers = new TTable(form);
    auto* detailTable = new TTable(form);
    detailTable->SetMasterSource(SourceOf(form, customers));
    auto* detailQuery = new TQuery(form);
    detailQuery->SetDataSource(SourceOf(form, customers));
    auto* emptySource = new TTable(form);
    emptySource->SetMasterSource(SourceOf(form, nullptr));
    auto* queryEmptySource = new TQuery(form);
    queryEmptySource->SetDataSource(SourceOf(form, nullptr));
    auto* other = new TOtherDataSet(form);
    auto* sentinel = new TTable(form);

    const struct Case {
        const char* sentence;
        TDataSet* dataSet;
        bool has;
        TDataSet* master;
    } cases[] = {
        {"a table's master is its master source's data set", detailTable, true, customers},
        {"a query's master is its data source's data set", detailQuery, true, customers},
        {"a table without master source has none", customers, false, nullptr},
        {"a table's source without data set gives none", emptySource, false, nullptr},
        {"a query's source without data set gives none", queryEmptySource, false, nullptr},
        {"a data set no adapter serves has none", other, false, nullptr},
        {"no data set has none", nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // The sentinel shows whether GetMasterDataSet wrote the out parameter: it must stay
        // unchanged whenever the answer is false.
        TDataSet* master = sentinel;  // untouched without an answer
        EXPECT_EQ(GetMasterDataSet(c.dataSet, master), c.has);
        EXPECT_EQ(master, c.has ? c.master : sentinel);
    }
    // With no adapter at all the table has no master either.
    TScopedOverride<TDataSetAdapterChain> none(DataSetAdapters(), {});
    TDataSet* master = nullptr;
    EXPECT_FALSE(GetMasterDataSet(detailTable, master));
    EXPECT_EQ(master, nullptr);
}

// TFixedMasterInfo is added after the program's adapter and answers for b with q, where the table
// adapter would give a, so the newest is asked first. The head entry's Next() leads to the older
// adapter, and the older one's Next() is null.
TEST_F(Adapters, TheNewestAdapterIsAskedFirst)
{
    TLumReportForm* form = NewForm();
    auto* a = new TTable(form);
    auto* b = new TTable(form);
    b->SetMasterSource(SourceOf(form, a));
    auto* q = new TQuery(form);
    auto* other = new TOtherDataSet(form);
    TScopedOverride<TDataSetAdapterChain> chain(DataSetAdapters(), {});
    AddDataSetAdapter(std::make_unique<TLumBDEDataSetInfo>());
    AddDataSetAdapter(std::make_unique<TFixedMasterInfo>(std::map<TDataSet*, TDataSet*>{{b, q}, {other, a}}));
    TDataSet* master = nullptr;
    EXPECT_TRUE(GetMasterDataSet(b, master));
    EXPECT_EQ(master, q) << "the newest adapter answers for every data set";
    EXPECT_TRUE(GetMasterDataSet(other, master));
    EXPECT_EQ(master, a);
    EXPECT_TRUE(ShowDataSetBeforeRun(b));
    ASSERT_EQ(DataSetAdapters().Entries().size(), 2u);
    TCustomLumDSInfo* head = DataSetAdapters().Entries()[0].adapter.get();
    ASSERT_NE(head->Next(), nullptr);
    EXPECT_NE(dynamic_cast<TLumBDEDataSetInfo*>(head->Next()), nullptr) << "the older one stays behind it";
    EXPECT_EQ(head->Next()->Next(), nullptr);
}

// With the executable at bin/qrlumeno, the definitions file is bin/QRLumeno.FDX. A data set no
// adapter serves returns false and leaves the name untouched.
TEST_F(Adapters, FieldDefinitionsAreInTheProgramsFolder)
{
    SetExecutablePath(Path(QStringLiteral("bin/qrlumeno")));
    TLumReportForm* form = NewForm();
    auto* table = new TTable(form);
    QString file;
    EXPECT_TRUE(GetFieldDefFile(table, file));
    EXPECT_EQ(file, Path(QStringLiteral("bin/QRLumeno.FDX")));
    file = QStringLiteral("kept");
    EXPECT_FALSE(GetFieldDefFile(new TOtherDataSet(form), file));
    EXPECT_EQ(file, QStringLiteral("kept")) << "no adapter, no name";
    EXPECT_FALSE(ShowDataSetBeforeRun(table)) << "no data set is shown before a run unless its adapter says so";
    // Resets the executable path so later tests do not see this test's folder.
    SetExecutablePath(QString());
}

// Only parameters that have been given a value produce rows: first and third, not unbound. They
// come in SQL order under one heading row with the query's name. Tables and unserved data sets add
// nothing.
TEST_F(Adapters, OnlyBoundParametersOfAQueryGetRowsUnderItsName)
{
    TLumReportForm* form = NewForm();
    auto* query = new TQuery(form);
    query->SetName(QStringLiteral("Orders"));
    query->SQL()->SetText(QStringLiteral("SELECT * FROM t WHERE a = :first AND b = :unbound AND c = :third"));
    query->ParamByName(QStringLiteral("first"))->SetAsString(QStringLiteral("x"));
    query->ParamByName(QStringLiteral("third"))->SetAsInteger(3);
    auto* table = new TTable(form);
    TLumParamInfoList rows;
    AddParamRows(table, form, rows);
    EXPECT_EQ(rows.Count(), 0) << "a table has no parameters";
    AddParamRows(new TOtherDataSet(form), form, rows);
    EXPECT_EQ(rows.Count(), 0) << "no adapter, no rows";
    AddParamRows(query, form, rows);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_TRUE(rows.Items(0)->IsHeading());
    EXPECT_EQ(rows.Items(0)->Caption(), QStringLiteral("Orders"));
    EXPECT_EQ(rows.Items(1)->Caption(), QStringLiteral("first"));
    EXPECT_EQ(rows.Items(1)->Param(), query->ParamByName(QStringLiteral("first")));
    EXPECT_EQ(rows.Items(2)->Caption(), QStringLiteral("third"));
    EXPECT_FALSE(rows.Items(2)->IsHeading());
    // A query whose parameters are all unbound gives no heading either.
    TLumParamInfoList none;
    auto* unbound = new TQuery(form);
    unbound->SQL()->SetText(QStringLiteral("SELECT * FROM t WHERE a = :a"));
    AddParamRows(unbound, form, none);
    EXPECT_EQ(none.Count(), 0);
}

// With A and B each the other's master, opening A reports the loop by name and returns false. The
// raising variant throws ERunError for B, and neither data set is left open.
TEST_F(Adapters, MastersThatLeadRoundAreRefusedWhenWalked)
{
    TLumReportForm* form = NewForm();
    auto* a = new TTable(form);
    a->SetName(QStringLiteral("A"));
    auto* b = new TTable(form);
    b->SetName(QStringLiteral("B"));
    TScopedOverride<TDataSetAdapterChain> chain(DataSetAdapters(), {});
    AddDataSetAdapter(std::make_unique<TFixedMasterInfo>(std::map<TDataSet*, TDataSet*>{{a, b}, {b, a}}));
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(OpenDataSet(a));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Data set A: its masters lead back to it"));
    EXPECT_THROW(OpenDataSetOrRaise(b), ERunError);
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
}

}  // namespace
}  // namespace lum::test
