/*
 * Feeds a grid view from a data set by moving the data set's own cursor. fetchMore grows the known
 * row count one chunk at a time, and data reads the chunk holding a row through ChunkOf; each read
 * ends with the cursor back on current_. A link on a private data source resets the model when the
 * data set opens or closes, or changes record by any move the model did not make itself (moving_
 * marks those). SetCurrentRow moves current_ and the cursor together, so linked details follow the
 * selection.
 */
#include "designer/ui/data_panels/data_set_model.h"

#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"

namespace lum {

class TDataSetGridModel::TLink : public TDataLink {
public:
    explicit TLink(TDataSetGridModel* model) : model_(model) {}

protected:
    // Opening or closing the data set drops every known row and chunk.
    void ActiveChanged() override { model_->Reset(); }
    // The model's own moves say nothing new; anything else (a detail read
    // again because its master moved) starts the model over.
    void RecordChanged() override
    {
        if (!model_->moving_)
            model_->Reset();
    }

private:
    TDataSetGridModel* model_;
};

TDataSetGridModel::TDataSetGridModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), source_(new TDataSource(nullptr)), link_(std::make_unique<TLink>(this))
{
    source_->SetDataSet(dataSet);
    link_->SetDataSource(source_.Get());
    // No reset signals here: no view can be attached to a model still under construction.
    Rebuild();
}

TDataSetGridModel::~TDataSetGridModel()
{
    // The link lets go first, so no notification from clearing the data set reaches a model being
    // destroyed.
    link_->SetDataSource(nullptr);
    if (source_)
        source_->SetDataSet(nullptr);
}

TDataSet* TDataSetGridModel::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void TDataSetGridModel::Reset()
{
    beginResetModel();
    Rebuild();
    endResetModel();
}

void TDataSetGridModel::Rebuild()
{
    fields_.clear();
    chunks_.clear();
    fetched_ = 0;
    current_ = 0;
    TDataSet* ds = DataSet();
    // An active, non-empty data set starts incomplete with fetched_ at 0, so the view's first
    // fetchMore reads chunk 0; otherwise canFetchMore says no.
    complete_ = !ds || !ds->Active() || ds->IsEmpty();
    if (!ds || !ds->Active())
        return;
    for (TField* f : ds->FieldList())
        if (f->Visible())
            fields_.emplace_back(f);
    // RecNo counts from 1, so RecNo 5 gives row 4; a RecNo of 0 or less clamps to row 0.
    current_ = std::max(0, ds->RecNo() - 1);
}

int TDataSetGridModel::CachedRows() const
{
    int n = 0;
    for (const TChunk& c : chunks_)
        n += int(c.rows.size());
    return n;
}

int TDataSetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fetched_; }

int TDataSetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

Qt::ItemFlags TDataSetGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TDataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == current_ ? QStringLiteral("\u25B6") : QString();
    if (section < 0 || section >= int(fields_.size()))
        return {};
    const TField* f = fields_[size_t(section)].Get();
    return f ? f->DisplayLabel() : QString();
}

// Steps the cursor to row: forward with Next, back with Prior, or from the
// first row when that is shorter.
void TDataSetGridModel::MoveTo(int row) const
{
    TDataSet* ds = DataSet();
    int at = ds->RecNo() - 1;
    // Restarting from First wins when row is nearer the start than the cursor is to row. With at
    // 300 and row 100, that is First and then 100 Nexts instead of 200 Priors. With row 200, it is
    // 100 Priors.
    if (row < at && row < at - row) {
        ds->First();
        at = 0;
    }
    while (at < row && !ds->Eof()) {
        ds->Next();
        // at advances only when Next landed on a record, so on Eof at stays on the last row.
        if (!ds->Eof())
            ++at;
    }
    while (at > row && !ds->Bof()) {
        ds->Prior();
        --at;
    }
}

const TDataSetGridModel::TChunk* TDataSetGridModel::ChunkOf(int row) const
{
    // Rows are grouped by the chunk start, e.g. row 600 gives 600 / 256 * 256 = 512.
    const int first = row / kChunkRows * kChunkRows;
    for (const TChunk& c : chunks_)
        if (c.first == first)
            return &c;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return nullptr;
    TChunk chunk;
    chunk.first = first;
    moving_ = true;
    try {
        MoveTo(first);
        // If the data set ended before first, the chunk stays empty but is still kept.
        if (ds->RecNo() - 1 == first) {
            for (int i = 0; i < kChunkRows; ++i) {
                if (i > 0) {
                    ds->Next();
                    if (ds->Eof())
                        break;
                }
                QStringList texts;
                for (const TWeak<TField>& f : fields_)
                    texts << (f ? f->DisplayText() : QString());
                chunk.rows.push_back(std::move(texts));
            }
        }
        // Returning to current_ keeps linked details on the selected row.
        MoveTo(current_);
    } catch (...) {
        // Clearing the flag on a throw lets later outside record changes reset the model again.
        moving_ = false;
        throw;
    }
    moving_ = false;
    // Evicting the oldest chunk caps the kept texts at 8 × 256 = 2048 rows.
    if (chunks_.size() >= size_t(kMaxChunks))
        chunks_.pop_front();
    chunks_.push_back(std::move(chunk));
    return &chunks_.back();
}

QVariant TDataSetGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= fetched_)
        return {};
    try {
        const TChunk* chunk = ChunkOf(index.row());
        const int at = index.row() - (chunk ? chunk->first : 0);
        // The last chunk can hold fewer than kChunkRows rows.
        if (!chunk || at >= int(chunk->rows.size()) || index.column() >= chunk->rows[size_t(at)].size())
            return {};
        return chunk->rows[size_t(at)][index.column()];
    } catch (...) {
        // A row that cannot be read shows empty; the view goes on.
        return {};
    }
}

bool TDataSetGridModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !complete_; }

void TDataSetGridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || complete_)
        return;
    int got = 0;
    try {
        const TChunk* chunk = ChunkOf(fetched_);
        got = chunk ? int(chunk->rows.size()) : 0;
    } catch (...) {
        got = 0;
    }
    // A short chunk means the end was met. With 600 rows, the fetches get 256, 256 and then 88,
    // which sets complete_.
    if (got < kChunkRows)
        complete_ = true;
    if (got == 0)
        return;
    beginInsertRows({}, fetched_, fetched_ + got - 1);
    fetched_ += got;
    endInsertRows();
}

void TDataSetGridModel::SetCurrentRow(int row)
{
    TDataSet* ds = DataSet();
    // Only rows already fetched can become current.
    if (!ds || !ds->Active() || row < 0 || row >= fetched_ || row == current_)
        return;
    const int old = current_;
    current_ = row;
    // Details follow the move through their own links; this model's link
    // is told nothing new.
    moving_ = true;
    try {
        MoveTo(row);
    } catch (...) {
        // On failure the row stays where it was, but the headers are still refreshed.
        current_ = old;
    }
    moving_ = false;
    // Repaints the range from the old to the new row so the marker moves.
    emit headerDataChanged(Qt::Vertical, std::min(old, row), std::max(old, row));
}

}  // namespace lum
