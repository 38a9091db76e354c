// TSpeedButton: a painted button with a glyph and a caption. Buttons of one
// parent that share a GroupIndex other than 0 stay down one at a time;
// AllowAllUp lets the down one come up again.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/graphics/bitmap.h"

#include <memory>

namespace lum {

// A bitmap stored inside its owner's properties as "Glyph.Data".
class TGlyphBitmap : public TBitmap {
    LUM_OBJECT(TGlyphBitmap, TBitmap)
public:
    TGlyphBitmap() = default;
    void DefineProperties(TFiler& filer) override;
};

class TSpeedButton : public TGraphicControl {
    LUM_OBJECT(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    // Only a button of a group can be down; the down button of a group
    // without AllowAllUp stays down until another one goes down.
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* v) { glyph_->Assign(v); }

    void Click() override;
    // Alt and the caption's underlined letter click a button that shows.
    bool DialogChar(QChar c) override;
    void Paint(TCanvas& canvas) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void GlyphChanged(TObject* sender);

    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool pressed_ = false;
    bool hot_ = false;
    std::unique_ptr<TGlyphBitmap> glyph_;
};

}  // namespace lum
