/*
 * Checks that the expression evaluator reads data-set fields from a SQLite file. SetUp writes two
 * tables, opens each as a TTable, and hands the list to the evaluator. A test prepares an
 * expression and moves a table's cursor, and each Value call reads the current row without
 * preparing again. Format settings are switched to invariant for the test and restored after it.
 * TearDown unprepares the evaluator before the tables are destroyed.
 */
#include "engine/expr/data_field.h"
#include "engine/expr/evaluator.h"
#include "framework/core/component.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/format/format_settings.h"

#include "tests/engine/expr/ev_test_support.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

using namespace evtest;

// A small SQLite file with one column of each field kind, opened as two
// tables whose names and fields expressions can name.
class DataFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Invariant settings fix how dates print, so '2024-02-29' is expected as "02/29/2024" on
        // any machine.
        saved_ = FormatSettings();
        FormatSettings() = TFormatSettings::Invariant();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("orders.db"));
        {
            // The inner block ends db before removeDatabase is called; Qt warns when a connection
            // is removed while a QSqlDatabase still refers to it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ev-fields"));
            db.setDatabaseName(path_);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            // Orders has one column per declared type and two rows of contrasting values.
            // Customers shares the Name and Qty names with Orders, so bare names show which data
            // set is searched first.
            const char* statements[] = {
                "CREATE TABLE Orders (Id AUTOINC, Qty INTEGER, Small SMALLINT, W WORD, Big BIGINT,"
                " Name VARCHAR(20), Code CHAR(3), Wide NVARCHAR(10), Price FLOAT, Cost MONEY,"
                " Amount NUMERIC(10,2), Paid BOOLEAN, Day DATE, At TIME, Stamp DATETIME, Notes TEXT, Pic BLOB)",
                "INSERT INTO Orders VALUES (1, 3, -2, 65000, 5000000000, 'Widget', 'AB', 'Gr\xC3\xBC\xC3\x9F', 2.5,"
                " 10.25, 99.5, 1, '2024-02-29', '13:45:00', '2024-02-29 13:45:00', 'long text', x'00ff')",
                "INSERT INTO Orders VALUES (2, 10, 7, 1, -7, 'Gadget', 'XYZ', 'w', 0.125, 0, 1.25, 0,"
                " '1999-12-31', '00:00:01', '1999-12-31 23:59:59', '', x'')",
                "CREATE TABLE Customers (Name VARCHAR(20), City VARCHAR(20), Qty INTEGER)",
                "INSERT INTO Customers VALUES ('Ann', 'Oslo', 500)",
            };
            for (const char* s : statements)
                ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s << ": " << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ev-fields"));
        orders_.Reset(OpenTable(QStringLiteral("Orders")));
        customers_.Reset(OpenTable(QStringLiteral("Customers")));
        // Customers comes first in the list, so the bare name "Qty" resolves to its 500, not to
        // Orders.Qty.
        list_ = {customers_.Get(), orders_.Get()};
        ev_.SetDataSets(&list_);
    }

    void TearDown() override
    {
        // The evaluator is unprepared before the tables go, so it holds nothing of theirs when
        // they are freed.
        ev_.Unprepare();
        orders_.Reset();
        customers_.Reset();
        // Each test has a file of its own: let its connection go with it.
        Session()->CloseDatabase(path_);
        FormatSettings() = saved_;
    }

    // The table has no owner component; the TOwned members hold it.
    TTable* OpenTable(const QString& name)
    {
        auto* table = new TTable(nullptr);
        table->SetName(name);
        table->SetDatabaseName(path_);
        table->SetTableName(name);
        table->Open();
        return table;
    }

    TFormatSettings saved_;
    QTemporaryDir dir_;
    QString path_;
    TOwned<TTable> orders_;
    TOwned<TTable> customers_;
    TQRDataSetList list_;
    TQREvaluator ev_;
};

TEST_F(DataFieldTest, FieldsGiveTheKindOfTheirClass)
{
    const struct {
        const char* text;
        TExpect first;
        TExpect second;
    } cases[] = {
        {"Orders.Id", Int(1), Int(2)},
        {"ORDERS.QTY", Int(3), Int(10)},
        {"orders.small", Int(-2), Int(7)},
        {"Orders.W", Int(65000), Int(1)},
        {"Orders.Big", Float(5000000000.0), Int(-7)},
        {"Orders.Name", Str("Widget"), Str("Gadget")},
        {"Orders.Code", Str("AB"), Str("XYZ")},
        {"Orders.Wide", Str(QStringLiteral("Gr\u00FC\u00DF")), Str("w")},
        {"Orders.Price", Float(2.5), Float(0.125)},
        {"Orders.Cost", Float(10.25), Float(0.0)},
        {"Orders.Amount", Float(99.5), Float(1.25)},
        {"Orders.Paid", Bool(true), Bool(false)},
        {"Orders.Day", Str("02/29/2024"), Str("12/31/1999")},
        {"Orders.At", Str("13:45:00"), Str("00:00:01")},
        {"Orders.Stamp", Str("02/29/2024 13:45:00"), Str("12/31/1999 23:59:59")},
        {"Orders.Notes", Str("long text"), Str("")},  // SQLite TEXT: a string field
        {"Orders.Notes + '!'", Str("long text!"), Str("!")},
        {"Orders.Pic", Err("Field Pic is of unknown type"), Err("Field Pic is of unknown type")},
        // expressions over fields
        {"Orders.Qty * Orders.Price", Float(7.5), Float(1.25)},
        {"Orders.Name + ' x' + STR(Orders.Qty)", Str("Widget x3"), Str("Gadget x10")},
        {"IF(Orders.Paid, 'paid', 'open')", Str("paid"), Str("open")},
        {"[Orders.Qty] > 5", Bool(false), Bool(true)},
        // a bare name is looked for in the data sets in list order
        {"City", Str("Oslo"), Str("Oslo")},
        {"Qty", Int(500), Int(500)},
        {"Paid", Bool(true), Bool(false)},
        // names that are no field go on to the environments
        {"Orders.Nope", Err("Unknown function : ORDERS.NOPE"), Err("Unknown function : ORDERS.NOPE")},
        {"Other.Qty", Err("Unknown function : OTHER.QTY"), Err("Unknown function : OTHER.QTY")},
        {"[Other.Qty]", Err("Unknown function : Other.Qty"), Err("Unknown function : Other.Qty")},
    };
    // Each case starts on the first row and is then read on the second row after Next, from the
    // same prepared expression. For example, Orders.Qty * Orders.Price gives 3 * 2.5 = 7.5 and
    // then 10 * 0.125 = 1.25.
    for (const auto& c : cases) {
        orders_->First();
        ev_.Prepare(QString::fromUtf8(c.text));
        EXPECT_TRUE(Matches(ev_.Value(), c.first)) << c.text << " on the first row";
        orders_->Next();
        EXPECT_TRUE(Matches(ev_.Value(), c.second)) << c.text << " on the second row";
    }
}

// A column read through a memo field (the data layer's choice for long
// text) is a string to expressions, held to 255 characters like any other.
TEST_F(DataFieldTest, MemoFieldsAreReadAsStrings)
{
    {
        // The second connection name avoids the fixture's closed one; the Letters table goes into
        // the same per-test file, which TearDown closes.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ev-memo"));
        db.setDatabaseName(path_);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Letters (Body CLOB)")));
        ASSERT_TRUE(q.exec(
            QStringLiteral("INSERT INTO Letters VALUES ('Dear Ann'), ('%1')").arg(QString(300, QLatin1Char('x')))));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ev-memo"));
    TOwned<TTable> letters(new TTable(nullptr));
    letters->SetName(QStringLiteral("Letters"));
    letters->SetDatabaseName(path_);
    letters->SetTableName(QStringLiteral("Letters"));
    // A persistent memo field, so the column is a memo whatever its declared type maps to.
    auto* body = new TMemoField(letters.Get());
    body->SetFieldName(QStringLiteral("Body"));
    body->SetDataSet(letters.Get());
    letters->Open();
    ASSERT_TRUE(letters->FieldByName(QStringLiteral("Body"))->Is<TMemoField>());
    TQRDataSetList list{letters.Get()};
    TQREvaluator ev;
    ev.SetDataSets(&list);
    ev.Prepare(QStringLiteral("Letters.Body + '!'"));
    EXPECT_TRUE(Matches(ev.Value(), Str("Dear Ann!")));
    letters->Next();
    // The second row holds 300 characters, and the expression gets only the first 255.
    EXPECT_TRUE(Matches(ev.Value(), Str(QString(255, QLatin1Char('x')))));
    ev.Unprepare();
}

TEST_F(DataFieldTest, FieldsMadeByTheDataSetAreFetchedAgainAfterReopening)
{
    // DefaultFields means the data set made the fields itself, so closing and reopening makes new
    // field objects. The prepared expression must still find them: it gives 3 + 1 = 4 before the
    // reopen, then 10 + 1 = 11 on the second row after it.
    ASSERT_TRUE(orders_->DefaultFields());
    ev_.Prepare(QStringLiteral("Orders.Qty + 1"));
    EXPECT_TRUE(Matches(ev_.Value(), Int(4)));
    orders_->Close();
    orders_->Open();
    orders_->Next();
    EXPECT_TRUE(Matches(ev_.Value(), Int(11)));
}

// After the list is cleared and the table destroyed, Value yields an error kind instead of reading
// the gone field.
TEST_F(DataFieldTest, AFieldWhoseDataSetIsGoneGivesAnErrorValue)
{
    ev_.Prepare(QStringLiteral("Orders.Qty"));
    list_.clear();
    orders_.Reset();
    EXPECT_EQ(ev_.Value().kind, resError);
}

TEST_F(DataFieldTest, AggregatesRunOverTheRows)
{
    // COUNT counts RunAggregation calls, so two rows give (3 * 2.5 + 10 * 0.125) / 2 = 4.375.
    ev_.Prepare(QStringLiteral("SUM(Orders.Qty * Orders.Price) / COUNT"));
    EXPECT_TRUE(ev_.IsAggregate());
    for (orders_->First(); !orders_->Eof(); orders_->Next())
        ev_.RunAggregation();
    EXPECT_TRUE(Matches(ev_.Value(), Float((7.5 + 1.25) / 2)));
    // Reset clears the sums and the count, so COUNT is 0 and the division fails.
    ev_.Reset();
    EXPECT_TRUE(Matches(ev_.Value(), Err("Cannot divide by 0")));
}

}  // namespace
}  // namespace lum
