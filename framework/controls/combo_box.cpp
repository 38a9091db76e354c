/*
 * Registers combo box properties and keeps ItemIndex and Text in step with the item list.
 * SetItemIndex and SetText update the pair and call Changed; while loading they only keep the
 * values, and Loaded applies them after sorting the list. User actions arrive through UserSelected
 * and UserTyped, which fire OnClick and OnChange; the code setters fire neither. The list's change
 * handler finds the selected text again after any edit of the list.
 */
#include "framework/controls/combo_box.h"

#include "framework/controls/standard_props.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomComboBox)

LUM_REGISTER(TComboBox, Prop("Style", &Self::Style, &Self::SetStyle).Default(csDropDown),
             LUM_PROPS_COLOR(clWindow, false),
             Prop("DropDownCount", &Self::DropDownCount, &Self::SetDropDownCount).Default(8),
             Prop("Sorted", &Self::Sorted, &Self::SetSorted).Default(false), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), Prop("Text", &Self::Text, &Self::SetText).Stored(&Self::IsTextStored),
             Prop("Items", &Self::Items, &Self::SetItems),
             Prop("ItemIndex", &Self::ItemIndex, &Self::SetItemIndex).Default(-1), LUM_PROPS_FONT_HINT_VISIBLE,
             Prop("OnChange", &Self::GetOnChange, &Self::SetOnChange), LUM_PROPS_CLICK,
             Prop("OnDblClick", &Self::GetOnDblClick, &Self::SetOnDblClick),
             Prop("OnDropDown", &Self::GetOnDropDown, &Self::SetOnDropDown), LUM_PROPS_FOCUS_EVENTS)

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>())
{
    // A click is a pick from the list.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption, csClickEvents});
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    items_->OnChange = TNotifyEvent(this, &TCustomComboBox::ItemsChanged);
}

// The handler is cleared before the members are destroyed, so the list cannot call ItemsChanged on
// a half-destroyed box.
TCustomComboBox::~TCustomComboBox() { items_->OnChange.Clear(); }

void TCustomComboBox::SetStyle(TComboBoxStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    // Switching to the list style replaces free text with the selected item's text, or with empty
    // text when nothing is selected.
    if (style_ == csDropDownList && !IsLoading())
        TWinControl::SetText(itemIndex_ >= 0 ? items_->Get(itemIndex_) : QString());
    Changed();
}

void TCustomComboBox::SetItemIndex(int v)
{
    if (IsLoading()) {
        // Only the last index set while loading is kept; Loaded applies it once the items are in.
        pending_.Set(v);
        return;
    }
    v = ClampItemIndex(v, items_->Count());
    const bool same = v == itemIndex_;
    itemIndex_ = v;
    // The text is rewritten even for the same index, so typed text gives way to the item's text;
    // Changed runs only when the index moved.
    TWinControl::SetText(v >= 0 ? items_->Get(v) : QString());
    if (!same)
        Changed();
}

void TCustomComboBox::SetText(const QString& v)
{
    if (IsLoading()) {
        TWinControl::SetText(v);
        return;
    }
    // The item of that text is selected; a list without an edit line takes
    // no other text.
    int found = -1;
    // The first exact, case-sensitive match wins: with items {"a", "b"}, SetText("b") selects 1,
    // while SetText("c") is ignored by a list-style box and gives index -1 with text "c"
    // otherwise.
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Get(i) == v) {
            found = i;
            break;
        }
    if (style_ == csDropDownList && found < 0)
        return;
    itemIndex_ = found;
    TWinControl::SetText(v);
    Changed();
}

void TCustomComboBox::SetSorted(bool v)
{
    if (v == sorted_)
        return;
    sorted_ = v;
    items_->SetSorted(v);
}

void TCustomComboBox::SetDropDownCount(int v)
{
    // Counts below 1 become 1, e.g. 0 gives 1.
    v = std::max(v, 1);
    if (v == dropDownCount_)
        return;
    dropDownCount_ = v;
    Changed();
}

void TCustomComboBox::ItemsChanged(TObject*)
{
    if (IsLoading())
        return;
    // The selected item keeps its text when the list is sorted or changed.
    int index = -1;
    // Items {"b", "a"} with "a" selected at 1 become {"a", "b"} when sorted, and the index becomes
    // 0; removing "a" makes it -1 and a list-style box clears its text.
    if (itemIndex_ >= 0)
        for (int i = 0; i < items_->Count(); ++i)
            if (items_->Get(i) == Text()) {
                index = i;
                break;
            }
    itemIndex_ = index;
    if (index < 0 && style_ == csDropDownList)
        TWinControl::SetText(QString());
    Changed();
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    items_->SetSorted(sorted_);
    // A pending index wins; otherwise the loaded text is matched again against the loaded items.
    if (pending_.Has())
        SetItemIndex(pending_.Take());
    else
        SetText(Text());
    // Called even when neither branch changed anything, so the peer picks up the loaded state.
    Changed();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::UserSelected(int index)
{
    index = ClampItemIndex(index, items_->Count());
    // An index of -1 after clamping, or the item already selected with its own text, fires
    // nothing.
    if (index < 0 || (index == itemIndex_ && Text() == items_->Get(index)))
        return;
    // The weak pointer skips OnChange if the OnClick handler destroyed the box.
    TWeak<TCustomComboBox> self(this);
    SetItemIndex(index);
    Click();
    if (self)
        Change();
}

void TCustomComboBox::UserTyped(const QString& text)
{
    // Only the edit-line style takes typed text, and unchanged text is ignored.
    if (style_ != csDropDown || text == Text())
        return;
    // Typing always drops the selection, even when the text equals an item, and fires OnChange but
    // not OnClick.
    itemIndex_ = -1;
    TWinControl::SetText(text);
    Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

}  // namespace lum
