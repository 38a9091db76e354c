// The distinct positions of a page's texts along one axis and the column or
// line numbers they get: positions that round to the same integer are one.
#pragma once

#include "framework/core/object.h"

#include <unordered_map>
#include <vector>

namespace lum {

// Positions that round to the same integer (halves to even) are one: the
// key they meet under.
double PositionKey(double position);
// Whether a position, as the first text seen there gives it, gets a number:
// above 0 and finite. A continuous page has no other bound, so a table of a
// long report keeps its last lines.
bool NumberedPosition(double position);

class TQRPositionEntry : public TObject {
    LUM_OBJECT(TQRPositionEntry, TObject)
public:
    explicit TQRPositionEntry(double position) : position_(position) {}

    // The exact value of the first text seen there.
    double Position() const { return position_; }
    // 1-based once the list is closed; 0 for positions never written.
    int Number() const { return number_; }
    int Occurrences() const { return occurrences_; }
    bool Numbered() const { return numbered_; }

private:
    friend class TQRPositions;
    double position_;
    int number_ = 0;
    int occurrences_ = 1;
    bool numbered_ = false;
};

class TQRPositions : public TObject {
    LUM_OBJECT(TQRPositions, TObject)
public:
    TQRPositions() = default;
    ~TQRPositions() override;

    // Opens the list for AddPosition.
    void BeginUpdate() { updating_ = true; }
    // Ignored unless the list is open.
    void AddPosition(double position);
    // Closes the list and numbers its positions from the smallest up; only
    // those NumberedPosition accepts get a number.
    void EndUpdate();

    // The number of the position that rounds as this one does; 0 when none.
    int NumberOf(double position) const;
    // The largest number given (0 when none).
    int MaxNumber() const { return maxNumber_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const TQRPositionEntry& Entry(int index) const;
    bool Updating() const { return updating_; }

private:
    std::vector<std::unique_ptr<TQRPositionEntry>> entries_;
    // Rounded position -> entry index; positions that round to NaN are never matched.
    std::unordered_map<double, int> byRounded_;
    bool updating_ = false;
    int maxNumber_ = 0;
};

}  // namespace lum
