// TScrollBox: a container whose children can extend beyond its client area;
// its two scroll bars keep the position, range and increment. The widget
// side binds it to a scroll area and keeps both in step.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

class TScrollBox;

class TControlScrollBar : public TPersistent {
    LUM_OBJECT(TControlScrollBar, TPersistent)
public:
    TControlScrollBar(TScrollBox* control, TScrollBarKind kind);

    TScrollBarKind Kind() const { return kind_; }
    // Clamped to 0 .. Range - the client extent.
    int Position() const { return position_; }
    void SetPosition(int v);
    // The extent of the content; with the box's AutoScroll it follows the
    // children, else it is what was set.
    int Range() const;
    void SetRange(int v);
    // One step of an arrow button or arrow key; 1 at least.
    int Increment() const { return increment_; }
    void SetIncrement(int v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int MaxPosition() const;

    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

private:
    TScrollBox* control_;
    TScrollBarKind kind_;
    int position_ = 0;
    int range_ = 0;
    int increment_ = 8;
    bool visible_ = true;
};

class TScrollBox : public TWinControl {
    LUM_OBJECT(TScrollBox, TWinControl)
public:
    explicit TScrollBox(TComponent* owner);
    ~TScrollBox() override;

    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    void SetHorzScrollBar(TControlScrollBar* v) { horz_->Assign(v); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    void SetVertScrollBar(TControlScrollBar* v) { vert_->Assign(v); }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v);

    // The children's furthest right and bottom edges (content coordinates).
    TPoint ContentExtent() const;
    // Scrolls so that the control (a descendant) is in view.
    void ScrollInView(TControl* control);
    TPoint ScrollOffset() const override;

    // Called by the scroll bars and the view binding.
    void ScrollChanged();

protected:
    void BoundsChanged() override;

private:
    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
    bool autoScroll_ = true;
};

}  // namespace lum
