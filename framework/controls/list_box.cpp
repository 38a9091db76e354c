/*
 * Keeps a list box's items, its ItemIndex and, only with MultiSelect, one selection flag per item
 * in selected_, which is empty otherwise. Without MultiSelect, Selected is derived from ItemIndex
 * alone. Program calls change the state and call Changed without OnClick, while UserSelected takes
 * the peer's whole state at once and fires OnClick. An index streamed in waits in pending_ until
 * Loaded, which also reapplies Sorted and rebuilds the flags.
 */
#include "framework/controls/list_box.h"

#include "framework/controls/standard_props.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomListBox)

LUM_REGISTER(TListBox, LUM_PROPS_ALIGN, LUM_PROPS_COLOR(clWindow, false), Prop("Items", &Self::Items, &Self::SetItems),
             Prop("ItemIndex", &Self::ItemIndex, &Self::SetItemIndex).Default(-1),
             Prop("MultiSelect", &Self::MultiSelect, &Self::SetMultiSelect).Default(false),
             Prop("Sorted", &Self::Sorted, &Self::SetSorted).Default(false), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS,
             LUM_PROPS_FOCUS_EVENTS)

TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>())
{
    // A click is a change of the selection.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption, csClickEvents});
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    items_->OnChange = TNotifyEvent(this, &TCustomListBox::ItemsChanged);
}

TCustomListBox::~TCustomListBox() { items_->OnChange.Clear(); }

// Throws EListError for any index outside the items, also when the list is empty.
void TCustomListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= items_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TCustomListBox::SetItemIndex(int v)
{
    if (IsLoading()) {
        pending_.Set(v);
        return;
    }
    v = ClampItemIndex(v, items_->Count());
    if (v == itemIndex_)
        return;
    itemIndex_ = v;
    // Selecting an item in MultiSelect adds its flag and leaves the other flags set.
    if (multiSelect_ && v >= 0)
        selected_[v] = true;
    Changed();
}

void TCustomListBox::SetMultiSelect(bool v)
{
    if (v == multiSelect_)
        return;
    multiSelect_ = v;
    // Switching mode drops all flags, then flags only the current item when turning MultiSelect
    // on.
    selected_.assign(items_->Count(), false);
    if (v && itemIndex_ >= 0)
        selected_[itemIndex_] = true;
    Changed();
}

void TCustomListBox::SetSorted(bool v)
{
    if (v == sorted_)
        return;
    sorted_ = v;
    // Loaded applies sorted_ again to the items read from the stream.
    items_->SetSorted(v);
}

bool TCustomListBox::Selected(int index) const
{
    CheckIndex(index);
    return multiSelect_ ? bool(selected_[index]) : index == itemIndex_;
}

void TCustomListBox::SetSelected(int index, bool v)
{
    CheckIndex(index);
    if (!multiSelect_) {
        if (v)
            SetItemIndex(index);
        else if (index == itemIndex_)
            SetItemIndex(-1);
        return;
    }
    if (selected_[index] == v)
        return;
    selected_[index] = v;
    Changed();
}

int TCustomListBox::SelCount() const
{
    // -1 means a single-selection list, not a count.
    if (!multiSelect_)
        return -1;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TCustomListBox::ItemsChanged(TObject*)
{
    // Flags stay with their places; new items come unselected.
    selected_.resize(multiSelect_ ? items_->Count() : 0, false);
    if (IsLoading())
        return;
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    Changed();
}

void TCustomListBox::Loaded()
{
    TWinControl::Loaded();
    items_->SetSorted(sorted_);
    // All streamed selection is rebuilt from the item index; only that item is flagged.
    selected_.assign(multiSelect_ ? items_->Count() : 0, false);
    if (pending_.Has())
        itemIndex_ = ClampItemIndex(pending_.Take(), items_->Count());
    else if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    if (multiSelect_ && itemIndex_ >= 0)
        selected_[itemIndex_] = true;
    Changed();
}

void TCustomListBox::UserSelected(int itemIndex, const std::vector<bool>& selected)
{
    const int count = items_->Count();
    itemIndex = ClampItemIndex(itemIndex, count);
    std::vector<bool> flags = selected;
    // The peer's flags are padded with false or cut to the item count; e.g. {true} over 3 items
    // becomes {true,false,false}.
    flags.resize(multiSelect_ ? count : 0, false);
    // An unchanged state fires neither Changed nor OnClick.
    if (itemIndex == itemIndex_ && flags == selected_)
        return;
    itemIndex_ = itemIndex;
    selected_ = flags;
    Changed();
    Click();
}

}  // namespace lum
