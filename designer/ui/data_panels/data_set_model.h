// A read-only table model over a data set for the data viewer's grids. Rows
// are read through the data set's own cursor as the view scrolls: the model
// knows the rows read so far and keeps the display texts of a few chunks of
// rows, never a copy of the whole result. The data set's cursor stays on the
// current row (the one the view selects), so details linked to the data set
// follow it as they would follow a grid's cursor.
//
// State: fetched_ rows are known (rowCount); complete_ once the cursor met
// the end; chunks_ holds at most kMaxChunks chunks of kChunkRows rows,
// oldest dropped first; current_ is the row the cursor returns to after
// every read. moving_ is set while the model moves the cursor itself, so the
// data set's notifications of those moves do not reset the model.
#pragma once

#include "framework/data/field.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace lum {

class TDataSet;
class TDataSource;
class TField;

class TDataSetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kChunkRows = 256;
    static constexpr int kMaxChunks = 8;

    explicit TDataSetGridModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSetGridModel() override;

    TDataSet* DataSet() const;
    int CurrentRow() const { return current_; }
    // Moves the data set's cursor to row (a row already fetched).
    void SetCurrentRow(int row);
    // The texts of the chunks kept, in rows (for tests of the bound).
    int CachedRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The data set was opened, closed or read again: start over.
    void Reset();

private:
    class TLink;
    struct TChunk {
        int first = 0;
        std::vector<QStringList> rows;
    };
    void Rebuild();
    // Reads the chunk that holds row (moving the cursor and back).
    const TChunk* ChunkOf(int row) const;
    void MoveTo(int row) const;

    TOwned<TDataSource> source_;
    std::unique_ptr<TLink> link_;
    std::vector<TWeak<TField>> fields_;
    int fetched_ = 0;
    bool complete_ = true;
    int current_ = 0;
    mutable bool moving_ = false;
    mutable std::deque<TChunk> chunks_;
};

}  // namespace lum
