// TGroupBox: a painted frame with a caption around controls of its own, and
// TRadioGroup: a framed set of exclusive choices made from Items, shown by a
// widget peer.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/core/strings.h"

#include "framework/controls/item_index.h"

#include <memory>

namespace lum {

class TCustomGroupBox : public TCustomControl {
    LUM_OBJECT(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* owner);

    void Paint(TCanvas& canvas) override;
    // Its accelerator focuses the first of its controls.
    bool DialogChar(QChar c) override;

protected:
    // Aligned children stay inside the frame, below the caption.
    void AlignControls(TControl* control, TRect& rect) override;
};

class TGroupBox : public TCustomGroupBox {
    LUM_OBJECT(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

class TCustomRadioGroup : public TCustomGroupBox {
    LUM_OBJECT(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(TComponent* owner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* v) { items_->Assign(v); }
    // -1 is none; a value outside Items is -1. Changing it fires OnClick.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    // At least 1 and at most 16.
    int Columns() const { return columns_; }
    void SetColumns(int v);

    bool DialogChar(QChar c) override;
    void Loaded() override;
    // The peer's way in: the user picked an item.
    void UserClicked(int index) { SetItemIndex(index); }

private:
    void ItemsChanged(TObject* sender);

    std::unique_ptr<TStringList> items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    TPendingItemIndex pending_;
};

class TRadioGroup : public TCustomRadioGroup {
    LUM_OBJECT(TRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

}  // namespace lum
