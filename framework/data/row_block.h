// A block of a data set's rows, held column by column in the storage of each
// column's field type, and the conversion of the driver's values into it. The
// texts of a column lie one after another in one buffer: a block costs no
// allocation per text, and a text becomes a string of its own when it is read.
#pragma once

#include "framework/core/variant.h"
#include "framework/data/field.h"

#include <vector>

namespace lum {

class TRowReader;

// One result column: its name and the type its values are held as.
struct TColumnSpec {
    QString name;
    TFieldType type = ftUnknown;
    TStorageKind kind = TStorageKind::String;
};

class TRowBlock {
public:
    TRowBlock() = default;
    TRowBlock(const std::vector<TColumnSpec>& specs, int capacity);

    int Rows() const { return rows_; }
    // Appends the reader's current row; EDatabaseError for a value its column
    // cannot hold ("Invalid value 'x' in column 'd'").
    void AppendRow(const std::vector<TColumnSpec>& specs, const TRowReader& reader);
    // The cell of a row of this block.
    void ReadCell(int column, int row, TFieldValue& out) const;
    // Whether the cell equals key, compared in the column's own storage.
    bool CellEquals(int column, int row, const Variant& key) const;

private:
    // What a cell holds besides its column's storage: a value, Null, or a
    // value that is a null string (a driver's text that has none).
    enum TCellState : uint8_t { kValue, kNull, kNullText };
    struct TColumnData {
        TStorageKind kind = TStorageKind::String;
        bool dateTime = false;  // a date or time held as a day number
        std::vector<int64_t> ints;
        std::vector<double> floats;
        std::vector<char16_t> chars;  // the texts of a String column
        std::vector<size_t> ends;     // where each row's text ends in chars
        std::vector<QByteArray> bytes;
        std::vector<uint8_t> states;
    };
    static void AppendNull(TColumnData& col);
    static void AppendValue(TColumnData& col, const TColumnSpec& spec, const QVariant& v);
    static void AppendText(TColumnData& col, QStringView text);
    // The text of a row of a String column.
    static QStringView TextAt(const TColumnData& col, int row);

    std::vector<TColumnData> columns_;
    int rows_ = 0;
};

}  // namespace lum
