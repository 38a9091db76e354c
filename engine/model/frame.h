// TQRFrame: which sides of a report, band or printable get a line, and in
// what colour, style and width (points); drawn onto any canvas at the
// device's pixels per tenth of a millimetre.
#pragma once

#include "framework/core/colors.h"
#include "framework/core/persistent.h"
#include "framework/graphics/geometry.h"
#include "framework/graphics/graphics_objects.h"

namespace lum {

class TCanvas;
class TControl;

class TQRFrame : public TPersistent {
    LUM_OBJECT(TQRFrame, TPersistent)
public:
    enum { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
    explicit TQRFrame(TControl* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    bool Draw(int side) const { return side >= 0 && side < 4 && sides_[side]; }
    void SetDraw(int side, bool v);
    bool DrawTop() const { return sides_[kTop]; }
    void SetDrawTop(bool v) { SetDraw(kTop, v); }
    bool DrawBottom() const { return sides_[kBottom]; }
    void SetDrawBottom(bool v) { SetDraw(kBottom, v); }
    bool DrawLeft() const { return sides_[kLeft]; }
    void SetDrawLeft(bool v) { SetDraw(kLeft, v); }
    bool DrawRight() const { return sides_[kRight]; }
    void SetDrawRight(bool v) { SetDraw(kRight, v); }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle v);
    int Width() const { return width_; }
    void SetWidth(int v);

    bool AnyFrame() const { return sides_[0] || sides_[1] || sides_[2] || sides_[3]; }

    // Line thickness in pixels for fx (or fy) device pixels per tenth of a
    // millimetre; 0 when nothing is drawn.
    int Thickness(double pixelsPerNative) const;
    // Fills each requested side inside rect; the brush is left clear.
    void PaintIt(TCanvas& canvas, const TRect& rect, double fx, double fy) const;

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent) { parent_ = parent; }
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

private:
    void Changed();

    TControl* parent_;
    TColor color_ = clBlack;
    bool sides_[4] = {false, false, false, false};
    TPenStyle style_ = psSolid;
    int width_ = 1;
};

}  // namespace lum
