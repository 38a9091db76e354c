// The selected index of a control with a list of items (radio group, combo
// and list box): a value outside the list is -1, and one read from a stream
// waits until the list is read too, whatever order the stream has.
#pragma once

namespace lum {

inline int ClampItemIndex(int index, int count) { return index >= 0 && index < count ? index : -1; }

// Holds an index read while loading; Take gives it once the items are in.
class TPendingItemIndex {
public:
    void Set(int index)
    {
        index_ = index;
        set_ = true;
    }
    bool Has() const { return set_; }
    int Get() const { return index_; }
    int Take()
    {
        set_ = false;
        return index_;
    }

private:
    int index_ = -1;
    bool set_ = false;
};

}  // namespace lum
