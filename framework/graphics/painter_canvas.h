// Canvases that paint with QPainter: on any paint device at a given
// resolution, on an image of their own, and on the screen.
#pragma once

#include "framework/graphics/canvas.h"
#include "framework/graphics/solid_areas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace lum {

class TPainterCanvas : public TCanvas {
    LUM_OBJECT(TPainterCanvas, TCanvas)
public:
    // Paints on device (not owned), which must outlive the canvas.
    TPainterCanvas(QPaintDevice* device, int pixelsPerInchX, int pixelsPerInchY);
    // Paints with painter (not owned), already active on a device whose
    // extent is deviceRect; End puts the painter's state back as it was.
    TPainterCanvas(QPainter* painter, int pixelsPerInchX, int pixelsPerInchY, const TRect& deviceRect);
    ~TPainterCanvas() override;

    // Ends painting; the device can then be read. Drawing afterwards does nothing.
    void End();
    TRect DeviceRect() const override { return deviceRect_; }
    bool KnownFilled(const TRect& r, TColor color) const override;
    // The painter for drawing past the canvas; from then on the canvas no
    // longer knows what the device shows (see TSolidAreas).
    QPainter* Painter()
    {
        lent_ = true;
        solid_.Forget();
        return Ready() ? painter_ : nullptr;
    }

protected:
    // For subclasses that own their device: painting starts here.
    TPainterCanvas(int pixelsPerInchX, int pixelsPerInchY);
    void Begin(QPaintDevice* device);

    void DoPolyline(const std::vector<TPoint>& points) override;
    void DoLineTo(TPoint from, TPoint to) override;
    void DoMoveTo(TPoint p) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoRectangle(const TRect& r) override;
    void DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight) override;
    void DoEllipse(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoDrawFocusRect(const TRect& r) override;
    void DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text) override;
    void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode) override;
    void DoRestoreDC(int level) override;
    void DoSetClip(bool intersected, const TRect& r) override;
    void DoBeginPath() override;
    void DoEndPath() override {}
    void DoCloseFigure() override;
    void DoAbortPath() override;
    void DoPathOutput(bool stroke, bool fill) override;

private:
    bool Ready() const { return painter_ && painter_->isActive(); }
    QPen MakePen() const;
    QBrush MakeBrush() const;
    // Applies the pen's raster mode; false when the pen draws nothing (pmNop).
    bool ApplyMode();
    void ApplyClip();
    void SetCompositionMode(QPainter::CompositionMode mode);
    void SetPainterPen(const QPen& pen);
    void SetPainterBrush(const QBrush& brush);
    void SetPainterFont(const QFont& font);
    void SetBackgroundMode(Qt::BGMode mode);
    void SetPainterBackground(const QColor& color);
    void Shape(const QPainterPath& shape);
    QRectF OutlineRect(const TRect& r) const;
    // Something was drawn within r; margin widens it for the pen and
    // smoothing.
    void Drawn(const TRect& r, int margin);
    void Drawn(const QRectF& r, int margin);
    int PenMargin() const;

    QPainter own_;
    // own_, a painter lent by the caller, or null once ended.
    QPainter* painter_ = nullptr;
    bool borrowed_ = false;
    // What the canvas knows the device shows, so fills that change nothing
    // are left out; nothing once the painter was lent out.
    TSolidAreas solid_;
    bool lent_ = false;
    TRect deviceRect_;
    QPainterPath path_;
};

// An image of its own (white at first) to draw on.
class TImageCanvas : public TPainterCanvas {
    LUM_OBJECT(TImageCanvas, TPainterCanvas)
public:
    TImageCanvas(int width, int height, int pixelsPerInch = 96, QImage::Format format = QImage::Format_RGB32);
    ~TImageCanvas() override { End(); }
    // The picture so far (painting continues afterwards).
    QImage Image();

private:
    QImage image_;
};

// The screen: a widget's or window's paint device at the screen resolution.
class TScreenCanvas : public TPainterCanvas {
    LUM_OBJECT(TScreenCanvas, TPainterCanvas)
public:
    explicit TScreenCanvas(QPaintDevice* device) : TPainterCanvas(device, ScreenPixelsPerInch(), ScreenPixelsPerInch())
    {}
};

}  // namespace lum
