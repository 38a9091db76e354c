// Data sets read their rows a block at a time and keep only a window of
// them. The table "many" holds more rows than the window, so these tests
// step past it, back before it and around it, on SQLite and on PostgreSQL.
#include "framework/data/data_error.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "tests/framework/data/data_backends.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::TBackendKind;

// The static_assert keeps the table larger than the window, so every test here must read again any
// rows that have left it.
constexpr int kManyRows = 6000;
static_assert(kManyRows > TDataSet::kBlockRows * TDataSet::kWindowBlocks, "the table must not fit the window");

class BlockCursor : public test::BackendTest {
protected:
    // Reads the current row's id column as an integer; it throws if the data set has no such
    // field.
    static int Id(TDataSet* ds) { return ds->FieldByName(QStringLiteral("id"))->AsInteger(); }
    // Calls Next count times without checking Eof. Past the end, the cursor stays on the last row.
    static void Step(TDataSet* ds, int count)
    {
        for (int i = 0; i < count; ++i)
            ds->Next();
    }
};

TEST_P(BlockCursor, EveryRowIsReadOnceInOrder)
{
    TTable* t = Table(QStringLiteral("many"));
    t->Open();
    // RecordCount is right right after Open, before most rows have been read.
    EXPECT_EQ(t->RecordCount(), kManyRows) << "counted before the rows are read";
    int expected = 1;
    for (; !t->Eof(); t->Next()) {
        ASSERT_EQ(Id(t), expected);
        ASSERT_EQ(t->RecNo(), expected);
        ASSERT_EQ(t->FieldByName(QStringLiteral("label"))->AsString(), QStringLiteral("row %1").arg(expected));
        ++expected;
    }
    EXPECT_EQ(expected - 1, kManyRows);
    EXPECT_EQ(t->RecordCount(), kManyRows);
    // After the loop the cursor is still on row 6000, not past it.
    EXPECT_EQ(Id(t), kManyRows) << "EOF stays on the last row";
}

TEST_P(BlockCursor, FirstAndPriorReachRowsThatLeftTheWindow)
{
    TTable* t = Table(QStringLiteral("many"));
    t->Open();
    // 4999 steps from row 1 land on row 5000, well past the window that holds row 1.
    Step(t, 4999);
    ASSERT_EQ(Id(t), 5000);
    t->First();
    EXPECT_EQ(Id(t), 1);
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    t->Next();
    EXPECT_EQ(Id(t), 2);

    // Back, one row at a time, from row 5000 to the first.
    Step(t, 4998);
    ASSERT_EQ(Id(t), 5000);
    for (int expected = 4999; expected >= 1; --expected) {
        t->Prior();
        ASSERT_EQ(Id(t), expected);
        ASSERT_EQ(t->RecNo(), expected);
    }
    // Prior on row 1 sets Bof and stays on row 1.
    t->Prior();
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(Id(t), 1);
}

TEST_P(BlockCursor, LastThenPriorFollowTheCursorRules)
{
    TTable* t = Table(QStringLiteral("many"));
    t->Open();
    // Last sets Eof at once, and Next there keeps the last row. Prior then moves back and clears
    // Eof.
    t->Last();
    EXPECT_EQ(Id(t), kManyRows);
    EXPECT_EQ(t->RecNo(), kManyRows);
    EXPECT_TRUE(t->Eof());
    t->Next();
    EXPECT_EQ(Id(t), kManyRows);
    t->Prior();
    EXPECT_EQ(Id(t), kManyRows - 1);
    EXPECT_FALSE(t->Eof());
    t->First();
    EXPECT_EQ(Id(t), 1);
}

TEST_P(BlockCursor, TwoDataSetsReadTheSameConnectionInTurn)
{
    TTable* a = Table(QStringLiteral("many"));
    TQuery* b = Query(QStringLiteral("SELECT id FROM many ORDER BY id DESC"));
    a->Open();
    b->Open();
    // Both data sets share one connection, and each Next can make one of them fetch a block. a
    // counts up from 1 while b counts down from 6000.
    for (int i = 0; i < kManyRows; ++i) {
        ASSERT_EQ(Id(a), i + 1);
        ASSERT_EQ(Id(b), kManyRows - i);
        a->Next();
        b->Next();
    }
    EXPECT_TRUE(a->Eof());
    EXPECT_TRUE(b->Eof());
}

TEST_P(BlockCursor, LookupFindsRowsOutsideTheWindowWithoutMoving)
{
    TTable* t = Table(QStringLiteral("many"));
    t->Open();
    // 5499 steps from row 1 reach row 5500; the lookups below must leave the cursor there.
    Step(t, 5499);
    ASSERT_EQ(Id(t), 5500);
    EXPECT_EQ(t->Lookup(QStringLiteral("id"), {Variant(3)}, QStringLiteral("label")), Variant(QStringLiteral("row 3")));
    EXPECT_EQ(t->Lookup(QStringLiteral("id"), {Variant(5999)}, QStringLiteral("label")),
              Variant(QStringLiteral("row 5999")));
    // Several key fields are joined by ';', with one value each. Row 2000 lies in group 1, so the
    // pair finds id 2000.
    EXPECT_EQ(
        t->Lookup(QStringLiteral("grp;label"), {Variant(1), Variant(QStringLiteral("row 2000"))}, QStringLiteral("id")),
        Variant(2000));
    // A key that no row has yields a null Variant, not an error.
    EXPECT_TRUE(t->Lookup(QStringLiteral("id"), {Variant(kManyRows + 1)}, QStringLiteral("label")).IsNull());
    EXPECT_EQ(Id(t), 5500);
    EXPECT_EQ(t->RecNo(), 5500);

    // A lookup field of a small data set into the large one.
    TTable* groups = Table(QStringLiteral("many_groups"));
    // The groups table gets an explicit id field, since first_label uses it as its key field.
    auto* id = new TIntegerField(form_.Get());
    id->SetFieldName(QStringLiteral("id"));
    id->SetDataSet(groups);
    auto* first = new TStringField(form_.Get());
    first->SetFieldName(QStringLiteral("first_label"));
    first->SetFieldKind(fkLookup);
    // For each group id, the lookup field finds the first row of many whose grp matches and
    // returns that row's label. The expected first rows, 1, 1501, 3002 and 4503, are the group
    // starts used in the next test.
    first->SetKeyFields(QStringLiteral("id"));
    first->SetLookupDataSet(t);
    first->SetLookupKeyFields(QStringLiteral("grp"));
    first->SetLookupResultField(QStringLiteral("label"));
    first->SetDataSet(groups);
    groups->Open();
    QStringList labels;
    for (; !groups->Eof(); groups->Next())
        labels << first->AsString();
    EXPECT_EQ(labels, (QStringList{"row 1", "row 1501", "row 3002", "row 4503"}));
    EXPECT_EQ(Id(t), 5500);
}

TEST_P(BlockCursor, DetailsLargerThanABlockFollowTheirMaster)
{
    TTable* groups = Table(QStringLiteral("many_groups"));
    TTable* rows = Table(QStringLiteral("many"));
    // rows follows the group through the many_by_group index. query gets the same id through its
    // data source, bound to :id.
    rows->SetIndexName(QStringLiteral("many_by_group"));
    rows->SetMasterSource(SourceOf(groups));
    rows->SetMasterFields(QStringLiteral("id"));
    TQuery* query = Query(QStringLiteral("SELECT id FROM many WHERE grp = :id ORDER BY id"));
    query->SetDataSource(SourceOf(groups));
    groups->Open();
    rows->Open();
    query->Open();
    // Groups span 1–1500, 1501–3001, 3002–4502 and 4503–6000, so each detail holds 1498 to 1501
    // rows, more than one block.
    const std::pair<int, int> expected[] = {{1, 1500}, {1501, 3001}, {3002, 4502}, {4503, 6000}};
    for (const auto& [from, to] : expected) {
        for (TDataSet* detail : std::initializer_list<TDataSet*>{rows, query}) {
            EXPECT_EQ(detail->RecordCount(), to - from + 1) << "group " << Id(groups);
            int n = from;
            for (; !detail->Eof(); detail->Next())
                ASSERT_EQ(Id(detail), n++) << "group " << Id(groups);
            EXPECT_EQ(n, to + 1);
            // At Eof the cursor sits on the group's last row `to`, so Prior moves to `to - 1`; for
            // group 1 that is 1499.
            detail->Prior();
            EXPECT_EQ(Id(detail), to - 1);
            detail->First();
            EXPECT_EQ(Id(detail), from);
        }
        // Moving the master refreshes both details for the next group.
        groups->Next();
    }
}

TEST_P(BlockCursor, AValueThatFailsInALaterBlockClosesTheDataSet)
{
    // Row 3000's n is 'x', which the integer field n cannot convert. Every other row gives '1'.
    TQuery* q =
        Query(QStringLiteral("SELECT id, CASE WHEN id = 3000 THEN 'x' ELSE '1' END AS n FROM many ORDER BY id"));
    auto* id = new TIntegerField(form_.Get());
    id->SetFieldName(QStringLiteral("id"));
    id->SetDataSet(q);
    auto* n = new TIntegerField(form_.Get());
    n->SetFieldName(QStringLiteral("n"));
    n->SetDataSet(q);
    q->Open();
    try {
        Step(q, 3000);
        ADD_FAILURE() << "read past the bad value";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid value 'x' in column 'n'"));
    }
    // The conversion error closes the query, not just the current step.
    EXPECT_FALSE(q->Active());
}

// A query that fails in its third block leaves the other readers of the same
// connection reading, and later queries run.
TEST_P(BlockCursor, AnErrorInOneReaderLeavesTheOthersReading)
{
    TTable* other = Table(QStringLiteral("many"));
    other->Open();
    // Row 2500 fails in the engine. In SQLite the abs of the smallest 64-bit integer overflows; in
    // PostgreSQL the query divides by zero.
    TQuery* failing =
        Query(GetParam() == TBackendKind::SQLite
                  ? QStringLiteral("SELECT id, abs(CASE WHEN id = 2500 THEN -9223372036854775807 - 1 ELSE id END) "
                                   "AS v FROM many ORDER BY id")
                  : QStringLiteral("SELECT id, 1 / (id - 2500) AS v FROM many ORDER BY id"));
    failing->Open();
    EXPECT_THROW(Step(failing, 2500), EDBEngineError);
    EXPECT_FALSE(failing->Active());
    // The table on the same connection still reads every row after the failure.
    Step(other, kManyRows - 1);
    EXPECT_EQ(Id(other), kManyRows);
    TQuery* later = Query(QStringLiteral("SELECT count(*) AS n FROM many"));
    later->Open();
    EXPECT_EQ(later->Fields(0)->AsInteger(), kManyRows);
}

TEST_P(BlockCursor, AClosedConnectionEndsReadingWithAMessage)
{
    TTable* t = Table(QStringLiteral("many"));
    t->Open();
    // The database is closed under the open table, so its next block fetch has no connection.
    Session()->CloseDatabase(database_);
    try {
        Step(t, kManyRows);
        ADD_FAILURE() << "read from a closed connection";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The connection was closed while its rows were being read"));
    }
    EXPECT_FALSE(t->Active());
    // Reopening gets a new connection and starts again at row 1.
    t->Open();  // a new connection
    EXPECT_EQ(Id(t), 1);
}

// SQLite gives the first row through the driver and the later ones straight
// from the statement: every kind of cell reads the same on either road.
class SQLiteBlockCursor : public BlockCursor {};

TEST_P(SQLiteBlockCursor, LaterRowsReadAsTheFirst)
{
    // Three rows with the same cells of each kind: an integer too large for a double to hold
    // exactly, a negative number, non-ASCII text, plain text, an empty string, NULL, a real, and a
    // blob with a zero byte inside.
    TQuery* q = Query(
        QStringLiteral("WITH v(k) AS (VALUES (1), (2), (3)) SELECT k, 9007199254740993 AS big, -42 AS negative, "
                       "'Gr\u00fc\u00dfe \u2603' AS word, 'plain' AS ascii, '' AS empty, NULL AS missing, 2.5 AS half, "
                       "x'41004243' AS bytes FROM v ORDER BY k"));
    q->Open();
    const QStringList names{"big", "negative", "word", "ascii", "empty", "missing", "half", "bytes"};
    QStringList first;
    for (const QString& name : names)
        first << q->FieldByName(name)->AsString();
    EXPECT_EQ(first,
              (QStringList{"9007199254740993", "-42", QStringLiteral("Gr\u00fc\u00dfe \u2603"), "plain", "", "", "2.5",
                           QString::fromLatin1("A\0BC", 4)}));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("missing"))->IsNull());
    // Rows 2 and 3 must give the same text, and the same null and empty states, as row 1.
    for (int row = 2; row <= 3; ++row) {
        q->Next();
        ASSERT_EQ(q->FieldByName(QStringLiteral("k"))->AsInteger(), row);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(q->FieldByName(names[i])->AsString(), first[i]) << names[i].toStdString() << " in row " << row;
        EXPECT_TRUE(q->FieldByName(QStringLiteral("missing"))->IsNull());
        EXPECT_FALSE(q->FieldByName(QStringLiteral("empty"))->IsNull());
    }
}

// Each BlockCursor test runs once against SQLite and once against PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, BlockCursor, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         test::BackendName);
// The SQLite-only fixture runs just the row-reading test above.
INSTANTIATE_TEST_SUITE_P(Backends, SQLiteBlockCursor, ::testing::Values(TBackendKind::SQLite), test::BackendName);

}  // namespace
}  // namespace lum
