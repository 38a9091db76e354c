// How a data set reads its rows: a statement with its parameter values, run
// by the database as a forward cursor that gives one row at a time. A data
// set keeps only a window of the rows it has read, so a reader is opened
// again (on the same statement) when earlier rows are needed once more.
#pragma once

#include "framework/data/field_types.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace lum {

class TDatabase;

// An SQL statement with its parameter values, as the text around each value.
struct TSqlStatement {
    QStringList pieces{QString()};  // values.size() + 1 pieces
    QVariantList values;

    void Append(const QString& text) { pieces.back() += text; }
    void AppendValue(const QVariant& value)
    {
        values << value;
        pieces << QString();
    }
    // The text with each value written by valueText (its index in values).
    template <class F>
    QString Text(F valueText) const
    {
        QString out = pieces.front();
        for (int i = 0; i < values.size(); ++i)
            out += valueText(i) + pieces[i + 1];
        return out;
    }
    // The text with a "?" for each value, for drivers that bind them.
    QString TextWithMarkers() const
    {
        return Text([](int) { return QStringLiteral("?"); });
    }
};

// A forward cursor over the rows of one statement. Errors of the database
// are raised as EDBEngineError; a reader whose connection was closed under
// it raises EDatabaseError.
class TRowReader {
public:
    TRowReader(const TRowReader&) = delete;
    TRowReader& operator=(const TRowReader&) = delete;
    virtual ~TRowReader();

    // The result's columns, known before the first row.
    virtual QSqlRecord Record() const = 0;
    // The type a column was declared with in its table, where the engine
    // tells it with the statement (SQLite); ftUnknown otherwise.
    virtual TDeclaredType DeclaredType(int /*column*/) const { return {}; }
    // Steps to the next row; false after the last one.
    virtual bool Next() = 0;
    // A column of the row Next stepped to.
    virtual QVariant Value(int column) const = 0;
    // The same cell without a variant, for a reader that can tell its kind:
    // Null, an Integer, a Float or a Text (its UTF-8 bytes, valid until Next);
    // Other means Value.
    enum class TCellKind { Other, Null, Integer, Float, Text };
    struct TCell {
        TCellKind kind = TCellKind::Other;
        int64_t integer = 0;
        double real = 0;
        const char* text = nullptr;
        int size = 0;
    };
    virtual TCell Cell(int /*column*/) const { return {}; }
    // A Text cell as a string, as Value gives it; for text that is not plain ASCII.
    virtual QString CellText(int column) const { return Value(column).toString(); }
    // Steps over up to rows rows without reading them; the number passed.
    virtual int64_t Skip(int64_t rows);

protected:
    explicit TRowReader(TDatabase* database);
    // The connection went away: the reader lets go of its query.
    virtual void Release() = 0;
    // The database the reader reads from; throws once the connection closed.
    TDatabase* Database() const;

private:
    friend class TDatabase;
    TDatabase* database_;
};

}  // namespace lum
