// TCanvas: the drawing surface every printable, preview and export draws on.
// The base keeps the drawing attributes (font, pen, brush, pen position,
// text alignment, background, clip with its save stack) and measures text;
// a device subclass turns the operations into pixels or into records.
#pragma once

#include "framework/graphics/geometry.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/text_metrics.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace lum {

class TGraphic;

LUM_ENUM(TBkMode, bkTransparent, bkOpaque)
LUM_ENUM(TFillMode, fmAlternate, fmWinding)
// How a bitmap is stretched: nearest pixel, or smoothed (for photographs).
LUM_ENUM(TStretchMode, smColorOnColor, smHalftone)

// Text alignment flags and text-output options, with the values they have in
// enhanced metafiles.
namespace textalign {
constexpr uint32_t kLeft = 0, kTop = 0, kUpdateCP = 1, kRight = 2, kCenter = 6, kBottom = 8, kBaseline = 24;
constexpr uint32_t kHorzMask = 6, kVertMask = 24;
}  // namespace textalign
namespace textout {
constexpr uint32_t kOpaque = 2, kClipped = 4;
}  // namespace textout

// The screen device's logical resolution (96 unless a test sets another).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

class TCanvas : public TPersistent {
    LUM_OBJECT(TCanvas, TPersistent)
public:
    TCanvas(int pixelsPerInchX, int pixelsPerInchY);
    ~TCanvas() override;

    TFont* Font() const { return font_.get(); }
    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    // The font a canvas holds already is not copied again: text is drawn
    // and measured in a few fonts, each set before every run of text.
    void SetFont(const TFont* font)
    {
        if (!font || font->PixelsPerInch() != font_->PixelsPerInch() || !font_->SameAs(*font))
            font_->Assign(font);
    }
    void SetPen(const TPen* pen) { pen_->Assign(pen); }
    void SetBrush(const TBrush* brush) { brush_->Assign(brush); }

    int PixelsPerInchX() const { return ppiX_; }
    int PixelsPerInchY() const { return ppiY_; }

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(Rect(x1, y1, x2, y2)); }
    void Rectangle(const TRect& r);
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void Ellipse(int x1, int y1, int x2, int y2) { Ellipse(Rect(x1, y1, x2, y2)); }
    void Ellipse(const TRect& r);
    // With the brush, right and bottom edges excluded; no outline.
    void FillRect(const TRect& r);
    // A one-pixel border in the brush colour.
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);

    // Text at (x, y) in the current alignment; the background is the brush
    // (a clear brush draws transparent text). The pen moves past the text.
    void TextOut(int x, int y, const QString& text);
    // Text clipped to r, the rectangle filled first unless the brush is clear.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    // The raw text primitive: options textout::kOpaque fills rect with the
    // background colour, kClipped clips to it; the text cell is filled when
    // the background mode is opaque.
    void ExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text);
    // The same with the advance of every character given: character i starts
    // at x plus the sum of distances[0..i-1] (missing entries repeat the
    // last one). Fixed-cell text (the code editor) draws this way.
    void ExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text,
                    const std::vector<int>& distances);
    int TextWidth(const QString& text) const;
    // At least TextWidth(text), found without shaping; -1 when unknown.
    int TextWidthBound(const QString& text) const { return Measure().WidthBound(text); }
    int TextHeight(const QString& text) const;
    TPoint TextExtent(const QString& text) const;  // X width, Y height
    TTextMetric TextMetric() const;

    TBkMode BkMode() const { return bkMode_; }
    void SetBkMode(TBkMode mode) { bkMode_ = mode; }
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor color) { bkColor_ = color; }
    uint32_t TextAlign() const { return textAlign_; }
    void SetTextAlign(uint32_t flags) { textAlign_ = flags; }
    TFillMode PolyFillMode() const { return fillMode_; }
    void SetPolyFillMode(TFillMode mode) { fillMode_ = mode; }

    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& r, const TGraphic* graphic);
    // A device-independent bitmap: src (in image pixels) stretched over dest.
    void StretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode);
    void StretchDIBits(const TRect& dest, const QImage& image, TStretchMode mode)
    {
        StretchDIBits(dest, image, Rect(0, 0, image.width(), image.height()), mode);
    }

    // The clip rectangle; none means the whole device.
    std::optional<TRect> ClipRegion() const { return clip_; }
    TRect ClipRect() const;  // the device's extent when there is no clip
    void SetClipRect(const std::optional<TRect>& r);
    void IntersectClipRect(const TRect& r);
    // Saves clip, alignment and background; RestoreDC(-1) goes back one
    // level, a positive number to that saved level.
    int SaveDC();
    void RestoreDC(int level = -1);

    // Between BeginPath and EndPath lines, shapes and text become the path.
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void AbortPath();
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    bool InPath() const { return pathState_ == TPathState::Building; }

    // The device's size in pixels; empty when it has none.
    virtual TRect DeviceRect() const { return {}; }
    // True when the device is known to show all of r in the colour, so a
    // solid fill of it would change nothing (a recorder never knows).
    virtual bool KnownFilled(const TRect& r, TColor color) const { return false; }

protected:
    // What a device does. Coordinates are device pixels; attributes are read
    // from the canvas at the time of the call.
    virtual void DoPolyline(const std::vector<TPoint>& points) = 0;
    virtual void DoLineTo(TPoint from, TPoint to) { DoPolyline({from, to}); }
    virtual void DoMoveTo(TPoint p) {}
    virtual void DoPolygon(const std::vector<TPoint>& points) = 0;
    virtual void DoRectangle(const TRect& r) = 0;
    virtual void DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight) = 0;
    virtual void DoEllipse(const TRect& r) = 0;
    virtual void DoFillRect(const TRect& r) = 0;
    virtual void DoDrawFocusRect(const TRect& r) {}
    virtual void DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text) = 0;
    // Text with one advance per character (distances has text.size()
    // entries). By default each character is drawn on its own.
    virtual void DoExtTextOutDistances(int x, int y, uint32_t options, const TRect* rect, const QString& text,
                                       const std::vector<int>& distances);
    virtual void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode) = 0;
    // The clip changed: the new one is ClipRegion() (r is what was set or
    // intersected). After DoRestoreDC the canvas state is already restored.
    virtual void DoSaveDC() {}
    virtual void DoRestoreDC(int level) {}
    virtual void DoSetClip(bool intersected, const TRect& r) = 0;
    virtual void DoBeginPath() = 0;
    virtual void DoEndPath() = 0;
    virtual void DoCloseFigure() = 0;
    virtual void DoAbortPath() = 0;
    virtual void DoPathOutput(bool stroke, bool fill) = 0;

    // Where text drawn at (x, y) goes: the text's own frame (origin at the
    // reference point, turned by the escapement), the offset of its left
    // edge and of its baseline in that frame, and its width.
    struct TTextPlacement {
        QTransform place;
        int left = 0;
        int baseline = 0;
        int width = 0;
        TTextMetric metric;
    };
    TTextPlacement PlaceText(int x, int y, const QString& text) const;

    // The font as the device draws it (Height in device pixels), and its
    // measure, kept while the font stays the same.
    QFont DeviceFont() const { return Measure().Font(); }
    const TTextMeasure& Measure() const;

private:
    enum class TPathState { None, Building, Closed };
    struct TSaved {
        std::optional<TRect> clip;
        TBkMode bkMode;
        TColor bkColor;
        uint32_t textAlign;
        TFillMode fillMode;
    };
    void SetBackgroundFromBrush();

    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    int ppiX_;
    int ppiY_;
    TPoint penPos_;
    TBkMode bkMode_ = bkOpaque;
    TColor bkColor_ = clWhite;
    uint32_t textAlign_ = textalign::kLeft | textalign::kTop;
    TFillMode fillMode_ = fmAlternate;
    std::optional<TRect> clip_;
    std::vector<TSaved> saved_;
    TPathState pathState_ = TPathState::None;
    struct TMeasureKey {
        QString name;
        int height = 0;
        TFontStyles style;
        TFontPitch pitch = fpDefault;
        friend bool operator==(const TMeasureKey&, const TMeasureKey&) = default;
    };
    mutable TMeasureKey measureKey_;
    mutable std::shared_ptr<const TTextMeasure> measure_;
};

// A canvas that only measures: it has a resolution and a page size, and
// drawing on it does nothing.
class TMeasureCanvas : public TCanvas {
    LUM_OBJECT(TMeasureCanvas, TCanvas)
public:
    TMeasureCanvas(int pixelsPerInchX, int pixelsPerInchY, int pageWidth = 0, int pageHeight = 0)
        : TCanvas(pixelsPerInchX, pixelsPerInchY), page_(Rect(0, 0, pageWidth, pageHeight))
    {}
    TRect DeviceRect() const override { return page_; }

protected:
    void DoPolyline(const std::vector<TPoint>&) override {}
    void DoPolygon(const std::vector<TPoint>&) override {}
    void DoRectangle(const TRect&) override {}
    void DoRoundRect(const TRect&, int, int) override {}
    void DoEllipse(const TRect&) override {}
    void DoFillRect(const TRect&) override {}
    void DoExtTextOut(int, int, uint32_t, const TRect*, const QString&) override {}
    void DoStretchDIBits(const TRect&, const QImage&, const TRect&, TStretchMode) override {}
    void DoSetClip(bool, const TRect&) override {}
    void DoBeginPath() override {}
    void DoEndPath() override {}
    void DoCloseFigure() override {}
    void DoAbortPath() override {}
    void DoPathOutput(bool, bool) override {}

private:
    TRect page_;
};

}  // namespace lum
