// TQrRLabel: a one-line caption at any angle, optionally as an outlined
// glyph path filled with its own colour, over an optional turned
// background. The design surface and the page draw through one routine.
#pragma once

#include "engine/printables/printable.h"

#include <array>
#include <functional>

namespace lum {

class TCanvas;

// Where a caption w x h turned by an angle (its cosine and sine) about
// (cx, cy) goes: the text origin (both 0 when either would be negative) and
// the corners of its background, (w + 7) x (h + 5).
struct TQRRotatedPlacement {
    TPoint origin;
    std::array<TPoint, 4> background;
};
TQRRotatedPlacement QRRotatedPlacement(int cx, int cy, int w, int h, double cosA, double sinA);
// The size auto-size gives: the spread of the background's corners about
// (c, c), plus 1, as (width, height).
TPoint QRRotatedAutoSize(int c, int w, int h, double cosA, double sinA);

// Measures a text with the canvas's font as (width, height); tests hand in
// fixed measures.
using TQRRotatedMeasure = std::function<TPoint(const TCanvas& canvas, const QString& text)>;

class TQrRLabel : public TQRPrintable {
    LUM_OBJECT(TQrRLabel, TQRPrintable)
public:
    explicit TQrRLabel(TComponent* owner);

    // Degrees, counter-clockwise.
    int Angle() const { return angle_; }
    void SetAngle(int value);
    double AngleCos() const { return cos_; }
    double AngleSin() const { return sin_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool OutLine() const { return outLine_; }
    void SetOutLine(bool value);
    TColor OutLineFillColor() const { return outLineFillColor_; }
    void SetOutLineFillColor(TColor value);
    // The caption drawn: the component's name when Caption is empty.
    QString ShownCaption() const;
    // The caption's measures at the last drawing.
    int LastWidth() const { return lastWidth_; }
    int LastHeight() const { return lastHeight_; }

    // Replaces the canvas's own measuring (an empty function puts it back).
    void SetMeasure(TQRRotatedMeasure measure) { measure_ = std::move(measure); }
    // Draws the caption about (cx, cy) on canvas with the font scaled by
    // zoom percent; the canvas's font, pen, brush and alignment go back.
    void DrawCaption(TCanvas& canvas, int cx, int cy, int zoom);
    // Sizes the control to the turned caption when AutoSize is on.
    void AdjustSize();

    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;
    void Loaded() override;

protected:
    void TextChanged() override;

private:
    TPoint Measure(const TCanvas& canvas, const QString& text) const;
    // The control's font turned by the angle, scaled by zoom, on canvas.
    void SelectFont(TCanvas& canvas, int zoom) const;
    int Zoom() const;

    int angle_ = 0;
    double cos_ = 1;
    double sin_ = 0;
    bool autoSize_ = false;
    bool outLine_ = false;
    TColor outLineFillColor_ = 0xFFFFFF;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    bool adjusting_ = false;
    TQRRotatedMeasure measure_;
};

}  // namespace lum
