// TListBox: a list of Items with one or (MultiSelect) several selected,
// shown by a widget peer. A selection the user makes fires OnClick.
#pragma once

#include "framework/controls/item_index.h"
#include "framework/controls/win_control.h"
#include "framework/core/strings.h"

#include <memory>
#include <vector>

namespace lum {

class TCustomListBox : public TWinControl {
    LUM_OBJECT(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* v) { items_->Assign(v); }
    // The selected item (with MultiSelect: the one with the caret); -1 none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    // EListError for an index outside Items.
    bool Selected(int index) const;
    void SetSelected(int index, bool v);
    // The number of selected items; -1 without MultiSelect.
    int SelCount() const;

    void Loaded() override;

    // The peer's ways in: the user changed the selection (the caret item and
    // the selected flags, one per item) or double-clicked.
    void UserSelected(int itemIndex, const std::vector<bool>& selected);
    void UserDblClicked() { DblClick(); }

private:
    void ItemsChanged(TObject* sender);
    void CheckIndex(int index) const;

    std::unique_ptr<TStringList> items_;
    std::vector<bool> selected_;  // MultiSelect only
    int itemIndex_ = -1;
    bool multiSelect_ = false;
    bool sorted_ = false;
    TPendingItemIndex pending_;
};

class TListBox : public TCustomListBox {
    LUM_OBJECT(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

}  // namespace lum
