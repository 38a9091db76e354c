// A block of a data set's rows, held column by column in the storage of each
// column's field type, and the conversion of the driver's values into it.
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
    struct TColumnData {
        TStorageKind kind = TStorageKind::String;
        std::vector<int64_t> ints;
        std::vector<double> floats;
        std::vector<QString> strings;
        std::vector<QByteArray> bytes;
        std::vector<uint8_t> nulls;
    };
    static void AppendNull(TColumnData& col);
    static void AppendValue(TColumnData& col, const TColumnSpec& spec, const QVariant& v);

    std::vector<TColumnData> columns_;
    int rows_ = 0;
};

}  // namespace lum
