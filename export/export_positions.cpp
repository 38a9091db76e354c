/*
 * Collects positions between BeginUpdate and EndUpdate, merging those with the same rounded key
 * into one entry whose occurrence count grows. When the list closes, the eligible entries are
 * numbered in ascending order, and NumberOf afterwards finds a position by its key.
 */
#include "export/export_positions.h"

#include "framework/core/exceptions.h"
#include "framework/core/properties.h"

#include <algorithm>
#include <cmath>

namespace lum {

LUM_REGISTER(TQRPositionEntry)
LUM_REGISTER(TQRPositions)

// Halves go to the even neighbour; -0 and +0 are the same key.
double PositionKey(double position) { return std::nearbyint(position) + 0.0; }

bool NumberedPosition(double position) { return position > 0 && std::isfinite(position); }

TQRPositions::~TQRPositions() = default;

void TQRPositions::AddPosition(double position)
{
    if (!updating_)
        return;
    // NaN rounds to NaN, which never equals itself as a map key, so each NaN position gets its own
    // entry and no place in the map.
    const double key = PositionKey(position);
    if (!std::isnan(key)) {
        const auto found = byRounded_.find(key);
        if (found != byRounded_.end()) {
            ++entries_[static_cast<size_t>(found->second)]->occurrences_;
            return;
        }
        // The new entry's index is the count before the push below.
        byRounded_.emplace(key, Count());
    }
    entries_.push_back(std::make_unique<TQRPositionEntry>(position));
}

void TQRPositions::EndUpdate()
{
    updating_ = false;
    // Numbering picks the smallest remaining position each time; sorting the
    // eligible entries once gives the same numbers on pages with many texts.
    std::vector<TQRPositionEntry*> eligible;
    // Entries numbered by an earlier close keep their numbers, and new ones continue after
    // maxNumber_; new positions 30, 10 and 20 with maxNumber_ 2 get 5, 3 and 4.
    for (const auto& e : entries_) {
        if (!e->numbered_ && NumberedPosition(e->position_))
            eligible.push_back(e.get());
    }
    std::stable_sort(eligible.begin(), eligible.end(),
                     [](const TQRPositionEntry* a, const TQRPositionEntry* b) { return a->position_ < b->position_; });
    for (TQRPositionEntry* e : eligible) {
        e->number_ = ++maxNumber_;
        e->numbered_ = true;
    }
}

int TQRPositions::NumberOf(double position) const
{
    const auto found = byRounded_.find(PositionKey(position));
    return found == byRounded_.end() ? 0 : entries_[static_cast<size_t>(found->second)]->number_;
}

const TQRPositionEntry& TQRPositions::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *entries_[static_cast<size_t>(index)];
}

}  // namespace lum
