// TUpDown: two painted arrows that step Position between Min and Max. An
// Associate (a windowed control such as an edit) shows the position as its
// text and keeps the arrows at its right edge.
#pragma once

#include "framework/controls/custom_controls.h"

namespace lum {

LUM_ENUM(TUDBtnType, btNext, btPrev)
using TUDClickEvent = TEvent<void(TObject* sender, TUDBtnType button)>;

class TUpDown : public TCustomControl {
    LUM_OBJECT(TUpDown, TCustomControl)
public:
    explicit TUpDown(TComponent* owner);
    ~TUpDown() override;

    TWinControl* Associate() const { return associate_.Get(); }
    // A new associate gives up the arrows' width at its right edge.
    void SetAssociate(TWinControl* v);
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    // Kept between Min and Max (whichever is smaller first).
    int Position() const { return position_; }
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    // Past an end the position starts again at the other end.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }

    // One step up (btNext) or down, as a click on that arrow; fires OnClick.
    void Step(TUDBtnType button);

    void Paint(TCanvas& canvas) override;
    void Loaded() override;

    // Hides TControl::OnClick, as the arrows tell which one was pressed.
    TUDClickEvent OnClick;
    const TUDClickEvent& GetOnClick() const { return OnClick; }
    void SetOnClick(const TUDClickEvent& e) { OnClick = e; }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WatchedBoundsChanged(TControl* watched) override;

private:
    void ClampPosition();
    void ShowPosition();
    void Attach();

    TWeak<TWinControl> associate_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    int pressed_ = -1;  // the arrow held down: btNext, btPrev or -1
    bool placing_ = false;
};

}  // namespace lum
