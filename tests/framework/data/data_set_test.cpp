// Data sets against a real database: every test runs on SQLite and on
// PostgreSQL with the same fixture (tests/framework/data/fixtures/small.sql).
#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "tests/framework/data/data_backends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace lum {
namespace {

using test::Backend;
using test::TBackendKind;

// Runs each test once per backend through the instantiation at the end of the file. Its Table,
// Query and SourceOf objects belong to the fixture's form, so they are freed with it.
class DataSetTest : public test::BackendTest {};

// ---- cursor

struct CursorCase {
    const char* table;
    // Each letter is one step. A letter outside these five moves nothing, but its expectations are
    // still checked.
    const char* ops;                                 // O open, F first, L last, N next, P prior
    // Needs one tuple per letter of ops; the test asserts the two lengths are equal.
    std::vector<std::tuple<int, bool, bool>> after;  // RecNo, BOF, EOF after each step
};

// On an empty table RecNo stays 0 and BOF and EOF both stay true. Going past either end keeps
// RecNo at the end row. Trace for customers: Open gives 1 with BOF; N and N give 3; another N
// gives 3 with EOF; P gives 2 with EOF cleared; P gives 1; P gives 1 with BOF.
const CursorCase kCursorCases[] = {
    {"empty_table", "ONPLF", {{0, true, true}, {0, true, true}, {0, true, true}, {0, true, true}, {0, true, true}}},
    {"one_row",
     "ONPNFL",
     {{1, true, false}, {1, false, true}, {1, true, false}, {1, false, true}, {1, true, false}, {1, false, true}}},
    {"customers",
     "ONNNPPPLF",
     {{1, true, false},
      {2, false, false},
      {3, false, false},
      {3, false, true},
      {2, false, false},
      {1, false, false},
      {1, true, false},
      {3, false, true},
      {1, true, false}}},
};

// A suite of its own that pairs each backend with each cursor case. It therefore skips itself, and
// the table it makes has no owner.
class Stepping : public ::testing::TestWithParam<std::tuple<TBackendKind, CursorCase>> {};

TEST_P(Stepping, FollowsTheCursorRules)
{
    const auto& [kind, c] = GetParam();
    const test::TBackend& b = Backend(kind);
    if (!b.skipReason.isEmpty())
        GTEST_SKIP() << b.name.toStdString() << " tests skipped: " << b.skipReason.toStdString();
    // TOwned frees the table at the end of the test, since no form owns it.
    TOwned<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(b.databaseName);
    t->SetTableName(QString::fromLatin1(c.table));
    const std::string ops = c.ops;
    ASSERT_EQ(ops.size(), c.after.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        switch (ops[i]) {
        case 'O': t->Open(); break;
        case 'F': t->First(); break;
        case 'L': t->Last(); break;
        case 'N': t->Next(); break;
        case 'P': t->Prior(); break;
        }
        const auto& [recNo, bof, eof] = c.after[i];
        EXPECT_EQ(t->RecNo(), recNo) << c.table << " after step " << i << " (" << ops[i] << ")";
        EXPECT_EQ(t->Bof(), bof) << c.table << " after step " << i << " (" << ops[i] << ")";
        EXPECT_EQ(t->Eof(), eof) << c.table << " after step " << i << " (" << ops[i] << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Stepping,
                         ::testing::Combine(::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                                            ::testing::ValuesIn(kCursorCases)),
                         [](const auto& testInfo) {
                             // Test names look like SQLite_customers; the table names are valid
                             // gtest name parts.
                             return std::string(std::get<0>(testInfo.param) == TBackendKind::SQLite ? "SQLite"
                                                                                                    : "PostgreSQL") +
                                 "_" + std::get<1>(testInfo.param).table;
                         });

TEST_P(DataSetTest, RecordCountCountsRowsAndFailsWhenClosed)
{
    // A fresh table is made each round, so the closed check always runs before that table's Open.
    for (const auto& [table, count] : {std::pair{"empty_table", 0}, {"one_row", 1}, {"customers", 3}}) {
        TTable* t = Table(QString::fromLatin1(table));
        try {
            (void)t->RecordCount();
            ADD_FAILURE() << "RecordCount of a closed data set did not fail";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation on a closed dataset"));
        }
        t->Open();
        EXPECT_EQ(t->RecordCount(), count) << table;
        EXPECT_EQ(t->IsEmpty(), count == 0) << table;
    }
}

TEST_P(DataSetTest, SteppingAClosedDataSetFails)
{
    TTable* t = Table(QStringLiteral("customers"));
    EXPECT_THROW(t->Next(), EDatabaseError);
    EXPECT_THROW(t->First(), EDatabaseError);
}

// ---- fields

TEST_P(DataSetTest, DefaultFieldsAreRebuiltAtEachOpen)
{
    // Default fields belong to the table and exist only while it is open: Close removes them and
    // Open rebuilds them. The first row in key order has name "Zeta Traders".
    TTable* t = Table(QStringLiteral("customers"));
    t->Open();
    ASSERT_EQ(t->FieldCount(), 6);
    EXPECT_TRUE(t->DefaultFields());
    EXPECT_EQ(t->Fields(0)->Owner(), t);
    EXPECT_EQ(t->Fields(1)->FieldName(), QStringLiteral("name"));
    t->Close();
    EXPECT_EQ(t->FieldCount(), 0);
    EXPECT_EQ(t->FindField(QStringLiteral("name")), nullptr);
    t->Open();
    ASSERT_EQ(t->FieldCount(), 6);
    EXPECT_EQ(t->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Zeta Traders"));
}

TEST_P(DataSetTest, PersistentFieldsRestrictAndOrderTheColumns)
{
    TTable* t = Table(QStringLiteral("customers"));
    // Persistent fields are owned by the form, not the table. The order in which they are attached
    // sets the field order, and "ID" matches the column id despite the case.
    auto* name = new TStringField(form_.Get());
    name->SetFieldName(QStringLiteral("name"));
    name->SetDataSet(t);
    auto* id = new TIntegerField(form_.Get());
    id->SetFieldName(QStringLiteral("ID"));
    id->SetDataSet(t);
    // The index orders the rows by name, so the ids come out as 2, 3, 1.
    t->SetIndexName(QStringLiteral("customers_by_name"));
    t->Open();
    ASSERT_EQ(t->FieldCount(), 2);
    EXPECT_FALSE(t->DefaultFields());
    EXPECT_EQ(t->Fields(0), name);
    EXPECT_EQ(t->Fields(1), id);
    EXPECT_EQ(
        Column(t, QStringLiteral("name")),
        (QStringList{QStringLiteral("Alpha Goods"), QStringLiteral("Müller & Søn"), QStringLiteral("Zeta Traders")}));
    EXPECT_EQ(Column(t, QStringLiteral("id")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    t->Close();
    EXPECT_EQ(t->FieldCount(), 2);  // persistent fields stay with the closed data set
    EXPECT_TRUE(name->IsNull());
}

TEST_P(DataSetTest, APersistentFieldWithoutItsColumnFailsToOpen)
{
    // A persistent field with no matching column makes Open throw, and the table stays closed.
    TTable* t = Table(QStringLiteral("customers"));
    auto* f = new TStringField(form_.Get());
    f->SetFieldName(QStringLiteral("nickname"));
    f->SetDataSet(t);
    try {
        t->Open();
        ADD_FAILURE() << "opened without the column";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'nickname' not found"));
    }
    EXPECT_FALSE(t->Active());
}

TEST_P(DataSetTest, FindFieldIgnoresCase)
{
    TTable* t = Table(QStringLiteral("customers"));
    t->Open();
    EXPECT_EQ(t->FindField(QStringLiteral("CITY")), t->FindField(QStringLiteral("city")));
    EXPECT_NE(t->FindField(QStringLiteral("City")), nullptr);
    EXPECT_EQ(t->FindField(QStringLiteral("town")), nullptr);
    try {
        t->FieldByName(QStringLiteral("town"));
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'town' not found"));
    }
}

TEST_P(DataSetTest, FieldNamesOfAClosedTableComeFromTheCatalogue)
{
    // GetFieldNames reads the column names in declared order without opening the table.
    TTable* t = Table(QStringLiteral("customers"));
    TStringList names;
    t->GetFieldNames(&names);
    EXPECT_EQ(names.ToStringList(), (QStringList{"id", "name", "city", "since", "credit", "active"}));
    EXPECT_FALSE(t->Active());
}

struct ValueCase {
    const char* column;
    TFieldType type;
    const char* className;
    // Written in UTF-8; the test reads it with fromUtf8.
    const char* text;  // AsString of row 1
};

// Row 1 of kinds holds one value for each column type; each entry gives the field class that
// column maps to and the expected text.
const ValueCase kValueCases[] = {
    {"s", ftString, "TStringField", "Grüße"},
    {"fc", ftFixedChar, "TStringField", "abc"},
    {"si", ftSmallint, "TSmallintField", "-12"},
    {"i", ftInteger, "TIntegerField", "123456"},
    {"big", ftLargeint, "TLargeintField", "9000000000"},
    {"f", ftFloat, "TFloatField", "2.5"},
    {"m", ftBCD, "TBCDField", "1234.5678"},
    {"b", ftBoolean, "TBooleanField", "True"},
    {"memo", ftMemo, "TMemoField", "line one\nline two"},
};

TEST_P(DataSetTest, ColumnsBecomeFieldsOfTheirType)
{
    TTable* t = Table(QStringLiteral("kinds"));
    t->Open();
    for (const ValueCase& c : kValueCases) {
        TField* f = t->FieldByName(QString::fromLatin1(c.column));
        EXPECT_EQ(f->DataType(), c.type) << c.column;
        EXPECT_EQ(f->ClassName(), QString::fromLatin1(c.className)) << c.column;
        EXPECT_EQ(f->AsString(), QString::fromUtf8(c.text)) << c.column;
        EXPECT_FALSE(f->IsNull()) << c.column;
    }
    // Sizes come from the declared column lengths. 9000000000 is beyond a 32-bit integer, so
    // AsInteger throws.
    EXPECT_EQ(t->FieldByName(QStringLiteral("s"))->Size(), 12);
    EXPECT_EQ(t->FieldByName(QStringLiteral("fc"))->Size(), 3);
    EXPECT_EQ(t->FieldByName(QStringLiteral("big"))->AsLargeInt(), 9000000000LL);
    EXPECT_THROW(t->FieldByName(QStringLiteral("big"))->AsInteger(), EDatabaseError);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("m"))->AsFloat(), 1234.5678);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("b"))->AsBoolean());

    TField* d = t->FieldByName(QStringLiteral("d"));
    EXPECT_EQ(d->DataType(), ftDate);
    EXPECT_EQ(d->ClassName(), QStringLiteral("TDateField"));
    EXPECT_DOUBLE_EQ(d->AsDateTime(), EncodeDate(2024, 2, 29));
    TField* tm = t->FieldByName(QStringLiteral("t"));
    EXPECT_EQ(tm->DataType(), ftTime);
    // Times are compared with a small tolerance because a time of day is a fraction of a day.
    EXPECT_NEAR(tm->AsDateTime(), EncodeTime(13, 45, 30, 0), 1e-9);
    TField* dt = t->FieldByName(QStringLiteral("dt"));
    EXPECT_EQ(dt->DataType(), ftDateTime);
    EXPECT_NEAR(dt->AsDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0), 1e-9);
    TField* bin = t->FieldByName(QStringLiteral("bin"));
    EXPECT_EQ(bin->DataType(), ftBlob);
    EXPECT_EQ(bin->AsBytes(), QByteArray("\x00\xff\x10", 3));
    // A blob or memo that holds data displays in upper case; a NULL memo displays as "(Memo)".
    EXPECT_EQ(bin->DisplayText(), QStringLiteral("(BLOB)"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("memo"))->DisplayText(), QStringLiteral("(MEMO)"));

    // The second row holds only NULLs.
    t->Next();
    // id is skipped because the second row still has a key.
    for (TField* f : t->FieldList()) {
        if (f->FieldName() == QLatin1String("id"))
            continue;
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
        EXPECT_EQ(f->AsString(), QString()) << f->FieldName().toStdString();
        // Reading a NULL as an integer gives 0 and does not throw.
        EXPECT_EQ(f->AsInteger(), 0) << f->FieldName().toStdString();
        EXPECT_TRUE(f->Value().IsNull()) << f->FieldName().toStdString();
    }
    EXPECT_EQ(t->FieldByName(QStringLiteral("memo"))->DisplayText(), QStringLiteral("(Memo)"));
}

// TEXT is SQLite's usual string type and a column may have none: both read as
// string fields, so expressions take them as text. PostgreSQL's text stays a memo.
TEST_P(DataSetTest, SqliteTextColumnsAreStringFields)
{
    const QString stringClass = sqlite_ ? QStringLiteral("TStringField") : QStringLiteral("TMemoField");
    TTable* t = Table(QStringLiteral("notes"));
    t->Open();
    for (const char* column : {"body", "loose"}) {
        TField* f = t->FieldByName(QString::fromLatin1(column));
        EXPECT_EQ(f->ClassName(), stringClass) << column;
        EXPECT_EQ(f->DataType(), sqlite_ ? ftString : ftMemo) << column;
        if (sqlite_) {
            // On SQLite, both untyped and TEXT columns take the fixed size kSqliteTextSize.
            EXPECT_EQ(f->Size(), kSqliteTextSize) << column;
        }
    }
    EXPECT_EQ(Column(t, QStringLiteral("body")), (QStringList{"first note", ""}));
    // An untyped SQLite column may hold a number; it still reads as the text "42".
    EXPECT_EQ(Column(t, QStringLiteral("loose")), (QStringList{"loose text", "42"}));

    TQuery* q = Query(QStringLiteral("SELECT body, body || '!' AS shout FROM notes ORDER BY id"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("body"))->ClassName(), stringClass);
    EXPECT_EQ(q->FieldByName(QStringLiteral("shout"))->ClassName(), stringClass);
    EXPECT_EQ(q->FieldByName(QStringLiteral("shout"))->AsString(), QStringLiteral("first note!"));
    TStringList names;
    // Filling field names on a closed query sets up FieldDefs without opening it.
    TQuery* closed = Query(QStringLiteral("SELECT body FROM notes"));
    closed->GetFieldNames(&names);
    ASSERT_EQ(closed->FieldDefs()->Count(), 1);
    if (sqlite_) {
        EXPECT_EQ(closed->FieldDefs()->Items(0)->DataType(), ftString);
    }
}

// Dates and times are values as written, not local times: one that falls
// into a daylight-saving gap of the process's time zone is kept.
TEST_P(DataSetTest, TimesAreReadAsWrittenWhateverTheTimeZone)
{
    // The zone is switched to one that skips 02:00 to 03:00 on 2021-03-28. tzset makes the C
    // library read TZ again.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Oslo");
    tzset();
    TTable* t = Table(QStringLiteral("moments"));
    t->Open();
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("at"))->AsDateTime(),
                     EncodeDate(2021, 3, 28) + EncodeTime(2, 30, 0, 0));
    // A TZ that was unset before is unset again, not set to an empty string.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

TEST_P(DataSetTest, CalculatedFieldsTakeTheirValuesPerRow)
{
    TTable* t = Table(QStringLiteral("customers"));
    auto* name = new TStringField(form_.Get());
    name->SetFieldName(QStringLiteral("name"));
    name->SetSize(40);
    name->SetDataSet(t);
    auto* upper = new TStringField(form_.Get());
    upper->SetFieldName(QStringLiteral("upper_name"));
    upper->SetFieldKind(fkCalculated);
    upper->SetDataSet(t);
    // Runs for each row as it is read; the lambda reads the captured name field and writes upper.
    t->OnCalcFields =
        TDataSetNotifyEvent::FromFunction([&](TDataSet*) { upper->SetValue(Variant(name->AsString().toUpper())); });
    t->Open();
    EXPECT_EQ(Column(t, QStringLiteral("upper_name")),
              (QStringList{"ZETA TRADERS", "ALPHA GOODS", QStringLiteral("MÜLLER & SØN")}));
    // Outside the calculation event, writing either field throws.
    EXPECT_THROW(upper->SetValue(Variant(QStringLiteral("x"))), EDatabaseError);
    EXPECT_THROW(name->SetValue(Variant(QStringLiteral("x"))), EDatabaseError);
}

// ---- order

struct OrderCase {
    const char* indexName;
    const char* indexFieldNames;
    const char* ids;
};

TEST_P(DataSetTest, TablesAreOrderedByTheChosenIndex)
{
    // Each case gives either an index name or a ';' list of fields. The expected ids follow from
    // the fixture's active, city and name values.
    const OrderCase cases[] = {
        {"", "", "1,2,3"},                   // the primary key
        {"customers_by_name", "", "2,3,1"},  // Alpha, Müller, Zeta
        {"", "active;id", "2,1,3"},
        {"", "city;name", "2,3,1"},
    };
    for (const OrderCase& c : cases) {
        TTable* t = Table(QStringLiteral("customers"));
        t->SetIndexName(QString::fromLatin1(c.indexName));
        t->SetIndexFieldNames(QString::fromLatin1(c.indexFieldNames));
        t->Open();
        EXPECT_EQ(Column(t, QStringLiteral("id")).join(QLatin1Char(',')), QString::fromLatin1(c.ids))
            << c.indexName << c.indexFieldNames;
    }
    TTable* bad = Table(QStringLiteral("customers"));
    bad->SetIndexName(QStringLiteral("no_such_index"));
    // An unknown index is only detected on Open, not when it is set.
    EXPECT_THROW(bad->Open(), EDatabaseError);
}

// ---- master-detail

TEST_P(DataSetTest, DetailTableFollowsTheMasterRow)
{
    TTable* customers = Table(QStringLiteral("customers"));
    TTable* orders = Table(QStringLiteral("orders"));
    // The detail needs an index whose leading field matches the master field. Here it is ordered
    // by customer and then date, so customer 1's orders come as 12, 10.
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterSource(SourceOf(customers));
    orders->SetMasterFields(QStringLiteral("id"));
    customers->Open();
    orders->Open();
    // Per master row: the details in index order (customer, date).
    const std::pair<int, QStringList> expected[] = {{1, {"12", "10"}}, {2, {}}, {3, {"11"}}};
    for (const auto& [customer, ids] : expected) {
        ASSERT_EQ(customers->FieldByName(QStringLiteral("id"))->AsInteger(), customer);
        EXPECT_EQ(orders->RecordCount(), ids.size()) << "customer " << customer;
        EXPECT_EQ(Column(orders, QStringLiteral("id")), ids) << "customer " << customer;
        customers->Next();
    }
    // The detail is read again on every master move, so it empties for customer 2 and returns to
    // 12, 10 for customer 1.
    customers->Prior();  // back from EOF: the row before the last
    EXPECT_EQ(customers->FieldByName(QStringLiteral("id"))->AsInteger(), 2);
    EXPECT_EQ(orders->RecordCount(), 0);
    customers->Prior();
    EXPECT_EQ(Column(orders, QStringLiteral("id")), (QStringList{"12", "10"}));
}

TEST_P(DataSetTest, ClosedMasterChainOpensTheTopMasterFirst)
{
    TTable* customers = Table(QStringLiteral("customers"));
    TTable* orders = Table(QStringLiteral("orders"));
    TTable* items = Table(QStringLiteral("items"));
    orders->SetMasterSource(SourceOf(customers));
    orders->SetMasterFields(QStringLiteral("id"));
    items->SetMasterSource(SourceOf(orders));
    items->SetMasterFields(QStringLiteral("id"));
    // Lists the closed masters from the top one down to the data set itself, which is the order
    // they must open in.
    EXPECT_EQ(ClosedMasterChain(items), (std::vector<TDataSet*>{customers, orders, items}));
    customers->Open();
    EXPECT_EQ(ClosedMasterChain(items), (std::vector<TDataSet*>{orders, items})) << "what is open stays out";
    orders->Open();
    items->Open();
    EXPECT_TRUE(ClosedMasterChain(items).empty());
}

// The items key is composite; the single master field is matched against its leading field. Order
// 11 has no items.
TEST_P(DataSetTest, DetailOnACompositeKeyFollowsTheLeadingField)
{
    TTable* orders = Table(QStringLiteral("orders"));
    TTable* items = Table(QStringLiteral("items"));
    items->SetMasterSource(SourceOf(orders));
    items->SetMasterFields(QStringLiteral("id"));
    orders->Open();
    items->Open();
    const std::pair<int, QStringList> expected[] = {{10, {"Ink", "Pen"}}, {11, {}}, {12, {"Pad"}}};
    for (const auto& [order, products] : expected) {
        ASSERT_EQ(orders->FieldByName(QStringLiteral("id"))->AsInteger(), order);
        EXPECT_EQ(Column(items, QStringLiteral("product")), products) << "order " << order;
        orders->Next();
    }
}

TEST_P(DataSetTest, DetailOfAnEmptyOrClosedMasterIsEmpty)
{
    TTable* master = Table(QStringLiteral("empty_table"));
    TTable* orders = Table(QStringLiteral("orders"));
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterSource(SourceOf(master));
    orders->SetMasterFields(QStringLiteral("id"));
    // A detail whose master is closed, or open with no rows, has no rows, and its fields read as
    // NULL.
    orders->Open();  // master still closed
    EXPECT_EQ(orders->RecordCount(), 0);
    master->Open();  // open but without rows
    EXPECT_EQ(orders->RecordCount(), 0);
    EXPECT_TRUE(orders->Eof());
    EXPECT_TRUE(orders->FieldByName(QStringLiteral("id"))->IsNull());
}

TEST_P(DataSetTest, DetailIsReadAgainWhenTheMasterOpensAndCloses)
{
    TTable* customers = Table(QStringLiteral("customers"));
    TTable* orders = Table(QStringLiteral("orders"));
    orders->SetIndexName(QStringLiteral("orders_by_customer"));
    orders->SetMasterSource(SourceOf(customers));
    orders->SetMasterFields(QStringLiteral("id"));
    orders->Open();
    EXPECT_EQ(orders->RecordCount(), 0);
    customers->Open();
    // Opening the master reads the detail for customer 1 (two orders); Last moves to customer 3,
    // and Close empties the detail.
    EXPECT_EQ(orders->RecordCount(), 2);
    customers->Last();
    EXPECT_EQ(Column(orders, QStringLiteral("id")), QStringList{"11"});
    customers->Close();
    EXPECT_EQ(orders->RecordCount(), 0);
}

TEST_P(DataSetTest, MasterFieldsNeedAnIndexLongEnough)
{
    TTable* customers = Table(QStringLiteral("customers"));
    TTable* orders = Table(QStringLiteral("orders"));  // primary key: one field
    orders->SetMasterSource(SourceOf(customers));
    // Two master fields need an index of at least two fields; orders' primary key has one, so Open
    // throws.
    orders->SetMasterFields(QStringLiteral("id;name"));
    customers->Open();
    EXPECT_THROW(orders->Open(), EDatabaseError);
}

TEST_P(DataSetTest, CyclicMastersAreRefused)
{
    TTable* a = Table(QStringLiteral("customers"));
    TTable* b = Table(QStringLiteral("orders"));
    TTable* c = Table(QStringLiteral("items"));
    TDataSource* srcA = SourceOf(a);
    TDataSource* srcB = SourceOf(b);
    TDataSource* srcC = SourceOf(c);
    b->SetMasterSource(srcA);
    c->SetMasterSource(srcB);
    // A refused master leaves MasterSource unchanged, so it stays nullptr.
    EXPECT_THROW(a->SetMasterSource(srcC), EDatabaseError);  // a -> c -> b -> a
    EXPECT_THROW(a->SetMasterSource(srcA), EDatabaseError);  // itself
    EXPECT_EQ(a->MasterSource(), nullptr);
    // The circle may also be closed from the source's side.
    TDataSource* loose = new TDataSource(form_.Get());
    a->SetMasterSource(loose);
    EXPECT_THROW(loose->SetDataSet(c), EDatabaseError);
    EXPECT_EQ(loose->DataSet(), nullptr);
    TQuery* q = Query(QStringLiteral("SELECT 1 AS one"));
    // A query whose data source points at itself also forms a cycle.
    EXPECT_THROW(q->SetDataSource(SourceOf(q)), EDatabaseError);
}

TEST_P(DataSetTest, AQueryFollowsItsMasterThroughUnboundParameters)
{
    TTable* customers = Table(QStringLiteral("customers"));
    // An unbound :id takes the value of the master's field with the same name, so each customer
    // move brings new rows: 10 and 12, none, then 11.
    TQuery* q = Query(QStringLiteral("SELECT id FROM orders WHERE customer_id = :id ORDER BY id"));
    q->SetDataSource(SourceOf(customers));
    customers->Open();
    q->Open();
    const QStringList expected[] = {{"10", "12"}, {}, {"11"}};
    for (const QStringList& ids : expected) {
        EXPECT_EQ(Column(q, QStringLiteral("id")), ids);
        customers->Next();
    }
    // A parameter given a value keeps it, whatever the master does.
    q->Close();
    // Once a value is given, the parameter is bound and the master no longer drives it; customer 1
    // still yields order 11.
    q->ParamByName(QStringLiteral("id"))->SetAsInteger(3);
    q->Open();
    customers->First();
    EXPECT_EQ(Column(q, QStringLiteral("id")), QStringList{"11"});
}

TEST_P(DataSetTest, LookupFieldsReadAnotherDataSetWithoutMovingIt)
{
    TTable* customers = Table(QStringLiteral("customers"));
    TTable* orders = Table(QStringLiteral("orders"));
    // Listing persistent fields limits orders to these columns plus the lookup.
    for (const char* n : {"id", "customer_id"}) {
        auto* f = new TIntegerField(form_.Get());
        f->SetFieldName(QString::fromLatin1(n));
        f->SetDataSet(orders);
    }
    auto* name = new TStringField(form_.Get());
    name->SetFieldName(QStringLiteral("customer_name"));
    name->SetSize(40);
    name->SetFieldKind(fkLookup);
    name->SetKeyFields(QStringLiteral("customer_id"));
    name->SetLookupDataSet(customers);
    name->SetLookupKeyFields(QStringLiteral("id"));
    name->SetLookupResultField(QStringLiteral("name"));
    // customer_name is found by matching orders.customer_id to customers.id and returning
    // customers.name. The customers cursor stays on row 2.
    name->SetDataSet(orders);
    customers->Open();
    customers->Next();
    orders->Open();
    EXPECT_EQ(Column(orders, QStringLiteral("customer_name")),
              (QStringList{"Zeta Traders", QStringLiteral("Müller & Søn"), "Zeta Traders"}));
    EXPECT_EQ(customers->RecNo(), 2);
    // Several key fields are given as a ';' list, and every value must match. A key that is not
    // found gives a NULL Variant.
    EXPECT_EQ(customers->Lookup(QStringLiteral("city;name"), {Variant("Bergen"), Variant("Alpha Goods")},
                                QStringLiteral("id")),
              Variant(2));
    EXPECT_TRUE(customers->Lookup(QStringLiteral("id"), {Variant(99)}, QStringLiteral("name")).IsNull());
    customers->Close();
    orders->First();
    EXPECT_TRUE(name->IsNull());  // nothing to look up in a closed data set
}

// ---- parameters

struct ParamTypeCase {
    const char* column;
    std::function<void(TParam*)> assign;
    TFieldType type;
};

TEST_P(DataSetTest, ParametersOfEveryTypeFindTheirRow)
{
    // Each setter fixes both the value and the type. A Word value cannot match -12. The string
    // "123456" with type ftInteger matches. A cleared but bound parameter compares with NULL,
    // which matches no row in SQL.
    const ParamTypeCase cases[] = {
        {"s", [](TParam* p) { p->SetAsString(QStringLiteral("Grüße")); }, ftString},
        {"fc", [](TParam* p) { p->SetAsString(QStringLiteral("abc")); }, ftString},
        {"si", [](TParam* p) { p->SetAsSmallInt(-12); }, ftSmallint},
        {"i", [](TParam* p) { p->SetAsInteger(123456); }, ftInteger},
        {"si", [](TParam* p) { p->SetAsWord(12); }, ftWord},  // no match: the column holds -12
        {"big", [](TParam* p) { p->SetAsLargeInt(9000000000LL); }, ftLargeint},
        {"f", [](TParam* p) { p->SetAsFloat(2.5); }, ftFloat},
        {"m", [](TParam* p) { p->SetAsBCD(1234.5678); }, ftBCD},
        {"m", [](TParam* p) { p->SetAsCurrency(1234.5678); }, ftCurrency},
        {"b", [](TParam* p) { p->SetAsBoolean(true); }, ftBoolean},
        {"d", [](TParam* p) { p->SetAsDate(EncodeDate(2024, 2, 29)); }, ftDate},
        {"t", [](TParam* p) { p->SetAsTime(EncodeTime(13, 45, 30, 0)); }, ftTime},
        {"dt", [](TParam* p) { p->SetAsDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0)); }, ftDateTime},
        {"memo", [](TParam* p) { p->SetAsMemo(QStringLiteral("line one\nline two")); }, ftMemo},
        {"bin", [](TParam* p) { p->SetAsBlob(QByteArray("\x00\xff\x10", 3)); }, ftBlob},
        {"i",
         [](TParam* p) {
             p->SetValue(Variant(QStringLiteral("123456")));
             p->SetDataType(ftInteger);
         },
         ftInteger},
        {"i",
         [](TParam* p) {
             p->Clear();
             p->SetBound(true);
         },
         ftUnknown},  // NULL equals nothing
    };
    for (const ParamTypeCase& c : cases) {
        TQuery* q = Query(QStringLiteral("SELECT id FROM kinds WHERE %1 = :p").arg(QLatin1String(c.column)));
        ASSERT_EQ(q->ParamCount(), 1);
        // Looking up "P" finds :p, so parameter names are compared without regard to case.
        TParam* p = q->ParamByName(QStringLiteral("P"));
        c.assign(p);
        EXPECT_EQ(p->DataType(), c.type) << c.column;
        EXPECT_TRUE(p->Bound()) << c.column;
        q->Open();
        // Only the Word and NULL cases are expected to return no row.
        const bool matches = c.type != ftWord && c.type != ftUnknown;
        EXPECT_EQ(Column(q, QStringLiteral("id")), matches ? QStringList{"1"} : QStringList{})
            << c.column << " as " << GetEnumName(LumTypeInfo(static_cast<TFieldType*>(nullptr)), c.type).toStdString();
    }
}

TEST_P(DataSetTest, AnUnboundParameterWithoutMasterIsAnError)
{
    // Without a value and without a master, Open throws and names the parameter.
    TQuery* q = Query(QStringLiteral("SELECT id FROM kinds WHERE i = :p"));
    try {
        q->Open();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No value for parameter 'p'"));
    }
}

TEST_P(DataSetTest, ChangingTheSqlKeepsMatchingParameters)
{
    // Only order 10 belongs to customer 1 with a total above 50.
    TQuery* q = Query(QStringLiteral("SELECT id FROM orders WHERE customer_id = :cust AND total > :low"));
    q->ParamByName(QStringLiteral("cust"))->SetAsInteger(1);
    q->ParamByName(QStringLiteral("low"))->SetAsFloat(50);
    q->Open();
    EXPECT_EQ(Column(q, QStringLiteral("id")), QStringList{"10"});
    // A new text keeps parameters whose names still appear, matched without case, along with their
    // values; :low is dropped.
    q->SQL()->SetText(QStringLiteral("SELECT id FROM orders WHERE customer_id = :CUST ORDER BY id"));
    EXPECT_FALSE(q->Active());  // a new text closes the query
    ASSERT_EQ(q->ParamCount(), 1);
    EXPECT_EQ(q->Params()->Items(0)->AsInteger(), 1);
    q->Open();
    EXPECT_EQ(Column(q, QStringLiteral("id")), (QStringList{"10", "12"}));
}

TEST_P(DataSetTest, QueryColumnsKeepTheirDeclaredTypes)
{
    // Columns selected by a query keep their declared types just as table columns do.
    TQuery* q = Query(QStringLiteral("SELECT d, dt, m, s FROM kinds WHERE id = 1"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("d"))->DataType(), ftDate);
    EXPECT_EQ(q->FieldByName(QStringLiteral("dt"))->DataType(), ftDateTime);
    EXPECT_EQ(q->FieldByName(QStringLiteral("m"))->DataType(), ftBCD);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("d"))->AsDateTime(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(q->FieldByName(QStringLiteral("s"))->AsString(), QStringLiteral("Grüße"));
}

// ---- errors

TEST_P(DataSetTest, EngineErrorsCarryTheDriversText)
{
    // Engine errors carry the driver's own message, which on both backends names the table or
    // mentions a syntax error.
    TTable* missing = Table(QStringLiteral("no_such_table"));
    try {
        missing->Open();
        ADD_FAILURE() << "a missing table opened";
    } catch (const EDBEngineError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("no_such_table"))) << e.Message().toStdString();
    }
    TQuery* malformed = Query(QStringLiteral("SELECT * FRM customers"));
    try {
        malformed->Open();
        ADD_FAILURE() << "malformed SQL opened";
    } catch (const EDBEngineError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("syntax"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(malformed->Active());
}

// BackendName gives the suffixes SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, DataSetTest, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         test::BackendName);

}  // namespace
}  // namespace lum
