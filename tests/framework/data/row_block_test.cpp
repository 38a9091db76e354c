// A block holds each cell in its column's storage, whether the reader hands
// the cell over as it stands (Cell) or only as the driver's variant (Value):
// both roads give the same value for every kind of cell a column may meet.
#include "framework/core/date_time.h"
#include "framework/data/data_error.h"
#include "framework/data/row_block.h"
#include "framework/data/row_reader.h"
#include "framework/data/session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>

namespace lum {
namespace {

using TCell = TRowReader::TCell;
using TCellKind = TRowReader::TCellKind;

// A reader standing on one row whose cells are given directly or, when not
// direct, only as the variants the SQLite driver makes of them.
class TOneRowReader final : public TRowReader {
public:
    // The reader keeps both the cells and their variants, and direct picks which one Cell hands
    // out, so one row can be read both ways; each vector needs an entry for every column read,
    // since the accessors index it unchecked.
    TOneRowReader(TDatabase* database, std::vector<TCell> cells, std::vector<QVariant> variants, bool direct)
        : TRowReader(database), cells_(std::move(cells)), variants_(std::move(variants)), direct_(direct)
    {}

    // The reader already stands on its one row, so the tests hand it to AppendRow without calling
    // Next, and Record carries no columns.
    QSqlRecord Record() const override { return {}; }
    bool Next() override { return false; }
    QVariant Value(int column) const override { return variants_[column]; }
    // When not direct, a default-built TCell comes back, and the block must then take the value
    // from Value; the test compares the two roads.
    TCell Cell(int column) const override { return direct_ ? cells_[column] : TCell{}; }
    // Text for a cell is always taken from the variant, in both modes.
    QString CellText(int column) const override { return variants_[column].toString(); }

protected:
    void Release() override {}

private:
    std::vector<TCell> cells_;
    std::vector<QVariant> variants_;
    bool direct_;
};

// Without a size the length is strlen's, so text holding a NUL must pass its size: Text("A\0B", 3)
// keeps three bytes where strlen would give 1. The cell points into the caller's buffer, which
// must outlive the read; literals and the local arrays do.
TCell Text(const char* utf8, int size = -1)
{
    return {TCellKind::Text, 0, 0, utf8, size < 0 ? static_cast<int>(std::strlen(utf8)) : size};
}
// The braces fill kind, integer, real, text and size in turn, the members a kind does not use left
// zero or null.
TCell Integer(int64_t n) { return {TCellKind::Integer, n, 0, nullptr, 0}; }
TCell Float(double d) { return {TCellKind::Float, 0, d, nullptr, 0}; }
TCell Null() { return {TCellKind::Null, 0, 0, nullptr, 0}; }

// The driver's variant of a cell.
QVariant VariantOf(const TCell& cell)
{
    // A null cell becomes a null variant typed QString rather than an invalid one, integers become
    // qlonglong, and text is decoded with its explicit size so a NUL survives; Other falls through
    // to an invalid QVariant.
    switch (cell.kind) {
    case TCellKind::Null: return QVariant(QMetaType::fromType<QString>());
    case TCellKind::Integer: return QVariant(static_cast<qlonglong>(cell.integer));
    case TCellKind::Float: return QVariant(cell.real);
    case TCellKind::Text: return QString::fromUtf8(cell.text, cell.size);
    case TCellKind::Other: break;
    }
    return {};
}

// The name feeds SCOPED_TRACE, and type sets both the column's field type and, through
// StorageKindOf, the storage the block uses.
struct TCellCase {
    const char* name;
    TFieldType type;
    TCell cell;
    // Needed for values no TCell built here can express, such as bytes or a null QString variant
    // paired with a default cell.
    std::optional<QVariant> variant = std::nullopt;  // when the driver's differs from VariantOf
};

// Printed only on a mismatch: the float at 17 significant digits so differing doubles print
// differently, and strings and bytes marked (null) apart from empty, each with its size.
std::string Describe(const TFieldValue& v)
{
    return QStringLiteral("null=%1 i=%2 f=%3 s=%4%5 b=%6%7")
        .arg(v.null ? 1 : 0)
        .arg(v.i)
        .arg(v.f, 0, 'g', 17)
        .arg(v.s.isNull() ? QStringLiteral("(null)") : QLatin1Char('"') + v.s + QLatin1Char('"'))
        .arg(v.s.size())
        .arg(v.b.isNull() ? QStringLiteral("(null)") : QString::fromLatin1(v.b.toHex()))
        .arg(v.b.size())
        .toStdString();
}

// The float is compared byte by byte so -0.0 differs from 0.0, which == would call equal; nullness
// is checked apart because QString and QByteArray == treat null and empty as equal.
bool Same(const TFieldValue& a, const TFieldValue& b)
{
    return a.null == b.null && a.i == b.i && std::memcmp(&a.f, &b.f, sizeof a.f) == 0 && a.s == b.s &&
        a.s.isNull() == b.s.isNull() && a.b == b.b && a.b.isNull() == b.b.isNull();
}

class RowBlockTest : public ::testing::Test {
protected:
    // The cell as the block holds it after reading it one way; the message
    // of EDatabaseError when the column cannot hold it.
    TFieldValue Read(const TCellCase& c, bool direct, QString& error)
    {
        // One column named c, whose storage follows from its field type, so each case meets the
        // storage that type really gets.
        const std::vector<TColumnSpec> specs{{QStringLiteral("c"), c.type, StorageKindOf(c.type)}};
        // The variant is the case's own when given, else built from the cell, so both readers
        // describe the same value.
        TOneRowReader reader(database_.Get(), {c.cell}, {c.variant ? *c.variant : VariantOf(c.cell)}, direct);
        // The second argument is a first guess at the row count; 4 is plenty for one row.
        TRowBlock block(specs, 4);
        TFieldValue out;
        // A refused cell leaves error set and returns a default TFieldValue, so failing cases
        // compare their messages and two default values.
        try {
            block.AppendRow(specs, reader);
        } catch (const EDatabaseError& e) {
            error = e.Message();
            return out;
        }
        // ReadCell takes the column first, then the row.
        block.ReadCell(0, 0, out);
        return out;
    }

    // One TDatabase, owned here, serves every reader made in a test.
    TOwned<TDatabase> database_{new TDatabase(nullptr)};
};

TEST_F(RowBlockTest, ACellReadsTheSameDirectlyAsThroughItsVariant)
{
    const char kNonAscii[] = "Grüße ☃";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so both roads must round
    // it the same way.
    const TCellCase cases[] = {
        {"plain text", ftString, Text("plain")},
        {"empty text", ftString, Text("")},
        {"non-ASCII text", ftString, Text(kNonAscii)},
        {"text holding a NUL", ftString, Text("A\0B", 3)},
        // Plain ASCII is told by the length of the text, a word at a time.
        {"one letter", ftString, Text("a")},
        {"three letters", ftString, Text("abc")},
        {"four letters", ftString, Text("abcd")},
        {"seven letters", ftString, Text("abcdefg")},
        {"eight letters", ftString, Text("abcdefgh")},
        {"nine letters", ftString, Text("abcdefghi")},
        {"seventeen letters", ftString, Text("abcdefghijklmnopq")},
        {"a non-ASCII letter alone", ftString, Text("\xc3\xa9")},
        {"non-ASCII last of four bytes", ftString, Text("ab\xc3\xa9")},
        {"non-ASCII last of six bytes", ftString, Text("abcd\xc3\xa9")},
        {"non-ASCII first of nine bytes", ftString, Text("éabcdefg")},
        {"non-ASCII last of ten bytes", ftString, Text("abcdefgh\xc3\xa9")},
        {"non-ASCII in the middle of twenty bytes", ftString, Text("abcdefghi\xc3\xa9jklmnopqr")},
        {"a lone high byte", ftString, Text("abcdefghijkl\xff")},
        {"null text", ftString, Null()},
        {"a number into a string", ftString, Integer(-42)},
        {"a float into a string", ftString, Float(2.5)},
        {"a variant of a null string", ftString, {}, QVariant(QString())},
        {"text into a memo", ftMemo, Text("long")},
        {"zero", ftInteger, Integer(0)},
        {"negative", ftInteger, Integer(-42)},
        {"largest", ftLargeint, Integer(std::numeric_limits<int64_t>::max())},
        {"smallest", ftLargeint, Integer(std::numeric_limits<int64_t>::min())},
        {"null number", ftInteger, Null()},
        {"text of a number", ftInteger, Text(" 17")},
        {"a float into an integer", ftInteger, Float(2.5)},
        {"text that is no number", ftInteger, Text("x")},
        {"true", ftBoolean, Integer(1)},
        {"two as a Boolean", ftBoolean, Integer(2)},
        {"text of a Boolean", ftBoolean, Text("TRUE")},
        {"float", ftFloat, Float(2.5)},
        {"negative zero", ftFloat, Float(-0.0)},
        {"huge", ftFloat, Float(1e308)},
        {"a large whole number into a float", ftFloat, Integer(9007199254740993)},
        {"text of a float", ftFloat, Text("3.25")},
        {"null float", ftFloat, Null()},
        {"money", ftCurrency, Float(12.345)},
        {"a whole number as BCD", ftBCD, Integer(7)},
        {"a day number into a date", ftDate, Integer(45000)},
        {"a day and time into a date", ftDate, Float(45000.75)},
        {"date text", ftDate, Text("2024-02-29")},
        {"date and time text into a date", ftDate, Text("2024-02-29 12:30:00")},
        {"date and time text", ftDateTime, Text("2024-02-29T12:30:00.250")},
        {"time text", ftTime, Text("12:30:00")},
        {"text that is no date", ftDate, Text("soon")},
        {"null date", ftDateTime, Null()},
        {"bytes", ftBlob, {}, QVariant(QByteArray("A\0BC", 4))},
        {"text into bytes", ftBlob, Text(kNonAscii)},
        {"null bytes", ftBlob, Null()},
    };
    // Each case is read first through the variant, then directly; the error texts (empty when
    // nothing throws) and the stored values must match, so a column must refuse a cell in the same
    // words either way.
    for (const TCellCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString variantError;
        QString directError;
        const TFieldValue throughVariant = Read(c, false, variantError);
        const TFieldValue direct = Read(c, true, directError);
        EXPECT_EQ(directError, variantError);
        EXPECT_TRUE(Same(direct, throughVariant)) << "direct:  " << Describe(direct) << "\n"
                                                  << "variant: " << Describe(throughVariant);
    }
}

TEST_F(RowBlockTest, TextsKeepTheirOwnRowsAndEmptyIsNotNull)
{
    const char kNonAscii[] = "über";
    // Row 0 is empty text and row 2 is null, the pair the block must keep apart.
    const std::vector<TCell> rows{Text(""), Text("first"), Null(), Text(kNonAscii), Text("last")};
    const std::vector<TColumnSpec> specs{{QStringLiteral("s"), ftString, TStorageKind::String}};
    TRowBlock block(specs, 2);  // grows past its first guess
    for (const TCell& cell : rows) {
        TOneRowReader reader(database_.Get(), {cell}, {VariantOf(cell)}, true);
        block.AppendRow(specs, reader);
    }
    // Five rows have gone into a block whose first guess was 2.
    ASSERT_EQ(block.Rows(), 5);
    const QStringList expected{"", "first", QString(), QStringLiteral("\u00fcber"), "last"};
    TFieldValue out;
    for (int row = 0; row < block.Rows(); ++row) {
        SCOPED_TRACE(row);
        block.ReadCell(0, row, out);
        EXPECT_EQ(out.null, row == 2);
        EXPECT_EQ(out.s, expected[row]);
        EXPECT_EQ(out.s.isNull(), row == 2) << "an empty text is a string, not a missing one";
    }
    // Read again in another order: each read stands on its own.
    block.ReadCell(0, 4, out);
    // Reading row 4 just before row 1 must leave no trace in out: "first" comes back whole.
    block.ReadCell(0, 1, out);
    EXPECT_EQ(out.s, QStringLiteral("first"));

    // A block whose texts are all empty holds no characters at all.
    TRowBlock empties(specs, 2);
    // Unlike the block above, this one holds a single empty text; it still reads back empty and
    // not null.
    TOneRowReader reader(database_.Get(), {Text("")}, {VariantOf(Text(""))}, true);
    empties.AppendRow(specs, reader);
    empties.ReadCell(0, 0, out);
    EXPECT_TRUE(out.s.isEmpty());
    EXPECT_FALSE(out.s.isNull());

    // Row 2 is null and does not equal an empty string, and "firs" does not equal "first", so the
    // comparison weighs both nullness and length.
    EXPECT_TRUE(block.CellEquals(0, 3, Variant(QStringLiteral("\u00fcber"))));
    EXPECT_TRUE(block.CellEquals(0, 0, Variant(QString(""))));
    EXPECT_FALSE(block.CellEquals(0, 2, Variant(QString(""))));
    EXPECT_FALSE(block.CellEquals(0, 1, Variant(QStringLiteral("firs"))));
}

}  // namespace
}  // namespace lum
