// TComboBox: a drop-down list of Items with an edit line (csDropDown) or
// without (csDropDownList), shown by a widget peer. OnChange reports what the
// user picks or types; code that sets ItemIndex or Text fires nothing.
#pragma once

#include "framework/controls/item_index.h"
#include "framework/controls/win_control.h"
#include "framework/core/strings.h"

#include <memory>

namespace lum {

LUM_ENUM(TComboBoxStyle, csDropDown, csDropDownList)

class TCustomComboBox : public TWinControl {
    LUM_OBJECT(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v);
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* v) { items_->Assign(v); }
    // -1 is none; a value outside Items is -1. Picking an item shows its text.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    // The edit line; with csDropDownList only an item's text is taken.
    void SetText(const QString& v);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    // Lines the open list shows at once; at least 1.
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v);

    void Loaded() override;

    // The peer's ways in: the user picked an item, typed into the edit line,
    // or opened the list (OnDropDown comes before the list shows).
    void UserSelected(int index);
    void UserTyped(const QString& text);
    void DropDown();

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    const TNotifyEvent& GetOnChange() const { return OnChange; }
    void SetOnChange(const TNotifyEvent& e) { OnChange = e; }
    const TNotifyEvent& GetOnDropDown() const { return OnDropDown; }
    void SetOnDropDown(const TNotifyEvent& e) { OnDropDown = e; }

    bool IsTextStored() const { return style_ == csDropDown && !Text().isEmpty(); }

protected:
    virtual void Change();

private:
    void ItemsChanged(TObject* sender);

    std::unique_ptr<TStringList> items_;
    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    TPendingItemIndex pending_;
};

class TComboBox : public TCustomComboBox {
    LUM_OBJECT(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

}  // namespace lum
